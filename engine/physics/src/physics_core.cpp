#include "engine/physics/src/physics_core.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

#if BRICKLAND_QUIET_BOX2D_TIMER && (defined(__linux__) || defined(__APPLE__))
// Box2D times every stage of every step for b2World::GetProfile: two clock reads per stage and per
// island, about a hundred a step, a tenth of a level's step. Nothing here reads that profile. These
// definitions, linked into the program, take the place of the shared library's own: the library
// calls its timer through the program's symbol table, so its clock reads go and the step is
// otherwise untouched. The profile reads zero.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
  return 0.0f;
}
#endif

namespace engine::detail {

namespace {

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      break;
  }
  return b2_staticBody;
}

b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
  return {v.x, v.y};
}

// Geometry recomputed through world space picks up rounding; rebuilding a fixture for that would
// throw away its contacts' warm start every step.
bool near(float a, float b) {
  return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a));
}
bool near(Vec2 a, Vec2 b) {
  return near(a.x, b.x) && near(a.y, b.y);
}

template <class T>
void insertBySeq(std::vector<T*>& list, T* item) {
  auto it = std::lower_bound(list.begin(), list.end(), item,
                             [](T* x, T* y) { return PhysicsCore::seqOf(*x) < PhysicsCore::seqOf(*y); });
  list.insert(it, item);
}

template <class T>
void eraseBySeq(std::vector<T*>& list, T* item) {
  auto it = std::lower_bound(list.begin(), list.end(), item,
                             [](T* x, T* y) { return PhysicsCore::seqOf(*x) < PhysicsCore::seqOf(*y); });
  if (it != list.end() && *it == item) {
    list.erase(it);
  } else {
    std::erase(list, item);
  }
}

uint64_t nextStepStamp() {
  static uint64_t stamp = 0;  // one counter for every world, as bodies and colliders move between them
  return ++stamp;
}

}  // namespace

float planarAngle(const Quat& q) {
  const Vec3 y = q * Vec3{0, 1, 0};
  return std::atan2(-y.x, y.y);
}

bool planarMirror(const Quat& q) {
  const Vec3 x = q * Vec3{1, 0, 0};
  const Vec3 y = q * Vec3{0, 1, 0};
  return x.x * y.y - x.y * y.x < 0;
}

Quat planarRotation(float radians, bool mirrored) {
  const float degrees = radians * kRad2Deg;
  if (!mirrored) return Quat::axisAngle({0, 0, 1}, degrees);
  return Quat{0, 1, 0, 0} * Quat::axisAngle({0, 0, 1}, -degrees);
}

uint64_t nextSequence() {
  // One counter for every world: sequence numbers stay unique when objects move between scenes, and
  // their order is the order of creation, which repeats from run to run.
  static uint64_t next = 0;
  return ++next;
}

// ---------------------------------------------------------------- life

PhysicsCore::PhysicsCore(Scene& scene) : scene_(scene), world_(b2Vec2(0.0f, -9.81f)), stepStamp_(nextStepStamp()) {
  std::fill(std::begin(masks_), std::end(masks_), kAllLayers);
  world_.SetAllowSleeping(true);
  world_.SetContinuousPhysics(true);
  world_.SetContactFilter(this);
  world_.SetContactListener(this);
}

PhysicsCore::~PhysicsCore() {
  // Whatever is still registered lives on (components unregister when they go): it has moved to
  // another scene without a step in between. Hand it over to that scene's world.
  compactRegistry();
  std::vector<Collider2D*> colliders = colliders_;
  std::vector<Rigidbody2D*> bodies = bodies_;
  active_.clear();
  pendingExits_.clear();
  for (Collider2D* c : colliders) {
    c->fixture_ = nullptr;
    c->ownBody_ = nullptr;
    c->host_ = nullptr;
    c->core_ = nullptr;
  }
  for (Rigidbody2D* rb : bodies) {
    if (rb->body_ && rb->type_ != BodyType::Static) {
      rb->velocity_ = fromB2(rb->body_->GetLinearVelocity());
      rb->angularVelocity_ = rb->body_->GetAngularVelocity() * kRad2Deg;
    }
    rb->body_ = nullptr;
    rb->colliders_.clear();
    rb->core_ = nullptr;
  }
  world_.SetContactListener(nullptr);
  world_.SetContactFilter(nullptr);
  for (Rigidbody2D* rb : bodies) {
    Scene* s = rb->gameObject().scene();
    if (s && s != &scene_ && rb->isActiveAndEnabled()) PhysicsWorld::of(rb->gameObject()).core().addBody(*rb);
  }
  for (Collider2D* c : colliders) {
    Scene* s = c->gameObject().scene();
    if (s && s != &scene_ && c->isActiveAndEnabled()) PhysicsWorld::of(c->gameObject()).core().addCollider(*c);
  }
}

// ---------------------------------------------------------------- registration

void PhysicsCore::addCollider(Collider2D& c) {
  if (c.core_ == this) return;
  if (c.seq_ == 0) c.seq_ = nextSequence();
  // A collider that left may have been freed and its address given to this one.
  if (!leftColliders_.empty()) compactRegistry();
  c.core_ = this;
  c.dirty_ = true;
  c.host_ = nullptr;
  insertBySeq(colliders_, &c);
}

void PhysicsCore::removeCollider(Collider2D& c, bool report) {
  if (c.core_ != this) return;
  endContactsOf(c, report);
  destroyFixture(c);
  if (c.ownBody_) {
    world_.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  if (c.host_) {
    eraseBySeq(c.host_->colliders_, &c);
    c.host_->massDirty_ = true;
    c.host_ = nullptr;
  }
  if (c.pairsStale_) {
    std::erase(staleStatic_, &c);
    c.pairsStale_ = false;
  }
  leftColliders_.push_back(&c);
  c.core_ = nullptr;
  // Structure first, then the reports: a receiver may re-enable this very collider.
  if (report) drainExits();
}

void PhysicsCore::addBody(Rigidbody2D& rb) {
  if (rb.core_ == this) return;
  if (rb.seq_ == 0) rb.seq_ = nextSequence();
  if (!leftBodies_.empty()) compactRegistry();
  rb.core_ = this;
  insertBySeq(bodies_, &rb);
  rehome_ = true;
}

void PhysicsCore::removeBody(Rigidbody2D& rb, bool report) {
  if (rb.core_ != this) return;
  // The colliders stay registered; the next flush puts them on the next body up or on their own.
  std::vector<Collider2D*> attached;
  attached.swap(rb.colliders_);
  for (Collider2D* c : attached) {
    endContactsOf(*c, report);
    destroyFixture(*c);
    c->host_ = nullptr;
  }
  if (rb.body_) {
    if (rb.type_ != BodyType::Static) {
      rb.velocity_ = fromB2(rb.body_->GetLinearVelocity());
      rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
    }
    world_.DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
  leftBodies_.push_back(&rb);
  rb.core_ = nullptr;
  rehome_ = true;
  if (report) drainExits();
}

void PhysicsCore::compactRegistry() {
  // Many may leave in one frame (a level unloading, a crowd switched off): one pass for them all.
  auto drop = [](auto& list, auto& left) {
    if (left.empty()) return;
    std::sort(left.begin(), left.end());
    std::erase_if(list, [&left](auto* x) { return std::binary_search(left.begin(), left.end(), x); });
    left.clear();
  };
  drop(colliders_, leftColliders_);
  drop(bodies_, leftBodies_);
}

void PhysicsCore::applyMass(Rigidbody2D& rb) {
  rb.massDirty_ = false;
  b2Body* b = rb.body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  bool solid = false;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) solid = solid || f->GetDensity() > 0;
  if (solid && md.mass > 0) {
    const float k = rb.mass_ / md.mass;
    md.mass = rb.mass_;
    md.I *= k;  // about the body origin; scales with density
  } else {
    md.mass = rb.mass_;
    md.center.SetZero();
    md.I = 0;  // nothing solid: the body does not turn
  }
  b->SetMassData(&md);
  b->SetAwake(true);
}

void PhysicsCore::applyBodyType(Rigidbody2D& rb) {
  if (!rb.body_) return;
  if (rb.body_->GetType() == b2_staticBody || rb.type_ == BodyType::Static) staticPairsStale_ = true;
  rb.body_->SetType(toB2(rb.type_));
  rb.changedStep_ = stepStamp_;
  applyMass(rb);
}

void PhysicsCore::setLayerCollision(int a, int b, bool collide) {
  a &= 31;
  b &= 31;
  if (collide) {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  } else {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  }
  refilterAll_ = true;
  staticPairsStale_ = true;
}

bool PhysicsCore::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const Collider2D* a = colliderOf(fixtureA);
  const Collider2D* b = colliderOf(fixtureB);
  return (masks_[a->layer_] >> b->layer_) & 1u;
}

// ---------------------------------------------------------------- flush

void PhysicsCore::createBody(Rigidbody2D& rb) {
  Transform& t = rb.transform();
  b2BodyDef def;
  def.type = toB2(rb.type_);
  def.position = toB2(t.position().xy());
  def.angle = planarAngle(t.rotation());
  if (rb.type_ != BodyType::Static) {
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  }
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation_;
  def.bullet = rb.fast_;
  def.allowSleep = true;
  def.awake = true;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_.CreateBody(&def);
  rb.syncedStamp_ = t.changeStamp();
  rb.syncedPosition_ = fromB2(def.position);
  rb.syncedAngle_ = def.angle;
  rb.changedStep_ = stepStamp_;
  rb.massDirty_ = true;
}

void PhysicsCore::teleport(Rigidbody2D& rb) {
  Transform& t = rb.transform();
  const Vec2 p = t.position().xy();
  const float a = planarAngle(t.rotation());
  const b2Vec2 bp = rb.body_->GetPosition();
  if (bp.x != p.x || bp.y != p.y || rb.body_->GetAngle() != a) {
    const bool isStatic = rb.body_->GetType() == b2_staticBody;
    // Box2D leaves a body where it fell asleep until something touches it; a static body wakes what
    // rested on it and what it lands on.
    if (isStatic) wakeAround(rb);
    rb.body_->SetTransform(toB2(p), a);
    rb.body_->SetAwake(true);
    rb.changedStep_ = stepStamp_;
    if (isStatic) {
      wakeAround(rb);
      for (Collider2D* c : rb.colliders_) staticChanged(*c);
    }
  }
  rb.syncedStamp_ = t.changeStamp();
  rb.syncedPosition_ = p;
  rb.syncedAngle_ = a;
}

void PhysicsCore::teleportOwn(Collider2D& c) {
  const Transform& t = c.transform();
  const Vec2 p = t.position().xy();
  const float a = planarAngle(t.rotation());
  const b2Vec2 bp = c.ownBody_->GetPosition();
  if (bp.x != p.x || bp.y != p.y || c.ownBody_->GetAngle() != a) {
    if (c.fixture_) wakeAround(c.fixture_);  // what rested on it
    c.ownBody_->SetTransform(toB2(p), a);
    if (c.fixture_) wakeAround(c.fixture_);  // what it lands on
    c.changedStep_ = stepStamp_;
    staticChanged(c);
  }
}

Rigidbody2D* PhysicsCore::findHost(const Collider2D& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->core_ == this && rb->body_) return rb;
    }
  }
  return nullptr;
}

void PhysicsCore::wakeAround(const b2Fixture* f) {
  // A trigger pushes nothing, and its pairs with a resting body are judged here (gatherPairs).
  if (f->IsSensor()) return;
  struct Wake final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } wake;
  world_.QueryAABB(&wake, f->GetAABB(0));
}

void PhysicsCore::wakeAround(const Rigidbody2D& rb) {
  for (const Collider2D* c : rb.colliders_) {
    if (c->fixture_) wakeAround(c->fixture_);
  }
}

void PhysicsCore::destroyFixture(Collider2D& c) {
  if (!c.fixture_) return;
  if (c.fixture_->GetBody()->GetType() == b2_staticBody) {
    dropStaticPairs(c);
    staticChanged(c);
    wakeAround(c.fixture_);  // what rested on it falls
  } else {
    c.fixture_->GetBody()->SetAwake(true);
  }
  // Box2D ends the fixture's contacts here (EndContact is not listened to; pairs are diffed).
  c.fixture_->GetBody()->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  if (c.host_) c.host_->massDirty_ = true;
}

void PhysicsCore::rehost(Collider2D& c, Rigidbody2D* host) {
  destroyFixture(c);
  if (c.host_) {
    eraseBySeq(c.host_->colliders_, &c);
    c.host_->massDirty_ = true;
    c.host_ = nullptr;
  }
  if (host) {
    if (c.ownBody_) {
      world_.DestroyBody(c.ownBody_);
      c.ownBody_ = nullptr;
    }
    c.host_ = host;
    insertBySeq(host->colliders_, &c);
  } else if (!c.ownBody_) {
    const Transform& t = c.transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(t.position().xy());
    def.angle = planarAngle(t.rotation());
    def.userData.pointer = 0;
    c.ownBody_ = world_.CreateBody(&def);
  }
  c.dirty_ = true;
}

void PhysicsCore::computeGeometry(const Collider2D& c, Vec2& center, Vec2& half, float& angle, float& radius) const {
  const Transform& ct = c.transform();
  const ColliderShape s = c.shape();
  const Vec3 ls = ct.lossyScale();
  const Vec2 off = c.offset_;
  const GameObject& hostObject = c.host_ ? c.host_->gameObject() : c.gameObject();
  if (&hostObject == &c.gameObject()) {
    // The body's frame is the object's own: only scale and the mirror act on the offset.
    const bool m = planarMirror(ct.rotation());
    center = {ls.x * off.x * (m ? -1.0f : 1.0f), ls.y * off.y};
    angle = 0;
  } else {
    const Transform& ht = hostObject.transform();
    const Vec2 hp = ht.position().xy();
    const float ha = planarAngle(ht.rotation());
    const Vec2 d = ct.transformPoint({off.x, off.y, 0}).xy() - hp;
    const float cs = std::cos(ha), sn = std::sin(ha);
    center = {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
    angle = planarAngle(ct.rotation()) - ha;
  }
  constexpr float kMinHalf = b2_linearSlop;
  half = {std::max(std::fabs(s.size.x * ls.x) * 0.5f, kMinHalf), std::max(std::fabs(s.size.y * ls.y) * 0.5f, kMinHalf)};
  // Box2D keeps a thin skin around polygons; the skin goes inside the outline so resting heights
  // come out where the sizes say.
  radius = std::max(s.edgeRadius, b2_polygonRadius);
  radius = std::min(radius, std::max(0.0f, std::min(half.x, half.y) - kMinHalf));
}

void PhysicsCore::buildFixture(Collider2D& c) {
  destroyFixture(c);
  b2Body* body = c.host_ ? c.host_->body_ : c.ownBody_;
  if (!body) return;
  b2PolygonShape shape;
  shape.SetAsBox(c.geoHalf_.x - c.geoRadius_, c.geoHalf_.y - c.geoRadius_, toB2(c.geoCenter_), c.geoAngle_);
  shape.m_radius = c.geoRadius_;
  b2FixtureDef def;
  def.shape = &shape;
  def.density = c.trigger_ ? 0.0f : 1.0f;  // triggers carry no mass
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.trigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.layer_ = c.gameObject().layer();
  c.fixture_ = body->CreateFixture(&def);
  // Box2D judges no contact between a static fixture and a body asleep, nor wakes a body for a new
  // fixture: whatever the new fixture touches wakes up to meet it.
  if (body->GetType() == b2_staticBody) {
    wakeAround(c.fixture_);
  } else {
    body->SetAwake(true);
  }
  c.changedStep_ = stepStamp_;
  c.dirty_ = false;
  if (body->GetType() == b2_staticBody) staticChanged(c);
  if (c.host_) c.host_->massDirty_ = true;
}

void PhysicsCore::migrate() {
  // Objects moved to another scene (kept across scene loads) take their physics along.
  std::vector<Collider2D*> cs;
  std::vector<Rigidbody2D*> bs;
  for (Collider2D* c : colliders_) {
    if (c->gameObject().scene() != &scene_) cs.push_back(c);
  }
  for (Rigidbody2D* rb : bodies_) {
    if (rb->gameObject().scene() != &scene_) bs.push_back(rb);
  }
  for (Rigidbody2D* rb : bs) {
    removeBody(*rb, true);
    if (rb->isActiveAndEnabled()) PhysicsWorld::of(rb->gameObject()).core().addBody(*rb);
  }
  for (Collider2D* c : cs) {
    removeCollider(*c, true);
    if (c->isActiveAndEnabled()) PhysicsWorld::of(c->gameObject()).core().addCollider(*c);
  }
}

void PhysicsCore::flush() {
  compactRegistry();
  bool foreign = false;
  for (Rigidbody2D* rb : bodies_) {
    if (rb->gameObject().scene() != &scene_) {
      foreign = true;
      continue;
    }
    if (!rb->body_) {
      createBody(*rb);
      rehome_ = true;
    } else if (rb->transform().changeStamp() != rb->syncedStamp_) {
      teleport(*rb);
    }
  }
  const bool rehome = rehome_;
  rehome_ = false;
  const bool refilter = refilterAll_;
  refilterAll_ = false;
  for (Collider2D* c : colliders_) {
    GameObject& obj = c->gameObject();
    if (obj.scene() != &scene_) {
      foreign = true;
      continue;
    }
    const Transform& t = obj.transform();
    const uint64_t stamp = t.changeStamp();
    const bool moved = stamp != c->syncedStamp_;
    if (rehome || moved || (!c->fixture_ && !c->ownBody_ && !c->host_)) {
      Rigidbody2D* want = findHost(*c);
      if (want != c->host_ || (!want && !c->ownBody_)) rehost(*c, want);
    }
    if (c->ownBody_ && moved) teleportOwn(*c);
    if (moved || c->dirty_ || !c->fixture_) {
      Vec2 center, half;
      float angle, radius;
      computeGeometry(*c, center, half, angle, radius);
      const bool same = near(center, c->geoCenter_) && near(half, c->geoHalf_) && near(angle, c->geoAngle_) &&
                        radius == c->geoRadius_;
      if (!c->fixture_ || c->dirty_ || !same) {
        c->geoCenter_ = center;
        c->geoHalf_ = half;
        c->geoAngle_ = angle;
        c->geoRadius_ = radius;
        buildFixture(*c);
      }
    }
    if (c->fixture_ && (c->layer_ != obj.layer() || refilter)) {
      c->layer_ = obj.layer();
      c->fixture_->Refilter();
      c->fixture_->GetBody()->SetAwake(true);
      c->changedStep_ = stepStamp_;
      if (c->fixture_->GetBody()->GetType() == b2_staticBody) staticChanged(*c);
    }
    c->syncedStamp_ = stamp;
  }
  for (Rigidbody2D* rb : bodies_) {
    if (rb->massDirty_) applyMass(*rb);
  }
  if (foreign) {
    migrate();
    compactRegistry();
  }
}

void PhysicsCore::writeBack() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() == b2_staticBody) continue;
    Transform& t = rb->transform();
    const Vec2 p = fromB2(b->GetPosition());
    const float a = b->GetAngle();
    if (p != rb->syncedPosition_ || a != rb->syncedAngle_) rb->changedStep_ = stepStamp_;
    if (p != rb->syncedPosition_) {
      const float z = t.position().z;
      t.setPosition({p.x, p.y, z});
    }
    // The rotation is only written when the body turned: a mirrored object keeps its rotation as set.
    if (a != rb->syncedAngle_) t.setRotation(planarRotation(a, planarMirror(t.rotation())));
    rb->syncedPosition_ = p;
    rb->syncedAngle_ = a;
    rb->syncedStamp_ = t.changeStamp();
    for (Collider2D* c : rb->colliders_) c->syncedStamp_ = c->transform().changeStamp();
  }
}

void PhysicsCore::step(float dt, int velocityIterations, int positionIterations) {
  flush();
  for (Rigidbody2D* rb : bodies_) {
    if (rb->pendingForce_ == Vec2{}) continue;
    if (rb->body_ && rb->body_->GetType() == b2_dynamicBody)
      rb->body_->ApplyForceToCenter(toB2(rb->pendingForce_), true);
    rb->pendingForce_ = {};
  }
  records_.clear();
  world_.Step(dt, velocityIterations, positionIterations);
  writeBack();
  gatherPairs();
  stepStamp_ = nextStepStamp();  // what game code changes from here on is the next step's
  diffPairs();
  dispatch();
}

bool PhysicsCore::settled(const Collider2D& c) const {
  return c.changedStep_ != stepStamp_ && (!c.host_ || c.host_->changedStep_ != stepStamp_);
}

}  // namespace engine::detail
