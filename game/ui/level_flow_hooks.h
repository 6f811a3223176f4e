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
  // Empties every hook (tests).
  static void clear();
};

}  // namespace game
