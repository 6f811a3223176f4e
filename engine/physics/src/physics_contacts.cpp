// Contact pairs: found after each step, compared with the previous step's, and reported.

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/src/physics_core.h"

namespace engine::detail {

namespace {

Vec2 fromB2(b2Vec2 v) {
  return {v.x, v.y};
}

bool shapesOverlap(const b2Fixture* a, const b2Fixture* b) {
  if (!b2TestOverlap(a->GetAABB(0), b->GetAABB(0))) return false;
  return b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(), b->GetBody()->GetTransform());
}

// Calls `fn` on every enabled, created component of the collider's object while the object stays
// active and not removed. Components added by a receiver do not get this report.
template <class F>
void forEachReceiver(Collider2D& self, int& depth, F&& fn) {
  GameObject& obj = self.gameObject();
  if (obj.removed() || !obj.activeInHierarchy()) return;
  ++depth;
  const size_t n = obj.components().size();
  for (size_t i = 0; i < n && i < obj.components().size(); ++i) {
    Component* comp = obj.components()[i].get();
    if (obj.removed()) break;
    if (!comp->engineState().created || !comp->isActiveAndEnabled()) continue;
    fn(*comp);
  }
  --depth;
}

bool onStaticBody(const b2Fixture* f) {
  return f->GetBody()->GetType() == b2_staticBody;
}

// Calls `fn` on every fixture whose box in the broadphase overlaps `box`.
template <class F>
class BoxQuery final : public b2QueryCallback {
 public:
  explicit BoxQuery(F& fn) : fn_(fn) {}
  bool ReportFixture(b2Fixture* f) override {
    fn_(f);
    return true;
  }

 private:
  F& fn_;
};

template <class F>
void queryBox(b2World& world, const b2AABB& box, F&& fn) {
  BoxQuery<std::remove_reference_t<F>> q(fn);
  world.QueryAABB(&q, box);
}

}  // namespace

PhysicsCore::Found PhysicsCore::makeFound(Collider2D* x, Collider2D* y, bool trigger, b2Contact* contact) {
  if (x->seq_ > y->seq_) std::swap(x, y);
  return {{x->seq_, y->seq_, trigger}, x, y, contact};
}

void PhysicsCore::BeginContact(b2Contact* contact) {
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return;
  Collider2D* a = colliderOf(fa);
  Collider2D* b = colliderOf(fb);
  const Found f = makeFound(a, b, false, contact);
  records_.push_back({f.key, collisionFor(f)});
}

void PhysicsCore::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
  // Box2D collides rounded polygons face against face, so the edge radius alone does not stop a box
  // sliding over the seam of two flush boxes from hitting the next box's side: for a moment the side
  // is the shallower way out. Real round corners would glance off there. Whenever the two outlines
  // overlap, measured along the contact surface, by less than their corner radii together, the
  // contact is such a glancing corner: it is left out of this solve. The overlap across the contact
  // then resolves it the next time round.
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  const Collider2D* a = colliderOf(fa);
  const Collider2D* b = colliderOf(fb);
  const float rounding = a->geoRadius_ + b->geoRadius_;
  if (rounding <= 2 * b2_polygonRadius + 1e-6f) return;  // plain boxes: Box2D as it is
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  const b2Vec2 t(-wm.normal.y, wm.normal.x);
  auto extent = [&t](const b2Fixture* f, float& lo, float& hi) {
    const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
    const b2Transform& xf = f->GetBody()->GetTransform();
    lo = hi = b2Dot(t, b2Mul(xf, poly->m_vertices[0]));
    for (int i = 1; i < poly->m_count; ++i) {
      const float d = b2Dot(t, b2Mul(xf, poly->m_vertices[i]));
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    lo -= poly->m_radius;
    hi += poly->m_radius;
  };
  float loA, hiA, loB, hiB;
  extent(fa, loA, hiA);
  extent(fb, loB, hiB);
  if (std::min(hiA, hiB) - std::max(loA, loB) < rounding) contact->SetEnabled(false);
}

PhysicsCore::CollisionData PhysicsCore::collisionFor(const Found& f) {
  CollisionData d;
  b2Contact* k = f.contact;
  b2WorldManifold wm;
  k->GetWorldManifold(&wm);
  d.pointCount = std::min(k->GetManifold()->pointCount, 2);
  for (int i = 0; i < d.pointCount; ++i) d.points[i] = fromB2(wm.points[i]);
  const bool flipped = colliderOf(k->GetFixtureA()) != f.a;
  d.normalAB = flipped ? -fromB2(wm.normal) : fromB2(wm.normal);
  const b2Body* ba = (flipped ? k->GetFixtureB() : k->GetFixtureA())->GetBody();
  const b2Body* bb = (flipped ? k->GetFixtureA() : k->GetFixtureB())->GetBody();
  d.velA = fromB2(ba->GetLinearVelocity());
  d.velB = fromB2(bb->GetLinearVelocity());
  return d;
}

void PhysicsCore::gatherPairs() {
  current_.clear();
  for (b2Contact* k = world_.GetContactList(); k; k = k->GetNext()) {
    b2Fixture* fa = k->GetFixtureA();
    b2Fixture* fb = k->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (a->gameObject().removed() || b->gameObject().removed()) continue;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    if (trigger) {
      // Box2D judged sensor overlaps before this step moved the bodies (and not at all for a body
      // asleep); judge them where they are now, the same way as the pairs found by the query below.
      // Where neither side changed since the last step, that judgement stands: the pair touches when
      // it touched then.
      const Found f = makeFound(a, b, true, nullptr);
      if (settled(*a) && settled(*b) ? !findActive(f.key) : !shapesOverlap(fa, fb)) continue;
      current_.push_back(f);
      continue;
    } else if (!k->IsTouching() || !k->IsEnabled()) {
      continue;
    }
    current_.push_back(makeFound(a, b, trigger, trigger ? nullptr : k));
  }
  queryStaticTriggers();
  std::sort(current_.begin(), current_.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
  // Two overlapping triggers on bodies that are not dynamic are found from both sides.
  current_.erase(
      std::unique(current_.begin(), current_.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
      current_.end());
}

bool PhysicsCore::layersMeet(const Collider2D& trigger, const Collider2D& other) const {
  return (masks_[trigger.layer_] >> other.layer_) & 1u;
}

void PhysicsCore::queryStaticTriggers() {
  // Box2D pairs nothing unless one body is dynamic; triggers still meet kinematic and static colliders.
  // A trigger judges an overlap from its own side: two triggers that meet judge it once each.
  refreshStaticPairs();
  for (const StaticPair& p : staticPairs_) {
    if (p.self->gameObject().removed() || p.other->gameObject().removed()) continue;
    current_.push_back(makeFound(p.self, p.other, true, nullptr));
  }
  // Pairs with a kinematic side are looked for again at every step, from that side (colliders on a
  // kinematic body are the attached colliders of a kinematic Rigidbody2D).
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_ || rb->body_->GetType() != b2_kinematicBody) continue;
    for (Collider2D* c : rb->colliders_) queryKinematic(*c);
  }
}

void PhysicsCore::queryKinematic(Collider2D& c) {
  b2Fixture* f = c.fixture_;
  if (!f || c.gameObject().removed()) return;
  const b2Body* body = f->GetBody();
  const bool trigger = f->IsSensor();
  queryBox(world_, f->GetAABB(0), [&](b2Fixture* g) {
    const b2Body* gb = g->GetBody();
    if (gb == body || gb->GetType() == b2_dynamicBody) return;  // dynamic pairs come from Box2D
    Collider2D* other = colliderOf(g);
    if (other->gameObject().removed() || !layersMeet(c, *other)) return;
    if (trigger && shapesOverlap(f, g)) current_.push_back(makeFound(&c, other, true, nullptr));
    if (g->IsSensor() && shapesOverlap(g, f)) current_.push_back(makeFound(other, &c, true, nullptr));
  });
}

void PhysicsCore::refreshStaticPairs() {
  if (staticPairsStale_) {
    staticPairsStale_ = false;
    for (Collider2D* c : staleStatic_) c->pairsStale_ = false;
    staleStatic_.clear();
    staticPairs_.clear();
    for (Collider2D* c : colliders_) {
      b2Fixture* f = c->fixture_;
      if (!f || !f->IsSensor() || !onStaticBody(f)) continue;
      const b2Body* body = f->GetBody();
      queryBox(world_, f->GetAABB(0), [&](b2Fixture* g) {
        if (g->GetBody() == body || !onStaticBody(g)) return;
        Collider2D* other = colliderOf(g);
        if (layersMeet(*c, *other) && shapesOverlap(f, g)) staticPairs_.push_back({c, other});
      });
    }
    return;
  }
  if (staleStatic_.empty()) return;
  std::erase_if(staticPairs_, [](const StaticPair& p) { return p.self->pairsStale_ || p.other->pairsStale_; });
  for (Collider2D* c : staleStatic_) {
    b2Fixture* f = c->fixture_;
    if (!f || !onStaticBody(f)) continue;
    const b2Body* body = f->GetBody();
    const bool trigger = f->IsSensor();
    queryBox(world_, f->GetAABB(0), [&](b2Fixture* g) {
      if (g->GetBody() == body || !onStaticBody(g)) return;
      Collider2D* other = colliderOf(g);
      if (!layersMeet(*c, *other)) return;
      if (trigger && shapesOverlap(f, g)) staticPairs_.push_back({c, other});
      // With another stale collider, the pair is that one's to find when it is the trigger.
      if (g->IsSensor() && !other->pairsStale_ && shapesOverlap(g, f)) staticPairs_.push_back({other, c});
    });
  }
  for (Collider2D* c : staleStatic_) c->pairsStale_ = false;
  staleStatic_.clear();
}

void PhysicsCore::staticChanged(Collider2D& c) {
  if (staticPairsStale_ || c.pairsStale_) return;
  c.pairsStale_ = true;
  staleStatic_.push_back(&c);
}

void PhysicsCore::dropStaticPairs(const Collider2D& c) {
  std::erase_if(staticPairs_, [&c](const StaticPair& p) { return p.self == &c || p.other == &c; });
}

void PhysicsCore::diffPairs() {
  begins_.clear();
  collisions_.clear();
  stays_.clear();
  ends_.clear();
  std::sort(records_.begin(), records_.end(), [](const BeginRecord& x, const BeginRecord& y) { return x.key < y.key; });
  std::vector<ContactPair> next;
  next.reserve(current_.size());
  size_t i = 0, j = 0;
  for (;;) {
    while (i < active_.size() && active_[i].ended) ++i;  // ended by a collider that left: gone
    if (i == active_.size() && j == current_.size()) break;
    if (j == current_.size() || (i < active_.size() && active_[i].key < current_[j].key)) {
      ends_.push_back(active_[i++]);
    } else if (i == active_.size() || current_[j].key < active_[i].key) {
      const Found& f = current_[j++];
      next.push_back({f.key, f.a, f.b, false, false});
      BeginEvent e{f.key, f.a, f.b};
      if (!f.key.trigger) {
        auto r = std::lower_bound(records_.begin(), records_.end(), f.key,
                                  [](const BeginRecord& x, const PairKey& k) { return x.key < k; });
        // The record has the velocities from before the impact; without one (the contact began before
        // a fixture was rebuilt) the contact as it is now has to do.
        collisions_.push_back(r != records_.end() && r->key == f.key ? r->data : collisionFor(f));
        e.collision = static_cast<int>(collisions_.size()) - 1;
      }
      begins_.push_back(e);
    } else {
      next.push_back(active_[i++]);
      stays_.push_back(current_[j++].key);
    }
  }
  active_.swap(next);
  endedPairs_ = 0;
  pairsIndexed_ = false;
  current_.clear();  // its contact pointers go stale once game code runs
}

ContactPair* PhysicsCore::findActive(const PairKey& key, size_t& hint) {
  // Reports walk their keys in the same order as `active_`: the pair is nearly always the one after
  // the last found. Keys are unique there, so a match at the hint is the one the search would find.
  if (hint < active_.size() && active_[hint].key == key) return active_[hint].ended ? nullptr : &active_[hint];
  if (hint + 1 < active_.size() && active_[hint + 1].key == key) {
    ++hint;
    return active_[hint].ended ? nullptr : &active_[hint];
  }
  auto it = std::lower_bound(active_.begin(), active_.end(), key,
                             [](const ContactPair& p, const PairKey& k) { return p.key < k; });
  if (it == active_.end() || it->key != key) return nullptr;
  hint = static_cast<size_t>(it - active_.begin());
  return it->ended ? nullptr : &*it;
}

ContactPair* PhysicsCore::findActive(const PairKey& key) {
  auto it = std::lower_bound(active_.begin(), active_.end(), key,
                             [](const ContactPair& p, const PairKey& k) { return p.key < k; });
  return it != active_.end() && it->key == key && !it->ended ? &*it : nullptr;
}

namespace {
uint64_t nextSlotStamp() {
  static uint64_t stamp = 0;  // one counter for every world, as colliders move between them
  return ++stamp;
}
}  // namespace

void PhysicsCore::indexPairs() {
  // Each collider learns where its pairs are, in the order of `active_`. Built at the first end of
  // contacts after a step, so steps where nothing leaves pay nothing for it.
  pairsIndexed_ = true;
  slotStamp_ = nextSlotStamp();
  auto add = [this](Collider2D& c, uint32_t i) {
    if (c.pairStamp_ != slotStamp_) {
      c.pairStamp_ = slotStamp_;
      c.pairSlots_.clear();
    }
    c.pairSlots_.push_back(i);
  };
  for (uint32_t i = 0; i < active_.size(); ++i) {
    ContactPair& p = active_[i];
    if (p.ended) continue;
    add(*p.a, i);
    add(*p.b, i);
  }
}

void PhysicsCore::endContactsOf(Collider2D& c, bool report) {
  if (active_.size() == endedPairs_) return;
  if (!pairsIndexed_) indexPairs();
  if (c.pairStamp_ != slotStamp_) return;  // touches nothing
  for (uint32_t i : c.pairSlots_) {
    ContactPair& p = active_[i];
    if (p.ended) continue;
    // Solid contacts have no end report. Only a side that had its begin gets the end.
    if (report && p.key.trigger) {
      if (p.enteredA) pendingExits_.push_back({Ref<Collider2D>(p.a), Ref<Collider2D>(p.b)});
      if (p.enteredB) pendingExits_.push_back({Ref<Collider2D>(p.b), Ref<Collider2D>(p.a)});
    }
    p.ended = true;
    ++endedPairs_;
  }
  c.pairSlots_.clear();
  c.pairStamp_ = 0;
}

void PhysicsCore::deliver(Collider2D& self, Hook hook, Collider2D& other) {
  forEachReceiver(self, deliveryDepth_, [&](Component& comp) {
    switch (hook) {
      case Hook::Enter:
        comp.onTriggerEnter(other);
        break;
      case Hook::Stay:
        comp.onTriggerStay(other);
        break;
      case Hook::Exit:
        comp.onTriggerExit(other);
        break;
    }
  });
}

void PhysicsCore::deliverCollision(Collider2D& self, Collider2D& other, const CollisionData& d, bool selfIsA) {
  Collision2D col;
  col.collider = &other;
  col.rigidbody = other.host_;
  col.gameObject = &other.gameObject();
  col.ownCollider = &self;
  col.points = d.points;
  col.pointCount = d.pointCount;
  col.normal = selfIsA ? -d.normalAB : d.normalAB;
  col.relativeVelocity = selfIsA ? d.velA - d.velB : d.velB - d.velA;
  forEachReceiver(self, deliveryDepth_, [&](Component& comp) { comp.onCollisionEnter(col); });
}

void PhysicsCore::drainExits() {
  // Exits raised inside a report wait until that report has reached all its receivers.
  if (deliveryDepth_ > 0) return;
  while (!pendingExits_.empty()) {
    PendingExit e = std::move(pendingExits_.front());
    pendingExits_.pop_front();
    Collider2D* self = e.self.get();
    Collider2D* other = e.other.get();
    if (self && other) deliver(*self, Hook::Exit, *other);
  }
}

void PhysicsCore::dispatch() {
  // Game code below may disable colliders, remove objects or rebuild fixtures: the event lists hold
  // component pointers (alive until the end of the frame) and keys, never Box2D pointers.
  std::vector<BeginEvent> begins;
  begins.swap(begins_);
  std::vector<CollisionData> collisions;
  collisions.swap(collisions_);
  std::vector<PairKey> stays;
  stays.swap(stays_);
  std::vector<ContactPair> ends;
  ends.swap(ends_);

  for (BeginEvent& e : begins) {
    if (!e.key.trigger) {
      const CollisionData& d = collisions[static_cast<size_t>(e.collision)];
      deliverCollision(*e.a, *e.b, d, true);
      deliverCollision(*e.b, *e.a, d, false);
      drainExits();
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      ContactPair* p = findActive(e.key);
      // Ended before anyone heard of it (a collider disabled by an earlier report): say nothing.
      if (!p && !e.enteredA && !e.enteredB) break;
      const bool ended = p == nullptr;
      (side == 0 ? e.enteredA : e.enteredB) = true;
      if (p) (side == 0 ? p->enteredA : p->enteredB) = true;
      Collider2D& self = side == 0 ? *e.a : *e.b;
      Collider2D& other = side == 0 ? *e.b : *e.a;
      deliver(self, Hook::Enter, other);
      drainExits();
      // The first side ended the contact in its begin report: the second still hears of the begin
      // (both sides of an overlap learn of it), followed at once by its end so counts stay balanced.
      if (ended) deliver(self, Hook::Exit, other);
      drainExits();
    }
  }
  size_t hint = 0;
  for (const PairKey& key : stays) {
    for (int side = 0; side < 2; ++side) {
      ContactPair* p = findActive(key, hint);
      if (!p) break;
      if (!(side == 0 ? p->enteredA : p->enteredB)) continue;
      Collider2D* self = side == 0 ? p->a : p->b;
      Collider2D* other = side == 0 ? p->b : p->a;
      deliver(*self, Hook::Stay, *other);
      drainExits();
    }
  }
  for (const ContactPair& p : ends) {
    if (!p.key.trigger) continue;
    if (p.enteredA) deliver(*p.a, Hook::Exit, *p.b);
    drainExits();
    if (p.enteredB) deliver(*p.b, Hook::Exit, *p.a);
    drainExits();
  }
}

}  // namespace engine::detail
