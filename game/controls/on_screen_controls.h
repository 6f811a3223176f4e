#pragma once
// The on-screen controls inside the HUD's controls group: the direction pad at the bottom left and
// the A and B buttons at the bottom right, at the player's size and opacity. They step aside while
// the player uses a keyboard or a gamepad and come back at the next touch.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class DPadTouchController;
class ABButtonsController;

class OnScreenControls : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pad;
  engine::Ref<engine::GameObject> buttons;  // the parent of A and B
  bool shown = true;

  void update() override;
  void setShown(bool shown);
};

// Builds the pad and the buttons under `parent` (the HUD's ControlsGUI). Once: a parent that has
// them already is left as it is.
OnScreenControls& buildOnScreenControls(engine::GameObject& parent);

// Interface-unit sizes at size 1.
inline constexpr float kPadSize = 210.0f;
inline constexpr float kButtonSize = 100.0f;

}  // namespace game
