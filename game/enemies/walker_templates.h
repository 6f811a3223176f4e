#pragma once
// Enemy templates: the parts every enemy object is made of, and the walkers that need nothing but
// template settings on EnemyControllerBase (turtle, snail, hedgehog, crab, worm).
//
// Layout of an enemy object (one map tile, placed by the builder at the cell's top-left corner plus
// adjustYPos = -1, so the origin is the bottom-left corner of the cell):
//   root     Rigidbody2D, BoxCollider2D (solid, no friction, layer EnemyControllerBase::kPhysicsLayer),
//            EnemyControllerBase and the kind's own components; tag "Enemy"
//   Sprite   SpriteRenderer, at the middle of the cell (centred pictures mirror in place)
//   Trigger  trigger BoxCollider2D + EnemyTriggerController (the body's size, default layer); tag
//            "Enemy". Meets bullets, obstacles, traps, bumped blocks and other enemies.
// The hero meets only the "Trigger" child (the root's layer ignores the hero's); other enemies' triggers
// meet both, and the enemy code looks the controller up on the contact's own object, so each meeting
// counts once.

#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class EnemyControllerBase;

struct EnemyPartsOptions {
  engine::Vec2 size{0.85f, 0.8f};  // the body box, standing on the cell's bottom edge, centred in x
  bool kinematic = false;          // flyers and scripted movers: kinematic body, trigger box
  bool boss = false;
};

// The shared parts above; returns the controller with the template's defaults for the caller to set.
EnemyControllerBase& buildEnemyParts(engine::GameObject& obj, const EnemyPartsOptions& options);

// The walker of a builder template name ("turtlePrefab", "snailPrefab", "hedgehogPrefab",
// "crabPrefab", "mushroomPrefab" = the worm); false for any other name.
bool buildWalker(engine::GameObject& obj, std::string_view templateName);
bool isWalkerTemplate(std::string_view templateName);

}  // namespace game
