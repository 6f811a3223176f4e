/*
 * Implements a call counter that switches its object off, and a shared flag holder built on first
 * use.
 */
#include "game/monetisation/ad_mob_disable.h"

#include "engine/core/game_object.h"

namespace game {

BL_OPERATIONS(AdMobDisable, engine::Component, BL_OP(AdMobDisable, disable))

void AdMobDisable::disable() {
  // The old count is tested: the first call sees 0 and does nothing, the second sees 1 and hides.
  const int before = hitCount++;
  if (before % 2 == 1) gameObject().setActive(false);
}

AdMobObjectSingleton& AdMobObjectSingleton::Instance() {
  static AdMobObjectSingleton instance;
  return instance;
}

}  // namespace game
