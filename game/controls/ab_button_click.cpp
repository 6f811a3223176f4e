#include "game/controls/ab_button_click.h"

#include "engine/input/input.h"
#include "game/controls/ab_buttons_controller.h"

namespace game {

void AB_ButtonClick::onCreated() {
  if (AB_ButtonMain) ABController = AB_ButtonMain->getComponent<ABButtonsController>();
}

void AB_ButtonClick::onPointerDown(const engine::PointerEventData&) {
  ABButtonsController* c = ABController.get();
  if (!c) return;
  c->setClicked();
  if (AButton) {
    c->setAClicked();
  } else {
    c->setBClicked();
  }
}

void AB_ButtonClick::onPointerEnter(const engine::PointerEventData& event) {
  ABButtonsController* c = ABController.get();
  const engine::Pointer* pointer = engine::Input::pointer(event.pointerId);
  if (!c || !pointer || !pointer->held || pointer->pressedThisFrame) return;
  if (AButton) {
    c->setAClicked();
  } else {
    c->A_ButtonCancel();
    c->setBClicked();
  }
}

void AB_ButtonClick::onPointerUp(const engine::PointerEventData&) {
  ABButtonsController* c = ABController.get();
  if (!c) return;
  // The release goes to the button that was pressed: a finger that slid from B onto A and lifted
  // there must stop the run as a release of A does, or the hero would run on with nothing held.
  const bool runningByA = AButton || c->A_Clicked;
  c->cancelClicked();
  if (runningByA) c->A_ButtonCancel();
}

}  // namespace game
