#include "game/monetisation/ads_manager.h"

#include "engine/core/log.h"
#include "game/core/saved_progress.h"
#include "game/monetisation/qgame_manager.h"

namespace game {
namespace {
// A level started on its own (--level) has no start scene and so no SDK manager: no advert then.
QgameManager* manager(const char* what) {
  QgameManager* m = QgameManager::Instance();
  if (!m) engine::Log::info(std::string("[AdsManager] ") + what + ": no QgameManager (the SDK was not started)");
  return m;
}
}  // namespace

AdsManager& AdsManager::Instance() {
  static AdsManager instance;
  return instance;
}

namespace {
// A player who bought "remove_ads" sees no more interstitials and banners; rewarded videos stay,
// as the player asks for those.
bool adsRemoved(const char* what) {
  if (!SavedProgress::removedAds()) return false;
  engine::Log::info(std::string("[AdsManager] ") + what + ": adverts removed by purchase");
  return true;
}
}  // namespace

void AdsManager::showInter(Enums::AdLocation) {
  if (adsRemoved("showInter")) return;
  if (auto* m = manager("showInter")) m->TryShowInter();
}

void AdsManager::ShowBanner() {
  if (adsRemoved("ShowBanner")) return;
  if (auto* m = manager("ShowBanner")) m->ShowBanner();
}

void AdsManager::HideBanner() {
  if (auto* m = manager("HideBanner")) m->HideBanner();
}

}  // namespace game
