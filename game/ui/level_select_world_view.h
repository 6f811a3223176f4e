#pragma once
// One world page of the level select: its background, a 4 x 5 grid of level buttons, and the
// previous / next buttons that slide the strip of pages.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/render/sprite.h"

namespace game {

class LevelSelectWorldView : public engine::Component {
 public:
  static constexpr float kPageWidth = 800.0f;
  static constexpr float kSlideSeconds = 0.4f;

  const engine::Template* buttonPrefab = nullptr;
  std::vector<engine::Sprite> backgroundSprites;
  engine::Ref<engine::GameObject> BackgroundObject;
  engine::Ref<engine::GameObject> prevButton, nextButton;
  // The strip the page lives in (the menu's ButtonsGUI); set by the menu before Init.
  engine::Ref<engine::GameObject> strip;

  void Init(int world);
  void InitButtons(int world);
  void NextWorld();
  void PrevWorld();
  void ApplySlide(float x);
  void enableCanSlideWorlds();

  BL_OPERATIONS_DECLARE();

 private:
  void slide(float direction);
};

}  // namespace game
