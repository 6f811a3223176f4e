#pragma once
// A platform that falls once stepped on: its body turns dynamic 0.05 s after the player's feet
// arrive, and it goes once it has fallen out of the level.

#include "engine/core/component.h"
#include "game/objects/platform_top.h"

namespace game {

class Platform_Gravity : public engine::Component, public FeetContacts {
 public:
  static constexpr float kFallDelay = 0.05f;

  void TriggerEnter2D(engine::Collider2D& other) override;
  void TriggerExit2D(engine::Collider2D& /*other*/) override {}
  void setDynamicBody();
  void update() override;
  BL_OPERATIONS_DECLARE();
};

}  // namespace game
