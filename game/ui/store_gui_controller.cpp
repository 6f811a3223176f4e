/*
 * Drives the in-level store: it labels the cards, sells player helps for coins and passes
 * real-money purchases and rewarded videos to their own controllers. A coin purchase runs canPay,
 * then the effect, then paid, which takes the coins from GameManager and calls updateCoinsTexts to
 * save the balance and redraw both coin labels. Effects on the player go through the playerHelps
 * callbacks, while hidden blocks are found by tag. Creation must come before any purchase, since
 * it registers the store's coin label with GameManager, where updateCoinsTexts looks for it.
 */
#include "game/ui/store_gui_controller.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/core/tags.h"
#include "game/monetisation/ads_controller.h"
#include "game/monetisation/iap_controller.h"
#include "game/ui/menu_toast.h"
#include "game/ui/toast_controller.h"

namespace game {

BL_OPERATIONS(StoreGUIController, engine::Component, BL_OP(StoreGUIController, BuyStrawberry),
              BL_OP(StoreGUIController, BuyLollipop), BL_OP(StoreGUIController, BuyShield),
              BL_OP(StoreGUIController, BuyHiddenBlocks), BL_OP(StoreGUIController, ShowVideoAd),
              BL_OP(StoreGUIController, Buy1000Coins), BL_OP(StoreGUIController, Buy5000Coins),
              BL_OP(StoreGUIController, Buy10000Coins), BL_OP(StoreGUIController, BuyRemoveAds),
              BL_OP(StoreGUIController, updateCoinsTexts))

namespace {
// Bytes from 0x80 up belong to multi-byte characters in UTF-8, so changing one would corrupt the
// text. The casts matter because std::tolower is undefined for a negative char.
std::string lowerAscii(std::string s) {
  // The coin word is lower-cased on the price labels; Chinese text is left as it is.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Looks at direct children only and stops at the first with that name, even if it has no Text. A
// null card gives null, which lets callers pass cards that were not assigned.
engine::Text* childLabel(engine::GameObject* card, const char* child) {
  if (!card) return nullptr;
  for (engine::Transform* t : card->transform().children()) {
    if (t->gameObject().name() == child) return t->gameObject().getComponent<engine::Text>();
  }
  return nullptr;
}

engine::GameObject* child(engine::GameObject& parent, const char* name) {
  for (engine::Transform* t : parent.transform().children())
    if (t->gameObject().name() == name) return &t->gameObject();
  return nullptr;
}
}  // namespace

// With a price of 300 and the word "Coins" this gives "300 coins".
std::string StoreGUIController::coinPriceText(int price) {
  return std::to_string(price) + " " + lowerAscii(StaticStrings::StoreCoinsText);
}

// A missing card or label is skipped without a log; an empty price blanks the label.
void StoreGUIController::setCard(engine::GameObject* card, const std::string& title, const std::string& price) {
  if (engine::Text* t = childLabel(card, "Title")) t->setText(title);
  if (engine::Text* p = childLabel(card, "Price")) p->setText(price);
}

void StoreGUIController::onCreated() {
  GameManager& gm = GameManager::Instance();
  gm.storeCoinsObject = Coins;
  if (background && gm.menusBackSprite) {
    if (auto* img = background->getComponent<engine::Image>()) {
      img->setSprite(gm.menusBackSprite);
      img->setColor(engine::Color::white());
    }
  }
  const std::string coins = StaticStrings::StoreCoinsText;
  setCard(Strawberry.get(), StaticStrings::StorePriceStrawberryText,
          coinPriceText(StaticStrings::StorePriceStrawberry));
  setCard(Lollipop.get(), StaticStrings::StorePriceLollipopText, coinPriceText(StaticStrings::StorePriceLollipop));
  setCard(Shield.get(), StaticStrings::StorePriceShieldText, coinPriceText(StaticStrings::StorePriceShield));
  setCard(ShowHiddenBlocks.get(), StaticStrings::StorePriceShowHiddenText,
          coinPriceText(StaticStrings::StorePriceShowHidden));
  setCard(WatchVideoCoins.get(), std::to_string(StaticStrings::StorePriceCoinsRewardForWatchVideo) + " " + coins,
          StaticStrings::StorePriceWatchVideo);
  // The price stays blank here because it comes from the purchase controller; refreshPrices fills
  // it at the end of this method if the controller exists and these items are shown.
  setCard(IAP1.get(), std::to_string(StaticStrings::StoreIAP1Coins) + " " + coins, "");
  setCard(IAP2.get(), std::to_string(StaticStrings::StoreIAP2Coins) + " " + coins, "");
  setCard(IAP3.get(), std::to_string(StaticStrings::StoreIAP3Coins) + " " + coins, "");
  setCard(RemoveAds.get(), StaticStrings::StorePriceRemoveAdsText, "");
  if (!StaticStrings::ShowIAPItemsInStore) {
    for (auto* card : {RemoveAds.get(), IAP1.get(), IAP2.get(), IAP3.get()})
      if (card) card->setActive(false);
  }
  refreshPrices();
}

// Coins can change while the store is hidden, so the balance and prices are read again each time
// it is enabled.
void StoreGUIController::onEnable() {
  if (!engine::Engine::exists()) return;
  refreshPrices();
}

// Only redraws the labels from the current state; unlike updateCoinsTexts it saves nothing.
void StoreGUIController::refreshPrices() {
  GameManager& gm = GameManager::Instance();
  if (StaticStrings::ShowIAPItemsInStore && gm.IAPControl) {
    IAPController& iap = *gm.IAPControl;
    setCard(RemoveAds.get(), StaticStrings::StorePriceRemoveAdsText,
            iap.GetItemPrice(StaticStrings::SKU_IAP_REMOVE_ADS));
    if (auto* p = childLabel(IAP1.get(), "Price")) p->setText(iap.GetItemPrice(StaticStrings::SKU_IAP_1000_COINS));
    if (auto* p = childLabel(IAP2.get(), "Price")) p->setText(iap.GetItemPrice(StaticStrings::SKU_IAP_5000_COINS));
    if (auto* p = childLabel(IAP3.get(), "Price")) p->setText(iap.GetItemPrice(StaticStrings::SKU_IAP_10000_COINS));
  }
  if (Coins) {
    if (auto* t = Coins->getComponent<engine::Text>())
      t->setText(std::string(StaticStrings::coinsText) + " " + std::to_string(gm.coins));
  }
}

// Picks the first route available: the showToast callback, then MenuToast when there is no
// template, and otherwise a toast built from the template under this object.
void StoreGUIController::toast(const std::string& text) {
  if (showToast) {
    showToast(text);
    return;
  }
  if (!toastPrefab) {
    MenuToast::Show(text);
    return;
  }
  // One toast per message, several at once: a new one goes above those still showing.
  int showing = 0;
  // Counted before the new toast is created, or it would count itself. Toasts already marked
  // removed may still be in the child list, so they are left out. With two showing, the new one
  // sits at kToastBottom + 2 * kToastStep.
  for (engine::Transform* t : transform().children()) {
    if (t->gameObject().getComponent<ToastController>() && !t->gameObject().removed()) ++showing;
  }
  engine::GameObject& obj = engine::instantiate(*toastPrefab, {}, engine::Quat::identity(), &transform());
  if (auto* rt = obj.getComponent<engine::RectTransform>()) {
    rt->setAnchoredPosition({0, kToastBottom + kToastStep * static_cast<float>(showing)});
  }
  if (auto* t = obj.getComponent<ToastController>()) {
    t->SetText(text);
  } else {
    engine::Log::error("[StoreGUIController] the toast template has no ToastController");
  }
}

// A balance equal to the price is enough: 300 coins buy a 300-coin item and leave 0. Nothing is
// deducted here; a refusal shows its own toast, so callers just return.
bool StoreGUIController::canPay(int price) {
  if (GameManager::Instance().coins < price) {
    toast(StaticStrings::purchaseFailedText);
    return false;
  }
  return true;
}

// Does not check the balance, so canPay must have passed first. The deduction has to precede
// updateCoinsTexts, which saves whatever GameManager.coins holds at that moment.
void StoreGUIController::paid(int price) {
  toast(StaticStrings::purchaseCompleteText);
  GameManager::Instance().coins -= price;
  updateCoinsTexts();
}

void StoreGUIController::BuyStrawberry() {
  if (!canPay(StaticStrings::StorePriceStrawberry)) return;
  if (playerHelps.grow) {
    playerHelps.grow(2, false);
  } else {
    engine::Log::error("[StoreGUIController] no player to give the strawberry to");
  }
  paid(StaticStrings::StorePriceStrawberry);
}

void StoreGUIController::BuyLollipop() {
  if (!canPay(StaticStrings::StorePriceLollipop)) return;
  if (playerHelps.grow) {
    playerHelps.grow(3, true);
  } else {
    engine::Log::error("[StoreGUIController] no player to give the lollipop to");
  }
  paid(StaticStrings::StorePriceLollipop);
}

void StoreGUIController::BuyShield() {
  if (!canPay(StaticStrings::StorePriceShield)) return;
  if (playerHelps.shield) {
    playerHelps.shield();
  } else {
    engine::Log::error("[StoreGUIController] no player to give the shield to");
  }
  paid(StaticStrings::StorePriceShield);
}

// Reveals the blocks that carry the tag at the moment of purchase. Each of the three children is
// optional, and for the block object it is the renderer that is enabled, not the object that is
// activated.
void StoreGUIController::BuyHiddenBlocks() {
  if (!canPay(StaticStrings::StorePriceShowHidden)) return;
  for (engine::GameObject* block : engine::findAllWithTag(Tags::Bonus_Block_Hidden)) {
    if (engine::GameObject* edges = child(*block, ObjectNames::Edges)) edges->setActive(true);
    if (engine::GameObject* near = child(*block, ObjectNames::NearDetectors)) near->setActive(true);
    if (engine::GameObject* object = child(*block, ObjectNames::Bonus_Block_Object)) {
      if (auto* r = object->getComponent<engine::SpriteRenderer>()) r->setEnabled(true);
    }
  }
  paid(StaticStrings::StorePriceShowHidden);
}

void StoreGUIController::ShowVideoAd() {
  GameManager& gm = GameManager::Instance();
  if (!gm.adsController) {
    engine::Log::error("[StoreGUIController] no AdsController for the rewarded video");
    return;
  }
  // The reward may arrive after this store has been destroyed, so the callback captures a Ref it
  // can test instead of a raw this, which would dangle. The coins are granted before that test, so
  // they don't depend on the store still existing.
  engine::Ref<StoreGUIController> self(this);
  gm.adsController->ShowVideoAd(
      [self] {
        // Inside the level this adds to GameManager.coins; a reward that arrives after the level has
        // gone adds to the saved balance instead (see GrantCoins).
        IAPController::GrantCoins(StaticStrings::StorePriceCoinsRewardForWatchVideo);
        if (self) {
          self->updateCoinsTexts();
        } else {
          engine::Log::error("[StoreGUIController] the store is gone; the video's coins are saved");
        }
      },
      nullptr);
}

// Only starts the purchase: no coins are added here, and without a purchase controller the press
// does nothing.
void StoreGUIController::Buy1000Coins() {
  if (auto& iap = GameManager::Instance().IAPControl) iap->BuyItem(StaticStrings::SKU_IAP_1000_COINS);
}
void StoreGUIController::Buy5000Coins() {
  if (auto& iap = GameManager::Instance().IAPControl) iap->BuyItem(StaticStrings::SKU_IAP_5000_COINS);
}
void StoreGUIController::Buy10000Coins() {
  if (auto& iap = GameManager::Instance().IAPControl) iap->BuyItem(StaticStrings::SKU_IAP_10000_COINS);
}
// The card starts the remove-ads purchase rather than doing nothing: a player who presses a priced
// card expects to be asked to pay, and the purchase controller already registers this product and
// records its completion ("PLAYER_REMOVED_ADS"), which AdsManager reads to stop interstitials and
// banners.
void StoreGUIController::BuyRemoveAds() {
  if (auto& iap = GameManager::Instance().IAPControl) iap->BuyItem(StaticStrings::SKU_IAP_REMOVE_ADS);
}

// Saving comes first, so the balance is kept even when a label is gone. The two labels are handled
// separately, so losing one does not stop the other from updating; the HUD puts the number on a
// second line, the store on the same one.
void StoreGUIController::updateCoinsTexts() {
  GameManager& gm = GameManager::Instance();
  SavedProgress::setCoins(gm.coins);
  const std::string coins = std::to_string(gm.coins);
  engine::Text* hud = gm.gameCoinsObject ? gm.gameCoinsObject->getComponent<engine::Text>() : nullptr;
  engine::Text* store = gm.storeCoinsObject ? gm.storeCoinsObject->getComponent<engine::Text>() : nullptr;
  if (hud) {
    hud->setText(std::string(StaticStrings::coinsText) + "\n" + coins);
  } else {
    engine::Log::error("[StoreGUIController] updateCoinsTexts: the HUD coin label is gone");
  }
  if (store) {
    store->setText(std::string(StaticStrings::coinsText) + " " + coins);
  } else {
    engine::Log::error("[StoreGUIController] updateCoinsTexts: the store coin label is gone");
  }
}

}  // namespace game
