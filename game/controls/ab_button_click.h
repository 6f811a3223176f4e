#pragma once
// On each of the A and B buttons: passes its pointer events to the ABButtonsController.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_handler.h"

namespace game {

class ABButtonsController;

class AB_ButtonClick : public engine::Component, public engine::PointerHandler {
 public:
  bool AButton = true;  // this is A; false for B
  engine::Ref<engine::GameObject> AB_ButtonMain;
  engine::Ref<ABButtonsController> ABController;  // found when created

  void onCreated() override;
  void onPointerDown(const engine::PointerEventData& event) override;
  // Only a pressed pointer sliding on counts: a mouse hovering over a button changes nothing.
  void onPointerEnter(const engine::PointerEventData& event) override;
  void onPointerUp(const engine::PointerEventData& event) override;
};

}  // namespace game
