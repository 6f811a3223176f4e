#pragma once
// A fish of the water bonus area: it swims left with its enemy base and vanishes once it reaches four
// units past the start of the bonus area. Fish in levels without a bonus area, and fish placed in
// the main level, swim on (the bonus area's position is stale there).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemyFish : public engine::Component {
 public:
  engine::Ref<EnemyControllerBase> baseScript;

  void onCreated() override;
  void start() override;
  void update() override;

  // Whether the fish vanishes at the bonus area's left edge (settled in its start hook).
  bool bounded() const { return bounded_; }

 private:
  bool bounded_ = false;
};

}  // namespace game
