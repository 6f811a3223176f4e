#include "game/level/map_collider.h"

#include "engine/core/game_object.h"

namespace game {

// Filled in with the physics layer's box collider.
bool sizeMapCollider(engine::GameObject&, float, float) {
  return true;
}
bool placeGroundEnds(engine::GameObject&) {
  return true;
}

}  // namespace game
