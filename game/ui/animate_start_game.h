#pragma once
// The get-ready intro on its panel: shows "做好准备!\n关卡 N", freezes the game for its animation
// (which runs in real time) and starts play when it ends.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game {

class AnimateStartGame : public engine::Component {
 public:
  engine::Ref<engine::Image> top;
  engine::Ref<engine::Image> bottom;
  engine::Ref<engine::GameObject> loadingCanvas;
  engine::Ref<engine::GameObject> GUI;
  engine::Ref<engine::GameObject> text;  // the banner label

  // Length of the intro animation, in real seconds.
  float animationSeconds = 1.6f;

  void onCreated() override;
  void onDestroy() override;
  void Begin();
  void hide();

  BL_OPERATIONS_DECLARE();

 private:
  bool hidden = false;
};

}  // namespace game
