#pragma once
// Builds the level scene's interface: the HUD canvas (score, coins, time, pause and store buttons,
// hurry-up banner), the get-ready intro, the loading screen and the panels (pause, time-out / game
// over, level finish, store, rate prompt), wired to a GameMenusController.

namespace engine {
class Scene;
}

namespace game {

class GameMenusController;

struct LevelHudOptions {
  bool showFrameRate = false;  // the frame-rate label in the bottom-left corner
};

GameMenusController& buildLevelHud(engine::Scene& scene, const LevelHudOptions& options = {});

}  // namespace game
