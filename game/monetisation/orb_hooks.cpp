#include "game/monetisation/orb_hooks.h"

#include "game/core/game_setting.h"
#include "game/monetisation/mini_game_manager.h"
#include "sdk/second/orb_game_hooks.h"

namespace game {

// The toast keeps the SDK's own (its toast overlay) until the game's ToastMgr is hooked in here.
void InstallOrbHooks() {
  QGame::OrbGameHooks hooks;
  hooks.IsNoAd = [] { return GameSetting::Instance().IsNoAd(); };
  hooks.IsTiKTok = [] { return GameSetting::Instance().IsTiKTok(); };
  hooks.MiniGameInterface = [] { return std::make_shared<MiniGameManager>(); };
  QGame::OrbGameHooks::Install(std::move(hooks));
}

}  // namespace game
