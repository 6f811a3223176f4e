/*
 * Drives the engine one frame after another: read events, advance and draw, present, call
 * afterFrame, then wait if the clock is ahead. The most recently built App is the one current()
 * returns.
 */
#include "engine/platform/app.h"

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {
namespace {
App* g_app = nullptr;
}

App::App(Engine& engine) : engine_(engine), backend_(std::make_unique<PlatformBackend>()) { g_app = this; }

App::~App() {
  if (g_app == this) g_app = nullptr;
}

App* App::current() { return g_app; }

void App::setBackend(std::unique_ptr<PlatformBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<PlatformBackend>();
}

long App::run(long maxFrames) {
  using clock = std::chrono::steady_clock;
  // Read once, so the backend has to be set before run() starts.
  const bool realTime = backend_->realTime();
  Time::clock().fixedRealTime = !realTime || lockstep;
  long frames = 0;
  auto last = clock::now();
  while (!quit_ && (maxFrames < 0 || frames < maxFrames)) {
    float dt = fixedFrameTime;
    if (realTime) {
      const auto now = clock::now();
      if (!lockstep) dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // There is no earlier frame to measure from, so the first one gets the nominal step.
      if (frames == 0) dt = fixedFrameTime;
    }
    // Closing the window ends the loop before another frame is run or counted.
    if (!backend_->pumpEvents()) break;
    engine_.frame(dt);
    backend_->present();
    ++frames;
    if (afterFrame) afterFrame(frames);
    if (realTime) {
      // Without vsync, do not spin faster than the target rate.
      const auto target = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<float>(fixedFrameTime));
      if (clock::now() < target) std::this_thread::sleep_until(target);
    }
  }
  return frames;
}

}  // namespace engine
