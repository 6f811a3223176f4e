#pragma once
// Calls the HUD makes into the advert glue, which is built elsewhere. Each is empty until its owner
// sets it; an empty hook does nothing, so the HUD runs on its own in tests and tools.

#include <functional>

#include "game/core/enums.h"

namespace game {

struct LevelFlowHooks {
  // AdsManager.showInter / ShowBanner / HideBanner.
  static std::function<void(Enums::AdLocation)>& showInter();
  static std::function<void()>& showBanner();
  static std::function<void()>& hideBanner();
  // Set by the hero while it lives. The HUD and the music now ask the hero directly (through
  // GameManager::playerController) and no longer read these; they stay so that code which installs
  // them keeps building.
  static std::function<void()>& startPlayerTimer();
  static std::function<bool()>& playerLevelFinished();
  static std::function<bool()>& playerDeadOrFinished();
  static std::function<void()>& disablePlayerProtectedByStar();
  // Empties every hook (tests).
  static void clear();
};

}  // namespace game
