#pragma once
// The application loop. Headless it runs frames of a fixed 1/60 s back to back, so a run repeats
// bit for bit; with a window backend it paces frames by the clock (or vsync) and feeds real frame
// times, still capped by Time::maximumDeltaTime.

#include <functional>
#include <memory>

namespace engine {

class Engine;

// What a window (or offscreen) backend does for the loop. The default is none: no events, no drawing.
class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  // Reads pending events; false when the user asked to quit (window closed).
  virtual bool pumpEvents() { return true; }
  // Shows the finished frame.
  virtual void present() {}
  // True when frames follow the wall clock (a window); false for fixed-step headless runs.
  virtual bool realTime() const { return false; }
};

class App {
 public:
  explicit App(Engine& engine);
  ~App();

  static App* current();

  void setBackend(std::unique_ptr<PlatformBackend> backend);
  PlatformBackend& backend() { return *backend_; }

  // Runs until quit() or until `maxFrames` frames have run (negative: no limit). Returns the number
  // of frames run.
  long run(long maxFrames = -1);
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  float fixedFrameTime = 1.0f / 60.0f;
  // With a window: still paced by the clock, but every frame advances exactly fixedFrameTime (and real
  // time follows the frames), so what is played can be replayed headless frame for frame.
  bool lockstep = false;
  // Called after each frame (screenshots after N frames, automated players).
  std::function<void(long frame)> afterFrame;

 private:
  Engine& engine_;
  std::unique_ptr<PlatformBackend> backend_;
  bool quit_ = false;
};

}  // namespace engine
