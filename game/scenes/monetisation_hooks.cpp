/*
 * Fills the callback slots of the level flow, the store and the level select. Installing only
 * stores the functions: each one looks up its manager, the player or the map list when it is
 * called, so this can run before any level or hero exists.
 */
#include "game/scenes/monetisation_hooks.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "game/core/game_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scene.h"
#include "game/ui/level_button.h"
#include "game/ui/level_flow_hooks.h"
#include "game/ui/store_gui_controller.h"

namespace game {

void installMonetisationHooks() {
  LevelFlowHooks::showInter() = [](Enums::AdLocation l) { AdsManager::Instance().showInter(l); };
  LevelFlowHooks::showBanner() = [] { AdsManager::Instance().ShowBanner(); };
  LevelFlowHooks::hideBanner() = [] { AdsManager::Instance().HideBanner(); };

  StoreGUIController::playerHelps.grow = [](int lifes, bool canShot) {
    PlayerController* pc = GameManager::Instance().playerController.get();
    if (!pc) {
      engine::Log::error("[StoreGUIController] no player to grow");
      return;
    }
    // The number replaces the hero's lifes and is not added to them. Shooting is only ever granted
    // here: a false canShot leaves an ability the hero already has.
    pc->lifes = lifes;
    if (canShot) pc->canShot = true;
    pc->startRoutine(pc->GrowAnimation(true, canShot));
  };
  StoreGUIController::playerHelps.shield = [] {
    if (PlayerController* pc = GameManager::Instance().playerController.get()) {
      pc->StartProtectedByStar(0);
    } else {
      engine::Log::error("[StoreGUIController] no player to protect");
    }
  };

  LevelButton::levelHasMap = [](int level) {
    const auto& maps = levelMapPaths();
    // Levels count from 1 and the list from 0. The range test comes first, so level 0 or one past
    // the end gives false without indexing the list.
    return level >= 1 && level <= static_cast<int>(maps.size()) &&
           engine::Resources::exists(maps[static_cast<size_t>(level - 1)]);
  };
}

}  // namespace game
