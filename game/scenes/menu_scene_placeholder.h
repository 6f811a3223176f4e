#pragma once
// A plain "MenuScene" until the real main menu exists: a title and a button that plays the current
// level.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

void buildMenuScenePlaceholder(engine::Scene& scene);
// The data-use notice with its OK and read-more buttons, under an interface canvas.
void buildCookiesNotice(engine::GameObject& canvas);

}  // namespace game
