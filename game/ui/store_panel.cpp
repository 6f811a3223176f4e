/*
 * Assembles the store panel under the object it is given: a background, a framed panel with title,
 * coin label and close button, and two rows of item cards. Each card's button holds a reference to
 * the controller and the buy method to call, so a press goes straight from the card to the
 * controller. The card and coin labels are created empty, and the controller receives the cards,
 * the coin label and the toast template as fields. The template describes a toast that fades and
 * then removes itself.
 */
#include "game/ui/store_panel.h"

#include "engine/core/templates.h"
#include "engine/tween/tween.h"
#include "game/ui/toast_controller.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/monetisation/ads_controller.h"
#include "game/monetisation/iap_controller.h"
#include "game/ui/menu_widgets.h"
#include "game/ui/store_gui_controller.h"

namespace game {
namespace {

using namespace menu;

// Makes one card and ties its button to `buy`, a pointer to a StoreGUIController method, so one
// builder serves every item. The title and price labels stay empty here.
engine::GameObject& makeCard(engine::GameObject& parent, const char* name, const char* icon, engine::Vec2 pos,
                             engine::Ref<StoreGUIController> store, void (StoreGUIController::*buy)()) {
  engine::GameObject& card = uiObject(parent, name, {0.5f, 0.5f}, pos, {108, 132});
  addImage(card, sheetSprite("store", "card"));
  engine::GameObject& picture = uiObject(card, "Icon", {0.5f, 1}, {0, -44}, {48, 48});
  // The icon ignores pointers so that a press on it reaches the card, which carries the button.
  addImage(picture, sheetSprite("store", icon)).raycastTarget = false;
  engine::GameObject& title = uiObject(card, "Title", {0.5f, 0}, {0, 46}, {104, 26});
  addText(title, "", 18, engine::TextAnchor::MiddleCenter, kCream);
  engine::GameObject& price = uiObject(card, "Price", {0.5f, 0}, {0, 17}, {104, 26});
  addText(price, "", 18, engine::TextAnchor::MiddleCenter, kGold);
  // The captured reference is tested at press time: if the controller is gone by then, the press
  // does nothing.
  addButton(card, [store, buy] {
    if (store) (store.get()->*buy)();
  });
  return card;
}

// The store's toast: a dark box with one line, shown for a moment and faded out in real time (the
// level stands still behind the store); the fade's end removes it through ToastController.Destroy.
const engine::Template& toastTemplate() {
  return engine::Templates::add(kStoreToastTemplate, [](engine::GameObject& t) {
    t.addComponent<engine::RectTransform>().place({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {420, 52});
    // The box takes no pointers, so a toast lying over a card does not block presses on it.
    addImage(t, {}, {kInk.r, kInk.g, kInk.b, 0.9f}).raycastTarget = false;
    engine::GameObject& label = fullObject(t, "Text");
    addText(label, "", 24, engine::TextAnchor::MiddleCenter, kCream);
    auto& toast = t.addComponent<ToastController>();
    // SetText writes through this field, so it must point at the label made above.
    toast.text = &label;
    engine::Ref<ToastController> self(&toast);
    engine::TweenOptions o;
    o.time = kStoreToastFadeSeconds;
    // The fade starts late enough to end exactly at the total time: 1.6 - 0.4 gives 1.2 seconds
    // fully visible, then 0.4 seconds of fading.
    o.delay = kStoreToastSeconds - kStoreToastFadeSeconds;
    o.ignoreTimeScale = true;
    o.onCompleteCall = [self] {
      if (self) self->Destroy();
    };
    engine::Tween::fadeTo(t, 0, o);
  });
}

}  // namespace

StoreGUIController& buildStorePanel(engine::GameObject& storeGui, std::function<void()> onClose) {
  // The controller's set-up reads the cards: its created hook waits for the end of this batch.
  engine::CreationBatch batch;
  // The world's picture covers the frozen level and catches the pointers meant for it.
  engine::GameObject& background = fullObject(storeGui, "Background");
  addImage(background, {}, {kInk.r, kInk.g, kInk.b, 0.92f});
  engine::GameObject& panel = uiObject(storeGui, "Panel", {0.5f, 0.5f}, {0, 0}, {680, 420});
  addImage(panel, sheetSprite("store", "store_panel"));
  engine::GameObject& title = uiObject(panel, "Title", {0.5f, 1}, {-150, -34}, {300, 40});
  addText(title, "商店", 30, engine::TextAnchor::MiddleCenter, kGold);
  engine::GameObject& coinIcon = uiObject(panel, "CoinIcon", {0.5f, 1}, {60, -34}, {28, 28});
  addImage(coinIcon, sheetSprite("store", "icon_coin")).raycastTarget = false;
  engine::GameObject& coins = uiObject(panel, "Coins", {0.5f, 1}, {170, -34}, {180, 36});
  addText(coins, "", 24, engine::TextAnchor::MiddleLeft, kCream);
  engine::GameObject& close = uiObject(panel, "CloseButton", {1, 1}, {-30, -30}, {48, 48});
  addImage(close, sheetSprite("store", "button_close"));
  // `onClose` is moved into the button and must not be used further down.
  addButton(close, std::move(onClose));

  // A level started on its own (--level) has not been through the start scene: the purchase and
  // advert controllers come with the store then (copies remove themselves).
  GameManager& gm = GameManager::Instance();
  // Both controllers are made in the active scene, not under `storeGui`, and only when the manager
  // has none.
  if (!gm.IAPControl) engine::SceneManager::activeScene().createObject("IAPController").addComponent<IAPController>();
  if (!gm.adsController)
    engine::SceneManager::activeScene().createObject("AdsController").addComponent<AdsController>();

  // The component is added before the cards because their buttons need `self`; the cards are then
  // stored in it while the batch is still open.
  auto& store = storeGui.addComponent<StoreGUIController>();
  engine::Ref<StoreGUIController> self(&store);
  using S = StoreGUIController;
  // Cards stand 124 apart and are 108 wide, leaving gaps of 16; the rows are 150 apart with a card
  // height of 132, leaving 18. The lower row has four cards against five above, so it starts 62
  // further in, at -186 instead of -248, and stays centred.
  const float top = 58, bottom = -92;
  store.Strawberry = &makeCard(panel, "Strawberry", "icon_strawberry", {-248, top}, self, &S::BuyStrawberry);
  store.Lollipop = &makeCard(panel, "Lollipop", "icon_lollipop", {-124, top}, self, &S::BuyLollipop);
  store.Shield = &makeCard(panel, "Shield", "icon_shield", {0, top}, self, &S::BuyShield);
  store.ShowHiddenBlocks = &makeCard(panel, "ShowHiddenBlocks", "icon_hidden", {124, top}, self, &S::BuyHiddenBlocks);
  store.WatchVideoCoins = &makeCard(panel, "WatchVideoCoins", "icon_video", {248, top}, self, &S::ShowVideoAd);
  store.IAP1 = &makeCard(panel, "IAP1", "icon_coins", {-186, bottom}, self, &S::Buy1000Coins);
  store.IAP2 = &makeCard(panel, "IAP2", "icon_coins", {-62, bottom}, self, &S::Buy5000Coins);
  store.IAP3 = &makeCard(panel, "IAP3", "icon_coins", {62, bottom}, self, &S::Buy10000Coins);
  store.RemoveAds = &makeCard(panel, "RemoveAds", "icon_noads", {186, bottom}, self, &S::BuyRemoveAds);
  store.background = &background;
  store.Coins = &coins;
  // Kept as a plain pointer, so the template must outlive the controller.
  store.toastPrefab = &toastTemplate();
  return store;
}

}  // namespace game
