#pragma once
// Lets a panel (or a button, an animation target) hide itself.

#include "engine/core/component.h"

namespace game {

class HidePanel : public engine::Component {
 public:
  void DeActive();
  BL_OPERATIONS_DECLARE();
};

}  // namespace game
