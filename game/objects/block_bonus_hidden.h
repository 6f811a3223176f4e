#pragma once
// A hidden bonus block (invisible until bumped or revealed). For now it carries what the level builder
// and the templates set.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/enums.h"

namespace game {

class Block_Bonus_Hidden : public engine::Component {
 public:
  bool active = true;
  engine::Ref<engine::GameObject> child;          // "Bonus_Block_Object": the visible part
  engine::Ref<engine::GameObject> edges;          // "Edges": solid once revealed
  engine::Ref<engine::GameObject> nearDetectors;  // "NearDetectors"
  Enums::BonusType type = Enums::BonusType::Coin;
};

}  // namespace game
