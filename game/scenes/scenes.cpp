#include "game/scenes/scenes.h"

#include "engine/core/engine.h"

namespace game {

void registerScenes() {
  // The start scene is empty until the SDK start-up component exists.
  engine::SceneManager::registerScene(kStartScene, [](engine::Scene&) {});
}

}  // namespace game
