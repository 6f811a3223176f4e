#pragma once
// An air bubble let go at a swim stroke: it rises, fades and goes.

#include "engine/core/component.h"

namespace game {

class SwimBubble : public engine::Component {
 public:
  float riseDistance = 2.5f;
  float lifetime = 1.2f;

  void start() override;
};

}  // namespace game
