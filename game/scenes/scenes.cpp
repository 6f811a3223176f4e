#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/monetisation/desktop_test_sdk.h"
#include "game/ui/menu_scene.h"

namespace game {

void registerScenes() {
  engine::SceneManager::registerScene(kStartScene, buildStartScene);
  engine::SceneManager::registerScene(kMenuSceneName, buildMenuScene);
  engine::SceneManager::registerScene(kStoreTestbedScene, buildStoreTestbed);
#if !defined(__ANDROID__)
  registerDesktopTestChannel();  // the test channel's adverts show a panel
#endif
}

}  // namespace game
