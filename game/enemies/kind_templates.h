#pragma once
// Templates of the enemy kinds, hazards and bosses: the builder's kinds (bee, bird, vbird, frog,
// spider, fish, flying fish, octopus, sea bomb, cactus, snowman, chain, chain2, fireball, saw,
// fblock, boss1 ... boss8) and the objects they make or that tests place by hand (the ghost, the
// stone, the cannon ball and the bosses' shot).
//
// Most follow the enemy layout of walker_templates.h (origin on the bottom-left corner of the cell,
// picture on a "Sprite" child). The hazards that turn (chain, saw, cannon ball) and the stone are
// centred on their origin instead, so that they turn in place: the map object's top-left corner is
// then the centre's x, half a tile (a whole one for the saw) above the centre.
//
// Choices for kinds the level builder names without a behaviour: "vbird" is a red hawk that hovers in
// place, bobbing up and down (EnemyBee without a walk) and drops a stone now and then; "snowman" is a
// cannon standing still that fires a cannon ball every few seconds and cannot be stomped. Boss 2
// jumps (EnemyBoss2), boss 6 swoops (EnemyBoss6); bosses 3, 4, 7 and 8 walk and shoot, 1 and 5 walk;
// boss 8 is the final boss.

#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// Builds the kind of a builder template name ("beePrefab", "boss2Prefab", ...); false for a name that
// is not one of the kinds.
bool buildKind(engine::GameObject& obj, std::string_view templateName);
bool isKindTemplate(std::string_view templateName);

// Templates of the kinds that no builder field names: "ghostPrefab", "enemyStonePrefab",
// "enemyCannonBallPrefab", "bossShotPrefab".
struct KindTemplate {
  const char* name;
  void (*build)(engine::GameObject&);
};
const std::vector<KindTemplate>& extraKindTemplates();

}  // namespace game
