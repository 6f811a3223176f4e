/*
 * Runs timed changes of game objects. The Tween functions fill a State and hand it to the current
 * engine's TweenSystem, whose advance() steps each live tween once per frame: wait out the delay,
 * capture the start values, ease the progress, apply it, then report completion. Callbacks may add
 * or stop tweens in the middle of that pass, so additions wait in a second list and stopped tweens
 * are only marked dead until the pass ends. Without an engine, starting a tween returns id 0 and
 * the other calls do nothing.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tintable.h"
#include "engine/core/time.h"

namespace engine {

enum class TweenKind { MoveTo, MoveToX, MoveToY, MoveBy, Path, Scale, Fade, Color, Value };

// One tween. Which of the value fields count depends on kind; the start values are filled in when
// the delay is over, not when the tween is created.
struct TweenSystem::State {
  TweenId id = 0;
  TweenKind kind = TweenKind::MoveTo;
  Ref<GameObject> target;
  TweenOptions opt;
  double elapsed = 0;  // seconds since the delay ended; negative while waiting
  bool begun = false;
  bool forward = true;
  // Finished or stopped. Dead entries are skipped by advance() and by the queries until they are
  // erased.
  bool dead = false;
  // For MoveBy, `to` holds the offset until the tween begins and the absolute end point after
  // that. MoveToX and MoveToY use one coordinate only.
  Vec3 from, to;
  std::vector<Vec3> path;
  Color toColor;
  float toAlpha = 0;
  float fromValue = 0, toValue = 0;
  // Colours of the tinted parts when the tween began (fades and colour tweens keep each part's own).
  std::vector<std::pair<Ref<Component>, Color>> tints;
};

namespace {

TweenSystem* system() {
  return Engine::exists() ? &TweenSystem::of(Engine::current()) : nullptr;
}

// Each segment gets an equal share of t whatever its length, so speed varies with the spacing of
// the points. With 4 points and t = 0.5, scaled is 1.5, which is halfway along the segment from
// pts[1] to pts[2].
Vec3 catmullRom(const std::vector<Vec3>& pts, float t) {
  // Uniform Catmull-Rom through every point, with the end points repeated as controls.
  const int segments = static_cast<int>(pts.size()) - 1;
  if (segments <= 0) return pts.empty() ? Vec3{} : pts[0];
  const float scaled = std::clamp(t, 0.0f, 1.0f) * segments;
  // At t = 1 this stays on the last segment with u = 1, which yields the last point and keeps
  // pts[i + 1] in range.
  int i = std::min(static_cast<int>(scaled), segments - 1);
  const float u = scaled - i;
  const Vec3 p0 = pts[std::max(i - 1, 0)], p1 = pts[i], p2 = pts[i + 1],
             p3 = pts[std::min(i + 2, segments)];
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

// Walks the object and all its descendants, recording each part with its present colour. Parts
// added after the tween has begun are therefore not affected by it.
void collectTints(GameObject& obj, std::vector<std::pair<Ref<Component>, Color>>& out) {
  for (const auto& c : obj.components()) {
    if (auto* t = dynamic_cast<Tintable*>(c.get())) out.emplace_back(Ref<Component>(c.get()), t->tintColor());
  }
  for (Transform* child : obj.transform().children()) collectTints(child->gameObject(), out);
}

void notify(const Ref<GameObject>& explicitTarget, const Ref<GameObject>& tweened, const std::string& op,
            const std::any& arg) {
  // A target that has gone since hears nothing; the tweened object is only the default.
  if (op.empty() || explicitTarget.expired()) return;
  GameObject* to = explicitTarget ? explicitTarget.get() : tweened.get();
  if (to) to->sendMessage(op, arg);
}

// The delay is stored as negative elapsed time: 0.5 s starts the clock at -0.5. A negative delay
// counts as none. The returned 0 means no tween was made, since real ids start at 1.
TweenId add(GameObject& obj, TweenKind kind, const TweenOptions& o, TweenSystem::State s) {
  TweenSystem* sys = system();
  if (!sys) return 0;
  s.kind = kind;
  s.target = Ref<GameObject>(&obj);
  s.opt = o;
  s.elapsed = -std::max(o.delay, 0.0f);
  return sys->add(std::move(s));
}

}  // namespace

// Constructor and destructor are defined here because the header only declares State, and the
// vectors of it need the full type.
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// During a pass, new tweens go to added_: growing tweens_ could reallocate it and leave advance()
// with dangling references.
TweenId TweenSystem::add(State state) {
  state.id = nextId_++;
  const TweenId id = state.id;
  (advancing_ ? added_ : tweens_).push_back(std::move(state));
  return id;
}

void TweenSystem::advance() {
  advancing_ = true;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Goes by index, and nothing is erased inside the loop, so i keeps meaning the same tween across
  // callbacks.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].dead) continue;
    GameObject* obj = tweens_[i].target.get();
    if (!obj || obj->removed()) {
      tweens_[i].dead = true;
      continue;
    }
    State& s = tweens_[i];
    // Time left over from the delay counts towards the tween: a 0.5 s delay with 0.3 s frames
    // begins on the second frame with 0.1 s already elapsed.
    s.elapsed += s.opt.ignoreTimeScale ? unscaled : scaled;
    // The same microsecond of slack as delayed calls: frame times add up a hair short.
    if (s.elapsed + 1e-6 < 0) continue;
    Transform& tr = obj->transform();
    auto current = [&] { return s.opt.isLocal ? tr.localPosition() : tr.position(); };
    auto place = [&](Vec3 p) { s.opt.isLocal ? tr.setLocalPosition(p) : tr.setPosition(p); };
    // Start values are read now so that a delayed tween sets off from wherever the object is at
    // that moment.
    if (!s.begun) {
      s.begun = true;
      switch (s.kind) {
        case TweenKind::MoveTo: s.from = current(); break;
        case TweenKind::MoveToX: s.from = current(); break;
        case TweenKind::MoveToY: s.from = current(); break;
        case TweenKind::MoveBy: s.from = current(); s.to = s.from + s.to; break;
        case TweenKind::Path: break;
        case TweenKind::Scale: s.from = tr.localScale(); break;
        case TweenKind::Fade:
        case TweenKind::Color: collectTints(*obj, s.tints); break;
        case TweenKind::Value: break;
      }
      // Sent after the start values are captured, so a handler that moves the object does not
      // change where the tween starts from.
      notify(s.opt.onStartTarget, s.target, s.opt.onStart, s.opt.onStartParams);
      // The start handler may have stopped this tween or destroyed its object.
      if (tweens_[i].dead || !tweens_[i].target) continue;
    }
    State& st = tweens_[i];  // notifications may have added tweens (to added_), never moved ours
    const double duration = st.opt.time;
    // A zero or negative time jumps to the end on the first active frame and avoids the division.
    float t = duration <= 0 ? 1.0f : static_cast<float>(std::clamp(st.elapsed / duration, 0.0, 1.0));
    bool finished = duration <= 0 || st.elapsed + 1e-6 >= duration;
    if (finished) t = 1.0f;  // land exactly on the target, whatever the float sum of frame times
    // A looping tween never counts as finished, so it sends no completion. With no duration it is
    // not looped and completes once.
    if (finished && st.opt.loop != LoopType::none && duration > 0) {
      // Take off the whole legs that are over, counting one that ends a hair short as over (as
      // `finished` does); a ping-pong turns once per leg.
      const double legs = std::floor((st.elapsed + 1e-6) / duration);
      // With a duration of 1 and 3.3 s elapsed, legs is 3, 0.3 s remain, and the odd count turns a
      // ping-pong around. The max() catches a leg counted slightly early, which would leave a
      // negative remainder.
      st.elapsed = std::max(st.elapsed - legs * duration, 0.0);
      if (st.opt.loop == LoopType::pingPong && std::fmod(legs, 2.0) == 1.0) st.forward = !st.forward;
      t = static_cast<float>(std::min(st.elapsed / duration, 1.0));
      finished = false;
    }
    // Reversing before easing makes the way back retrace the same curve.
    const float linearT = st.forward ? t : 1.0f - t;
    const float p = ease(st.opt.ease, linearT);
    switch (st.kind) {
      case TweenKind::MoveTo:
      case TweenKind::MoveBy: place(Vec3::lerp(st.from, st.to, p)); break;
      // Reads the position again each frame and replaces x alone, so y and z stay free for another
      // tween or other code.
      case TweenKind::MoveToX: {
        Vec3 c = current();
        c.x = lerp(st.from.x, st.to.x, p);
        place(c);
        break;
      }
      case TweenKind::MoveToY: {
        Vec3 c = current();
        c.y = lerp(st.from.y, st.to.y, p);
        place(c);
        break;
      }
      case TweenKind::Path: place(catmullRom(st.path, p)); break;
      case TweenKind::Scale: tr.setLocalScale(Vec3::lerp(st.from, st.to, p)); break;
      case TweenKind::Fade:
        // Each part runs from its own starting alpha, while red, green and blue are taken from its
        // present colour. A part that is gone gives a null cast and is skipped.
        for (auto& [ref, c0] : st.tints) {
          if (auto* tint = dynamic_cast<Tintable*>(ref.get())) {
            Color c = tint->tintColor();
            c.a = lerp(c0.a, st.toAlpha, p);
            tint->setTintColor(c);
          }
        }
        break;
      // Writes the whole colour, so it also overrides the alpha of a fade running on the same
      // parts if it comes later in the list.
      case TweenKind::Color:
        for (auto& [ref, c0] : st.tints) {
          if (auto* tint = dynamic_cast<Tintable*>(ref.get())) tint->setTintColor(Color::lerp(c0, st.toColor, p));
        }
        break;
      // Touches nothing on the object itself; the number goes to the code callback first, then to
      // the named operation.
      case TweenKind::Value: {
        const float v = lerp(st.fromValue, st.toValue, p);
        const TweenOptions& o = st.opt;
        if (o.onUpdateValue) o.onUpdateValue(v);
        if (!o.onUpdate.empty()) notify(o.onUpdateTarget, st.target, o.onUpdate, std::any(v));
        break;
      }
    }
    // A value callback may have stopped the tween in its last step; then no completion is
    // reported.
    if (finished && !tweens_[i].dead) {
      // Marked before the callbacks, so that within them this tween no longer counts as running.
      tweens_[i].dead = true;
      // Copies: the callbacks may start tweens or stop this object's.
      const TweenOptions o = tweens_[i].opt;
      const Ref<GameObject> target = tweens_[i].target;
      if (o.onCompleteCall) o.onCompleteCall();
      notify(o.onCompleteTarget, target, o.onComplete, o.onCompleteParams);
    }
  }
  advancing_ = false;
  // Erase first, then append what was added, so new tweens take their first step in the next pass.
  // One that was stopped while waiting in added_ is carried over dead and erased at the end of
  // that pass.
  std::erase_if(tweens_, [](const State& s) { return s.dead; });
  for (State& s : added_) tweens_.push_back(std::move(s));
  added_.clear();
}

// Stops tweens aimed at this very object, not at its children. As with the other stops, values
// stay where they are and no completion is sent. Erasing waits while a pass is running, because it
// would shift the indices advance() relies on.
void TweenSystem::stopObject(const GameObject& obj) {
  for (auto* list : {&tweens_, &added_}) {
    for (State& s : *list) {
      if (s.target.get() == &obj) s.dead = true;
    }
  }
  if (!advancing_) std::erase_if(tweens_, [](const State& s) { return s.dead; });
}

void TweenSystem::stopByName(const GameObject& obj, std::string_view name) {
  for (auto* list : {&tweens_, &added_}) {
    for (State& s : *list) {
      if (s.target.get() == &obj && s.opt.name == name) s.dead = true;
    }
  }
  if (!advancing_) std::erase_if(tweens_, [](const State& s) { return s.dead; });
}

// An id that has ended, or the 0 of a failed start, matches nothing.
void TweenSystem::stop(TweenId id) {
  for (auto* list : {&tweens_, &added_}) {
    for (State& s : *list) {
      if (s.id == id) s.dead = true;
    }
  }
  if (!advancing_) std::erase_if(tweens_, [](const State& s) { return s.dead; });
}

// Tweens still waiting out their delay are included, as they are in running().
size_t TweenSystem::count(const GameObject& obj) const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_}) {
    for (const State& s : *list) n += (!s.dead && s.target.get() == &obj) ? 1 : 0;
  }
  return n;
}

size_t TweenSystem::count() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_}) {
    for (const State& s : *list) n += s.dead ? 0 : 1;
  }
  return n;
}

bool TweenSystem::running(TweenId id) const {
  for (auto* list : {&tweens_, &added_}) {
    for (const State& s : *list) {
      if (s.id == id && !s.dead) return true;
    }
  }
  return false;
}

// Drops everything without completion calls. nextId_ carries on, so an old id cannot match a later
// tween.
void TweenSystem::clear() {
  tweens_.clear();
  added_.clear();
}

// ---------------------------------------------------------------- Tween

TweenId Tween::moveTo(GameObject& obj, Vec3 target, const TweenOptions& o) {
  TweenSystem::State s;
  s.to = target;
  return add(obj, TweenKind::MoveTo, o, std::move(s));
}
TweenId Tween::moveToX(GameObject& obj, float x, const TweenOptions& o) {
  TweenSystem::State s;
  s.to.x = x;
  return add(obj, TweenKind::MoveToX, o, std::move(s));
}
TweenId Tween::moveToY(GameObject& obj, float y, const TweenOptions& o) {
  TweenSystem::State s;
  s.to.y = y;
  return add(obj, TweenKind::MoveToY, o, std::move(s));
}
// The offset is added to the position held when the tween begins, so after a delay it is relative
// to that place.
TweenId Tween::moveBy(GameObject& obj, Vec3 delta, const TweenOptions& o) {
  TweenSystem::State s;
  s.to = delta;
  return add(obj, TweenKind::MoveBy, o, std::move(s));
}
// The object's own position is not part of the curve: it jumps to the first point on starting. A
// single point just holds it there.
TweenId Tween::moveAlongPath(GameObject& obj, std::vector<Vec3> points, const TweenOptions& o) {
  if (points.empty()) {
    Log::error("[tween] moveAlongPath needs at least one point");
    return 0;
  }
  TweenSystem::State s;
  s.path = std::move(points);
  return add(obj, TweenKind::Path, o, std::move(s));
}
TweenId Tween::scaleTo(GameObject& obj, Vec3 scale, const TweenOptions& o) {
  TweenSystem::State s;
  s.to = scale;
  return add(obj, TweenKind::Scale, o, std::move(s));
}
TweenId Tween::fadeTo(GameObject& obj, float alpha, const TweenOptions& o) {
  TweenSystem::State s;
  s.toAlpha = alpha;
  return add(obj, TweenKind::Fade, o, std::move(s));
}
TweenId Tween::colorTo(GameObject& obj, Color color, const TweenOptions& o) {
  TweenSystem::State s;
  s.toColor = color;
  return add(obj, TweenKind::Color, o, std::move(s));
}
// The object gives the tween its lifetime and is the default receiver of onUpdate.
TweenId Tween::valueTo(GameObject& obj, float from, float to, const TweenOptions& o) {
  TweenSystem::State s;
  s.fromValue = from;
  s.toValue = to;
  return add(obj, TweenKind::Value, o, std::move(s));
}

void Tween::stop(GameObject& obj) {
  if (auto* sys = system()) sys->stopObject(obj);
}
void Tween::stopByName(GameObject& obj, std::string_view name) {
  if (auto* sys = system()) sys->stopByName(obj, name);
}
void Tween::stop(TweenId id) {
  if (auto* sys = system()) sys->stop(id);
}
size_t Tween::count(const GameObject& obj) {
  auto* sys = system();
  return sys ? sys->count(obj) : 0;
}
bool Tween::isRunning(TweenId id) {
  auto* sys = system();
  return sys && sys->running(id);
}

}  // namespace engine
