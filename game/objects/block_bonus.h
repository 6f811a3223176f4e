#pragma once
// A visible bonus block. For now it carries what the level builder and the templates set; the head
// bump and the release of the bonus come with the blocks' own work.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/enums.h"

namespace game {

class Block_Bonus : public engine::Component {
 public:
  bool active = true;                     // still holds its bonus
  engine::Ref<engine::GameObject> child;  // the visible part, moved by the bump
  Enums::BonusType type = Enums::BonusType::Coin;
};

}  // namespace game
