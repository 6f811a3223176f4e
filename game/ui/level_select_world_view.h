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
  // The page background's continuation beyond each side of the page (the same picture, mirrored),
  // shown while no neighbouring page is in view there, so a window wider than a page shows no gap.
  engine::Ref<engine::GameObject> BackgroundLeft, BackgroundRight;
  // The strip the page lives in (the menu's ButtonsGUI); set by the menu before Init.
  engine::Ref<engine::GameObject> strip;

  void Init(int world);
  void InitButtons(int world);
  void NextWorld();
  void PrevWorld();
  void ApplySlide(float x);
  void enableCanSlideWorlds();

  // Shows the pages of `strip` that are in view at its current offset and hides the others, so a
  // page at rest shows only itself at any window shape (two show while a slide runs); each shown
  // page extends its background on the sides where no shown neighbour is.
  static void layoutPages(engine::GameObject& strip);
  // Scales `strip` down so a whole page fits a window narrower than a page (its arrows stay
  // reachable), keeping the page in view; 1 otherwise. Cheap when nothing changed.
  static void fitStrip(engine::GameObject& strip);
  int world() const { return world_; }

  BL_OPERATIONS_DECLARE();

 private:
  void slide(float direction);
  int world_ = 0;
};

}  // namespace game
