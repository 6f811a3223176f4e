#pragma once
// What the bumped blocks share: the bump of the visible part, the "BlockTrigger" raised on top of the
// block while it is bumped, and the release of a bonus.

#include <vector>

#include "engine/core/math.h"
#include "game/core/enums.h"

namespace engine {
class Component;
class GameObject;
struct Template;
}  // namespace engine

namespace game {

// Seconds a bump takes (up 0.3 and back) and for which the block's "BlockTrigger" stays raised.
inline constexpr float kBumpTime = 0.3f;

// The bump path of a block at `position`: 0.3 above it, then back.
std::vector<engine::Vec3> bumpPath(engine::Vec3 position);

// Moves `child` along `path` in kBumpTime, linear, and raises the "BlockTrigger" object found under
// `owner`'s object for as long (enemies standing on it die, mushrooms jump). Without a child nothing
// moves, but the trigger is still raised for the time of a bump.
void bumpBlock(engine::Component& owner, engine::GameObject* child, const std::vector<engine::Vec3>& path);
// Deactivates the "BlockTrigger" objects under `block`.
void lowerBlockTrigger(engine::GameObject& block);

struct BonusTemplates {
  const engine::Template* coin = nullptr;
  const engine::Template* diamond = nullptr;
  const engine::Template* star = nullptr;
  const engine::Template* mushroom = nullptr;
  const engine::Template* flower = nullptr;
  const engine::Template* baloon = nullptr;
};

// Creates the bonus of `type` for a block at `position` (zero rotation): coin, diamond and star at
// the block; a mushroom for a small player (lifes exactly 1), else a flower; a balloon at (x, 14)
// that then comes down towards the block. Null (and an error line naming `block`) when the template
// is missing.
engine::GameObject* releaseBonus(const engine::GameObject& block, Enums::BonusType type, engine::Vec3 position,
                                 const BonusTemplates& templates);

}  // namespace game
