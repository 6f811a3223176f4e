#pragma once
// Keyboard and gamepad steering of a panel of buttons: the arrows or the d-pad move a highlight over
// the buttons in their order, Enter (or Space, or the gamepad's A) presses the highlighted one. The
// highlight appears at the first arrow press, so a mouse player never sees it. The menu does nothing
// while one of its blockers is shown, while the settings panel takes the keys, or while an advert
// covers the screen.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class KeyboardMenu : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttons;   // each with an engine::Button
  std::vector<engine::Ref<engine::GameObject>> blockers;  // panels that cover this one
  int focus = 0;
  bool focusShown = false;

  void update() override;
  void onDisable() override;
  // Highlights buttons[index] (skipping hidden or disabled ones in the direction of travel).
  void moveFocus(int step);
  void showFocus(bool shown);

 private:
  bool usable(int index) const;
};

// Adds the highlight frame (inactive) to `target`: four bright edges just outside its rectangle.
engine::GameObject& addFocusFrame(engine::GameObject& target);
engine::GameObject* focusFrameOf(engine::GameObject& target);

// Menu keys of this frame: the arrows, Enter / Space and Escape, and the gamepad's d-pad, A and B
// (a gamepad's buttons come as actions with no key pressed).
struct MenuKeys {
  bool up = false, down = false, left = false, right = false;
  bool confirm = false, back = false;
  static MenuKeys read();
  bool any() const { return up || down || left || right || confirm || back; }
};

}  // namespace game
