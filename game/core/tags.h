#pragma once
// Scene tags and object names the game's code tests or sets. Templates and level objects carry
// exactly these strings; contact handling compares them exactly (case-sensitive). Use the constants,
// never a repeated literal.

namespace game {

namespace Tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* PlayerFeet = "PlayerFeet";
inline constexpr const char* PlayerHead = "PlayerHead";
// Every solid level collider; a falling block takes it when it lands.
inline constexpr const char* Physics = "Physics";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Trap = "Trap";
// Invisible turn-around markers for walking enemies.
inline constexpr const char* EnemyObstacle = "EnemyObstacle";
// The trigger a block raises when it is bumped from below.
inline constexpr const char* BlockTrigger = "BlockTrigger";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Diamond = "Diamond";
inline constexpr const char* Mushroom = "Mushroom";
inline constexpr const char* Shield = "Shield";
inline constexpr const char* Checkpoint = "Checkpoint";
inline constexpr const char* BonusEnter = "BonusEnter";
inline constexpr const char* BonusExit = "BonusExit";
inline constexpr const char* BonusCloudsExit = "BonusCloudsExit";
inline constexpr const char* BonusBaloon = "BonusBaloon";
inline constexpr const char* FinishFlag = "FinishFlag";
inline constexpr const char* Bonus_Block_Hidden = "Bonus_Block_Hidden";
// The engine's tag for objects that carry none.
inline constexpr const char* Untagged = "Untagged";
}  // namespace Tags

namespace ObjectNames {
// Looked up by the player at the finish.
inline constexpr const char* FinishScoreText = "FinishScoreText";
inline constexpr const char* WavingFlag = "WavingFlag";
// Children of a hidden bonus block, used by the store's reveal.
inline constexpr const char* Edges = "Edges";
inline constexpr const char* NearDetectors = "NearDetectors";
inline constexpr const char* Bonus_Block_Object = "Bonus_Block_Object";
}  // namespace ObjectNames

namespace SortingLayers {
inline constexpr const char* Default = "Default";
}  // namespace SortingLayers

// The physics layer a landed falling block moves to.
inline constexpr int kLandedBlockPhysicsLayer = 0;

// Physics layers of the hero's pieces: its projectiles never meet it or each other, and the wall at
// the camera's left edge stops only the hero.
inline constexpr int kPlayerPhysicsLayer = 8;
inline constexpr int kBulletPhysicsLayer = 9;
inline constexpr int kCameraWallPhysicsLayer = 10;

// Enemies' solid bodies: they meet the ground but neither other enemies nor the hero, so nobody
// pushes anybody; each enemy's "Trigger" child (default layer) decides what a meeting does.
namespace PhysicsLayers {
inline constexpr int Player = kPlayerPhysicsLayer;
inline constexpr int Enemy = 11;
}  // namespace PhysicsLayers

// The scenes the level flow loads by name.
inline constexpr const char* kMenuSceneName = "MenuScene";
inline constexpr const char* kGameSceneName = "GameScene";

}  // namespace game
