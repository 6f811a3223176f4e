#pragma once
// IAPController: the game's side of in-app purchases. It registers the four store products with the
// purchase service, starts purchases for the store panel, reports localised prices and grants what a
// completed purchase pays for. Kept for the whole run; a second copy removes its object.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/monetisation/purchase_service.h"

namespace game {

class IAPController : public engine::Component, public IStoreListener {
 public:
  static constexpr const char* kNotReadyPrice = "Error";

  // Set once the service is ready; empty before.
  IStoreController* controller = nullptr;
  IExtensionProvider* extensions = nullptr;

  ~IAPController() override;

  void onCreated() override;

  void BuyItem(const std::string& productId);
  // The service's price text, or "Error" while it is not ready.
  std::string GetItemPrice(const std::string& productId) const;

  void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) override;
  void OnInitializeFailed(InitializationFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override;
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

  // Adds coins to the balance and saves it. Inside a level the running balance is GameManager.coins
  // (with the coins picked up since the last save); elsewhere no level has loaded it, so the saved
  // balance is the one to add to.
  static int GrantCoins(int amount);
  // Writes the coin balance into the HUD and store labels that exist now.
  static void RefreshCoinLabels();

 private:
  std::unique_ptr<PurchaseService> service_;
};

}  // namespace game
