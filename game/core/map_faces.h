#pragma once
// What the level builder sets on the objects it clones, from the map object's properties. The builder
// finds these faces on a clone (getComponent<Face>()), never the kinds themselves, so it includes
// none of them.

#include "game/core/enums.h"

namespace game {

// An enemy (EnemyControllerBase): placed this far above the map cell's top-left corner.
class MapEnemyFace {
 public:
  virtual ~MapEnemyFace() = default;
  virtual float mapAdjustY() const = 0;
};

// A bonus block (Block_Bonus): what it releases.
class MapBonusBlockFace {
 public:
  virtual ~MapBonusBlockFace() = default;
  virtual void setMapBonus(Enums::BonusType type) = 0;
};

// A hidden block (Block_Bonus_Hidden): what it releases.
class MapHiddenBlockFace {
 public:
  virtual ~MapHiddenBlockFace() = default;
  virtual void setMapBonus(Enums::BonusType type) = 0;
};

// A brick (DestroyBlock): its picture style, and whether it holds a bonus (of `type`, when the map
// names a known one; else of the template's type).
class MapBrickFace {
 public:
  virtual ~MapBrickFace() = default;
  virtual void setMapBrick(int spriteType, bool holdsBonus, const Enums::BonusType* type) = 0;
};

// A horizontal shuttle platform (MovingPlatformHorizontal): tiles to the right of its start.
class MapShuttleFace {
 public:
  virtual ~MapShuttleFace() = default;
  virtual void setMapDistance(int distance) = 0;
};

// A ground piece (PhysicsColliderObject): moves its enemy turn markers to its two ends once sized.
class MapGroundFace {
 public:
  virtual ~MapGroundFace() = default;
  virtual bool setEnemyObstaclesPositions() = 0;
};

}  // namespace game
