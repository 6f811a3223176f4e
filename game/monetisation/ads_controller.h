#pragma once
// AdsController: offers the rewarded video to the store. Kept for the whole run; a second copy
// removes its object. The per-network settings are carried for the build's records; no advert
// network is built in, so none of them takes part in a flow.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace game {

class AdsController : public engine::Component {
 public:
  // Per-network settings (identifiers on two platforms, display order, when to show).
  std::string admobAndroidAppId, admobIosAppId;
  std::string unityAndroidGameId, unityIosGameId;
  std::string chartboostAndroidAppId, chartboostAndroidSignature, chartboostIosAppId, chartboostIosSignature;
  int networkOrder[3] = {0, 1, 2};
  int networksCount = 3;
  bool showAtStart = true, showAtGameOver = true, showAtPause = true, showAtLevelFinish = true;

  void onCreated() override;

  // Through QgameManager::TryShowVideo with the name "": `success` only for a watched video.
  void ShowVideoAd(std::function<void()> success, std::function<void()> fail);
};

}  // namespace game
