#pragma once
// Tweens: timed changes of an object's position, scale, colour or of a plain number.
//
//   TweenOptions o;
//   o.time = 1.5f; o.ease = EaseType::linear; o.onComplete = "MoveToBonus";
//   Tween::moveToY(player, y - 4, o);
//
// Notifications by operation name go to every component of the notify target (default: the tweened
// object) that offers the name, with the given argument. Tweens run in game time unless
// ignoreTimeScale is set; they end with their object.

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class GameObject;

enum class LoopType { none, loop, pingPong };

struct TweenOptions {
  float time = 1.0f;
  float delay = 0.0f;
  EaseType ease = EaseType::linear;
  LoopType loop = LoopType::none;
  std::string name;              // for stopByName
  bool ignoreTimeScale = false;  // real time: runs on while the game is paused
  bool isLocal = false;          // move in the parent's space instead of the world

  std::string onStart;  // operation names
  std::string onUpdate;  // value tweens: called with the current value (float)
  std::string onComplete;
  Ref<GameObject> onStartTarget;  // default: the tweened object
  Ref<GameObject> onUpdateTarget;
  Ref<GameObject> onCompleteTarget;
  std::any onStartParams;
  std::any onCompleteParams;

  std::function<void(float)> onUpdateValue;  // value tweens, in code
  std::function<void()> onCompleteCall;      // in code
};

using TweenId = uint64_t;

class Tween {
 public:
  static TweenId moveTo(GameObject& obj, Vec3 target, const TweenOptions& o = {});
  static TweenId moveToX(GameObject& obj, float x, const TweenOptions& o = {});
  static TweenId moveToY(GameObject& obj, float y, const TweenOptions& o = {});
  static TweenId moveBy(GameObject& obj, Vec3 delta, const TweenOptions& o = {});
  // Along a smooth curve (Catmull-Rom) through the points, starting at the first.
  static TweenId moveAlongPath(GameObject& obj, std::vector<Vec3> points, const TweenOptions& o = {});
  static TweenId scaleTo(GameObject& obj, Vec3 scale, const TweenOptions& o = {});
  // Alpha of every Tintable on the object and its children.
  static TweenId fadeTo(GameObject& obj, float alpha, const TweenOptions& o = {});
  static TweenId colorTo(GameObject& obj, Color color, const TweenOptions& o = {});
  // A number from `from` to `to`; updates go to onUpdateValue and/or the onUpdate operation.
  static TweenId valueTo(GameObject& obj, float from, float to, const TweenOptions& o = {});

  static void stop(GameObject& obj);                          // every tween of the object
  static void stopByName(GameObject& obj, std::string_view name);
  static void stop(TweenId id);
  static size_t count(const GameObject& obj);
  static bool isRunning(TweenId id);
};

// Owns the running tweens; the engine advances them in the frame's tween stage.
// One per engine, as the engine's frame service (Engine::service<TweenSystem>()): the frame
// advances it after the delayed calls and routines, and clears it at teardown.
class TweenSystem : public FrameService {
 public:
  struct State;
  TweenSystem();
  ~TweenSystem() override;
  static TweenSystem& of(Engine& engine) { return engine.service<TweenSystem>(); }
  TweenId add(State state);
  void advance() override;
  void stopObject(const GameObject& obj);
  void stopByName(const GameObject& obj, std::string_view name);
  void stop(TweenId id);
  size_t count(const GameObject& obj) const;
  size_t count() const;
  bool running(TweenId id) const;
  void clear() override;

 private:
  std::vector<State> tweens_;
  std::vector<State> added_;  // added while advancing
  bool advancing_ = false;
  TweenId nextId_ = 1;
};

}  // namespace engine
