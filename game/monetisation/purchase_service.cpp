/*
 * Chooses which purchase service the game runs on and turns failure reasons into log text. A maker
 * installed with setFactory is used by later create calls; services that already exist are
 * unaffected.
 */
#include "game/monetisation/purchase_service.h"

#include "game/monetisation/desktop_purchase_service.h"

namespace game {
namespace {
// A local static is built on first use, so setFactory works even when called from another file's
// static initialiser.
PurchaseService::Factory& factory() {
  static PurchaseService::Factory f;
  return f;
}
}  // namespace

const char* toString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  // Reached only by a value outside the enum. The switch has no default, which lets the compiler
  // warn when a new reason lacks its text.
  return "Unknown";
}

const char* toString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

std::unique_ptr<PurchaseService> PurchaseService::create() {
  // The first call fetches the stored maker and the second runs it. An empty std::function tests
  // false, which leads to the desktop service.
  if (factory()) return factory()();
  return std::make_unique<DesktopPurchaseService>();
}

void PurchaseService::setFactory(Factory f) {
  factory() = std::move(f);
}

}  // namespace game
