#pragma once
// A plain "MenuScene" until the real main menu exists: a title and a button that plays the current
// level.

namespace engine {
class Scene;
}

namespace game {

void buildMenuScenePlaceholder(engine::Scene& scene);

}  // namespace game
