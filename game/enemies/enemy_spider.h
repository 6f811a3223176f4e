#pragma once
// A spider hanging on its thread: with two lives or more it climbs to three quarters of the view's
// height and lets itself down again, for ever. Down to one life (a stomp, or the loss of its web) it
// lets go of the web and drops.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemySpider : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float delay = 3;                            // pause at the bottom between climbs (after the first)
  engine::Ref<engine::GameObject> spiderWeb;  // may be empty
  float time = 2;                             // seconds of one climb or descent
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  float initY = 0;
  float moveTo = 0;
  float delayInit = 0;
  bool disabledWeb = false;

  static constexpr const char* kTweenName = "spiderMove";

  void onCreated() override;
  void start() override;
  void update() override;

  void moveUp();
  void moveDown();
};

// The spider's web. When the web goes, its living spider loses a life (and so drops). A spider that
// is dead already, or that is itself going (its own removal, the scene's unload), loses nothing.
// Nothing in play removes a web on its own (the hero's projectiles pass it): it goes with its spider.
class EnemySpiderWeb : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mainSpider;

  void onDestroy() override;
};

}  // namespace game
