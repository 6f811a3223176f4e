#pragma once
// A frame-rate label for development builds: the average rate over each interval, coloured red
// below 10, yellow below 30, green otherwise. Frames of a paused game (time scale 0) or of no
// length are left out, so the label never shows a rate that is not a number.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class FPSScript : public engine::Component {
 public:
  float updateInterval = 0.5f;
  float accum = 0;  // sum of instantaneous rates since the last update
  int frames = 0;
  float timeleft = 0;
  engine::Ref<engine::Text> text;

  void onCreated() override;
  void update() override;

  // "59.87 FPS"
  static std::string format(float fps);
  static engine::Color colorFor(float fps);
};

}  // namespace game
