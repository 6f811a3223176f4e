#pragma once
// The purchase service of desktop builds: no store, a fixed price table, and an outcome chosen by a
// setting (the environment variable BRICKLAND_PURCHASE_OUTCOME = success | cancel | fail | pending)
// or by a test (setOutcome). A pending purchase is kept in the preferences and delivered at the next
// start; bought non-consumables are remembered there and come back on restore.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/monetisation/purchase_service.h"

namespace game {

class DesktopPurchaseService : public PurchaseService, public IStoreController, public IExtensionProvider {
 public:
  enum class Outcome { Success, Cancel, Fail, Pending };

  // Preference keys of the simulation (lists of product identifiers separated by ",").
  static constexpr const char* kPendingKey = "IAP_DESKTOP_PENDING";
  static constexpr const char* kOwnedKey = "IAP_DESKTOP_OWNED";
  static constexpr const char* kOutcomeVariable = "BRICKLAND_PURCHASE_OUTCOME";

  DesktopPurchaseService();
  ~DesktopPurchaseService() override;

  // The price text of a product identifier ("" when the table has none).
  static std::string priceOf(const std::string& id);
  // Tests choose the outcome of the following purchases; nullopt goes back to the setting.
  static void setOutcome(std::optional<Outcome> outcome);
  static Outcome outcome();
  // Tests: whether initialisation fails.
  static void setInitializeFails(bool fails);

  void Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) override;
  const Product* product(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void RestoreTransactions(std::function<void(bool success)> done) override;

 private:
  // Runs `work` at the start of the next frame, unless this service has gone by then.
  void later(std::function<void()> work);
  void deliver(const std::string& id, bool fromPending);

  IStoreListener* listener_ = nullptr;
  std::vector<Product> products_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool purchaseRunning_ = false;
};

}  // namespace game
