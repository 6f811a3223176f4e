#pragma once
// AdsManager: the three advert calls of the menus (interstitial at a moment of the game, show and
// hide the banner), passed on to QgameManager. One plain object for the whole run.

#include "engine/core/object.h"
#include "game/core/enums.h"

namespace game {

class AdsController;

class AdsManager {
 public:
  static AdsManager& Instance();

  engine::Ref<AdsController> interstitialAds;  // kept for the record; the calls below do not use it

  // Every moment gets the same interstitial request; the location is not used.
  void showInter(Enums::AdLocation location);
  void ShowBanner();
  void HideBanner();

 private:
  AdsManager() = default;
};

}  // namespace game
