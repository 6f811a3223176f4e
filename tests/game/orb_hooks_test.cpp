// The second SDK asks the game's GameSetting which platform the build is for.

#include "game/monetisation/orb_hooks.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/core/game_setting.h"
#include "sdk/second/orb_game_hooks.h"
#include "sdk/second/orb_sdk_manager.h"

namespace {

TEST(OrbHooksTest, ChannelTypeFlagsComeFromGameSetting) {
  engine::Engine engine;
  game::InstallOrbHooks();
  auto& setting = engine::SceneManager::activeScene().createObject("GameSetting").addComponent<game::GameSetting>();
  const QGame::OrbGameHooks& hooks = QGame::OrbGameHooks::Current();
  struct Case {
    game::GameSetting::ChannelType type;
    bool noAd, tikTok;
    const char* chosen;
  };
  for (const Case& c : {Case{game::GameSetting::ChannelType::Android, false, false, "QGame.OrbSDKInterfaceAndroid"},
                        Case{game::GameSetting::ChannelType::TiKTok, false, true, "MiniGameManager"},
                        Case{game::GameSetting::ChannelType::NoAd, true, false, "QGame.OrbSDKInterfaceDefault"}}) {
    setting.appChannelType = c.type;
    EXPECT_EQ(hooks.IsNoAd(), c.noAd);
    EXPECT_EQ(hooks.IsTiKTok(), c.tikTok);
    QGame::OrbSDKManager::SetInterface(nullptr);
    EXPECT_EQ(QGame::OrbSDKManager::_orbSDKInterface().ToString(), c.chosen);
  }
  QGame::OrbSDKManager::SetInterface(nullptr);
  QGame::OrbGameHooks::Install({});
}

}  // namespace
