/*
 * Gives game code access to a scene's physics while keeping Box2D behind a privately owned
 * PhysicsCore. Queries, settings and steps are handed on to that core, which holds the world and
 * the registered components. Little is decided here: layer numbers are checked before a change to
 * the matrix, and a removed component is sorted by its type.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/src/physics_core.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : core_(std::make_unique<detail::PhysicsCore>(scene)) {}

// Defined here because deleting the core through its unique_ptr needs the complete PhysicsCore
// type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(const GameObject& object) {
  return object.scene()->system<PhysicsWorld>();
}

Vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = core_->world().GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 gravity) {
  core_->world().SetGravity(b2Vec2(gravity.x, gravity.y));
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  // Only the low five bits of a layer number count when reading, so layer 33 answers as layer 1;
  // setLayerCollision() rejects it instead.
  return (core_->mask(a) >> (b & 31)) & 1u;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::error("[physics] layer out of range: " + std::to_string(a) + ", " + std::to_string(b));
    return;
  }
  core_->setLayerCollision(a, b, collide);
}

uint32_t PhysicsWorld::layerMask(int layer) const {
  return core_->mask(layer);
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                   bool includeTriggers) {
  return core_->raycast(origin, direction, distance, layerMask, includeTriggers);
}

std::vector<Collider2D*> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, uint32_t layerMask, bool includeTriggers) {
  return core_->overlapBox(center, size, layerMask, includeTriggers);
}

std::vector<ColliderOutline> PhysicsWorld::debugOutlines() {
  return core_->outlines();
}

size_t PhysicsWorld::bodyCount() const {
  return core_->bodyCount();
}
size_t PhysicsWorld::colliderCount() const {
  return core_->colliderCount();
}
size_t PhysicsWorld::touchingPairCount() const {
  return core_->touchingPairCount();
}

void PhysicsWorld::physicsStep(float dt) {
  // The iteration counts are read at each step, so a change applies from the next one.
  core_->step(dt, velocityIterations, positionIterations);
}

void PhysicsWorld::componentRemoved(Component& component) {
  // The disable hook has normally unregistered it already; this catches a component retired
  // without one.
  if (auto* c = dynamic_cast<Collider2D*>(&component)) {
    // Passing true has the contacts that end here reported.
    core_->removeCollider(*c, true);
  } else if (auto* rb = dynamic_cast<Rigidbody2D*>(&component)) {
    core_->removeBody(*rb, true);
  }
}

}  // namespace engine
