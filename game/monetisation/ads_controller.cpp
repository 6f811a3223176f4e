/*
 * Keeps an advert component alive across scene loads, registers it in GameManager and passes video
 * requests to the SDK manager.
 */
#include "game/monetisation/ads_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/monetisation/qgame_manager.h"

namespace game {

void AdsController::onCreated() {
  engine::dontDestroyOnLoad(gameObject());
  GameManager& gm = GameManager::Instance();
  // A registered copy that is not going makes this one remove itself; one already on its way out
  // is replaced.
  if (gm.adsController && gm.adsController.get() != this && !gm.adsController->isGoing()) {
    engine::destroy(gameObject());
    return;
  }
  gm.adsController = this;
}

void AdsController::ShowVideoAd(std::function<void()> success, std::function<void()> fail) {
  QgameManager* m = QgameManager::Instance();
  if (!m) {
    engine::Log::warning("[AdsController] ShowVideoAd: no QgameManager (the SDK was not started)");
    // Callers still get an answer when no manager exists.
    if (fail) fail();
    return;
  }
  m->TryShowVideo("", std::move(success), std::move(fail));
}

}  // namespace game
