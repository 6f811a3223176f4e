#pragma once
// The start scene and the menu scene builders. (The scene names, kMenuSceneName and kGameSceneName,
// are in game/core/tags.h.)

#include "game/ui/game_menus_controller.h"

namespace engine {
class Scene;
}

namespace game {

// The start scene: the SDK start-up (QgameManager), the purchase and advert controllers, and a
// loading picture while the SDK starts.
void buildStartScene(engine::Scene& scene);
// The main menu and the level select.
void buildMenuScene(engine::Scene& scene);

}  // namespace game

namespace game {
// "testbed.store": the store panel alone over a world picture, with 450 coins (screenshots, trying
// the cards by hand).
inline constexpr const char* kStoreTestbedScene = "testbed.store";
void buildStoreTestbed(engine::Scene& scene);
}  // namespace game
