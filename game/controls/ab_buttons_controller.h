#pragma once
// The A (run and shoot) and B (jump) buttons. A finger may slide from one onto the other: onto A it
// shoots and runs and ends a jump boost; onto B it jumps at the next frame and stops the run 0.4 s
// later. The jump of a press of B comes at the next per-frame update, once per press.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Image;
}

namespace game {

class ABButtonsController : public engine::Component {
 public:
  // Running goes on this long after A is let go; a quick second press keeps it going.
  static constexpr float kRunLinger = 0.4f;

  engine::Ref<engine::GameObject> A_Button;
  engine::Ref<engine::GameObject> B_Button;
  std::array<engine::Sprite, 2> A_Sprites;  // at rest, pressed
  std::array<engine::Sprite, 2> B_Sprites;
  engine::Ref<engine::Image> A_Image;  // found when created
  engine::Ref<engine::Image> B_Image;
  bool A_Clicked = false;     // A is the active button
  bool B_Clicked = false;     // B is the active button
  bool Clicked = false;       // a finger is down on one of the buttons
  bool B_FirstClick = false;  // a jump is pending for the next frame

  void onCreated() override;
  void update() override;

  void setClicked();
  void setAClicked();
  void setBClicked();
  void cancelClicked();
  void A_ButtonCancel();
  void A_ButtonCancelInvoke();

  // Back to rest without telling the hero (the controls were hidden).
  void resetButtons();

  BL_OPERATIONS_DECLARE();

 private:
  void show(engine::Image* image, const engine::Sprite& sprite);
};

}  // namespace game
