#include "game/monetisation/orb_hooks.h"

#include "game/core/game_setting.h"
#include "sdk/second/orb_game_hooks.h"

namespace game {

// The toast and the mini-game interface keep the SDK's own defaults (its toast overlay, and no
// mini-game platform) until the game's ToastMgr and MiniGameManager are hooked in here.
void InstallOrbHooks() {
  QGame::OrbGameHooks hooks;
  hooks.IsNoAd = [] { return GameSetting::Instance().IsNoAd(); };
  hooks.IsTiKTok = [] { return GameSetting::Instance().IsTiKTok(); };
  QGame::OrbGameHooks::Install(std::move(hooks));
}

}  // namespace game
