#pragma once
// Two small components named after a direct advert network that no flow of the game calls; they are
// kept for scenes that carry them. AdMobDisable hides its object on every second call of `disable`
// (the 2nd, 4th, ...). AdMobObjectSingleton remembers whether the house advert was displayed.

#include "engine/core/component.h"

namespace game {

class AdMobDisable : public engine::Component {
 public:
  int hitCount = 0;

  void disable();

  BL_OPERATIONS_DECLARE();
};

class AdMobObjectSingleton {
 public:
  // Made on first use, for the whole run.
  static AdMobObjectSingleton& Instance();

  bool houseAdDisplayed = false;
};

}  // namespace game
