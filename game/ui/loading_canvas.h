#pragma once
// The loading screen: the current world's picture and the loading text. The picture is also what
// the store panel shows behind itself.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace game {

class LoadingCanvas : public engine::Component {
 public:
  engine::Ref<engine::GameObject> background;  // carries an image
  engine::Ref<engine::GameObject> text;        // carries a label
  std::vector<engine::Sprite> backgrounds;     // one per world, from world 1

  void onCreated() override;

  // The element for a level: (level - 1) div 20, kept inside the array (the last world's picture
  // past the last world); -1 when there are none.
  static int indexForLevel(int level, int count);
};

}  // namespace game
