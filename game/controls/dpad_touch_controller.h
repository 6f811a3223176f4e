#pragma once
// The on-screen direction pad: the left half walks left, the right half walks right, the strip more
// than 80 interface units below the pad's centre squats. Dragging across the middle turns the hero.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Image;
}

namespace game {

class DPadTouchController : public engine::Component, public engine::PointerHandler {
 public:
  // Local y (interface units from the pad's centre) at or below which a press squats.
  static constexpr float kSquatBelow = -80.0f;

  engine::Sprite normalSprite;
  engine::Sprite leftArrow;
  engine::Sprite rightArrow;
  engine::Sprite downArrow;
  engine::Ref<engine::Image> image;  // found when created
  bool playerSquat = false;          // the current press is a squat

  void onCreated() override;
  void onPointerDown(const engine::PointerEventData& event) override;
  void onDrag(const engine::PointerEventData& event) override;
  void onPointerUp(const engine::PointerEventData& event) override;

  // Back to rest without telling the hero (the controls were hidden).
  void resetPad();

 private:
  engine::Vec2 localPoint(const engine::PointerEventData& event) const;
  void moveBy(float x);
};

}  // namespace game
