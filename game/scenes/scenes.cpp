#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/scenes/desktop_test_sdk.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/monetisation_hooks.h"
#include "game/templates/game_templates.h"
#include "game/ui/game_menus_controller.h"
#include "game/ui/menu_scene.h"
#include "game/ui/menu_toast.h"
#include "game/ui/settings_panel.h"
#include "game/ui/toast_mgr.h"

namespace game {

void registerScenes() {
  engine::SceneManager::registerScene(kStartScene, buildStartScene);
  registerGameTemplates();
  engine::SceneManager::registerScene(kGameSceneName, [](engine::Scene& s) { buildGameScene(s); });
  engine::SceneManager::registerScene(kMenuSceneName, buildMenuScene);
  engine::SceneManager::registerScene(kStoreTestbedScene, buildStoreTestbed);
#if !defined(__ANDROID__)
  registerDesktopTestChannel();  // the test channel's adverts show a panel
#endif
  installMonetisationHooks();
  registerGameReportProvider();
  registerSettings();
  // Saved progress that did not reach the disk is told once, on the level's panel or over the menu.
  SavedProgress::setFailureNotice([] {
    if (ToastMgr::HasPanel()) {
      ToastMgr::Show(StaticStrings::saveFailedText);
    } else if (engine::Engine::exists()) {
      MenuToast::Show(StaticStrings::saveFailedText);
    }
  });
}

}  // namespace game
