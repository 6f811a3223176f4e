#pragma once
// The templates of the level objects: the blocks, platforms and the trampoline the level builder
// places, and the things they release. game/templates/game_templates.cpp registers them.

#include <vector>

#include "game/core/template_parts.h"

namespace engine {
class GameObject;
}

namespace game::objects {

void buildBonusBlock(engine::GameObject& obj);
void buildHiddenBlock(engine::GameObject& obj);
void buildDestroyBlock(engine::GameObject& obj);
void buildStandBlock(engine::GameObject& obj);
void buildTrampoline(engine::GameObject& obj);
void buildHorizontalPlatform(engine::GameObject& obj);
void buildVerticalPlatform(engine::GameObject& obj);
void buildGravityPlatform(engine::GameObject& obj);
void buildJointPlatform(engine::GameObject& obj);
void buildZigZagPlatform(engine::GameObject& obj);
void buildQuadPlatform(engine::GameObject& obj);
void buildVerticalMultiple(engine::GameObject& obj);

// Templates the blocks clone, not named by the level builder.
struct Entry {
  const char* name;
  void (*build)(engine::GameObject&);
};
const std::vector<Entry>& releasedTemplates();

// The builder's templates of the level objects: the platforms, the map coin, the blocks, the
// trampoline and the invisible zones ("enemyObstaclePrefab", "trapPrefab", "bonusCloudsExitPrefab").
const std::vector<TemplateEntry>& levelObjectTemplates();

// Template names of the released things.
inline constexpr const char* kCoinBonus = "bonusCoinPrefab";
inline constexpr const char* kDiamondBonus = "bonusDiamondPrefab";
inline constexpr const char* kStarBonus = "bonusStarPrefab";
inline constexpr const char* kMushroomBonus = "bonusMushroomPrefab";
inline constexpr const char* kFlowerBonus = "bonusFlowerPrefab";
inline constexpr const char* kBaloonBonus = "bonusBaloonPrefab";
inline constexpr const char* kBrickFragment = "destroyTilePrefab";
// The swimming hero's air bubble (the player's `bubble` template).
inline constexpr const char* kSwimBubble = "swimBubblePrefab";

}  // namespace game::objects
