#pragma once
// On the hero's feet trigger (tag "PlayerFeet"): passes its trigger reports to the hero's controller,
// which counts the ground contacts.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class PlayerController;

class PlayerFeetController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;  // set on the template

  void onCreated() override;
  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerStay(engine::Collider2D& other) override;
  void onTriggerExit(engine::Collider2D& other) override;

 private:
  engine::Ref<PlayerController> controller_;
};

}  // namespace game
