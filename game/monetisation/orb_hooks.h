#pragma once
// Hands the second SDK what it needs from the game (the SDK never includes the game).

namespace game {

// The build's channel-type flags from GameSetting. Call once at start, before the SDK starts.
void InstallOrbHooks();

}  // namespace game
