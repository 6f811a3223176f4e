#pragma once
// Frame time. Game time is scaled by the time scale (0 pauses the game); real time is not.
// The engine advances the clock once per frame; everyone else only reads it.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Game seconds since the engine started (scaled).
  static double time();
  // Real seconds since the engine started (never scaled, never paused).
  static double realtimeSinceStartup();
  // Unscaled seconds since the engine started, counted per frame (what real-time tweens use).
  static double unscaledTime();
  // Scaled and unscaled length of this frame, in seconds.
  static float deltaTime();
  static float unscaledDeltaTime();
  // During a physics step the scaled frame time reads as the fixed step, as callers expect.
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float step);
  static float timeScale();
  static void setTimeScale(float scale);
  static uint64_t frameCount();
  // Upper bound on the game time one frame may advance; longer frames are cut (a stall does not
  // make the game jump ahead or physics run dozens of catch-up steps).
  static float maximumDeltaTime();
  static void setMaximumDeltaTime(float seconds);
  static bool inFixedStep();

  // --- for the engine's frame loop ---
  struct Clock;
  static Clock& clock();
};

struct Time::Clock {
  double time = 0;
  double unscaledTime = 0;
  double realStart = 0;  // steady clock reading at reset
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 0.1f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  // When set, realtimeSinceStartup follows unscaledTime (headless, repeatable runs).
  bool fixedRealTime = false;

  void reset();
  // Starts a frame that lasted `unscaledSeconds` of real time.
  void beginFrame(float unscaledSeconds);
};

}  // namespace engine
