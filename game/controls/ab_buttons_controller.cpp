/*
 * Turns presses of the two buttons into hero actions and button pictures. The flags are shared by
 * all methods: Clicked says a pointer is down, A_Clicked and B_Clicked say which button is active.
 * setClicked must come before setAClicked or setBClicked, which act on the hero or the pictures
 * only while Clicked is set. Shots start at once, while jumps wait for update.
 */
#include "game/controls/ab_buttons_controller.h"

#include "engine/ui/image.h"
#include "game/controls/control_settings.h"
#include "game/core/level_services.h"

namespace game {

BL_OPERATIONS(ABButtonsController, engine::Component, BL_OP(ABButtonsController, A_ButtonCancelInvoke))

namespace {
LevelHero& player() {
  return LevelServices::hero();
}
}  // namespace

void ABButtonsController::onCreated() {
  if (A_Button) A_Image = A_Button->getComponent<engine::Image>();
  if (B_Button) B_Image = B_Button->getComponent<engine::Image>();
  const engine::Color look{1, 1, 1, ControlSettings::opacity()};
  if (A_Image) A_Image->setColor(look);
  if (B_Image) B_Image->setColor(look);
}

void ABButtonsController::show(engine::Image* image, const engine::Sprite& sprite) {
  if (image) image->setSprite(sprite);
}

void ABButtonsController::setClicked() {
  Clicked = true;
  if (A_Clicked) {
    show(A_Image.get(), A_Sprites[1]);
  } else if (B_Clicked) {
    show(B_Image.get(), B_Sprites[1]);
  }
}

void ABButtonsController::setAClicked() {
  A_Clicked = true;
  B_Clicked = false;
  LevelHero& p = player();
  p.cancelCanIncreaseJump();
  if (Clicked) {
    p.Shot();
    p.RunFast();
    show(B_Image.get(), B_Sprites[0]);
    show(A_Image.get(), A_Sprites[1]);
  }
}

void ABButtonsController::setBClicked() {
  B_FirstClick = true;
  A_Clicked = false;
  B_Clicked = true;
  if (Clicked) {
    show(A_Image.get(), A_Sprites[0]);
    show(B_Image.get(), B_Sprites[1]);
  }
}

void ABButtonsController::update() {
  if (Clicked && B_Clicked && B_FirstClick) {
    player().Jump();
    // Cleared after one jump, so holding B does not jump again each frame.
    B_FirstClick = false;
  }
}

void ABButtonsController::cancelClicked() {
  Clicked = false;
  show(A_Image.get(), A_Sprites[0]);
  show(B_Image.get(), B_Sprites[0]);
  player().cancelCanIncreaseJump();
  player().allowNextShot();
}

void ABButtonsController::A_ButtonCancel() {
  invoke("A_ButtonCancelInvoke", kRunLinger);
}

void ABButtonsController::A_ButtonCancelInvoke() {
  // Let go at 1.0 s and pressed again at 1.2 s, A is held when this fires at 1.4 s, so the run
  // goes on. Both flags are needed because cancelClicked leaves A_Clicked set.
  if (Clicked && A_Clicked) return;
  player().CancelRunFast();
}

void ABButtonsController::resetButtons() {
  Clicked = false;
  A_Clicked = false;
  B_Clicked = false;
  // Drops a jump still waiting for update.
  B_FirstClick = false;
  show(A_Image.get(), A_Sprites[0]);
  show(B_Image.get(), B_Sprites[0]);
}

}  // namespace game
