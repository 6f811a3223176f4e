#pragma once
// On the hero's body trigger (a child of the player's object): covers exactly the solid body and
// passes contact begins and ends to the hero's controller.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider2D;
}

namespace game {

class PlayerController;

class PlayerTriggerController : public engine::Component {
 public:
  engine::BoxCollider2D* coll = nullptr;   // its own box
  engine::Ref<engine::GameObject> player;  // set on the template
  engine::Ref<PlayerController> playerController;

  // Copies the size and offset of the player's box onto its own.
  void onCreated() override;
  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerExit(engine::Collider2D& other) override;
};

}  // namespace game
