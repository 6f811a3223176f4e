#pragma once
// Frame-by-frame animation. An Animator has named states, each a clip of sprite frames (and/or a
// track: code that poses the object at a time in the clip); bool parameters switch states through
// transitions. The picture goes to the SpriteTarget on the same object (a SpriteRenderer or an
// interface Image). When a clip reaches its end the clip's end operation is sent by name to the
// object's components (every loop, for looping clips).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteTarget;

struct AnimationClip {
  std::string name;
  std::vector<Sprite> frames;
  float frameRate = 10.0f;  // frames per second
  bool loop = true;
  // Clip length in seconds when it has no frames (a track-only clip).
  float duration = 0.0f;
  // Operation sent to the object when the clip ends ("" for none).
  std::string endOperation;
  // Poses the object at `seconds` into the clip (moves, fades); called every frame the clip plays.
  std::function<void(GameObject& object, float seconds)> track;

  float length() const;
};

class Animator : public Component {
 public:
  // The first state added is the one that plays first.
  void addState(AnimationClip clip);
  bool hasState(std::string_view name) const;
  // Switches from `from` ("" for any state) to `to` as soon as the parameter has the value; with
  // `atEnd` only once the current clip has ended.
  void addTransition(std::string from, std::string to, std::string parameter, bool value, bool atEnd = false);

  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;

  // Plays the state from its start (again, when it is already playing). An unknown name is an error
  // line and changes nothing.
  void play(std::string_view state);
  const std::string& currentState() const { return current_; }
  // Seconds into the current clip and that as a fraction of its length (past 1 once a clip without
  // loop has ended).
  float stateTime() const { return static_cast<float>(time_); }
  float normalizedTime() const;
  bool clipEnded() const { return ended_; }

  float speed = 1.0f;
  // Runs on real time, so it plays while the game is paused (time scale 0).
  bool useUnscaledTime = false;

  void onCreated() override;
  void start() override;
  void update() override;
  // Advances by `seconds` of animation time (update() does this every frame).
  void advance(float seconds);

 private:
  static constexpr int kAny = -1;      // a transition from any state
  static constexpr int kUnknown = -2;  // a name no state has
  struct Transition {
    std::string from, to, parameter;
    bool value;
    bool atEnd;
    // The states' places in states_, kept up to date as states are added.
    int fromIndex = kUnknown;
    int toIndex = kUnknown;
  };
  int indexOf(std::string_view name) const;
  void resolveTransitions();
  void playIndex(int index);
  const AnimationClip* clip() const;
  void apply();
  // `wrapped`: a looping clip came round in this advance (its end, for transitions that wait for it).
  void checkTransitions(bool wrapped);
  SpriteTarget* target();

  std::vector<AnimationClip> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string current_;
  int currentIndex_ = -1;  // current_'s place in states_, -1 before the first state
  Ref<Component> targetOwner_;  // the component target_ is, and its place on the object
  size_t targetIndex_ = 0;
  SpriteTarget* target_ = nullptr;
  // Seconds into the clip, added up in double like the engine's game time and compared with the
  // same microsecond of slack, so that a clip ends in the frame a delayed call of its length would
  // fall due (1/60 s steps in float add up a hair short of whole seconds).
  double time_ = 0;
  bool ended_ = false;
  int lastFrame_ = -1;
};

}  // namespace engine
