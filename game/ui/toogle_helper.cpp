/*
 * Keeps a check box's tick in step with its IsSelected flag: enabling redraws the tick, while a
 * click flips the flag, redraws and then reports the new state.
 */
#include "game/ui/toogle_helper.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"

namespace game {

BL_OPERATIONS(ToogleHelper, engine::Component, BL_OP(ToogleHelper, OnClickBtnToggle), BL_OP(ToogleHelper, ShowToggle))

void ToogleHelper::onCreated() {
  if (!BtnToggle) return;
  engine::Ref<ToogleHelper> self(this);
  // The listener holds a checked reference, so a click after the widget is gone does nothing.
  BtnToggle->onClick().addListener([self] {
    if (self) self->OnClickBtnToggle();
  });
}

void ToogleHelper::onEnable() {
  ShowToggle();
}

void ToogleHelper::ShowToggle() {
  if (BtnClaim) BtnClaim->setActive(IsSelected);
}

void ToogleHelper::OnClickBtnToggle() {
  IsSelected = !IsSelected;
  ShowToggle();
  const int event = IsSelected ? SelectVideo : SelectNoVideo;
  if (postClientEvent) {
    postClientEvent(event);
  } else {
    engine::Log::info("[ToogleHelper] client event " + std::to_string(event) + " (no listener)");
  }
}

}  // namespace game
