#pragma once
// The physics of one scene, on Box2D: gravity, the layer collision matrix, the fixed step with its
// contact reports, and queries. Reached with scene.system<PhysicsWorld>() or PhysicsWorld::of(object).
//
// Each physics step: bodies whose transform was moved since the last step (by hand, by a tween) are
// put where their transform says; Box2D steps; dynamic and kinematic bodies write their positions back
// to their transforms; then the contacts that began, continued and ended are reported, in that order,
// each group in the order the colliders were created.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

class Collider2D;
class GameObject;
namespace detail {
class PhysicsCore;
}

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null: nothing was hit
  Vec2 point{};
  Vec2 normal{};       // surface normal at the hit, pointing back towards the ray's origin side
  float fraction = 0;  // of the cast distance
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

// One collider as the debug overlay draws it.
struct ColliderOutline {
  std::array<Vec2, 4> corners{};
  bool trigger = false;
  BodyType bodyType = BodyType::Static;
  const Collider2D* collider = nullptr;
};

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the object's scene (made on first use).
  static PhysicsWorld& of(const GameObject& object);

  Vec2 gravity() const;
  void setGravity(Vec2 gravity);

  // The layer collision matrix: which layers (0..31) meet, for solid contacts and triggers alike.
  // All pairs meet by default. The matrix is symmetric.
  bool layersCollide(int a, int b) const;
  void setLayerCollision(int a, int b, bool collide);
  // Bit n set: `layer` meets layer n.
  uint32_t layerMask(int layer) const;

  // Solver iterations per step.
  int velocityIterations = 8;
  int positionIterations = 3;

  // --- queries (see the world as of now, including objects made or moved since the last step) ---
  // First collider hit along the ray, skipping colliders that contain the origin.
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers,
                       bool includeTriggers = false);
  // Colliders overlapping the box (touching counts), in creation order.
  std::vector<Collider2D*> overlapBox(Vec2 center, Vec2 size, uint32_t layerMask = kAllLayers,
                                      bool includeTriggers = false);
  // Every collider in the world, for the debug overlay.
  std::vector<ColliderOutline> debugOutlines();

  // Figures for tools and benchmarks.
  size_t bodyCount() const;
  size_t colliderCount() const;
  size_t touchingPairCount() const;

  // --- SceneSystem ---
  void physicsStep(float dt) override;
  void componentRemoved(Component& component) override;

  // --- engine bookkeeping (the physics components register here) ---
  detail::PhysicsCore& core() { return *core_; }

 private:
  std::unique_ptr<detail::PhysicsCore> core_;
};

}  // namespace engine
