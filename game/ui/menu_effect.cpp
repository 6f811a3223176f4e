/*
 * Hides the image at creation, then a delayed call by name shows it and starts the animation;
 * renaming start means changing the string given to invoke as well as the operation entry.
 */
#include "game/ui/menu_effect.h"

#include "engine/core/random.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"

namespace game {

BL_OPERATIONS(MenuEffect, engine::Component, BL_OP(MenuEffect, start))

void MenuEffect::onCreated() {
  if (auto* image = getComponent<engine::Image>()) image->setEnabled(false);
  invoke("start", engine::Random::rangeHalfOpen(0.0f, 1.0f));
}

void MenuEffect::start() {
  if (auto* image = getComponent<engine::Image>()) image->setEnabled(true);
  if (auto* animator = getComponent<engine::Animator>()) {
    animator->speed = engine::Random::rangeHalfOpen(0.1f, 0.3f);
    animator->play(kStateName);
  }
}

}  // namespace game
