#pragma once
// Hands the second SDK what it needs from the game (the SDK never includes the game).

namespace game {

// The build's channel-type flags from GameSetting, the toast (ToastMgr) and the check box's road to
// the SDK's client event bus. Call once at start, before the SDK starts.
void InstallOrbHooks();

}  // namespace game
