// The second SDK asks the game's GameSetting which platform the build is for, shows its toasts on the
// game's ToastMgr, and hears the check box of its panels on its client event bus.

#include "game/scenes/orb_hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_setting.h"
#include "game/ui/toast_mgr.h"
#include "game/ui/toogle_helper.h"
#include "sdk/second/orb_client_event.h"
#include "sdk/second/orb_game_hooks.h"
#include "sdk/second/orb_sdk_interface.h"
#include "sdk/second/orb_sdk_manager.h"

namespace {

// Checks what game::InstallOrbHooks connects between the second SDK and the game: platform flags
// read from the GameSetting in the scene, toasts sent to ToastMgr, and check box clicks posted on
// the SDK's client event bus. Every test builds an engine, installs the hooks and then puts its
// objects in the active scene. The hooks, the chosen interface and the listeners are static and
// outlive that engine, so the tests end by clearing what they set.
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
    // The same component changes between cases while the hooks stay installed, so the flags must
    // be read at the call and not stored at installation.
    setting.appChannelType = c.type;
    EXPECT_EQ(hooks.IsNoAd(), c.noAd);
    EXPECT_EQ(hooks.IsTiKTok(), c.tikTok);
    // Dropping the interface makes the next lookup choose again from the flags; otherwise the
    // TiKTok case could still get the Android one.
    QGame::OrbSDKManager::SetInterface(nullptr);
    EXPECT_EQ(QGame::OrbSDKManager::_orbSDKInterface().ToString(), c.chosen);
  }
  QGame::OrbSDKManager::SetInterface(nullptr);
  QGame::OrbGameHooks::Install({});
}

TEST(OrbHooksTest, NoAdvertToastShowsOnTheGamesToastPanel) {
  engine::Engine engine;
  game::InstallOrbHooks();
  auto& scene = engine::SceneManager::activeScene();
  engine::GameObject& panel = scene.createObject("Toast");
  auto& text = panel.createChild("Text").addComponent<engine::Text>();
  {
    engine::CreationBatch batch;
    auto& toasts = scene.createObject("ToastMgr").addComponent<game::ToastMgr>();
    toasts.panel = &panel;
    toasts.toastText = &text;
  }
  QGame::OrbSDKManager::SetInterface(std::make_shared<QGame::OrbSDKInterfaceDefault>());  // no video ready
  bool failed = false;
  // The failure callback has to run inside this call, since it is checked before a frame passes;
  // the toast gets one frame to appear.
  QGame::OrbSDKManager::Instance().ShowReward(
      nullptr, [&] { failed = true; }, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(failed);
  engine.frame();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(text.text(), "暂时没有广告！");
  QGame::OrbSDKManager::SetInterface(nullptr);
  QGame::OrbGameHooks::Install({});
  game::ToogleHelper::postClientEvent = nullptr;
}

TEST(OrbHooksTest, TheCheckBoxPostsOnTheSdksClientEventBusLastListenerFirst) {
  engine::Engine engine;
  game::InstallOrbHooks();
  std::vector<std::string> heard;
  // The id is kept to remove this listener later. It also records the argument count, which is
  // expected to be 0.
  const int first = QGame::OrbClientEvent::AddListener(
      game::ToogleHelper::SelectVideo,
      [&](const QGame::OrbClientEvent::Args& a) { heard.push_back("first:" + std::to_string(a.size())); });
  QGame::OrbClientEvent::AddListener(game::ToogleHelper::SelectVideo,
                                     [&](const QGame::OrbClientEvent::Args&) { heard.push_back("second"); });
  QGame::OrbClientEvent::AddListener(game::ToogleHelper::SelectNoVideo,
                                     [&](const QGame::OrbClientEvent::Args&) { heard.push_back("cleared"); });
  auto& scene = engine::SceneManager::activeScene();
  engine::GameObject& box = scene.createObject("Toggle");
  auto& button = box.createChild("BtnToggle").addComponent<engine::Button>();
  {
    engine::CreationBatch batch;
    box.addComponent<game::ToogleHelper>().BtnToggle = &button;
  }
  button.onClick().invoke();  // selected
  button.onClick().invoke();  // cleared
  // The first click posts SelectVideo, heard by the later listener and then the earlier one; the
  // second click posts SelectNoVideo.
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "first:0", "cleared"}));
  QGame::OrbClientEvent::RemoveListener(first);
  heard.clear();
  // Two clicks left the box cleared, so this third one selects again and posts SelectVideo.
  button.onClick().invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
  // The listeners hold a reference to the local list, so they must be gone before the test
  // returns.
  QGame::OrbClientEvent::Clear();
  QGame::OrbGameHooks::Install({});
  game::ToogleHelper::postClientEvent = nullptr;
}

}  // namespace
