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

float AnimationClip::length() const {
  if (!frames.empty() && frameRate > 0) return static_cast<float>(frames.size()) / frameRate;
  return duration;
}

void Animator::addState(AnimationClip clip) {
  for (auto& s : states_) {
    if (s.name == clip.name) {
      s = std::move(clip);
      return;
    }
  }
  states_.push_back(std::move(clip));
  if (current_.empty()) current_ = states_.front().name;
}

bool Animator::hasState(std::string_view name) const {
  for (const auto& s : states_) {
    if (s.name == name) return true;
  }
  return false;
}

void Animator::addTransition(std::string from, std::string to, std::string parameter, bool value, bool atEnd) {
  transitions_.push_back({std::move(from), std::move(to), std::move(parameter), value, atEnd});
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
  return it != bools_.end() && it->second;
}

const AnimationClip* Animator::clip() const {
  for (const auto& s : states_) {
    if (s.name == current_) return &s;
  }
  return nullptr;
}

void Animator::play(std::string_view state) {
  if (!hasState(state)) {
    Log::error("[render] animator on " + gameObject().name() + " has no state \"" + std::string(state) + "\"");
    return;
  }
  current_ = std::string(state);
  time_ = 0;
  ended_ = false;
  lastFrame_ = -1;
  apply();
}

float Animator::normalizedTime() const {
  const AnimationClip* c = clip();
  const float len = c ? c->length() : 0;
  return len > 0 ? static_cast<float>(time_ / len) : 0;
}

SpriteTarget* Animator::target() {
  for (const auto& c : gameObject().components()) {
    if (auto* t = dynamic_cast<SpriteTarget*>(c.get())) return t;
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
    int f = static_cast<int>(std::floor((time_ + kSlack) * c->frameRate));
    f = c->loop ? ((f % n) + n) % n : std::clamp(f, 0, n - 1);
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
    std::string endOp;
    if (len > 0 && time_ + kSlack >= len) {
      if (c->loop) {
        time_ = std::max(0.0, std::fmod(time_ + kSlack, len) - kSlack);
        wrapped = true;
      } else {
        time_ = len;
        ended_ = true;
      }
      endOp = c->endOperation;
    }
    // A clip that ended shows its last frame; poses are applied before the end is announced.
    apply();
    const std::string state = current_;
    if (!endOp.empty()) {
      gameObject().sendMessage(endOp);
      if (gameObject().removed() || current_ != state) return;  // the operation moved us on
    }
  }
  checkTransitions(wrapped);
}

void Animator::checkTransitions(bool wrapped) {
  for (const Transition& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    if (t.to == current_) continue;
    if (getBool(t.parameter) != t.value) continue;
    if (t.atEnd && !ended_ && !wrapped) continue;
    play(t.to);
    return;
  }
}

}  // namespace engine
