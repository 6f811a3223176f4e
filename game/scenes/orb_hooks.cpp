#include "game/scenes/orb_hooks.h"

#include "game/core/game_setting.h"
#include "game/monetisation/mini_game_manager.h"
#include "game/ui/toast_mgr.h"
#include "game/ui/toogle_helper.h"
#include "sdk/second/orb_client_event.h"
#include "sdk/second/orb_game_hooks.h"

namespace game {

// The second SDK's toasts show on the game's ToastMgr; the check box of its panels posts on its client
// event bus.
void InstallOrbHooks() {
  QGame::OrbGameHooks hooks;
  hooks.IsNoAd = [] { return GameSetting::Instance().IsNoAd(); };
  hooks.IsTiKTok = [] { return GameSetting::Instance().IsTiKTok(); };
  hooks.MiniGameInterface = [] { return std::make_shared<MiniGameManager>(); };
  hooks.ShowToast = [](const std::string& text) { ToastMgr::Show(text); };
  ToogleHelper::postClientEvent = [](int event) { QGame::OrbClientEvent::Post(event); };
  QGame::OrbGameHooks::Install(std::move(hooks));
}

}  // namespace game
