#pragma once
// Shared set-up of the menu, store and monetisation tests: a fresh engine with fixed real time, a
// preferences file of its own, instant adverts and a recording SDK channel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "game/core/game_manager.h"
#include "game/monetisation/desktop_purchase_service.h"
#include "game/monetisation/qgame_manager.h"
#include "game/ui/advert_panel.h"
#include "sdk/base_sdk.h"
#include "sdk/qgame_sdk.h"
#include "sdk/sdk_class_registry.h"
#include "sdk/services/app_config_asset.h"

namespace menutest {

// A channel that counts the calls the game makes and fails as often as it is told to.
class RecordingSdk : public QGame::BaseSdk {
 public:
  static constexpr const char* kFullName = "QGame.QAGoogleSdk";  // the Google row's class
  static constexpr QGame::AppChannel kChannel = QGame::AppChannel::Google;

  // The number of calls still to fail, counted down by each failure.
  static inline int initFailures = 0, loginFailures = 0;
  static inline int initCalls = 0, loginCalls = 0, intersShown = 0, videosShown = 0;
  static inline bool intersReady = true, videoReady = true, videoRewards = true;
  // When set, a video's reward waits here until the test hands it out.
  static inline bool deferVideo = false;
  static inline QGame::SdkAction deferredReward;

  // Has to run before each test, because static members keep their values from one test to the
  // next.
  static void reset() {
    initFailures = loginFailures = initCalls = loginCalls = intersShown = videosShown = 0;
    intersReady = videoReady = videoRewards = true;
    deferVideo = false;
    deferredReward = nullptr;
  }

  // With initFailures at 2, the first two calls run fail and the third runs success; initCalls is
  // then 3. The answer comes before this method returns.
  void InitSdk(QGame::SdkAction success, QGame::SdkAction fail) override {
    ++initCalls;
    if (initFailures > 0) {
      --initFailures;
      if (fail) fail();
    } else if (success) {
      success();
    }
  }
  void Login(QGame::SdkAction success, QGame::SdkAction fail) override {
    ++loginCalls;
    if (loginFailures > 0) {
      --loginFailures;
      if (fail) fail();
    } else if (success) {
      success();
    }
  }
  bool HasInters() override { return intersReady; }
  // The advert closes at once, so onClose has already run when the call returns.
  void ShowInters(const std::string&, QGame::SdkAction onClose) override {
    ++intersShown;
    if (onClose) onClose();
  }
  bool HasVideo() override { return videoReady; }
  void ShowVideo(const std::string&, QGame::SdkAction success, QGame::SdkAction fail) override {
    ++videosShown;
    if (deferVideo) {
      // Only the success callback is kept, and neither callback runs now; the test calls
      // deferredReward when the reward is due.
      deferredReward = success;
      return;
    }
    if (videoRewards && success) success();
    if (!videoRewards && fail) fail();
  }

 protected:
  void OnCreate() override {}
};

class GameFixture : public ::testing::Test {
 protected:
  // The work is done in the constructor and not in SetUp, so a derived fixture can register its
  // scenes in its own constructor on top of this state.
  GameFixture() {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("brickland-menu-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(dir);
    // Names of parameterised tests contain slashes, as in Cases/MenuButtons, so the path may have
    // several levels to create.
    fs::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    engine::Time::clock().fixedRealTime = true;
    game::GameManager::resetInstanceForTests();
    game::QgameManager::resetForTests();
    game::AdvertPanel::setSeconds(0);
    game::DesktopPurchaseService::setOutcome(std::nullopt);
    game::DesktopPurchaseService::setInitializeFails(false);
    RecordingSdk::reset();
    // The class is registered before its channel is selected, so the name can be found once the
    // game asks for it.
    QGame::SdkClassRegistry::Register<RecordingSdk>(QGame::SdkClassRegistry::kGameModule, RecordingSdk::kFullName);
    useChannel(RecordingSdk::kChannel);
    engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::loadSceneNow("Empty");
  }
  ~GameFixture() override {
    QGame::AppConfigAsset::SetChannelOverride(std::nullopt);
    game::AdvertPanel::setSeconds(game::AdvertPanel::kDefaultSeconds);
    game::DesktopPurchaseService::setOutcome(std::nullopt);
    engine::Time::setTimeScale(1);
    engine::Preferences::close();
    // With an error code, a failed deletion is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static void useChannel(QGame::AppChannel c) { QGame::AppConfigAsset::SetChannelOverride(c); }
  // Frames of 1/60 s; real time follows them.
  void frames(int n) { engine.runFrames(n); }
  // Rounds to the nearest whole frame: 0.6 s gives 36.5, cut to 36 frames.
  void seconds(double s) { engine.runFrames(static_cast<int>(s * 60.0 + 0.5)); }

  // Built before the constructor's body and destroyed after the destructor's body, so both can use
  // scenes and time.
  engine::Engine engine;
  std::filesystem::path dir;
};

}  // namespace menutest
