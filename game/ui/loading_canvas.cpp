/*
 * Chooses the loading picture from the current level, puts it on the image and also leaves it in
 * GameManager as menusBackSprite.
 */
#include "game/ui/loading_canvas.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "game/core/game_manager.h"
#include "game/core/static_strings.h"
#include "game/ui/dialog_parts.h"

namespace game {

int LoadingCanvas::indexForLevel(int level, int count) {
  if (count <= 0) return -1;
  // With 4 pictures, level 20 gives 0, level 21 gives 1, and level 95 gives 4, clamped to 3.
  return std::clamp((level - 1) / 20, 0, count - 1);
}

void LoadingCanvas::onCreated() {
  GameManager& gm = GameManager::Instance();
  const int i = indexForLevel(gm.CurrentLevel, static_cast<int>(backgrounds.size()));
  if (i >= 0) {
    const engine::Sprite& s = backgrounds[static_cast<size_t>(i)];
    if (background) {
      if (auto* img = background->getComponent<engine::Image>()) img->setSprite(s);
    }
    gm.menusBackSprite = s;
  }
  setLabelOf(text, StaticStrings::loadingText);
}

}  // namespace game
