// The beam search. The controller (this process) keeps the frontier; every frontier node is a process
// holding a live level at the node's frame, talking to the controller over its own connection of a
// local socket. To expand a node the controller sends it the macro-actions to try; the node forks one
// child per action (the last action it plays itself), each child holds its action for the macro's
// frames, connects and reports its state, and then waits to be expanded or dismissed. Dismissed
// nodes (a closed connection) exit. The controller reaps every process of the tree (it is their
// subreaper), so nothing outlives it.

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "game/player/player_controller.h"
#include "search.h"

namespace autoplay {

using engine::Action;
using game::held;
using game::HeldActions;

Report reportOf(const game::ModelState& s, uint32_t id) {
  Report r;
  r.id = id;
  r.frame = static_cast<int32_t>(s.frame);
  // A dead hero is placed where he died, not where he stands again after it.
  r.x = s.died && s.deathAt ? s.deathAt->x : s.hero.x;
  r.y = s.died && s.deathAt ? s.deathAt->y : s.hero.y;
  r.vx = s.heroVelocity.x;
  r.vy = s.heroVelocity.y;
  r.score = s.score;
  r.maxScore = s.maxScore;
  r.lifes = s.lifes;
  r.stars = s.stars();
  r.alive = s.alive;
  r.finished = s.finished;
  r.died = s.died;
  r.onGround = s.onGround;
  r.inBonus = s.inBonusArea;
  r.swimming = s.swimming;
  r.hasBoss = s.boss.has_value();
  r.bossX = s.boss ? s.boss->x : 0;
  r.bossY = s.boss ? s.boss->y : 0;
  r.bossLifes = s.bossLifes;
  r.hasFlag = s.flag.has_value();
  r.flagX = s.flag ? s.flag->x : 0;
  r.flagY = s.flag ? s.flag->y : 0;
  r.mapWidth = s.mapWidth;
  r.bonusMapPosition = s.bonusMapPosition;
  std::snprintf(r.cause, sizeof r.cause, "%s", s.deathCause.c_str());
  return r;
}

int coreCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 2;
}

namespace {

// ---------------------------------------------------------------- the wire

constexpr int kMaxChildren = 16;

struct Command {
  uint32_t count = 0;  // 0: nothing (never sent); children to make
  uint32_t frames = 0;
  uint32_t ids[kMaxChildren] = {};
  HeldActions actions[kMaxChildren] = {};
};

bool sendAll(int fd, const void* data, size_t size) {
  return ::send(fd, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

// A connection to the controller's listening socket (abstract name, so nothing on disk).
sockaddr_un addressFor(const std::string& name, socklen_t& len) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  a.sun_path[0] = '\0';
  std::memcpy(a.sun_path + 1, name.data(), std::min(name.size(), sizeof a.sun_path - 2));
  len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + std::min(name.size(), sizeof a.sun_path - 2));
  return a;
}

int connectTo(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  socklen_t len = 0;
  const sockaddr_un a = addressFor(name, len);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), len) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// ---------------------------------------------------------------- a node of the tree

// Plays `frames` frames of `action`, stopping early at a finish or a death.
void playMacro(game::ForwardModel& model, HeldActions action, uint32_t frames) {
  for (uint32_t f = 0; f < frames; ++f) {
    model.step(action);
    const game::ModelState s = model.state();
    if (s.finished || s.died) break;
  }
}

[[noreturn]] void serveNode(game::ForwardModel& model, int fd, const std::string& address) {
  for (;;) {
    Command c;
    const ssize_t n = ::recv(fd, &c, sizeof c, 0);
    if (n != static_cast<ssize_t>(sizeof c) || c.count == 0 || c.count > kMaxChildren) ::_exit(0);
    for (uint32_t i = 0; i + 1 < c.count; ++i) {
      const pid_t pid = ::fork();
      if (pid < 0) continue;  // that child is missing: the controller counts it as lost
      if (pid == 0) {
        ::close(fd);
        playMacro(model, c.actions[i], c.frames);
        const Report r = reportOf(model.state(), c.ids[i]);
        const int mine = connectTo(address);  // once there is something to say: the controller reads at once
        if (mine < 0) ::_exit(1);
        if (!sendAll(mine, &r, sizeof r)) ::_exit(0);
        serveNode(model, mine, address);
      }
    }
    // The last action is played here, on this node's own connection.
    const uint32_t last = c.count - 1;
    playMacro(model, c.actions[last], c.frames);
    const Report r = reportOf(model.state(), c.ids[last]);
    if (!sendAll(fd, &r, sizeof r)) ::_exit(0);
    // Children that end before this node are reaped here; the rest by the controller.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
}

// The base: the level at its first frame, in a process forked once from the controller. It makes a
// node afresh by replaying a node's frames in a new child of its own. Forks from forks from forks
// grow the kernel's bookkeeping of shared pages with every generation (each fork and each exit walks
// it, under locks the whole tree shares), so deep nodes are made again from here.
struct Rebuild {
  uint32_t id = 0;
  uint32_t frames = 0;
  HeldActions held[1];  // `frames` of them
};
constexpr size_t kMaxRebuild = 64 * 1024;

[[noreturn]] void serveBase(game::ForwardModel& model, int fd, const std::string& address) {
  std::vector<uint8_t> buf(offsetof(Rebuild, held) + kMaxRebuild);
  for (;;) {
    const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
    if (n < static_cast<ssize_t>(offsetof(Rebuild, held))) ::_exit(0);
    uint32_t id = 0, frames = 0;
    std::memcpy(&id, buf.data() + offsetof(Rebuild, id), sizeof id);
    std::memcpy(&frames, buf.data() + offsetof(Rebuild, frames), sizeof frames);
    if (offsetof(Rebuild, held) + frames > static_cast<size_t>(n)) ::_exit(0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fd);
      const uint8_t* held = buf.data() + offsetof(Rebuild, held);
      for (uint32_t f = 0; f < frames; ++f) model.step(held[f]);
      const Report r = reportOf(model.state(), id);
      const int mine = connectTo(address);
      if (mine < 0) ::_exit(1);
      if (!sendAll(mine, &r, sizeof r)) ::_exit(0);
      serveNode(model, mine, address);
    }
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
}

// ---------------------------------------------------------------- the controller

struct Node {
  uint32_t parent = 0;
  HeldActions action = 0;
  uint32_t frames = 0;  // frames this node's macro played
  Report report;
  float bonusEnterX = 0;  // x where the hero went into the bonus area (while there)
  bool bonusDone = false;
  int generation = 1;  // forks between the level's first process and this node's
};

struct Macro {
  HeldActions held;
  bool groundOnly;  // only tried while standing
};

const Macro kMacros[] = {
    {held(Action::Right), false},
    {held(Action::Right, Action::Jump), false},
    {held(Action::Right, Action::Run), false},
    {held(Action::Right, Action::Run, Action::Jump), false},
    {held(Action::Left), false},
    {held(Action::Left, Action::Jump), false},
    {0, false},
    {held(Action::Jump), false},
    {held(Action::Down), true},
};

class Search {
 public:
  explicit Search(const SearchOptions& o) : o_(o) {}

  int run();

 private:
  double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  double fitness(const Node& n) const;
  void progressLine(bool force);
  std::vector<HeldActions> framesOf(uint32_t id) const;
  bool writeScript(uint32_t id);
  void reap() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }

  SearchOptions o_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<Node> nodes_;                     // by id
  std::unordered_map<uint32_t, int> fdOf_;      // live node -> its connection
  int baseFd_ = -1;
  int rebuilt_ = 0;
  void rebuildDeep(int listener, bool every = false);
  std::vector<std::vector<uint32_t>> history_;  // each round's frontier
  int backtracks_ = 0;
  static constexpr int kMaxBacktracks = 40;
  static constexpr int kMaxGeneration = 12;
  std::vector<uint32_t> frontier_;
  float bestX_ = 0;
  int64_t bestFrame_ = 0;
  float levelEnd_ = 0;
  int rounds_ = 0;
  int candidates_ = 0;
  double lastLine_ = -1;
  bool tty_ = ::isatty(2) != 0;
  std::map<std::pair<int, std::string>, int> deaths_;  // (x, cause) -> count
  static constexpr int kStaleRounds = 12;
  static constexpr double kSilence = 20;  // seconds without a report: the rest are lost
  double bestFitness_ = -1e18;
  int stale_ = 0;
  std::mt19937 rng_{12345};  // fixed: the same search every time
};

double Search::fitness(const Node& n) const {
  const Report& r = n.report;
  double progress = r.x;
  double boss = 0;
  if (r.inBonus) {
    // The bonus area lies right of the level: progress there is worth little beside getting back.
    progress = n.bonusEnterX + 0.25 * (r.x - r.bonusMapPosition);
  } else if (r.hasBoss) {
    const double dx = std::abs(r.x - r.bossX);
    boss = (9 - std::min(r.bossLifes, 9)) * 1000.0;
    if (dx < 12) {
      // In the arena: the way on is through the boss. Stay close, and above it for a stomp.
      progress = r.bossX - 0.2 * dx;
      if (r.vy < 0 && r.y > r.bossY + 0.6 && r.y < r.bossY + 4 && dx < 3) boss += 20 * (3 - dx);
    } else {
      progress = std::min(r.x, r.bossX);
    }
  }
  double f = progress * 10 + boss;
  const double scoreWeight = o_.stars >= 3 ? 0.4 : 0.02;  // tenths of a tile per point
  f += scoreWeight * r.score;
  // Before the pole, height is worth what the flag would pay for it.
  if (r.hasFlag && !r.inBonus && r.flagX - r.x > 0 && r.flagX - r.x < 12)
    f += 0.5 * scoreWeight * game::PlayerController::FlagBonusForHeight(r.y - r.flagY + 7);
  f += r.lifes * (o_.stars >= 3 ? 60.0 : 5.0);
  if (n.bonusDone) f += o_.stars >= 3 ? 50 : 0;
  return f;
}

std::vector<HeldActions> Search::framesOf(uint32_t id) const {
  std::vector<const Node*> chain;
  for (uint32_t at = id; at != 0; at = nodes_[at].parent) chain.push_back(&nodes_[at]);
  std::vector<HeldActions> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) out.insert(out.end(), (*it)->frames, (*it)->action);
  return out;
}

bool Search::writeScript(uint32_t id) {
  const Report& r = nodes_[id].report;
  char header[512];
  std::snprintf(header, sizeof header,
                "# level %d: a finishing run found by autoplay (score %d of %d, %d frames)\n# stars %d\n", o_.level,
                r.score, r.maxScore, r.frame, r.stars);
  std::ofstream out(o_.out, std::ios::binary | std::ios::trunc);
  out << game::heldActionsScript(framesOf(id), header);
  return static_cast<bool>(out);
}

void Search::progressLine(bool force) {
  if (!o_.progress) return;
  const double t = elapsed();
  if (!force && t - lastLine_ < (tty_ ? 0.25 : 2.0)) return;
  lastLine_ = t;
  char boss[48] = "";
  if (!frontier_.empty() && nodes_[frontier_.front()].report.hasBoss)
    std::snprintf(boss, sizeof boss, "  boss lifes %d", nodes_[frontier_.front()].report.bossLifes);
  std::fprintf(stderr, "%sautoplay: level %d  best x %.1f of %.0f%s  frame %lld  frontier %zu  candidates %d  %.1f s%s",
               tty_ ? "\r\033[K" : "", o_.level, bestX_, levelEnd_, boss, static_cast<long long>(bestFrame_),
               frontier_.size(), candidates_, t, tty_ ? "" : "\n");
  std::fflush(stderr);
}

// Makes the frontier's deep nodes again from the base (with `every`: all of them, also those whose
// processes are gone, when the search backs up to an earlier round).
void Search::rebuildDeep(int listener, bool every) {
  int waiting = 0;
  for (uint32_t id : frontier_) {
    Node& n = nodes_[id];
    if (!every && n.generation <= kMaxGeneration) continue;
    const std::vector<HeldActions> frames = framesOf(id);
    if (frames.size() > kMaxRebuild) continue;
    std::vector<uint8_t> msg(offsetof(Rebuild, held) + frames.size());
    const uint32_t count = static_cast<uint32_t>(frames.size());
    std::memcpy(msg.data() + offsetof(Rebuild, id), &id, sizeof id);
    std::memcpy(msg.data() + offsetof(Rebuild, frames), &count, sizeof count);
    std::copy(frames.begin(), frames.end(), msg.begin() + static_cast<long>(offsetof(Rebuild, held)));
    if (!sendAll(baseFd_, msg.data(), msg.size())) return;
    if (auto it = fdOf_.find(id); it != fdOf_.end()) {
      ::close(it->second);  // the deep copy goes; its twin comes from the base
      fdOf_.erase(it);
    }
    n.generation = 2;
    ++waiting;
    ++rebuilt_;
  }
  while (waiting > 0) {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) break;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Report r;
    if (::recv(fd, &r, sizeof r, 0) != static_cast<ssize_t>(sizeof r) || r.id >= nodes_.size()) {
      ::close(fd);
      continue;
    }
    fdOf_[r.id] = fd;
    --waiting;
  }
  // A node whose twin never came is out of the frontier.
  frontier_.erase(std::remove_if(frontier_.begin(), frontier_.end(), [&](uint32_t id) { return !fdOf_.count(id); }),
                  frontier_.end());
  reap();
}

int Search::run() {
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  const int jobs = o_.jobs > 0 ? o_.jobs : coreCount();
  const int beam = o_.beam > 0 ? o_.beam : std::clamp(jobs, 6, 24);
  const std::string address = "brickland-autoplay-" + std::to_string(::getpid());
  const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  socklen_t len = 0;
  const sockaddr_un a = addressFor(address, len);
  if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&a), len) != 0 || ::listen(listener, 256) != 0) {
    std::fprintf(stderr, "autoplay: cannot open the search's socket: %s\n", std::strerror(errno));
    return 1;
  }

  nodes_.push_back({});  // id 0: no node (the root's parent)
  {
    game::ForwardModel model({.level = o_.level, .mapFile = o_.mapFile});
    if (!model.ok()) {
      std::fprintf(stderr, "autoplay: %s\n", model.error().c_str());
      return 1;
    }
    const game::ModelState s = model.state();
    levelEnd_ = s.flag ? s.flag->x : (s.boss ? s.boss->x : s.mapWidth);
    Node root;
    root.report = reportOf(s, 1);
    nodes_.push_back(root);
    const pid_t base = ::fork();
    if (base == 0) {
      ::close(listener);
      const int fd = connectTo(address);
      if (fd < 0) ::_exit(1);
      serveBase(model, fd, address);
    }
    if (base < 0) return 1;
    baseFd_ = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(listener);
      ::close(baseFd_);
      const int fd = connectTo(address);
      if (fd < 0) ::_exit(1);
      const Report r = reportOf(model.state(), 1);
      if (!sendAll(fd, &r, sizeof r)) ::_exit(0);
      serveNode(model, fd, address);
    }
    if (pid < 0) return 1;
  }
  const int rootFd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  Report hello;
  if (rootFd < 0 || ::recv(rootFd, &hello, sizeof hello, 0) != static_cast<ssize_t>(sizeof hello)) {
    std::fprintf(stderr, "autoplay: the level process did not start\n");
    return 1;
  }
  fdOf_[1] = rootFd;
  frontier_ = {1};

  uint32_t found = 0;     // a finish earning the stars asked for
  uint32_t fallback = 0;  // the best finish with fewer stars
  bool outOfTime = false;
  while (!frontier_.empty() && !found) {
    if (elapsed() > o_.budget) {
      outOfTime = true;
      break;
    }
    ++rounds_;
    // Expand every frontier node, at most `jobs` nodes' children stepping at a time.
    std::vector<uint32_t> fresh;
    size_t next = 0;
    int pendingReports = 0;
    std::vector<pollfd> waits;
    std::unordered_map<int, uint32_t> waitingFd;  // connection -> the node whose children it awaits
    auto dispatch = [&](uint32_t id) {
      const Node n = nodes_[id];  // a copy: nodes_ grows below
      Command c;
      c.frames = static_cast<uint32_t>(o_.macroFrames);
      // Finer steps in a boss's arena, where a stomp is a matter of a few frames.
      if (n.report.hasBoss && n.report.bossLifes > 0 && std::abs(n.report.x - n.report.bossX) < 12)
        c.frames = static_cast<uint32_t>(std::max(2, o_.macroFrames / 2));
      for (const Macro& m : kMacros) {
        if (m.groundOnly && !n.report.onGround) continue;
        c.actions[c.count] = m.held;
        c.ids[c.count] = static_cast<uint32_t>(nodes_.size());
        Node child;
        child.parent = id;
        child.action = m.held;
        child.frames = c.frames;
        child.bonusEnterX = n.bonusEnterX;
        child.bonusDone = n.bonusDone;
        child.generation = n.generation + 1;
        nodes_.push_back(child);
        ++c.count;
      }
      if (c.count > 0) nodes_[c.ids[c.count - 1]].generation = n.generation;
      pendingReports += static_cast<int>(c.count);
      candidates_ += static_cast<int>(c.count);
      const int fd = fdOf_[id];
      fdOf_.erase(id);
      if (!sendAll(fd, &c, sizeof c)) {
        ::close(fd);
        pendingReports -= static_cast<int>(c.count);
        return;
      }
      waitingFd[fd] = id;
    };
    const size_t inFlight = static_cast<size_t>(std::max(1, jobs));
    while (next < frontier_.size() && next < inFlight) dispatch(frontier_[next++]);
    double lastReport = elapsed();
    auto take = [&](int fd, const Report& r) {
      if (r.id == 0 || r.id >= nodes_.size()) {
        ::close(fd);
        return;
      }
      Node& n = nodes_[r.id];
      const Node& parent = nodes_[n.parent];
      n.report = r;
      n.frames = static_cast<uint32_t>(r.frame - parent.report.frame);
      if (r.inBonus && !parent.report.inBonus) n.bonusEnterX = parent.report.x;
      if (!r.inBonus && parent.report.inBonus) n.bonusDone = true;
      fdOf_[r.id] = fd;
      fresh.push_back(r.id);
      --pendingReports;
    };
    while (pendingReports > 0 || next < frontier_.size()) {
      waits.clear();
      waits.push_back({listener, POLLIN, 0});
      for (const auto& [fd, id] : waitingFd) waits.push_back({fd, POLLIN, 0});
      if (::poll(waits.data(), waits.size(), 1000) <= 0) {
        // Reports a lost child owed never come: after a long silence the round goes on without them.
        if (elapsed() - lastReport > kSilence) break;
        continue;
      }
      lastReport = elapsed();
      for (const pollfd& p : waits) {
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (p.fd == listener) {
          const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
          if (fd < 0) continue;
          Report r;
          if (::recv(fd, &r, sizeof r, 0) == static_cast<ssize_t>(sizeof r))
            take(fd, r);
          else
            ::close(fd);
        } else {
          Report r;
          waitingFd.erase(p.fd);
          if (::recv(p.fd, &r, sizeof r, 0) == static_cast<ssize_t>(sizeof r)) {
            take(p.fd, r);
          } else {
            ::close(p.fd);
          }
          if (next < frontier_.size()) dispatch(frontier_[next++]);
        }
      }
      // A node's slot is free once its own report is in (its children report on their own).
      while (next < frontier_.size() && waitingFd.size() < inFlight) dispatch(frontier_[next++]);
    }
    reap();

    // Score the fresh nodes: deaths are noted, finishes checked, the best `beam` distinct ones kept.
    std::sort(fresh.begin(), fresh.end());  // the order reports came in is no part of the search
    std::vector<uint32_t> alive;
    for (uint32_t id : fresh) {
      const Node& n = nodes_[id];
      const Report& r = n.report;
      if (r.finished) {
        if (r.stars >= o_.stars && (!found || r.score > nodes_[found].report.score)) found = id;
        if (!fallback || r.stars > nodes_[fallback].report.stars ||
            (r.stars == nodes_[fallback].report.stars && r.score > nodes_[fallback].report.score))
          fallback = id;
        continue;
      }
      if (r.died || !r.alive) {
        ++deaths_[{static_cast<int>(std::floor(r.x)), r.cause}];
        continue;
      }
      alive.push_back(id);
    }
    std::stable_sort(alive.begin(), alive.end(),
                     [&](uint32_t a, uint32_t b) { return fitness(nodes_[a]) > fitness(nodes_[b]); });
    // A search that has not got better for a while keeps half of its frontier at random, so it can
    // leave a dead end (a boss it cannot reach from where the best ones stand).
    const double top = alive.empty() ? 0 : fitness(nodes_[alive.front()]);
    if (top > bestFitness_ + 1e-6) {
      bestFitness_ = top;
      stale_ = 0;
    } else if (!alive.empty()) {
      ++stale_;
    }
    if (stale_ >= kStaleRounds && alive.size() > static_cast<size_t>(beam)) {
      const size_t keepTop = static_cast<size_t>(beam) / 2;
      std::shuffle(alive.begin() + static_cast<long>(keepTop), alive.end(), rng_);
    }
    std::vector<uint32_t> kept;
    std::set<std::tuple<int, int, int, int, int, int>> seen;
    for (uint32_t id : alive) {
      const Report& r = nodes_[id].report;
      const auto key = std::make_tuple(static_cast<int>(std::lround(r.x * 2)), static_cast<int>(std::lround(r.y * 2)),
                                       static_cast<int>(std::lround(r.vx / 4)), static_cast<int>(r.vy > 1) - (r.vy < -1),
                                       r.lifes + 10 * r.inBonus + 100 * r.bossLifes + 1000 * static_cast<int>(std::lround(r.bossX * 2)),
                                       r.score / 50);
      if (static_cast<int>(kept.size()) < beam && seen.insert(key).second) {
        kept.push_back(id);
      } else {
        ::close(fdOf_[id]);
        fdOf_.erase(id);
      }
      if (!r.inBonus && r.x > bestX_) bestX_ = r.x;
      bestFrame_ = std::max<int64_t>(bestFrame_, r.frame);
    }
    frontier_ = kept;
    if (frontier_.empty() && !found && (!fallback || o_.stars > 1) && !history_.empty() &&
        backtracks_ < kMaxBacktracks && elapsed() < o_.budget) {
      // Every candidate died (or finished with too few stars): back up a few rounds (further each
      // time; much further when points are missing, they lie all along the level) and go on from
      // there with a shuffled frontier.
      ++backtracks_;
      const int step = fallback ? 6 : 2;
      const size_t back = std::min(history_.size(), static_cast<size_t>(step + step * backtracks_));
      history_.resize(history_.size() - back + 1);
      frontier_ = history_.back();
      history_.pop_back();
      stale_ = kStaleRounds;
      rebuildDeep(listener, true);
    } else {
      rebuildDeep(listener);
    }
    if (!frontier_.empty()) history_.push_back(frontier_);
    progressLine(false);
  }
  if (!found && fallback && o_.stars <= nodes_[fallback].report.stars) found = fallback;
  // Dismiss the tree and wait for it.
  for (auto& [id, fd] : fdOf_) ::close(fd);
  fdOf_.clear();
  ::close(baseFd_);
  ::close(listener);
  while (::waitpid(-1, nullptr, 0) > 0) {
  }
  progressLine(true);
  if (o_.progress) std::fputc('\n', stderr);

  const uint32_t best = found ? found : fallback;
  if (best) {
    if (!writeScript(best)) {
      std::fprintf(stderr, "autoplay: cannot write %s\n", o_.out.c_str());
      return 1;
    }
  }
  if (!deaths_.empty() && o_.progress) {
    std::vector<std::pair<int, std::pair<int, std::string>>> byCount;
    for (const auto& [where, count] : deaths_) byCount.push_back({count, where});
    std::sort(byCount.rbegin(), byCount.rend());
    std::fprintf(stderr, "autoplay: candidates died most at");
    for (size_t i = 0; i < byCount.size() && i < 5; ++i)
      std::fprintf(stderr, " x %d (%s) %d;", byCount[i].second.first, byCount[i].second.second.c_str(),
                   byCount[i].first);
    std::fputc('\n', stderr);
  }
  const Report* r = best ? &nodes_[best].report : nullptr;
  const char* result = found ? "finished" : (fallback ? "finished-fewer-stars" : (outOfTime ? "timeout" : "stuck"));
  std::printf("autoplay result=%s level=%d stars=%d score=%d maxScore=%d frames=%d seconds=%.1f candidates=%d "
              "rounds=%d bestX=%.1f out=%s\n",
              result, o_.level, r ? r->stars : 0, r ? r->score : 0, r ? r->maxScore : nodes_[1].report.maxScore,
              r ? r->frame : 0, elapsed(), candidates_, rounds_, bestX_, best ? o_.out.c_str() : "-");
  std::fflush(stdout);
  return found ? 0 : 1;
}

}  // namespace

int runSearch(const SearchOptions& options) {
  Search s(options);
  return s.run();
}

}  // namespace autoplay
