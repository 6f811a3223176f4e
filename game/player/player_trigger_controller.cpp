/*
 * Fits the trigger box to the hero's solid box once at creation and forwards contact begins and
 * ends to his controller. Later changes of the solid box are not followed here, and without a
 * player object no reports are passed on.
 */
#include "game/player/player_trigger_controller.h"

#include "engine/physics/box_collider_2d.h"
#include "game/player/player_controller.h"

namespace game {

void PlayerTriggerController::onCreated() {
  coll = getComponent<engine::BoxCollider2D>();
  if (!player) return;
  playerController = player->getComponent<PlayerController>();
  const auto* body = player->getComponent<engine::BoxCollider2D>();
  if (coll && body) {
    coll->setSize(body->size());
    coll->setOffset(body->offset());
  }
}

void PlayerTriggerController::onTriggerEnter(engine::Collider2D& other) {
  if (PlayerController* c = playerController.get()) c->TriggerEnter2D(other);
}

void PlayerTriggerController::onTriggerExit(engine::Collider2D& other) {
  if (PlayerController* c = playerController.get()) c->TriggerExit2D(other);
}

}  // namespace game
