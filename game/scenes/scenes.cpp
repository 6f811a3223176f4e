#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/menu_scene_placeholder.h"
#include "game/templates/game_templates.h"
#include "game/ui/game_menus_controller.h"

namespace game {

void registerScenes() {
  // The start scene is empty until the SDK start-up component exists.
  engine::SceneManager::registerScene(kStartScene, [](engine::Scene&) {});
  registerGameTemplates();
  engine::SceneManager::registerScene(kGameSceneName, [](engine::Scene& s) { buildGameScene(s); });
  // A plain stand-in until the main menu is built.
  if (!engine::SceneManager::hasScene(kMenuSceneName)) {
    engine::SceneManager::registerScene(kMenuSceneName, [](engine::Scene& s) { buildMenuScenePlaceholder(s); });
  }
  registerGameReportProvider();
}

}  // namespace game
