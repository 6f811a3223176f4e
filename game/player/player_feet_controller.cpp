/*
 * Forwards the feet trigger's enter, stay and exit reports to the hero's controller, which
 * onCreated looks up once on the player object; until that reference is set, or after the
 * controller is gone, reports are dropped.
 */
#include "game/player/player_feet_controller.h"

#include "game/player/player_controller.h"

namespace game {

void PlayerFeetController::onCreated() {
  if (player) controller_ = player->getComponent<PlayerController>();
}

void PlayerFeetController::onTriggerEnter(engine::Collider2D& other) {
  if (PlayerController* c = controller_.get()) c->TriggerEnter2DPlayerFeet(other);
}

void PlayerFeetController::onTriggerStay(engine::Collider2D& other) {
  if (PlayerController* c = controller_.get()) c->TriggerStay2DPlayerFeet(other);
}

void PlayerFeetController::onTriggerExit(engine::Collider2D& other) {
  if (PlayerController* c = controller_.get()) c->TriggerExit2DPlayerFeet(other);
}

}  // namespace game
