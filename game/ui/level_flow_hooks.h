#pragma once
// Calls the HUD and the music manager make into parts of the level that are built elsewhere (the
// hero's timer and star, the advert glue). Each is empty until its owner sets it; an empty hook does
// nothing (or answers false), so the HUD and the music run on their own in tests and tools.

#include <functional>

#include "game/core/enums.h"

namespace game {

struct LevelFlowHooks {
  // PlayerController.startTimer: the level timer begins (intro end, StartGame).
  static std::function<void()>& startPlayerTimer();
  // PlayerController.levelFinished: the hero has touched the finish (pause does nothing then).
  static std::function<bool()>& playerLevelFinished();
  // The hero is dead or has finished: the star's end leaves the music silent.
  static std::function<bool()>& playerDeadOrFinished();
  // PlayerController.DisableProtectedByStar: the star's protection ends.
  static std::function<void()>& disablePlayerProtectedByStar();
  // AdsManager.showInter / ShowBanner / HideBanner.
  static std::function<void(Enums::AdLocation)>& showInter();
  static std::function<void()>& showBanner();
  static std::function<void()>& hideBanner();
  // Empties every hook (tests).
  static void clear();
};

}  // namespace game
