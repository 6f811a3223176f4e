#pragma once
// A patrolling flyer: it turns whenever it leaves the band [initX - changeDirectionAfterDistance,
// initX], so it patrols to the left of where it was placed, starting leftwards.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemyBird : public engine::Component {
 public:
  int changeDirectionAfterDistance = 5;
  float initX = 0;

  void onCreated() override;
  void start() override;
  void fixedUpdate() override;

 private:
  engine::Ref<EnemyControllerBase> base_;
};

}  // namespace game
