// The SDK start-up with its retries, the advert bridge, the purchase controller on the desktop
// purchase service, and the simulated adverts.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/level_report.h"
#include "game/core/saved_progress.h"
#include "game/monetisation/ads_controller.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/iap_controller.h"
#include "game/scenes/desktop_test_sdk.h"
#include "game/ui/menu_scene.h"
#include "menu_test_support.h"

using game::GameManager;
using game::QgameManager;
using game::SavedProgress;
using menutest::RecordingSdk;

namespace {

// Replaces the menu with a scene that only counts its loads, so a test can tell that start-up got
// through, and how many times, without building the real menu.
class StartUp : public menutest::GameFixture {
 protected:
  StartUp() {
    // The builder captures this fixture, so it may run only while the fixture is alive.
    engine::SceneManager::registerScene("MenuScene", [this](engine::Scene&) { ++menuLoads; });
  }
  void startManager() { engine::SceneManager::activeScene().createObject("QgameManager").addComponent<QgameManager>(); }
  int menuLoads = 0;
};

// One start-up script and the calls it must lead to. Any failure goes back to initialisation, so
// initCalls is initFailures + loginFailures + 1, while login is reached only after a good
// initialisation, so loginCalls is loginFailures + 1.
struct RetryCase {
  int initFailures, loginFailures;
  int initCalls, loginCalls;
};

class StartUpRetries : public StartUp, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(StartUpRetries, EveryFailureStartsAgainFromInitialisationAndTheMenuLoadsOnce) {
  const RetryCase c = GetParam();
  RecordingSdk::initFailures = c.initFailures;
  RecordingSdk::loginFailures = c.loginFailures;
  engine::LogCapture log;
  startManager();
  // The retry waits in real time: a frozen game retries all the same.
  engine::Time::setTimeScale(0);
  // Just short of the 3 s retry delay: even a case whose first attempt failed must still stand at
  // one initialisation.
  seconds(2.9);
  EXPECT_EQ(RecordingSdk::initCalls, 1);
  // Allows 3 s for each expected failure and a little slack. With one failed initialisation and
  // two failed logins that is 9.5 s more, enough for the retries at about 3, 6 and 9 s.
  seconds(3.0 * (c.initFailures + c.loginFailures) + 0.5);
  EXPECT_EQ(RecordingSdk::initCalls, c.initCalls);
  EXPECT_EQ(RecordingSdk::loginCalls, c.loginCalls);
  EXPECT_EQ(menuLoads, 1);
  // Compares both ways: the line must be there when a failure was scripted and must be absent when
  // none was.
  EXPECT_EQ(log.contains("QgameSdk初始化失败"), c.initFailures > 0);
  EXPECT_EQ(log.contains("登录失败"), c.loginFailures > 0);
  EXPECT_TRUE(log.containsExact("登录成功"));
  // Longer than three retry delays, so a retry still scheduled after the successful login would
  // show up as another initialisation or a second menu load.
  seconds(10);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(RecordingSdk::initCalls, c.initCalls);  // no retry left pending
}

// The last case mixes both kinds: the initialisation fails once, then two logins fail, each after
// a good initialisation, and the fourth attempt succeeds. That makes 4 initialisations and 3
// logins.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpRetries,
                         ::testing::Values(RetryCase{0, 0, 1, 1}, RetryCase{0, 1, 2, 2}, RetryCase{2, 0, 3, 1},
                                           RetryCase{1, 2, 4, 3}));

TEST_F(StartUp, AChannelThatIsNotBuiltIsAFailureThatRetriesNotASilentHang) {
  useChannel(QGame::AppChannel::WeChat);  // bound to a class this build does not have
  engine::LogCapture log;
  startManager();
  // With no SDK object there is nobody to call back with a failure, so the manager itself has to
  // notice the null and schedule the retry.
  ASSERT_EQ(QGame::QGameSdk::Instance().Sdk(), nullptr);
  EXPECT_TRUE(log.contains("the SDK has no channel bound (WeChat)"));
  EXPECT_TRUE(log.containsExact("QgameSdk初始化失败"));
  // The first attempt has already logged errors, so the retry is recognised by the count growing,
  // not by the text being present.
  const size_t first = log.count(engine::LogLevel::Error);
  seconds(3.1);
  EXPECT_GT(log.count(engine::LogLevel::Error), first);  // tried again
  EXPECT_EQ(menuLoads, 0);
  ASSERT_NE(QgameManager::Instance(), nullptr);
  // _co holds the handle of the waiting retry; 0 means that none is waiting.
  EXPECT_NE(QgameManager::Instance()->_co, 0u);  // one retry pending
  // The start scene tells the player.
  engine::SceneManager::registerScene("StartScene", game::buildStartScene);
  // Loaded between two attempts. The 3.1 s below cover another retry delay, so an attempt fails
  // while the start scene is up and its status text can be checked.
  engine::SceneManager::loadSceneNow("StartScene");
  frames(1);
  seconds(3.1);
  engine::GameObject* status = engine::findObjectByName(QgameManager::kStatusObjectName);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->getComponent<engine::Text>()->text(), QgameManager::kRetryingText);
}

// The first manager stays the instance and keeps the only start-up: a second one that started too
// would double both the initialisations and the menu loads.
TEST_F(StartUp, ASecondManagerDoesNotStartTheSdkAgain) {
  startManager();
  frames(2);
  QgameManager* first = QgameManager::Instance();
  startManager();
  frames(2);
  EXPECT_EQ(QgameManager::Instance(), first);
  EXPECT_EQ(RecordingSdk::initCalls, 1);
  EXPECT_EQ(menuLoads, 1);
}

TEST_F(StartUp, InterstitialsAskTheFlagAndEveryMomentMakesTheSameCall) {
  startManager();
  frames(2);
  engine::LogCapture log;
  // With the flag off the request must stop in AdsManager: it logs that no interstitial is ready,
  // and the SDK's counter stays at 0.
  RecordingSdk::intersReady = false;
  game::AdsManager::Instance().showInter(game::Enums::AdLocation::Pause);
  EXPECT_TRUE(log.containsExact("插屏尚未准备"));
  EXPECT_EQ(RecordingSdk::intersShown, 0);
  RecordingSdk::intersReady = true;
  // Two different locations, each adding one to the same counter: the location does not change
  // which SDK call is made.
  game::AdsManager::Instance().showInter(game::Enums::AdLocation::GameOver);
  game::AdsManager::Instance().showInter(game::Enums::AdLocation::Pause);
  EXPECT_TRUE(log.containsExact("显示插屏"));
  EXPECT_EQ(RecordingSdk::intersShown, 2);
}

TEST_F(StartUp, AfterRemoveAdsNoInterstitialOrBannerIsAskedFor) {
  startManager();
  frames(2);
  // Written after the start-up, so the saved flag has to be looked at when an advert is requested,
  // not just once at the beginning.
  SavedProgress::setRemovedAds();
  engine::LogCapture log;
  game::AdsManager::Instance().showInter(game::Enums::AdLocation::LevelComplete);
  game::AdsManager::Instance().ShowBanner();
  EXPECT_EQ(RecordingSdk::intersShown, 0);
  EXPECT_FALSE(log.contains("显示横幅"));
  EXPECT_TRUE(log.contains("adverts removed by purchase"));
  game::AdsManager::Instance().HideBanner();  // hiding is always fine
  EXPECT_TRUE(log.containsExact("隐藏横幅"));
}

TEST_F(StartUp, RewardedVideoCallsSuccessOnlyForAWatchedVideo) {
  startManager();
  frames(2);
  auto& ads = engine::SceneManager::activeScene().createObject("Ads").addComponent<game::AdsController>();
  // Adding the component is enough to register it with GameManager; no frame has run since.
  EXPECT_EQ(GameManager::Instance().adsController.get(), &ads);
  int ok = 0, failed = 0;
  auto success = [&] { ++ok; };
  auto fail = [&] { ++failed; };
  engine::LogCapture log;
  ads.ShowVideoAd(success, fail);
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(log.containsExact("播放视频广告成功"));
  // The video is still shown but ends without a reward, so the fail callback runs and the success
  // count stays at 1.
  RecordingSdk::videoRewards = false;
  ads.ShowVideoAd(success, fail);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(log.containsExact("播放视频广告失败"));
  // Now nothing can be shown at all. The caller still gets its fail callback, so it is never left
  // waiting, but videosShown stays at 2 after three requests.
  RecordingSdk::videoReady = false;
  ads.ShowVideoAd(success, fail);
  EXPECT_EQ(failed, 2);
  EXPECT_TRUE(log.containsExact("视频广告尚未准备"));
  EXPECT_EQ(RecordingSdk::videosShown, 2);
  EXPECT_EQ(ok, 1);
}

// ---------------------------------------------------------------- purchases

class Purchases : public menutest::GameFixture {
 protected:
  // Only adds the component. The purchase service becomes ready some frames later, so tests run
  // frames before they buy or read a price.
  game::IAPController& makeController() {
    return engine::SceneManager::activeScene().createObject("IAP").addComponent<game::IAPController>();
  }
  // The level's two coin labels, as the HUD and the store register them.
  void makeCoinLabels() {
    // The two labels are separate objects under one canvas, and GameManager is given the objects,
    // not their Text components. Both have to be registered before a purchase if the test is to
    // see them redrawn.
    auto& scene = engine::SceneManager::activeScene();
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& hud = canvas.createChild("CoinsText");
    hudLabel = &hud.addComponent<engine::Text>();
    engine::GameObject& store = canvas.createChild("Coins");
    storeLabel = &store.addComponent<engine::Text>();
    GameManager::Instance().gameCoinsObject = &hud;
    GameManager::Instance().storeCoinsObject = &store;
  }
  engine::Ref<engine::Text> hudLabel, storeLabel;
};

TEST_F(Purchases, PricesReadErrorAndPurchasesWaitUntilTheServiceIsReady) {
  auto& iap = makeController();
  EXPECT_EQ(GameManager::Instance().IAPControl.get(), &iap);
  EXPECT_EQ(iap.GetItemPrice("coins_1000"), "Error");
  // Sent before any frame has run, when the service is not ready. The request is dropped rather
  // than queued, which the balance of 0 below shows.
  iap.BuyItem("coins_1000");
  engine::LogCapture log;
  frames(3);
  EXPECT_TRUE(log.containsExact("IAP Initizalization complete!!"));
  EXPECT_TRUE(log.containsExact("Restore succed"));
  EXPECT_EQ(SavedProgress::coins(), 0);  // the early request was ignored
  EXPECT_EQ(iap.GetItemPrice("coins_1000"), "¥6.00");
  EXPECT_EQ(iap.GetItemPrice("remove_ads"), "¥12.00");
  // The service is ready by now, so this Error comes from the unknown id and not from the
  // start-up.
  EXPECT_EQ(iap.GetItemPrice("no_such_product"), "Error");
}

TEST_F(Purchases, ACoinPackInALevelAddsToTheRunningBalanceAndRedrawsBothLabels) {
  makeCoinLabels();
  // The level's running count, which the pack has to be added to: 120 + 5000 = 5120, both in
  // GameManager and in the saved balance.
  GameManager::Instance().coins = 120;
  auto& iap = makeController();
  frames(2);
  engine::LogCapture log;
  iap.BuyItem("coins_5000");
  frames(2);
  EXPECT_TRUE(log.containsExact("5000 purchase complete"));
  EXPECT_EQ(GameManager::Instance().coins, 5120);
  EXPECT_EQ(SavedProgress::coins(), 5120);
  // The two labels differ in layout: the HUD breaks the line after the colon, the store's label
  // stays on one line.
  EXPECT_EQ(hudLabel->text(), "金币:\n5120");
  EXPECT_EQ(storeLabel->text(), "金币: 5120");
}

TEST_F(Purchases, RemoveAdsIsRememberedBoughtOnceAndRestoredAtTheNextStart) {
  auto& iap = makeController();
  frames(2);
  engine::LogCapture log;
  iap.BuyItem("remove_ads");
  frames(2);
  EXPECT_TRUE(log.containsExact("AD purchase complete"));
  EXPECT_TRUE(SavedProgress::removedAds());
  // remove_ads is owned after the first purchase, so buying it again is refused as a duplicate.
  iap.BuyItem("remove_ads");
  frames(2);
  EXPECT_TRUE(log.containsExact("IAP purchase FAILED!! DuplicateTransaction"));
  // A later start: the store reports the owned product again, and the flag is written again.
  engine::Preferences::instance().setInt("PLAYER_REMOVED_ADS", 0);
  // Simulates leaving the game: the controller goes, the frame lets the destruction finish, and
  // GameManager is reset. Otherwise the next controller would meet the first one still registered
  // and would not take its place.
  engine::destroy(iap.gameObject());
  frames(1);
  GameManager::resetInstanceForTests();
  makeController();
  // The first purchase already logged the same line, so the capture is emptied before the restored
  // product is looked for.
  log.clear();
  frames(3);
  EXPECT_TRUE(log.containsExact("AD purchase complete"));
  EXPECT_TRUE(SavedProgress::removedAds());
}

// A forced result of the purchase service and the exact line that the log must then hold.
struct OutcomeCase {
  game::DesktopPurchaseService::Outcome outcome;
  const char* line;
};

class PurchaseOutcomes : public Purchases, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(PurchaseOutcomes, FailuresAreLoggedAndGrantNothing) {
  // The outcome is a static setting of the service, so it can be set before there is a controller.
  game::DesktopPurchaseService::setOutcome(GetParam().outcome);
  auto& iap = makeController();
  frames(2);
  engine::LogCapture log;
  iap.BuyItem("coins_1000");
  frames(2);
  EXPECT_TRUE(log.containsExact(GetParam().line));
  // Holds for the pending case as well: nothing is granted until the purchase is delivered.
  EXPECT_EQ(SavedProgress::coins(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseOutcomes,
    ::testing::Values(OutcomeCase{game::DesktopPurchaseService::Outcome::Cancel, "IAP purchase FAILED!! UserCancelled"},
                      OutcomeCase{game::DesktopPurchaseService::Outcome::Fail, "IAP purchase FAILED!! PaymentDeclined"},
                      OutcomeCase{game::DesktopPurchaseService::Outcome::Pending,
                                  "[purchase] coins_1000 is pending; it is delivered at the next start"}));

TEST_F(Purchases, APendingPackArrivesAtTheNextStartOnTheSavedBalance) {
  // The purchase is left open in this run and is delivered only after a new controller has started
  // the service again.
  game::DesktopPurchaseService::setOutcome(game::DesktopPurchaseService::Outcome::Pending);
  auto& iap = makeController();
  frames(2);
  iap.BuyItem("coins_1000");
  frames(2);
  // The old controller has to be gone before the next one is made, or the new one would be the
  // surplus second controller.
  engine::destroy(iap.gameObject());
  frames(1);
  // The next start: the balance saved by the last level is 50, while the run's GameManager holds
  // a count no level has loaded yet.
  SavedProgress::setCoins(50);
  GameManager::resetInstanceForTests();
  // A count that must not be used: adding the pack to it would give 1999, while the saved 50 gives
  // the expected 1050.
  GameManager::Instance().coins = 999;
  // Clears the forced outcome, so that the second start does not run under Pending.
  game::DesktopPurchaseService::setOutcome(std::nullopt);
  engine::LogCapture log;
  makeController();
  frames(3);
  EXPECT_TRUE(log.containsExact("1000 purchase complete"));
  EXPECT_EQ(SavedProgress::coins(), 1050);
  EXPECT_EQ(GameManager::Instance().coins, 1050);
  // Delivered once only.
  frames(5);
  EXPECT_EQ(SavedProgress::coins(), 1050);
  EXPECT_EQ(engine::Preferences::instance().getString(game::DesktopPurchaseService::kPendingKey), "");
}

TEST_F(Purchases, ASecondControllerKeepsTheFirstAndTheServiceStartsOnce) {
  auto& first = makeController();
  engine::LogCapture log;
  makeController();
  frames(3);
  EXPECT_EQ(GameManager::Instance().IAPControl.get(), &first);
  size_t inits = 0;
  // Counts exact lines instead of asking whether one exists, because a second start of the service
  // would log the same text again.
  for (const auto& l : log.lines()) inits += l.text == "IAP Initizalization complete!!";
  EXPECT_EQ(inits, 1u);
  // The surplus controller does not just stay idle: after the frames only the first is left in the
  // scene.
  EXPECT_EQ(engine::findObjectsOfType<game::IAPController>(true).size(), 1u);
}

TEST_F(Purchases, InitialisationFailureIsOnlyLogged) {
  game::DesktopPurchaseService::setInitializeFails(true);
  engine::LogCapture log;
  auto& iap = makeController();
  frames(2);
  EXPECT_TRUE(log.containsExact("IAP Initizalization FAILED!! PurchasingUnavailable"));
  EXPECT_EQ(iap.GetItemPrice("coins_1000"), "Error");
  // A static switch: left on, it would make the service fail for the controllers of later tests.
  game::DesktopPurchaseService::setInitializeFails(false);
}

// ---------------------------------------------------------------- the simulated adverts

class SimulatedAdverts : public menutest::GameFixture {
 protected:
  // Selects the desktop test channel with a 2 s advert panel. The class is registered before the
  // channel is chosen, and the tests below add their QgameManager only afterwards. The pacing
  // state is static, so it is cleared here and again in the destructor.
  SimulatedAdverts() {
    game::registerDesktopTestChannel();
    useChannel(QGame::AppChannel::Test);
    game::AdvertPanel::setSeconds(2);
    game::LevelReport::resetForTests();
    game::DesktopTestSdk::resetPacing();
    game::DesktopTestSdk::setInterstitialInterval(0);  // unpaced unless a test says otherwise
  }
  ~SimulatedAdverts() override {
    // The interval is static too. The AdvertPacing test expects the default of 120 s and has no
    // fixture of its own to restore it.
    game::DesktopTestSdk::setInterstitialInterval(game::DesktopTestSdk::kDefaultInterstitialInterval);
    game::DesktopTestSdk::resetPacing();
  }
};

TEST_F(SimulatedAdverts, AVideoShowsAPanelThenRewardsAndPutsBackAFrozenGame) {
  engine::SceneManager::activeScene().createObject("QgameManager").addComponent<QgameManager>();
  frames(2);
  // The panel has to count real time, since scaled time stands still. With the 2 s panel, 1.5 s is
  // too early for the reward and 2.2 s is past the end.
  engine::Time::setTimeScale(0);  // the store is open
  int rewarded = 0;
  QgameManager::Instance()->TryShowVideo(
      "", [&] { ++rewarded; }, nullptr);
  EXPECT_TRUE(game::AdvertPanel::showing());
  EXPECT_NE(engine::findObjectByName(game::AdvertPanel::kObjectName), nullptr);
  seconds(1.5);
  EXPECT_EQ(rewarded, 0);
  seconds(0.7);
  EXPECT_EQ(rewarded, 1);
  EXPECT_FALSE(game::AdvertPanel::showing());
  // The panel puts back the scale it found, here 0. Setting it to 1 at the end would start the
  // level behind the open store.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the level stays frozen behind the store
  // showing() turns false at once, but the panel's object is gone only after another frame.
  frames(1);
  EXPECT_EQ(engine::findObjectByName(game::AdvertPanel::kObjectName), nullptr);
}

TEST_F(SimulatedAdverts, AnInterstitialIsReadyAndCanBeSkipped) {
  engine::SceneManager::activeScene().createObject("QgameManager").addComponent<QgameManager>();
  frames(2);
  EXPECT_TRUE(QGame::QGameSdk::Instance().GetIntersFlag());
  int closed = 0;
  QGame::QGameSdk::Instance().ShowInters("", [&] { ++closed; });
  ASSERT_TRUE(game::AdvertPanel::showing());
  // The game was running at scale 1 before this; the panel stops it, and Skip has to bring the 1
  // back.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::GameObject* panel = engine::findObjectByName(game::AdvertPanel::kObjectName);
  ASSERT_NE(panel, nullptr);
  // Skip closes the advert inside the call: the callback has run and the time scale is back before
  // the next line.
  panel->getComponent<game::AdvertPanel>()->Skip();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Runs past the panel's full 2 s, so its own end must not report the close a second time.
  seconds(3);
  EXPECT_EQ(closed, 1);
}

TEST_F(SimulatedAdverts, InterstitialsArePacedLikeANetworksFrequencyCap) {
  game::DesktopTestSdk::setInterstitialInterval(5);
  engine::SceneManager::activeScene().createObject("QgameManager").addComponent<QgameManager>();
  frames(2);
  QGame::QGameSdk& sdk = QGame::QGameSdk::Instance();
  // None before the player has finished a level, however long the run.
  seconds(6);
  EXPECT_FALSE(sdk.GetIntersFlag());
  // A finished level is what opens the flag. No interstitial has been shown yet, so there is no
  // interval to wait for and the flag is true at once.
  game::LevelReport::record("finish", {{"level", 1}});
  ASSERT_TRUE(sdk.GetIntersFlag());
  int closed = 0;
  sdk.ShowInters("", [&] { ++closed; });
  ASSERT_TRUE(game::AdvertPanel::showing());
  engine::findObjectByName(game::AdvertPanel::kObjectName)->getComponent<game::AdvertPanel>()->Skip();
  EXPECT_EQ(closed, 1);
  // Not again until the interval has passed since that one was shown.
  EXPECT_FALSE(sdk.GetIntersFlag());
  // 4.5 s is still inside the 5 s interval; the further second makes 5.5 s and passes it.
  seconds(4.5);
  EXPECT_FALSE(sdk.GetIntersFlag());
  seconds(1);
  EXPECT_TRUE(sdk.GetIntersFlag());
  // Rewarded videos stay on demand, right after an interstitial too.
  sdk.ShowInters("", nullptr);
  // This advert was shown without a close callback, so Skip has to cope with having none to call.
  engine::findObjectByName(game::AdvertPanel::kObjectName)->getComponent<game::AdvertPanel>()->Skip();
  EXPECT_FALSE(sdk.GetIntersFlag());
  EXPECT_TRUE(sdk.GetVideoFlag());
}

// A refused value returns false and leaves the old interval in place. The check for infinity
// matters because it is not negative, yet an interval of that length would never pass.
TEST(AdvertPacing, TheIntervalIsASettingThatRefusesNonsense) {
  EXPECT_EQ(game::DesktopTestSdk::interstitialInterval(), 120.0f);
  EXPECT_FALSE(game::DesktopTestSdk::setInterstitialInterval(-1));
  EXPECT_FALSE(game::DesktopTestSdk::setInterstitialInterval(std::numeric_limits<float>::infinity()));
  EXPECT_EQ(game::DesktopTestSdk::interstitialInterval(), 120.0f);
}

}  // namespace
