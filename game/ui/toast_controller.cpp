/*
 * Writes a message into a toast's label and, on Destroy, removes the whole object the component
 * sits on.
 */
#include "game/ui/toast_controller.h"

#include "engine/core/engine.h"
#include "game/ui/dialog_parts.h"

namespace game {

BL_OPERATIONS(ToastController, engine::Component, BL_OP(ToastController, Destroy))

void ToastController::SetText(std::string txt) {
  setLabelOf(text, txt);
}

void ToastController::Destroy() {
  engine::destroy(gameObject());
}

}  // namespace game
