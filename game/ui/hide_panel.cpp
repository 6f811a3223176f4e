/*
 * Deactivates its own object when the registered DeActive operation is run.
 */
#include "game/ui/hide_panel.h"

#include "engine/core/game_object.h"

namespace game {

BL_OPERATIONS(HidePanel, engine::Component, BL_OP(HidePanel, DeActive))

void HidePanel::DeActive() {
  gameObject().setActive(false);
}

}  // namespace game
