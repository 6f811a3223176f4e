/*
 * Connects the purchase service with the player's saved progress. Creation registers the
 * controller with GameManager and starts the service, whose OnInitialized supplies the handle that
 * BuyItem and GetItemPrice depend on. Purchases, new or restored, come back through
 * ProcessPurchase, which saves the grant first and then refreshes the coin labels. The handles are
 * plain pointers handed over by the service, so they are of use only while service_ lives.
 */
#include "game/monetisation/iap_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"

namespace game {

IAPController::~IAPController() {
  service_.reset();  // before the listener (this) goes
}

void IAPController::onCreated() {
  engine::dontDestroyOnLoad(gameObject());
  GameManager& gm = GameManager::Instance();
  // Another live controller keeps its place and this object goes before it creates a service, so
  // purchases are not reported to two listeners. A controller already being destroyed does not
  // count and is replaced.
  if (gm.IAPControl && gm.IAPControl.get() != this && !gm.IAPControl->isGoing()) {
    engine::destroy(gameObject());
    return;
  }
  gm.IAPControl = this;
  std::vector<ProductDefinition> products = {
      {StaticStrings::SKU_IAP_REMOVE_ADS, ProductType::NonConsumable},
      {StaticStrings::SKU_IAP_1000_COINS, ProductType::Consumable},
      {StaticStrings::SKU_IAP_5000_COINS, ProductType::Consumable},
      {StaticStrings::SKU_IAP_10000_COINS, ProductType::Consumable},
  };
  service_ = PurchaseService::create();
  service_->Initialize(*this, std::move(products));
}

// A request made before the service is ready, or after its initialisation failed, is dropped
// without a callback.
void IAPController::BuyItem(const std::string& productId) {
  if (controller) controller->InitiatePurchase(productId);
}

std::string IAPController::GetItemPrice(const std::string& productId) const {
  if (!controller) return kNotReadyPrice;
  const Product* p = controller->product(productId);
  // An identifier the service does not know gives "Error" too, the same text as a service that is
  // not ready.
  return p ? p->localizedPriceString : kNotReadyPrice;
}

void IAPController::OnInitialized(IStoreController& c, IExtensionProvider& e) {
  engine::Log::info("IAP Initizalization complete!!");
  // Asked for on each successful start, so owned non-consumables are granted again even if the
  // saved progress lost them. The service answers on a later frame, by which time the two handles
  // below are set.
  e.RestoreTransactions([](bool ok) { engine::Log::info(ok ? "Restore succed" : "Restore failed"); });
  controller = &c;
  extensions = &e;
}

// The controller pointer stays null here, so prices keep reading "Error" and BuyItem does nothing
// for the rest of the run.
void IAPController::OnInitializeFailed(InitializationFailureReason reason) {
  engine::Log::info(std::string("IAP Initizalization FAILED!! ") + toString(reason));
}

void IAPController::OnPurchaseFailed(const Product&, PurchaseFailureReason reason) {
  engine::Log::info(std::string("IAP purchase FAILED!! ") + toString(reason));
}

int IAPController::GrantCoins(int amount) {
  GameManager& gm = GameManager::Instance();
  // The HUD's coin object serves as the sign that a level is loaded.
  const bool levelRunning = static_cast<bool>(gm.gameCoinsObject);
  // With 250 in gm.coins and 200 saved, a grant inside a level builds on 250 and one outside
  // builds on 200. The result goes to both places, so they agree afterwards.
  gm.coins = SavedProgress::addCoins(levelRunning ? gm.coins : SavedProgress::coins(), amount);
  SavedProgress::setCoins(gm.coins);
  return gm.coins;
}

void IAPController::RefreshCoinLabels() {
  GameManager& gm = GameManager::Instance();
  const std::string coins = std::to_string(gm.coins);
  auto* hud = gm.gameCoinsObject ? gm.gameCoinsObject->getComponent<engine::Text>() : nullptr;
  auto* store = gm.storeCoinsObject ? gm.storeCoinsObject->getComponent<engine::Text>() : nullptr;
  if (hud) hud->setText(std::string(StaticStrings::coinsText) + "\n" + coins);
  if (store) store->setText(std::string(StaticStrings::coinsText) + " " + coins);
  if (!hud || !store) {
    // Outside a level the labels are not loaded; the grant is saved all the same.
    engine::Log::info(std::string("[IAPController] coin labels not loaded: ") + (hud ? "" : "HUD ") +
                      (store ? "" : "store"));
  }
}

// Each registered product needs its own branch here: an identifier that matches none grants
// nothing and is still answered with Complete, which ends the transaction. Remove-ads may arrive
// repeatedly through restores, so its grant sets a state instead of adding to one.
PurchaseProcessingResult IAPController::ProcessPurchase(const PurchaseEventArgs& e) {
  const std::string& id = e.purchasedProduct.definition.id;
  if (id == StaticStrings::SKU_IAP_REMOVE_ADS) {
    SavedProgress::setRemovedAds();
    engine::Log::info("AD purchase complete");
  } else if (id == StaticStrings::SKU_IAP_1000_COINS) {
    GrantCoins(StaticStrings::StoreIAP1Coins);
    engine::Log::info("1000 purchase complete");
  } else if (id == StaticStrings::SKU_IAP_5000_COINS) {
    GrantCoins(StaticStrings::StoreIAP2Coins);
    engine::Log::info("5000 purchase complete");
  } else if (id == StaticStrings::SKU_IAP_10000_COINS) {
    GrantCoins(StaticStrings::StoreIAP3Coins);
    engine::Log::info("10000 purchase complete");
  }
  RefreshCoinLabels();
  return PurchaseProcessingResult::Complete;
}

}  // namespace game
