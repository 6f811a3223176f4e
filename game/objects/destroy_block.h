#pragma once
// A brick: a grown player breaks it, or it holds a bonus. For now it carries what the level builder
// and the templates set.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/enums.h"

namespace game {

class DestroyBlock : public engine::Component {
 public:
  int spriteType = 0;  // the level's brick style: index into the picture lists
  bool active = true;
  engine::Ref<engine::GameObject> child;  // the visible part
  bool hasBonus = false;                  // holds a bonus instead of breaking
  Enums::BonusType type = Enums::BonusType::Coin;
};

}  // namespace game
