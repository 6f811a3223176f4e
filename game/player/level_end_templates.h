#pragma once
// Templates of the level's end and its ways into the bonus area: the finish pole with its waving flag
// and bonus label, the checkpoint post, and the pipe mouths ("BonusEnter", "BonusExit").
//
// Geometry (the builder places each at its map object's top-left corner):
// - finish: the pole stands at world y 0.8 whatever the map; its line is the object's x. The trigger
//   reaches from the bottom of the view (y -7) to above its top, so the hero touches it on any ground.
//   The pole is drawn from below the view up to y 4.5, behind the tiles, so the ground hides its foot.
// - checkpoint: the object is one tile wide and two tall, standing on the ground.
// - pipe mouths: the object's x is the pipe's middle; the zone is 1.5 wide and one tile tall, below
//   the object's top edge (draw it in the cell above the pipe's top).

#include <vector>

#include "game/core/template_parts.h"

namespace engine {
class GameObject;
}

namespace game {

void buildFinishPole(engine::GameObject& obj);
void buildCheckpointPost(engine::GameObject& obj);
void buildPipeMouth(engine::GameObject& obj, const char* tag);
// The builder's templates of these: "checkpointPrefab", "bonusEnterPrefab", "bonusExitPrefab",
// "levelFinishPrefab".
const std::vector<TemplateEntry>& levelEndTemplates();

}  // namespace game
