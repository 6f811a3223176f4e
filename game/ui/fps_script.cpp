/*
 * Averages the frame rate over an interval and writes it, coloured, into the Text on the same
 * object, switching itself off when there is none.
 */
#include "game/ui/fps_script.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

std::string FPSScript::format(float fps) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(fps));
  return buf;
}

engine::Color FPSScript::colorFor(float fps) {
  if (fps < 10) return {1, 0, 0, 1};
  if (fps < 30) return {1, 0.92f, 0.016f, 1};
  return {0, 1, 0, 1};
}

void FPSScript::onCreated() {
  text = getComponent<engine::Text>();
  if (!text) {
    engine::Log::error("UtilityFramesPerSecond needs a GUIText component!");
    setEnabled(false);
    return;
  }
  timeleft = updateInterval;
}

void FPSScript::update() {
  const float dt = engine::Time::deltaTime();
  const float scale = engine::Time::timeScale();
  timeleft -= dt;
  if (scale > 0 && dt > 0) {
    // Dividing the time scale by the frame time cancels slow motion: at scale 0.5 a frame of 0.01
    // adds 50, not 100. The average below is the sum over the frame count.
    accum += scale / dt;
    ++frames;
  }
  if (timeleft <= 0 && scale > 0 && frames > 0) {
    const float f = accum / static_cast<float>(frames);
    if (engine::Text* t = text.get()) {
      t->setText(format(f));
      t->setColor(colorFor(f));
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
  }
}

}  // namespace game
