/*
 * Turns presses on the direction pad into calls on the level's hero and swaps the pad's picture to
 * match. A press is converted to pad coordinates and either squats or goes through moveBy(), which
 * drags reuse; release restores the picture and cancels the walk. playerSquat carries the kind of
 * press from onPointerDown() to onDrag().
 */
#include "game/controls/dpad_touch_controller.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/control_settings.h"
#include "game/core/level_services.h"

namespace game {

namespace {
LevelHero& player() {
  return LevelServices::hero();
}
}  // namespace

void DPadTouchController::onCreated() {
  image = getComponent<engine::Image>();
  if (image) image->setColor({1, 1, 1, ControlSettings::opacity()});
}

engine::Vec2 DPadTouchController::localPoint(const engine::PointerEventData& event) const {
  engine::Vec2 p{0, 0};
  const auto* rect = getComponent<engine::RectTransform>();
  if (!rect ||
      !engine::RectTransform::screenPointToLocalPointInRectangle(*rect, event.position, event.pressEventCamera, p)) {
    return {0, 0};
  }
  return p;
}

void DPadTouchController::resetPad() {
  playerSquat = false;
  if (image) image->setSprite(normalSprite);
}

void DPadTouchController::moveBy(float x) {
  // Clears the squat flag too, so it must precede the choice of arrow.
  resetPad();
  LevelHero& p = player();
  if (x < 0) {
    if (image) image->setSprite(leftArrow);
    p.StartWalk(true);
  } else {
    if (image) image->setSprite(rightArrow);
    p.StartWalk(false);
  }
}

void DPadTouchController::onPointerDown(const engine::PointerEventData& event) {
  const engine::Vec2 p = localPoint(event);
  if (p.y <= kSquatBelow) {
    playerSquat = true;
    if (image) image->setSprite(downArrow);
    player().Squat();
    return;
  }
  moveBy(p.x);
}

void DPadTouchController::onDrag(const engine::PointerEventData& event) {
  // A press that began as a squat stays one until release, however far the finger slides.
  if (playerSquat) return;
  moveBy(localPoint(event).x);
}

void DPadTouchController::onPointerUp(const engine::PointerEventData&) {
  resetPad();
  player().CancelWalk();
}

}  // namespace game
