#pragma once
// The in-app purchase service as the game sees it: products with their kinds, initialisation with a
// listener, purchases, localised prices, restoring earlier transactions and the failure reasons. Every
// listener call arrives on the main thread, at the start of a frame, never inside the call that caused
// it.
//
// Each platform supplies its own service: desktop builds the DesktopPurchaseService (a price table and
// chosen outcomes); a store binding (Android billing) installs its own maker with
// PurchaseService::setFactory before the first IAPController is created.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

struct Product {
  ProductDefinition definition;
  std::string localizedPriceString;
  bool availableToPurchase = true;
  std::string transactionID;  // of the purchase being reported; "" otherwise
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

const char* toString(InitializationFailureReason reason);
const char* toString(PurchaseFailureReason reason);

struct PurchaseEventArgs {
  Product purchasedProduct;
};

// What the listener answers for a reported purchase: Complete finishes the transaction; Pending keeps
// it with the service, which reports it again at the next start.
enum class PurchaseProcessingResult { Complete, Pending };

// The handle a ready service gives the listener.
class IStoreController {
 public:
  virtual ~IStoreController() = default;
  // Null for an identifier the service was not initialised with.
  virtual const Product* product(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
};

// Store-specific extras; restoring is the one the game uses.
class IExtensionProvider {
 public:
  virtual ~IExtensionProvider() = default;
  // Reports every remembered non-consumable again through ProcessPurchase, then answers.
  virtual void RestoreTransactions(std::function<void(bool success)> done) = 0;
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;
  // Starts the service; the listener hears OnInitialized or OnInitializeFailed later. The listener
  // must outlive the service (the owner destroys the service first).
  virtual void Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) = 0;

  using Factory = std::function<std::unique_ptr<PurchaseService>()>;
  // The platform's service (desktop: DesktopPurchaseService).
  static std::unique_ptr<PurchaseService> create();
  // A store binding replaces the maker; an empty one restores the platform default.
  static void setFactory(Factory factory);
};

}  // namespace game
