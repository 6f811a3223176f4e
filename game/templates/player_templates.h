#pragma once
// The hero's object template and the templates of what the hero makes: its projectile, the air
// bubble of a swim stroke and the invisible wall at the camera's left edge.

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

// "playerPrefab": the dynamic body and its box, the sprite child, the feet trigger ("PlayerFeet"),
// the body trigger and the head trigger ("PlayerHead"), with PlayerController and its frames.
void buildPlayer(engine::GameObject& obj);

// Held by the hero's controller; not registered by name (no map object makes them).
const engine::Template& playerBulletTemplate();
const engine::Template& playerBubbleTemplate();
const engine::Template& cameraWallTemplate();

}  // namespace game
