#pragma once
// The game's scenes, registered with the engine by name.

namespace game {

inline constexpr const char* kStartScene = "StartScene";

void registerScenes();

}  // namespace game
