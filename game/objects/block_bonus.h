#pragma once
// A visible bonus block: bumped from below by the player's head while the player rises (or stands
// still), it shows its used look, bounces and releases its bonus once.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/core/enums.h"
#include "game/core/map_faces.h"

namespace engine {
class Animator;
class Collider2D;
class SpriteRenderer;
struct Template;
}  // namespace engine

namespace game {

class Block_Bonus : public engine::Component, public MapBonusBlockFace {
 public:
  std::vector<engine::Vec3> path;  // bump path of the visible part, filled at start
  bool active = true;              // still holds its bonus
  engine::Ref<engine::SpriteRenderer> render;
  engine::Ref<engine::Animator> anim;     // the idle shimmer
  engine::Ref<engine::GameObject> child;  // the visible part, moved by the bump
  engine::Sprite emptySprite;
  Enums::BonusType type = Enums::BonusType::Coin;
  void setMapBonus(Enums::BonusType t) override { type = t; }
  const engine::Template* coin = nullptr;
  const engine::Template* diamond = nullptr;
  const engine::Template* star = nullptr;
  const engine::Template* mushroom = nullptr;
  const engine::Template* flower = nullptr;
  const engine::Template* baloon = nullptr;

  void onCreated() override;
  void start() override;
  // Head bump, from the trigger under the block when a contact begins.
  void TriggerEnter2D(engine::Collider2D& other);
};

// The trigger under a bonus block: passes the start of each contact on to its block.
class BonusBlockTrigger : public engine::Component {
 public:
  engine::Ref<Block_Bonus> parent;
  void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace game
