/*
 * Runs the rise and the fade over the same lifetime and sets the object's destruction for their
 * end.
 */
#include "game/player/swim_bubble.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace game {

void SwimBubble::start() {
  engine::TweenOptions o;
  o.time = lifetime;
  engine::Tween::moveBy(gameObject(), {0, riseDistance, 0}, o);
  engine::Tween::fadeTo(gameObject(), 0, o);
  engine::destroy(gameObject(), lifetime);
}

}  // namespace game
