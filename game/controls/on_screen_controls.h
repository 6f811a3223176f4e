#pragma once
// The on-screen controls inside the HUD's controls group: the direction pad at the bottom left and
// the A and B buttons at the bottom right, at the player's size and opacity (ControlSettings; a
// change there is followed at the next frame, without restarting the level).
//
// When they show is the player's choice (ControlSettings::touchMode): "always", "never", or "auto":
// they are for touch, so they come up at a touch (a finger, never the mouse) and from then on for the
// rest of the run, step aside while the player uses a keyboard or a gamepad and come back at the next
// touch. A phone counts as touched from the start; a desktop keeps them hidden until a touch happens.

#include <cstdint>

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
  // Pictures only (the settings panel's live view): no touch rule, shown as the owner says.
  bool preview = false;

  void update() override;
  void setShown(bool shown);
  // Places, scales and tints the pad and buttons by the settings in use.
  void applyLayout();
  // Whether "auto" shows them now: a touch has been seen in this run (or this is a phone).
  bool shownByRule() const;

  // A touch was seen in this run (tests set it to stand for a touch screen).
  static bool touchSeen();
  static void setTouchSeen(bool seen);

 private:
  uint64_t layoutRevision_ = 0;
};

// Builds the pad and the buttons under `parent` (the HUD's ControlsGUI). Once: a parent that has
// them already is left as it is.
OnScreenControls& buildOnScreenControls(engine::GameObject& parent);
// The same pictures under `parent`, without their controllers and never catching a pointer.
OnScreenControls& buildOnScreenControlsPreview(engine::GameObject& parent);

// Interface-unit sizes at size 1.
inline constexpr float kPadSize = 210.0f;
inline constexpr float kButtonSize = 100.0f;

}  // namespace game
