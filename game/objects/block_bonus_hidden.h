#pragma once
// A hidden bonus block: invisible and open to walk and jump through until the player's head hits it
// from below while rising (or the store's item reveals it); then it turns solid, shows its used look
// and releases its bonus once. Its root is tagged "Bonus_Block_Hidden" and has the children "Edges",
// "NearDetectors" and "Bonus_Block_Object" (the visible part, whose renderer starts disabled).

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

class Block_Bonus_Hidden : public engine::Component, public MapHiddenBlockFace {
 public:
  std::vector<engine::Vec3> path;
  bool active = true;
  engine::Ref<engine::SpriteRenderer> render;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> child;          // "Bonus_Block_Object": the visible part
  engine::Ref<engine::GameObject> edges;          // "Edges": solid once revealed
  engine::Ref<engine::GameObject> nearDetectors;  // "NearDetectors"
  Enums::BonusType type = Enums::BonusType::Coin;
  void setMapBonus(Enums::BonusType t) override { type = t; }
  engine::Sprite emptySprite;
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

class BonusBlockHiddenTrigger : public engine::Component {
 public:
  engine::Ref<Block_Bonus_Hidden> parent;
  void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace game
