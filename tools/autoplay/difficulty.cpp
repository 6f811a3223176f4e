// The difficulty measure: the level's committed script replayed many times, each press and release
// moved by a random few frames (a human's timing error). The level is built once and played up to
// the script's first event; each run is a forked copy from there, so runs cost only their own frames.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "search.h"

namespace autoplay {

namespace {

constexpr int kLevelFrames = 200 * 60;  // the level's whole time

// One source of presses and releases (a key or an action), so its events keep their order.
int sourceOf(const engine::ScriptedInputEvent& e) {
  using Kind = engine::ScriptedInputEvent::Kind;
  if (e.kind == Kind::Key) return static_cast<int>(e.key);
  if (e.kind == Kind::Action) return 1000 + static_cast<int>(e.action);
  return 2000 + e.pointerId;
}

// The script with every event moved by up to `jitter` frames, `offset` frames earlier.
engine::InputScript jittered(const engine::InputScript& script, int jitter, uint64_t seed, long offset) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> shift(-jitter, jitter);
  std::map<int, long> last;
  engine::InputScript out;
  std::vector<engine::ScriptedInputEvent> moved;
  for (const auto& e : script.events()) {
    engine::ScriptedInputEvent m = e;
    m.frame = std::max(offset, e.frame + (jitter > 0 ? shift(rng) : 0));
    const int source = sourceOf(e);
    if (auto it = last.find(source); it != last.end()) m.frame = std::max(m.frame, it->second + 1);
    last[source] = m.frame;
    moved.push_back(m);
  }
  std::stable_sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  using Kind = engine::ScriptedInputEvent::Kind;
  for (const auto& m : moved) {
    const long f = m.frame - offset;
    switch (m.kind) {
      case Kind::Key: out.key(f, m.key, m.down); break;
      case Kind::Action: out.action(f, m.action, m.down); break;
      case Kind::PointerDown: out.pointerDown(f, m.pointerId, m.position); break;
      case Kind::PointerMove: out.pointerMove(f, m.pointerId, m.position); break;
      case Kind::PointerUp: out.pointerUp(f, m.pointerId, m.position); break;
    }
  }
  return out;
}

// How often a run looks where the hero is, for the furthest point it reached (a quarter second: he
// covers at most a few tiles in that time).
constexpr int kLookEvery = 15;

[[noreturn]] void playRun(game::ForwardModel& model, const engine::InputScript& script, int fd, uint32_t run) {
  engine::Input::playScript(script);
  const long last = script.lastFrame();
  game::ModelState s = model.state();
  std::optional<float> start;  // where the hero stands when the intro is over and play begins
  float furthest = 0;
  for (long f = 0;; ++f) {
    model.frame();
    const bool look = !start || f % kLookEvery == 0 || f >= last;
    if (!look) continue;
    s = model.state();
    if (!start && s.timeScale > 0 && s.heroExists) start = furthest = s.hero.x;
    // Bonus areas lie beside the level: their x says nothing of how far along it the hero got.
    if (start && s.heroExists && s.alive && !s.inBonusArea) furthest = std::max(furthest, s.hero.x);
    if (f >= last && (s.finished || s.died || s.frame >= kLevelFrames)) break;
  }
  Report r = reportOf(s, run);
  if (start && r.died && r.x < (s.bonusMapPosition > 0 ? s.bonusMapPosition : s.mapWidth))
    furthest = std::max(furthest, r.x);
  r.startX = start.value_or(s.hero.x);
  r.furthestX = start ? furthest : r.startX;
  const ssize_t n = ::write(fd, &r, sizeof r);  // under PIPE_BUF: one piece
  ::_exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
}

}  // namespace

int runDifficulty(const DifficultyOptions& o) {
  const std::string scriptFile = !o.script.empty() ? o.script
                                                   : std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level" +
                                                         std::to_string(o.level) + ".input.txt";
  engine::InputScript script;
  if (!engine::InputScript::loadFile(scriptFile, script) || script.empty()) {
    std::fprintf(stderr, "autoplay: no script to measure: %s\n", scriptFile.c_str());
    return 2;
  }
  game::ForwardModel model({.level = o.level, .mapFile = o.mapFile});
  if (!model.ok()) {
    std::fprintf(stderr, "autoplay: %s\n", model.error().c_str());
    return 1;
  }
  const long first = script.events().front().frame;
  const long offset = std::max(0L, first - o.jitter - 1);
  for (long f = 0; f < offset; ++f) model.frame();
  // How far along the level a run got: from where the hero begins to the finish pole (the end of
  // the level's own part of the map where there is none).
  const game::ModelState before = model.state();
  const float goalX = before.flag ? before.flag->x
                                  : (before.bonusMapPosition > 0 ? before.bonusMapPosition : before.mapWidth);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return 1;
  const int jobs = o.jobs > 0 ? o.jobs : coreCount();
  std::vector<Report> results;
  int active = 0;
  auto collect = [&]() {
    Report r;
    if (::read(pipeFds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) results.push_back(r);
    --active;
    ::waitpid(-1, nullptr, 0);
  };
  // Run 0 is the script as committed; the others are moved.
  for (int run = 0; run <= o.runs; ++run) {
    while (active >= jobs) collect();
    const engine::InputScript moved = jittered(script, run == 0 ? 0 : o.jitter, o.seed * 1000003u + static_cast<uint64_t>(run), offset);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipeFds[0]);
      playRun(model, moved, pipeFds[1], static_cast<uint32_t>(run));
    }
    if (pid > 0) ++active;
  }
  while (active > 0) collect();
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);

  int finished = 0;
  double reached = 0;  // shares of the way, summed over the measured runs
  double crossed = 0;  // columns, summed over the measured runs
  bool committedFinishes = false;
  std::map<std::pair<int, std::string>, int> deaths;
  std::vector<game::ForwardModel::Mark> marks;
  for (const Report& r : results) {
    if (r.id == 0) {
      committedFinishes = r.finished;
      continue;
    }
    const float way = std::max(0.0f, goalX - r.startX);
    if (r.finished) {
      ++finished;
      reached += 1;
      crossed += way;
      continue;
    }
    const float got = std::clamp(r.furthestX - r.startX, 0.0f, way);
    if (way > 0) reached += got / way;
    crossed += got;
    const std::string cause = r.died ? (r.cause[0] ? r.cause : "death") : "time";
    ++deaths[{static_cast<int>(std::floor(r.x)), cause}];
    marks.push_back({{r.x, r.y}, cause == "fall" ? 0xff8000ffu : 0xff1010ffu});
  }
  const int measured = static_cast<int>(results.size()) - 1;
  const double share = measured > 0 ? static_cast<double>(finished) / measured : 0;
  const double reach = measured > 0 ? reached / measured : 0;
  // The columns the runs crossed together per failure: a level's danger per stretch of ground,
  // comparable between short and long levels (the share of finishes falls with length alone).
  const int failures = measured - finished;
  char perFailure[32] = "-";
  if (failures > 0) std::snprintf(perFailure, sizeof perFailure, "%.1f", crossed / failures);
  std::printf("difficulty: level %d, %d runs with every press and release moved by up to %d frames: %d finished "
              "(%.1f %%); on average a run got %.0f %% of the way to the finish, one failure every %s columns%s\n",
              o.level, measured, o.jitter, finished, 100 * share, 100 * reach, perFailure,
              committedFinishes ? "" : "; the committed script itself does not finish");
  std::vector<std::pair<int, std::pair<int, std::string>>> byCount;
  for (const auto& [where, count] : deaths) byCount.push_back({count, where});
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  for (const auto& [count, where] : byCount)
    std::printf("  failed at x %d (%s): %d runs\n", where.first, where.second.c_str(), count);

  const std::string png = !o.png.empty() ? o.png : "level" + std::to_string(o.level) + "-difficulty.png";
  const bool saved = model.saveOverview(png, marks);
  if (!saved) std::fprintf(stderr, "autoplay: could not write %s\n", png.c_str());
  std::printf("difficulty level=%d runs=%d jitter=%d finished=%d share=%.3f committed=%s png=%s reach=%.3f "
              "columns_per_failure=%s\n",
              o.level, measured, o.jitter, finished, share, committedFinishes ? "finished" : "failed",
              saved ? png.c_str() : "-", reach, perFailure);
  return saved ? 0 : 1;
}

}  // namespace autoplay
