/*
 * Holds the one clock behind all Time queries. beginFrame advances the scaled and unscaled times
 * together, and the getters read what it left; real time comes from a steady clock unless
 * fixedRealTime ties it to the unscaled frame time.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Time::Clock& clockState() {
  static Time::Clock c = [] {
    Time::Clock k;
    k.realStart = steadySeconds();
    return k;
  }();
  return c;
}

}  // namespace

Time::Clock& Time::clock() { return clockState(); }

double Time::time() { return clockState().time; }
double Time::unscaledTime() { return clockState().unscaledTime; }
double Time::realtimeSinceStartup() {
  const Clock& c = clockState();
  return c.fixedRealTime ? c.unscaledTime : steadySeconds() - c.realStart;
}
float Time::deltaTime() {
  const Clock& c = clockState();
  // Code running in a fixed step thus gets the fixed step length from the same call.
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return clockState().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return clockState().fixedDeltaTime; }
void Time::setFixedDeltaTime(float step) { clockState().fixedDeltaTime = std::max(step, 0.0005f); }
float Time::timeScale() { return clockState().timeScale; }
void Time::setTimeScale(float scale) { clockState().timeScale = std::max(scale, 0.0f); }
uint64_t Time::frameCount() { return clockState().frameCount; }
float Time::maximumDeltaTime() { return clockState().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds) { clockState().maximumDeltaTime = std::max(seconds, 0.001f); }
bool Time::inFixedStep() { return clockState().inFixedStep; }

void Time::Clock::reset() {
  // Saved first, as the assignment below returns every field to its default, including time scale
  // and step limits.
  const bool fixed = fixedRealTime;
  *this = Clock{};
  fixedRealTime = fixed;
  realStart = steadySeconds();
}

void Time::Clock::beginFrame(float unscaledSeconds) {
  unscaledSeconds = std::max(unscaledSeconds, 0.0f);
  unscaledDeltaTime = unscaledSeconds;
  unscaledTime += unscaledSeconds;
  // The cap applies before the scale: a 0.5 s frame with a 0.1 s maximum and scale 2 advances time
  // by 0.2 s, but unscaledTime by the full 0.5 s.
  deltaTime = std::min(unscaledSeconds, maximumDeltaTime) * timeScale;
  time += deltaTime;
  ++frameCount;
}

}  // namespace engine
