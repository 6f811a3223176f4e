/*
 * Stands in for an app store with a price table, two comma-separated lists in the preferences and
 * a queue of postponed answers. InitiatePurchase settles at once what will happen, then leaves the
 * listener call to later, and a frame hook runs it. New purchases and leftover pending ones both
 * pass through deliver, which lets the listener grant and then updates the lists. The test
 * settings, the queue and the transaction counter are shared by all instances. Initialize has to
 * come first, because the answers use the listener and products it stores.
 */
#include "game/monetisation/desktop_purchase_service.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "game/core/static_strings.h"

namespace game {
namespace {

std::optional<DesktopPurchaseService::Outcome> g_testOutcome;
bool g_initializeFails = false;
// Starts from zero in each run, so "desktop-1" comes back after a restart; the numbers tell
// purchases apart within one run only.
int g_transactions = 0;

// Splits at commas and skips empty items: "a,,b" gives a and b, and an empty text gives an empty
// list. An identifier must therefore contain no comma.
std::vector<std::string> readList(const char* key) {
  std::vector<std::string> out;
  const std::string text = engine::Preferences::instance().getString(key);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(',', start);
    std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!item.empty()) out.push_back(std::move(item));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

void writeList(const char* key, const std::vector<std::string>& items) {
  std::string text;
  for (const auto& i : items) text += (text.empty() ? "" : ",") + i;
  engine::Preferences::instance().setString(key, text);
}

bool listHas(const char* key, const std::string& id) {
  for (const auto& i : readList(key))
    if (i == id) return true;
  return false;
}

// Appends without looking for an equal entry, because two pending purchases of one consumable have
// to stay two entries. A caller that wants no duplicates asks listHas first, as deliver does for
// owned products.
void listAdd(const char* key, const std::string& id) {
  auto items = readList(key);
  items.push_back(id);
  writeList(key, items);
}

// Removes the first match only: "a,a" becomes "a", so the second pending purchase still waits for
// its own delivery.
void listRemoveOne(const char* key, const std::string& id) {
  auto items = readList(key);
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (*it == id) {
      items.erase(it);
      break;
    }
  }
  writeList(key, items);
}

}  // namespace

DesktopPurchaseService::DesktopPurchaseService() = default;

// Queued answers hold their own copy of this shared pointer, so they can still read the flag, and
// skip their work, after the service is gone.
DesktopPurchaseService::~DesktopPurchaseService() {
  *alive_ = false;
}

std::string DesktopPurchaseService::priceOf(const std::string& id) {
  struct Row {
    std::string_view id, price;
  };
  static constexpr Row kPrices[] = {
      {StaticStrings::SKU_IAP_REMOVE_ADS, "¥12.00"},
      {StaticStrings::SKU_IAP_1000_COINS, "¥6.00"},
      {StaticStrings::SKU_IAP_5000_COINS, "¥25.00"},
      {StaticStrings::SKU_IAP_10000_COINS, "¥45.00"},
  };
  for (const Row& r : kPrices)
    if (r.id == id) return std::string(r.price);
  // An empty price also means "not for sale": Initialize derives availableToPurchase from it.
  return "";
}

void DesktopPurchaseService::setOutcome(std::optional<Outcome> outcome) {
  g_testOutcome = outcome;
}
void DesktopPurchaseService::setInitializeFails(bool fails) {
  g_initializeFails = fails;
}

// A test's choice wins over the environment variable. An unset or empty variable counts as
// success, as does an unknown word, which is also logged.
DesktopPurchaseService::Outcome DesktopPurchaseService::outcome() {
  if (g_testOutcome) return *g_testOutcome;
  const char* v = std::getenv(kOutcomeVariable);
  if (!v || !*v) return Outcome::Success;
  const std::string_view s(v);
  if (s == "success") return Outcome::Success;
  if (s == "cancel") return Outcome::Cancel;
  if (s == "fail") return Outcome::Fail;
  if (s == "pending") return Outcome::Pending;
  engine::Log::warning(std::string("[purchase] ") + kOutcomeVariable + "=" + std::string(s) +
                       " is none of success, cancel, fail, pending; purchases succeed");
  return Outcome::Success;
}

namespace {
// The simulated store answers at the start of a later frame, as a real one would from its own
// thread. Its answers wait in this queue, which a frame hook of the running engine empties (the
// dispatcher is left to other threads).
std::vector<std::function<void()>>& answers() {
  static std::vector<std::function<void()>> q;
  return q;
}

struct AnswerPump {
  void operator()() const {
    std::vector<std::function<void()>> due;
    // The queue is emptied before any answer runs, since an answer may queue another. With A and B
    // due and A adding C, this frame runs A and B, and C waits for the next one.
    due.swap(answers());
    for (auto& a : due) a();
  }
};

// Searches the current engine's hooks for the pump, so repeated calls install it once. With no
// engine running, answers just stay queued until a later call can install it.
void ensurePump() {
  if (!engine::Engine::exists()) return;
  auto& hooks = engine::Engine::current().hooks().perFrame;
  for (const auto& h : hooks)
    if (h.target<AnswerPump>()) return;
  hooks.push_back(AnswerPump{});
}
}  // namespace

void DesktopPurchaseService::later(std::function<void()> work) {
  ensurePump();
  answers().push_back([alive = alive_, work = std::move(work)] {
    if (*alive) work();
  });
}

void DesktopPurchaseService::Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) {
  listener_ = &listener;
  products_.clear();
  for (auto& d : products) {
    Product p;
    p.localizedPriceString = priceOf(d.id);
    p.availableToPurchase = !p.localizedPriceString.empty();
    // Moved last, because priceOf still needs d.id above.
    p.definition = std::move(d);
    products_.push_back(std::move(p));
  }
  later([this] {
    if (g_initializeFails) {
      listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
      return;
    }
    // A restore requested inside OnInitialized is itself queued, so it runs a frame after the
    // pending deliveries below. A pending non-consumable completed there is on the owned list by
    // then and gets reported a second time, so granting it must be repeatable.
    listener_->OnInitialized(*this, *this);
    // Purchases left pending by an earlier run are reported once the game is listening.
    for (const auto& id : readList(kPendingKey)) deliver(id, true);
  });
}

// The pointer leads into products_, so it holds only until the next Initialize rebuilds that list.
const Product* DesktopPurchaseService::product(const std::string& id) const {
  for (const auto& p : products_)
    if (p.definition.id == id) return &p;
  return nullptr;
}

void DesktopPurchaseService::deliver(const std::string& id, bool fromPending) {
  const Product* known = product(id);
  if (!known) {
    // A pending entry for a product this build no longer sells: drop it.
    if (fromPending) listRemoveOne(kPendingKey, id);
    return;
  }
  // Works on a copy, so the transaction identifier never ends up in the product list.
  PurchaseEventArgs e{*known};
  e.purchasedProduct.transactionID = "desktop-" + std::to_string(++g_transactions);
  // The grant and the store's own ledger (pending, owned) are saved in one transaction: a kill in
  // between must neither lose a paid grant nor deliver a pending one twice.
  engine::Preferences::Batch batch;
  const PurchaseProcessingResult r = listener_->ProcessPurchase(e);
  // Complete removes a pending entry and records a non-consumable as owned, once. With a Pending
  // answer, an old entry stays where it is and a new purchase gains one, so both are reported
  // again at the next start.
  if (r == PurchaseProcessingResult::Complete) {
    if (fromPending) listRemoveOne(kPendingKey, id);
    if (known->definition.type == ProductType::NonConsumable && !listHas(kOwnedKey, id)) listAdd(kOwnedKey, id);
  } else if (!fromPending) {
    listAdd(kPendingKey, id);
  }
}

void DesktopPurchaseService::InitiatePurchase(const std::string& id) {
  const Product* p = product(id);
  // A failure report needs a Product even for an unknown identifier, so one is made up without a
  // price. The lambdas capture it by value, as the report is sent after this call has returned.
  Product failed = p ? *p : Product{ProductDefinition{id, ProductType::Consumable}, "", false, ""};
  auto fail = [this, failed](PurchaseFailureReason reason) {
    later([this, failed, reason] { listener_->OnPurchaseFailed(failed, reason); });
  };
  // The refusals leave purchaseRunning_ alone: a second request during a purchase is turned down
  // without ending the first.
  if (!p || !p->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
  if (purchaseRunning_) return fail(PurchaseFailureReason::ExistingPurchasePending);
  if (p->definition.type == ProductType::NonConsumable && listHas(kOwnedKey, id))
    return fail(PurchaseFailureReason::DuplicateTransaction);
  // Read now and not in the answer, so a test that changes the outcome before the next frame
  // affects only purchases started afterwards.
  const Outcome o = outcome();
  engine::Log::info("[purchase] desktop purchase of " + id + " (" + p->localizedPriceString + ")");
  purchaseRunning_ = true;
  later([this, id, o, failed] {
    // Cleared before the listener is called, so the listener can start another purchase from
    // within its callback.
    purchaseRunning_ = false;
    switch (o) {
      case Outcome::Success:
        deliver(id, false);
        break;
      case Outcome::Cancel:
        listener_->OnPurchaseFailed(failed, PurchaseFailureReason::UserCancelled);
        break;
      case Outcome::Fail:
        listener_->OnPurchaseFailed(failed, PurchaseFailureReason::PaymentDeclined);
        break;
      case Outcome::Pending:
        // Paid but not confirmed yet (a slow payment method): the store tells the game next start.
        listAdd(kPendingKey, id);
        engine::Log::info("[purchase] " + id + " is pending; it is delivered at the next start");
        break;
    }
  });
}

// Calls ProcessPurchase directly instead of deliver, so the answer is ignored and neither list
// changes. Owned identifiers without a product are skipped but stay on the list, and done receives
// true even if nothing was restored.
void DesktopPurchaseService::RestoreTransactions(std::function<void(bool success)> done) {
  later([this, done = std::move(done)] {
    for (const auto& id : readList(kOwnedKey)) {
      const Product* p = product(id);
      if (!p) continue;
      PurchaseEventArgs e{*p};
      e.purchasedProduct.transactionID = "restored-" + id;
      listener_->ProcessPurchase(e);
    }
    if (done) done(true);
  });
}

}  // namespace game
