#pragma once
// The level's view height, as the builder needs it before anything moves.

namespace game {

// The orthographic size (half the view height, world units) the level camera is made with.
inline constexpr float kLevelCameraSize = 7.0f;

// The main camera's orthographic size; kLevelCameraSize when the scene has no camera (headless tools
// and tests that build a map without one).
float mainCameraOrthographicSize();

}  // namespace game
