// The store panel: the four helps at their prices and one coin short, the rewarded video, the
// coin packs and remove-ads through the purchase controller, and the coin labels.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/tags.h"
#include "game/monetisation/ads_controller.h"
#include "game/monetisation/iap_controller.h"
#include "game/ui/menu_toast.h"
#include "game/ui/menu_widgets.h"
#include "game/ui/store_gui_controller.h"
#include "game/ui/store_panel.h"
#include "game/ui/toast_controller.h"
#include "menu_test_support.h"

using game::GameManager;
using game::SavedProgress;
using game::StoreGUIController;

namespace {

// Fixture that builds the real store panel on a canvas and turns its outside effects into plain
// members: the grow and shield hooks, toast texts and the close callback are recorded, and both
// coin labels are kept so a test can read what a purchase wrote to them.
class Store : public menutest::GameFixture {
 protected:
  Store() {
    // These hooks are static members of StoreGUIController and the lambdas capture this, so they
    // would outlive the fixture. The destructor has to clear them, or a later call would write
    // into a destroyed object.
    StoreGUIController::playerHelps.grow = [this](int lifes, bool shot) {
      grownTo = lifes;
      canShot = shot;
    };
    StoreGUIController::playerHelps.shield = [this] { ++shields; };
    StoreGUIController::showToast = [this](const std::string& t) { toasts.push_back(t); };
    auto& scene = engine::SceneManager::activeScene();
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& hud = game::menu::fullObject(canvas, "CoinsText");
    hudLabel = &hud.addComponent<engine::Text>();
    // The HUD label must be registered with the game manager, because a purchase is expected to
    // rewrite it as well as the panel's own label.
    GameManager::Instance().gameCoinsObject = &hud;
    engine::GameObject& gui = game::menu::fullObject(canvas, "StoreGUI");
    store = &game::buildStorePanel(gui, [this] { ++closes; });
    storeLabel = store->Coins->getComponent<engine::Text>();
  }
  ~Store() override {
    StoreGUIController::playerHelps = {};
    StoreGUIController::showToast = nullptr;
  }
  // Sets the running count and the saved balance together, so a test starts with the two in
  // agreement. A test that needs them to differ writes GameManager's coins directly.
  void setCoins(int c) {
    GameManager::Instance().coins = c;
    SavedProgress::setCoins(c);
  }
  // Looks only at the card's direct children. A card without a "Price" child gives "?", which
  // matches no expected price, so the comparison fails with a readable value.
  static std::string price(engine::Ref<engine::GameObject>& card) {
    for (engine::Transform* t : card->transform().children())
      if (t->gameObject().name() == "Price") return t->gameObject().getComponent<engine::Text>()->text();
    return "?";
  }

  engine::Ref<StoreGUIController> store;
  engine::Ref<engine::Text> hudLabel, storeLabel;
  std::vector<std::string> toasts;
  int grownTo = 0, shields = 0, closes = 0;
  bool canShot = false;
};

// One help and what buying it must do. grownTo and canShot are the arguments the grow hook should
// receive, and shields is the number of shield calls. Zero and false are also the fixture's
// starting values, so they stand for a hook that was not called.
struct HelpCase {
  const char* name;
  // A pointer to member lets one test body drive each of the buy methods.
  void (StoreGUIController::*buy)();
  int price;
  int grownTo;
  bool canShot;
  int shields;
};

class StoreHelps : public Store, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(StoreHelps, OneCoinShortFailsAndTheExactPriceBuysIt) {
  const HelpCase c = GetParam();
  // One coin short is the closest balance that must fail: for the strawberry, 199 is refused and
  // stays 199, then 200 is accepted and leaves 0.
  setCoins(c.price - 1);
  (store.get()->*c.buy)();
  // Comparing the whole list also proves that the refusal raised exactly one toast.
  EXPECT_EQ(toasts, std::vector<std::string>{"金币不足！"});
  EXPECT_EQ(GameManager::Instance().coins, c.price - 1);
  EXPECT_EQ(grownTo, 0);
  EXPECT_EQ(shields, 0);

  setCoins(c.price);
  (store.get()->*c.buy)();
  // The toast from the refused attempt is still in the list, so only the newest entry is compared.
  EXPECT_EQ(toasts.back(), "购买完成！");
  EXPECT_EQ(GameManager::Instance().coins, 0);
  // The saved balance is checked beside the running count, since a purchase has to reach both.
  EXPECT_EQ(SavedProgress::coins(), 0);
  EXPECT_EQ(hudLabel->text(), "金币:\n0");
  EXPECT_EQ(storeLabel->text(), "金币: 0");
  EXPECT_EQ(grownTo, c.grownTo);
  EXPECT_EQ(canShot, c.canShot);
  EXPECT_EQ(shields, c.shields);
}

// The hidden-blocks row expects no hook call, only the 300 coins gone. The last argument turns
// each case's name into its test name suffix, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoreHelps,
                         ::testing::Values(HelpCase{"strawberry", &StoreGUIController::BuyStrawberry, 200, 2, false, 0},
                                           HelpCase{"lollipop", &StoreGUIController::BuyLollipop, 300, 3, true, 0},
                                           HelpCase{"shield", &StoreGUIController::BuyShield, 250, 0, false, 1},
                                           HelpCase{"hidden", &StoreGUIController::BuyHiddenBlocks, 300, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Store, ToastsComeFromTheStoresTemplateSeveralAtOnceAndGoInRealTime) {
  // Without the recording hook the store falls back to cloning its own toast template, which is
  // the path under test here.
  StoreGUIController::showToast = nullptr;
  ASSERT_NE(store->toastPrefab, nullptr);
  engine::Time::setTimeScale(0);  // the store is open over a frozen level
  setCoins(250);
  store->BuyShield();       // bought: 0 left
  store->BuyStrawberry();   // too few coins
  // Collects the toasts still alive under the store, leaving out objects already marked as
  // removed.
  auto toastsShown = [&] {
    std::vector<game::ToastController*> out;
    for (game::ToastController* t : store->gameObject().getComponentsInChildren<game::ToastController>())
      if (!t->gameObject().removed()) out.push_back(t);
    return out;
  };
  auto shown = toastsShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->text->getComponent<engine::Text>()->text(), "购买完成！");
  EXPECT_EQ(shown[1]->text->getComponent<engine::Text>()->text(), "金币不足！");
  // Both show, the later one above the earlier.
  EXPECT_GT(shown[1]->getComponent<engine::RectTransform>()->anchoredPosition().y,
            shown[0]->getComponent<engine::RectTransform>()->anchoredPosition().y);
  // The menu's own toast object must not appear: the store's messages come from its template
  // alone.
  EXPECT_EQ(engine::findObjectByName(game::MenuToast::kObjectName), nullptr);
  // Half a second before the end both toasts must still be up. The next 0.7 seconds lead 0.2 past
  // it, all with the time scale at zero, so a toast counting scaled time would never go.
  seconds(game::kStoreToastSeconds - 0.5);
  EXPECT_EQ(toastsShown().size(), 2u);
  seconds(0.7);
  frames(1);
  EXPECT_TRUE(toastsShown().empty());
  // The time scale is global, so it is put back for whatever runs next.
  engine::Time::setTimeScale(1);
}

TEST_F(Store, CardsShowTheirTitlesAndPricesAndThePacksTheServicePrices) {
  EXPECT_EQ(price(store->Strawberry), "200 金币");
  EXPECT_EQ(price(store->WatchVideoCoins), "观看视频");
  // The store brought its purchase controller along; the service is not ready yet.
  ASSERT_TRUE(GameManager::Instance().IAPControl);
  // Until the service is ready a pack's price label reads "Error" instead of an amount.
  EXPECT_EQ(price(store->IAP2), "Error");
  frames(2);
  // The panel is switched off and on after the service has had two frames to start, so the labels
  // are read after a fresh showing.
  store->gameObject().setActive(false);
  store->gameObject().setActive(true);  // shown again
  EXPECT_EQ(price(store->IAP1), "¥6.00");
  EXPECT_EQ(price(store->IAP3), "¥45.00");
  EXPECT_EQ(price(store->RemoveAds), "¥12.00");
}

TEST_F(Store, RevealingHiddenBlocksShowsThemAndCostsTheSameWithoutAny) {
  auto& scene = engine::SceneManager::activeScene();
  engine::GameObject& block = scene.createObject("HiddenBlock");
  block.setTag(game::Tags::Bonus_Block_Hidden);
  engine::GameObject& edges = block.createChild(game::ObjectNames::Edges);
  engine::GameObject& near = block.createChild(game::ObjectNames::NearDetectors);
  engine::GameObject& object = block.createChild(game::ObjectNames::Bonus_Block_Object);
  auto& renderer = object.addComponent<engine::SpriteRenderer>();
  // A hidden block is hidden in three ways: edges off, near detectors off and its picture
  // disabled. The reveal has to undo all three.
  edges.setActive(false);
  near.setActive(false);
  renderer.setEnabled(false);
  // Enough for two purchases at 300, leaving 50, which shows that the second one was charged
  // although it revealed nothing.
  setCoins(650);
  store->BuyHiddenBlocks();
  EXPECT_TRUE(edges.activeSelf());
  EXPECT_TRUE(near.activeSelf());
  EXPECT_TRUE(renderer.enabled());
  engine::destroy(block);
  frames(1);
  store->BuyHiddenBlocks();  // nothing hidden left: still sold
  EXPECT_EQ(GameManager::Instance().coins, 50);
  EXPECT_EQ(toasts, (std::vector<std::string>{"购买完成！", "购买完成！"}));
}

TEST_F(Store, AWatchedVideoGrantsFifteenCoins) {
  engine::SceneManager::activeScene().createObject("QgameManager").addComponent<game::QgameManager>();
  engine::SceneManager::activeScene().createObject("Ads").addComponent<game::AdsController>();
  frames(2);
  // 10 coins plus the reward of 15 gives the 25 expected in the count, the saved balance and the
  // label.
  setCoins(10);
  store->ShowVideoAd();
  EXPECT_EQ(GameManager::Instance().coins, 25);
  EXPECT_EQ(SavedProgress::coins(), 25);
  EXPECT_EQ(storeLabel->text(), "金币: 25");
  // With the reward withheld, a second showing must leave the balance at 25.
  menutest::RecordingSdk::videoRewards = false;
  store->ShowVideoAd();
  EXPECT_EQ(GameManager::Instance().coins, 25);
}

TEST_F(Store, AVideoRewardThatArrivesAfterTheLevelWentGoesToTheSavedBalance) {
  engine::SceneManager::activeScene().createObject("QgameManager").addComponent<game::QgameManager>();
  frames(2);
  setCoins(40);
  menutest::RecordingSdk::deferVideo = true;
  store->ShowVideoAd();
  engine::SceneManager::loadSceneNow("Empty");  // the level is left while the video plays
  GameManager::Instance().coins = 999;          // a count no level has saved
  engine::LogCapture log;
  ASSERT_TRUE(menutest::RecordingSdk::deferredReward);
  menutest::RecordingSdk::deferredReward();
  // The reward is added to the saved 40, giving 55. Had it used the running count of 999, the
  // result would be 1014.
  EXPECT_EQ(SavedProgress::coins(), 55);
  EXPECT_TRUE(log.contains("the store is gone"));
}

TEST_F(Store, PacksAndRemoveAdsGoThroughThePurchaseService) {
  engine::SceneManager::activeScene().createObject("IAP").addComponent<game::IAPController>();
  frames(2);
  setCoins(120);
  engine::LogCapture log;
  store->Buy5000Coins();
  // The first purchase is still pending, so this one is refused and logged. Two frames later the
  // first has finished and the same call goes through.
  store->BuyRemoveAds();  // one purchase at a time
  frames(2);
  EXPECT_TRUE(log.containsExact("IAP purchase FAILED!! ExistingPurchasePending"));
  store->BuyRemoveAds();
  frames(2);
  EXPECT_TRUE(log.containsExact("5000 purchase complete"));
  EXPECT_TRUE(log.containsExact("AD purchase complete"));
  // 120 coins plus the pack of 5000. The refused and repeated remove-ads purchase leaves the coins
  // alone.
  EXPECT_EQ(SavedProgress::coins(), 5120);
  EXPECT_EQ(storeLabel->text(), "金币: 5120");
  EXPECT_TRUE(SavedProgress::removedAds());
}

TEST_F(Store, LabelsThatAreGoneAreSkippedWithAnErrorLine) {
  setCoins(300);
  // Only the HUD label goes. The purchase must still charge 200 of the 300 coins, save the rest
  // and update the panel's label.
  engine::destroy(hudLabel->gameObject());
  frames(1);
  engine::LogCapture log;
  store->BuyStrawberry();
  EXPECT_TRUE(log.contains("the HUD coin label is gone"));
  EXPECT_EQ(SavedProgress::coins(), 100);
  EXPECT_EQ(storeLabel->text(), "金币: 100");
}

}  // namespace
