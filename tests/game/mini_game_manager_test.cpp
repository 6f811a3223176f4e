// MiniGameManager: the mini-game platform interface picked by the build's channel, with the default
// one (and an error line) when the build lacks the named implementation.

#include "game/monetisation/mini_game_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_setting.h"
#include "sdk/sdk_class_registry.h"

using game::GameSetting;
using game::MiniGameManager;

namespace {

// Plays the channel implementation that the manager looks up by name. It needs both bases: the
// registered classes here are SdkObjects, and OrbSDKInterface is what the manager calls and
// listens to.
class FakeTikTok : public QGame::SdkObject, public QGame::OrbSDKInterface {
 public:
  bool getIntersFlag() override { return true; }
  // Reports the close inside the call itself, so a test sees the event without running a frame.
  // The callback is checked first because it may have no listener.
  void ShowInters() override {
    QGame::AdParams p;
    p.adStatus = QGame::AD_CLOSE;
    if (OnIntersResult) OnIntersResult(p);
  }
  int requestChannelValue() override { return 99; }  // answered by the manager, not here
  std::string ToString() const override { return "FakeTikTok"; }
};

class NotAnInterface : public QGame::SdkObject {};

class MiniGame : public ::testing::Test {
 protected:
  MiniGame() {
    engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::loadSceneNow("Empty");
  }
  // The registry outlives a single test, so both names are cleared whichever one was registered; a
  // fake left behind would be found by a later test that expects the fallback.
  ~MiniGame() override {
    QGame::SdkClassRegistry::Unregister(QGame::SdkClassRegistry::kGameModule, MiniGameManager::kTikTokInterface);
    QGame::SdkClassRegistry::Unregister(QGame::SdkClassRegistry::kGameModule, MiniGameManager::kWeiXinInterface);
  }
  // Has to run before a MiniGameManager is constructed: the tests read inner() straight after
  // construction, when the choice is already made.
  void channel(GameSetting::ChannelType c) {
    engine::SceneManager::activeScene().createObject("GameSetting").addComponent<GameSetting>().appChannelType = c;
  }
  engine::Engine engine;
};

TEST_F(MiniGame, AMissingImplementationFallsBackToTheDefaultWithAnErrorLine) {
  channel(GameSetting::ChannelType::WeiXin);
  engine::LogCapture log;
  MiniGameManager m;
  EXPECT_EQ(m.inner().ToString(), "QGame.OrbSDKInterfaceDefault");
  EXPECT_TRUE(log.contains("no implementation WXInterfaceMini in this build"));
  EXPECT_TRUE(log.containsExact("MiniGameManager.........1.0.4"));
  EXPECT_FALSE(m.getIntersFlag());
  m.ShowInters();  // a call, not a crash
}

TEST_F(MiniGame, AClassOfTheRightNameButNotAnInterfaceIsRefusedToo) {
  QGame::SdkClassRegistry::Register<NotAnInterface>(QGame::SdkClassRegistry::kGameModule,
                                                    MiniGameManager::kTikTokInterface);
  channel(GameSetting::ChannelType::TiKTok);
  engine::LogCapture log;
  MiniGameManager m;
  EXPECT_EQ(m.inner().ToString(), "QGame.OrbSDKInterfaceDefault");
  EXPECT_TRUE(log.contains("TiTokInterfaceMini is not a platform interface"));
}

TEST_F(MiniGame, TheChannelsImplementationGetsTheCallsAndItsEventsReachTheSdk) {
  QGame::SdkClassRegistry::Register<FakeTikTok>(QGame::SdkClassRegistry::kGameModule,
                                                MiniGameManager::kTikTokInterface);
  channel(GameSetting::ChannelType::TiKTok);
  MiniGameManager m;
  EXPECT_EQ(m.inner().ToString(), "FakeTikTok");
  EXPECT_TRUE(m.getIntersFlag());
  int closes = 0;
  // Set on the manager, not on the fake: the fake raises its own event and the manager passes it
  // on. Each close adds 1, as the comparison yields a bool.
  m.OnIntersResult = [&](const QGame::AdParams& p) { closes += p.adStatus == QGame::AD_CLOSE; };
  m.ShowInters();
  EXPECT_EQ(closes, 1);
  MiniGameManager::config = {7, true};
  // 7 comes from the config; the fake's 99 here would mean that the manager had forwarded the
  // call.
  EXPECT_EQ(m.requestChannelValue(), 7);
  EXPECT_TRUE(m.isSingleGame());
  // config is static, so without this the 7 and the true would carry over into later tests.
  MiniGameManager::config = {0, false};
  const int64_t ms = m.getNewTime();
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 1000);
}

TEST_F(MiniGame, OtherChannelsUseTheDefaultWithoutAnError) {
  channel(GameSetting::ChannelType::Android);
  engine::LogCapture log;
  MiniGameManager m;
  EXPECT_EQ(m.inner().ToString(), "QGame.OrbSDKInterfaceDefault");
  // inner() is the same default as in the fallback tests, so only the error count tells a normal
  // choice from a failed lookup.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

}  // namespace
