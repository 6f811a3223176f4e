#include "game/controls/dpad_touch_controller.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/control_settings.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"

namespace game {

namespace {
PlayerController* player() {
  return GameManager::Instance().playerController.get();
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
  resetPad();
  PlayerController* p = player();
  if (x < 0) {
    if (image) image->setSprite(leftArrow);
    if (p) p->StartWalk(true);
  } else {
    if (image) image->setSprite(rightArrow);
    if (p) p->StartWalk(false);
  }
}

void DPadTouchController::onPointerDown(const engine::PointerEventData& event) {
  const engine::Vec2 p = localPoint(event);
  if (p.y <= kSquatBelow) {
    playerSquat = true;
    if (image) image->setSprite(downArrow);
    if (PlayerController* pc = player()) pc->Squat();
    return;
  }
  moveBy(p.x);
}

void DPadTouchController::onDrag(const engine::PointerEventData& event) {
  if (playerSquat) return;
  moveBy(localPoint(event).x);
}

void DPadTouchController::onPointerUp(const engine::PointerEventData&) {
  resetPad();
  if (PlayerController* p = player()) p->CancelWalk();
}

}  // namespace game
