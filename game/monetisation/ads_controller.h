#pragma once
// AdsController: offers the rewarded video to the store. Kept for the whole run; a second copy
// removes its object. Adverts come only through the publisher SDK: this build talks to no advert
// network itself, so it carries no per-network identifiers, display order or rotation.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace game {

class AdsController : public engine::Component {
 public:
  void onCreated() override;

  // Through QgameManager::TryShowVideo with the name "": `success` only for a watched video.
  void ShowVideoAd(std::function<void()> success, std::function<void()> fail);
};

}  // namespace game
