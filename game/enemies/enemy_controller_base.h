#pragma once
// The behaviour every enemy shares. For now it carries the per-template settings the level builder and
// the templates use; walking, contacts, lives and deaths come with the enemies' own work.

#include "engine/core/component.h"

namespace game {

class EnemyControllerBase : public engine::Component {
 public:
  // Vertical correction the level builder adds when it places the enemy.
  float adjustYPos = 0;
  int lifes = 1;
  bool isBoss = false;       // worth 7,000 points; never removed by falling out
  bool isKinematic = false;  // flyers and scripted enemies: the body is made kinematic when created
};

}  // namespace game
