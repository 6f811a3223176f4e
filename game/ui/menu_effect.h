#pragma once
// A decorative sparkle of the main menu: hidden at first, it appears after a random delay below 1 s
// and plays its animator's "Menu_Effect" state at a random speed in [0.1, 0.3), so several effects
// come in one after another and move out of step.

#include "engine/core/component.h"

namespace game {

class MenuEffect : public engine::Component {
 public:
  static constexpr const char* kStateName = "Menu_Effect";

  void onCreated() override;
  void start();

  BL_OPERATIONS_DECLARE();
};

}  // namespace game
