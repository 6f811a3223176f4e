#pragma once
// Private: the Box2D world of one scene and the bookkeeping that ties it to objects and components.
//
// Invariants:
// - Game code never runs while the b2World is locked: Box2D callbacks only record, reports go out
//   after b2World::Step returns.
// - `active_` holds every touching pair from the last step, sorted by key. Disabling or removing a
//   collider ends its pairs at once: they stay in place, flagged `ended`, until the next step drops
//   them; only pairs not ended name two registered colliders.
// - `colliders_` and `bodies_` also hold the ones in `leftColliders_` / `leftBodies_` (unregistered
//   since, perhaps freed) until compactRegistry(); every walk over them comes after it.
// - A collider is registered (core_ set) exactly while it is enabled on an active object.
// - Bodies at rest fall asleep; whatever changes a body, a fixture or a static fixture's place wakes
//   the bodies concerned, as Box2D judges no contact between a sleeping body and a static one.
// - `staticPairs_` holds every overlapping (trigger, other) pair of fixtures on two static bodies,
//   except those of colliders in `staleStatic_`; it never names a collider without a fixture.

#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

class Scene;
class Transform;

namespace detail {

// Pose helpers: a 3D rotation seen in the plane. The angle is that of the image of +y (so a mirrored
// object, turned 180 degrees about y, keeps the angle of its unmirrored self turned the other way).
float planarAngle(const Quat& q);
// True when the rotation flips the plane (determinant of its planar part below zero).
bool planarMirror(const Quat& q);
// The rotation about z by `radians`, mirrored about the vertical axis when asked.
Quat planarRotation(float radians, bool mirrored);
uint64_t nextSequence();

struct PairKey {
  uint64_t a = 0;  // lower sequence number
  uint64_t b = 0;
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct ContactPair {
  PairKey key;
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  bool enteredA = false;  // the side received its begin report
  bool enteredB = false;
  bool ended = false;  // its collider left: no longer touching, dropped at the next step
};

class PhysicsCore final : public b2ContactFilter, public b2ContactListener {
 public:
  explicit PhysicsCore(Scene& scene);
  ~PhysicsCore() override;
  PhysicsCore(const PhysicsCore&) = delete;
  PhysicsCore& operator=(const PhysicsCore&) = delete;

  // --- registration (from the components' enable / disable hooks and destructors) ---
  void addCollider(Collider2D& c);
  // Ends the collider's contacts (reported unless `report` is false) and drops its fixture.
  void removeCollider(Collider2D& c, bool report);
  void addBody(Rigidbody2D& rb);
  void removeBody(Rigidbody2D& rb, bool report);
  void applyMass(Rigidbody2D& rb);
  void applyBodyType(Rigidbody2D& rb);

  // Brings Box2D in step with the components and transforms: new bodies and fixtures, colliders
  // re-homed to the nearest body, teleports of moved transforms, layer filters.
  void flush();
  void step(float dt, int velocityIterations, int positionIterations);

  // --- settings ---
  b2World& world() { return world_; }
  uint32_t mask(int layer) const { return masks_[layer & 31]; }
  void setLayerCollision(int a, int b, bool collide);

  // --- queries ---
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool includeTriggers);
  std::vector<Collider2D*> overlapBox(Vec2 center, Vec2 size, uint32_t layerMask, bool includeTriggers);
  std::vector<ColliderOutline> outlines();
  size_t bodyCount() const { return bodies_.size() - leftBodies_.size(); }
  size_t colliderCount() const { return colliders_.size() - leftColliders_.size(); }
  size_t touchingPairCount() const { return active_.size() - endedPairs_; }

  // b2ContactFilter: the layer matrix.
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  // b2ContactListener: records solid contacts as they begin (velocities before the impact).
  void BeginContact(b2Contact* contact) override;
  // Rounded corners: a contact that overlaps less than the corner radii along its surface glances off.
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  static Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  static uint64_t seqOf(const Collider2D& c) { return c.seq_; }
  static uint64_t seqOf(const Rigidbody2D& rb) { return rb.seq_; }

  // A touching pair as found after a step.
  struct Found {
    PairKey key;
    Collider2D* a;
    Collider2D* b;
    b2Contact* contact;  // solid pairs only; stale once game code runs
  };
  static Found makeFound(Collider2D* x, Collider2D* y, bool trigger, b2Contact* contact);
  static int layerOf(const Collider2D& c) { return c.layer_; }

 private:
  struct CollisionData {
    std::array<Vec2, 2> points{};
    int pointCount = 0;
    Vec2 normalAB{};  // from a towards b
    Vec2 velA{};
    Vec2 velB{};
  };
  struct BeginRecord {
    PairKey key;
    CollisionData data;
  };
  struct BeginEvent {
    PairKey key;
    Collider2D* a;
    Collider2D* b;
    bool enteredA = false;
    bool enteredB = false;
    int collision = -1;  // index into collisions_ for solid pairs
  };
  struct PendingExit {
    Ref<Collider2D> self;
    Ref<Collider2D> other;
  };
  enum class Hook { Enter, Stay, Exit };

  // flush helpers
  void createBody(Rigidbody2D& rb);
  void teleport(Rigidbody2D& rb);
  void teleportOwn(Collider2D& c);
  Rigidbody2D* findHost(const Collider2D& c) const;
  void rehost(Collider2D& c, Rigidbody2D* host);
  void destroyFixture(Collider2D& c);
  // Wakes every body with a fixture whose box meets the solid fixture's box.
  void wakeAround(const b2Fixture* f);
  void wakeAround(const Rigidbody2D& rb);  // around each of its fixtures
  void computeGeometry(const Collider2D& c, Vec2& center, Vec2& half, float& angle, float& radius) const;
  void buildFixture(Collider2D& c);
  void writeBack();
  void migrate();

  // contacts
  void gatherPairs();
  void queryStaticTriggers();
  void queryKinematic(Collider2D& c);  // the trigger pairs of a collider on a kinematic body
  void refreshStaticPairs();
  // The fixture on a static body was made, moved, refiltered or destroyed: its kept pairs go stale.
  void staticChanged(Collider2D& c);
  void dropStaticPairs(const Collider2D& c);
  bool layersMeet(const Collider2D& trigger, const Collider2D& other) const;
  // True when neither the fixture nor its body changed since the last step's pairs were gathered.
  bool settled(const Collider2D& c) const;
  void diffPairs();
  void dispatch();
  CollisionData collisionFor(const Found& f);
  ContactPair* findActive(const PairKey& key);
  // The same, trying the pair at `hint` and the one after it first; `hint` becomes the found index.
  ContactPair* findActive(const PairKey& key, size_t& hint);
  void endContactsOf(Collider2D& c, bool report);
  void indexPairs();
  // Drops the colliders and bodies that left from the registered lists, in one pass.
  void compactRegistry();
  void deliver(Collider2D& self, Hook hook, Collider2D& other);
  void deliverCollision(Collider2D& self, Collider2D& other, const CollisionData& d, bool selfIsA);
  void drainExits();

  Scene& scene_;
  b2World world_;
  uint32_t masks_[32];
  bool refilterAll_ = false;
  bool rehome_ = false;

  std::vector<Collider2D*> colliders_;  // registered, by sequence number
  std::vector<Rigidbody2D*> bodies_;    // registered, by sequence number
  std::vector<Collider2D*> leftColliders_;
  std::vector<Rigidbody2D*> leftBodies_;

  std::vector<ContactPair> active_;
  size_t endedPairs_ = 0;
  bool pairsIndexed_ = false;  // the colliders' pairSlots_ point into active_
  uint64_t slotStamp_ = 0;
  std::vector<Found> current_;
  // Trigger pairs between two static bodies do not change until one of them does: kept from step to
  // step, and found again only for the colliders that changed. `self` is the trigger.
  struct StaticPair {
    Collider2D* self;
    Collider2D* other;
  };
  std::vector<StaticPair> staticPairs_;
  std::vector<Collider2D*> staleStatic_;
  bool staticPairsStale_ = true;  // all of them are found again
  // Stamp of the coming (or running) step: bodies and fixtures made, moved or refiltered before or during
  // it carry it. Unique over every world.
  uint64_t stepStamp_ = 0;
  std::vector<BeginRecord> records_;
  std::vector<BeginEvent> begins_;
  std::vector<CollisionData> collisions_;
  std::vector<PairKey> stays_;
  std::vector<ContactPair> ends_;
  std::deque<PendingExit> pendingExits_;
  int deliveryDepth_ = 0;
};

}  // namespace detail
}  // namespace engine
