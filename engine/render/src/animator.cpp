/*
 * Plays sprite clips: each step moves the clip's clock, turns it into a frame for the object's
 * SpriteTarget, calls the clip's track, announces the end of the clip and then looks for a
 * transition to take. States live in a vector and are followed by index; transitions keep their
 * names and are resolved to indexes again whenever a state or transition is appended. Playing a
 * state restarts its clock and shows it at once.
 */
#include "engine/render/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/sprite_target.h"

namespace engine {
namespace {
constexpr double kSlack = 1e-6;  // seconds; the scheduler's and routines' tolerance for due times
}  // namespace

// Frames decide when there are any: 4 frames at 8 per second last 0.5 s. Otherwise the clip runs
// for its own duration.
float AnimationClip::length() const {
  if (!frames.empty() && frameRate > 0) return static_cast<float>(frames.size()) / frameRate;
  return duration;
}

int Animator::indexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return kUnknown;
}

// An empty source name stands for every state. Names that match nothing yet become kUnknown, so
// transitions may be added before their states.
void Animator::resolveTransitions() {
  for (Transition& t : transitions_) {
    t.fromIndex = t.from.empty() ? kAny : indexOf(t.from);
    t.toIndex = indexOf(t.to);
  }
}

void Animator::addState(AnimationClip clip) {
  for (auto& s : states_) {
    if (s.name == clip.name) {
      // Replacing in place keeps the index, so the resolved transitions and the current state stay
      // valid.
      s = std::move(clip);
      return;
    }
  }
  states_.push_back(std::move(clip));
  if (current_.empty()) {
    current_ = states_.front().name;
    currentIndex_ = 0;
  }
  resolveTransitions();
}

bool Animator::hasState(std::string_view name) const { return indexOf(name) != kUnknown; }

void Animator::addTransition(std::string from, std::string to, std::string parameter, bool value, bool atEnd) {
  transitions_.push_back({std::move(from), std::move(to), std::move(parameter), value, atEnd});
  resolveTransitions();
}

void Animator::setBool(std::string_view parameter, bool value) {
  auto it = bools_.find(parameter);
  if (it == bools_.end()) {
    bools_.emplace(std::string(parameter), value);
  } else {
    it->second = value;
  }
}

bool Animator::getBool(std::string_view parameter) const {
  auto it = bools_.find(parameter);
  // A parameter that was never set reads as false, so a transition waiting for false can fire from
  // the start.
  return it != bools_.end() && it->second;
}

const AnimationClip* Animator::clip() const {
  return currentIndex_ >= 0 ? &states_[static_cast<size_t>(currentIndex_)] : nullptr;
}

void Animator::play(std::string_view state) {
  const int index = indexOf(state);
  if (index == kUnknown) {
    Log::error("[render] animator on " + gameObject().name() + " has no state \"" + std::string(state) + "\"");
    return;
  }
  playIndex(index);
}

void Animator::playIndex(int index) {
  currentIndex_ = index;
  current_ = states_[static_cast<size_t>(index)].name;
  time_ = 0;
  ended_ = false;
  // No frame has this number, so apply() sets the sprite even when the new clip is on the same
  // frame number as the old one.
  lastFrame_ = -1;
  apply();
}

float Animator::normalizedTime() const {
  const AnimationClip* c = clip();
  const float len = c ? c->length() : 0;
  return len > 0 ? static_cast<float>(time_ / len) : 0;
}

SpriteTarget* Animator::target() {
  // The first SpriteTarget of the object, remembered with its place while that component lives
  // there (components are only appended and removed, so the first one stays first).
  const auto& components = gameObject().components();
  // The index alone proves nothing once a removal has shifted the list, so the component found
  // there must still be the remembered one.
  if (Component* owner = targetOwner_.get();
      owner && targetIndex_ < components.size() && components[targetIndex_].get() == owner) {
    return target_;
  }
  targetOwner_.reset();
  target_ = nullptr;
  for (size_t i = 0; i < components.size(); ++i) {
    if (auto* t = dynamic_cast<SpriteTarget*>(components[i].get())) {
      targetOwner_ = components[i].get();
      targetIndex_ = i;
      target_ = t;
      return t;
    }
  }
  return nullptr;
}

void Animator::onCreated() { lastFrame_ = -1; }

void Animator::start() { apply(); }

void Animator::apply() {
  const AnimationClip* c = clip();
  if (!c) return;
  if (!c->frames.empty()) {
    const int n = static_cast<int>(c->frames.size());
    // floor() of a clip time that is never negative (unless the rate is) is its whole part.
    const double at = (time_ + kSlack) * c->frameRate;
    // The slack keeps rounding from holding back a frame: at 10 frames per second, 0.29999999 s
    // gives 3.0000099 and so frame 3, not 2.
    int f = static_cast<int>(at >= 0 ? at : std::floor(at));
    if (c->loop) {
      f = f >= 0 ? f % n : ((f % n) + n) % n;
    } else {
      // A finished clip has its time equal to its length, which computes to one past the last
      // frame: 0.5 s at 8 per second gives 4, clamped to 3.
      f = std::clamp(f, 0, n - 1);
    }
    if (f != lastFrame_) {
      lastFrame_ = f;
      if (SpriteTarget* t = target()) t->setSprite(c->frames[static_cast<size_t>(f)]);
    }
  }
  if (c->track) c->track(gameObject(), static_cast<float>(time_));
}

void Animator::update() { advance((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

void Animator::advance(float seconds) {
  const AnimationClip* c = clip();
  if (!c) return;
  bool wrapped = false;
  if (seconds > 0 && !(ended_ && !c->loop)) {
    const double len = c->length();
    time_ += seconds;
    bool cameToEnd = false;
    if (len > 0 && time_ + kSlack >= len) {
      if (c->loop) {
        // Keeps the overshoot: with a length of 0.5, 0.6 becomes 0.1. However many loops one step
        // covers, the end is announced once.
        time_ = std::max(0.0, std::fmod(time_ + kSlack, len) - kSlack);
        wrapped = true;
      } else {
        time_ = len;
        ended_ = true;
      }
      cameToEnd = true;
    }
    // The end operation is taken before the poses: a track may add states (and move the clips).
    const std::string endOp = cameToEnd ? c->endOperation : std::string();
    // A clip that ended shows its last frame; poses are applied before the end is announced.
    apply();
    const int state = currentIndex_;
    if (!endOp.empty()) {
      gameObject().sendMessage(endOp);
      if (gameObject().removed() || currentIndex_ != state) return;  // the operation moved us on
    }
  }
  if (!transitions_.empty()) checkTransitions(wrapped);
}

void Animator::checkTransitions(bool wrapped) {
  for (const Transition& t : transitions_) {
    if (t.atEnd && !ended_ && !wrapped) continue;
    if (t.fromIndex != kAny && t.fromIndex != currentIndex_) continue;
    // Without this, a transition from any state whose parameter stays set would restart its target
    // on every step.
    if (t.toIndex == currentIndex_) continue;
    if (getBool(t.parameter) != t.value) continue;
    if (t.toIndex == kUnknown) {
      play(t.to);  // says that the state is missing
    } else {
      playIndex(t.toIndex);
    }
    // At most one transition is taken per step, the earliest added that fits.
    return;
  }
}

}  // namespace engine
