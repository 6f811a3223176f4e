#pragma once
// A brick. A grown player's head breaks it into four fragments; a small player's only bounces it. A
// brick holding a bonus never breaks: it gives its bonus once, or, holding coins, pays one coin per
// bump for 3 s after the first bump, plus one, and is then used.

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
class Rigidbody2D;
class SpriteRenderer;
struct Template;
}  // namespace engine

namespace game {

class DestroyBlock : public engine::Component, public MapBrickFace {
 public:
  std::vector<engine::Sprite> normalSprites;     // intact look, one per style
  std::vector<engine::Sprite> bonusSprites;      // used look, one per style
  std::vector<engine::Sprite> destroyedSprites;  // fragment look, one per style
  int spriteType = 0;                            // the level's brick style; set by the level builder
  const engine::Template* destroyTile = nullptr;
  std::vector<engine::Vec3> path;
  bool active = true;
  engine::Ref<engine::SpriteRenderer> render;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> child;  // the visible part
  engine::Sprite emptySprite;
  bool canCoin = true;        // a coin brick still pays out
  bool startedTimer = false;  // the coin brick's window has started
  bool hasBonus = false;      // holds a bonus instead of breaking; set by the level builder
  void setMapBrick(int style, bool holdsBonus, const Enums::BonusType* bonusType) override {
    spriteType = style;
    if (!holdsBonus) return;
    hasBonus = true;
    if (bonusType) type = *bonusType;
  }
  Enums::BonusType type = Enums::BonusType::Coin;
  const engine::Template* coin = nullptr;
  const engine::Template* diamond = nullptr;
  const engine::Template* star = nullptr;
  const engine::Template* mushroom = nullptr;
  const engine::Template* flower = nullptr;
  const engine::Template* baloon = nullptr;

  // Seconds a coin brick pays out after its first bump.
  static constexpr float kCoinWindow = 3;

  void start() override;
  // Head bump, from the trigger under the brick when a contact begins.
  void TriggerEnter2D(engine::Collider2D& other);
  // The end of the coin window.
  void StopCoins();
  BL_OPERATIONS_DECLARE();

  // The style actually shown: `spriteType` when every list has it, else 0 (with an error line).
  int style() const { return style_; }

 private:
  void releaseBonus();
  void breakBrick();
  int style_ = 0;
};

// A flying piece of a broken brick: falls under gravity, spinning, and goes below the level.
class DestroyBlockTile : public engine::Component {
 public:
  void begin(engine::Vec2 vel, float angVel, engine::Sprite spr);
  void update() override;
};

class DestroyBlockTrigger : public engine::Component {
 public:
  engine::Ref<DestroyBlock> parent;
  void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace game
