// Ray casts, box overlaps and the outlines for the debug overlay.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/src/physics_core.h"

namespace engine::detail {

namespace {

// Points closer than this to the outline count as on it (rounding of the frame change).
constexpr float kSurfaceSlack = 1e-5f;

// Passing -s for s turns the vector back, which is how the ray cast moves the ray into a
// collider's own frame.
Vec2 rotate(Vec2 v, float c, float s) {
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Entry of the ray p + t d (t >= 0) into the box |x| <= hx, |y| <= hy; false when it misses.
bool rayBox(Vec2 p, Vec2 d, float hx, float hy, float& tHit, Vec2& normal) {
  // Clips the ray against both pairs of sides, keeping the latest entry in tmin and the earliest
  // exit in tmax; it misses once the entry lies past the exit. From (-3, 0) along (1, 0) with hx =
  // hy = 1, the x sides give 2 and 4 and the parallel y sides are skipped, so tHit is 2 and the
  // normal (-1, 0).
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  Vec2 n{};
  const float lo[2] = {-hx, -hy};
  const float hi[2] = {hx, hy};
  const float ps[2] = {p.x, p.y};
  const float ds[2] = {d.x, d.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (ds[axis] == 0) {
      if (ps[axis] < lo[axis] || ps[axis] > hi[axis]) return false;
      continue;
    }
    float t1 = (lo[axis] - ps[axis]) / ds[axis];
    float t2 = (hi[axis] - ps[axis]) / ds[axis];
    float sign = -1;  // entering through the low side: normal points to -axis
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      n = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (tmin < -kSurfaceSlack) return false;  // origin inside (or box behind)
  // An origin up to kSurfaceSlack past the entry side is still a hit, at distance 0.
  tHit = std::max(tmin, 0.0f);
  normal = n;
  return true;
}

bool rayCircle(Vec2 p, Vec2 d, Vec2 c, float r, float& tHit, Vec2& normal) {
  const Vec2 m = p - c;
  const float b = m.x * d.x + m.y * d.y;
  const float cc = m.x * m.x + m.y * m.y - r * r;
  if (cc < 0) return false;       // origin inside
  const float disc = b * b - cc;  // d is a unit vector
  if (disc < 0) return false;
  // The smaller root of t * t + 2 * b * t + cc = 0 is the entry; a negative one means the circle
  // lies behind the origin.
  const float t = -b - std::sqrt(disc);
  if (t < 0) return false;
  tHit = t;
  const Vec2 h = p + d * t - c;
  normal = h / r;
  return true;
}

bool insideRounded(Vec2 p, Vec2 core, float r) {
  const float qx = std::fabs(p.x) - core.x;
  const float qy = std::fabs(p.y) - core.y;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // Signed distance to the outline, negative inside. With core (0.75, 0.75) and r 0.25, the point
  // (0.95, 0.95) gives about 0.283 - 0.25 = 0.033: outside, although the square-cornered box would
  // contain it.
  const float distance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  return distance < -kSurfaceSlack;
}

}  // namespace

RaycastHit2D PhysicsCore::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                  bool includeTriggers) {
  // Brings pending component and transform changes into Box2D first. As this can make bodies and
  // fixtures, the query must not run while the world is locked.
  flush();
  RaycastHit2D best;
  const float len = direction.length();
  if (len <= 0 || !(distance > 0)) return best;
  const Vec2 dir = direction / len;
  // The end point and the fractions below need a finite length: infinity times a zero direction
  // component would be NaN.
  if (!std::isfinite(distance)) distance = 1e6f;

  struct Callback {
    PhysicsCore* core;
    Vec2 origin, dir;
    float distance;
    uint32_t layerMask;
    bool includeTriggers;
    RaycastHit2D* best;
    float bestT;
    uint64_t bestSeq = 0;

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(core->world_.GetContactManager().m_broadPhase.GetUserData(proxyId));
      const b2Fixture* f = proxy->fixture;
      Collider2D* c = colliderOf(f);
      if (!((layerMask >> c->layer_) & 1u) || (f->IsSensor() && !includeTriggers) || c->gameObject().removed()) {
        return input.maxFraction;
      }
      // Box2D's own polygon ray cast ignores the rounded skin; test the outline itself.
      const b2Transform& xf = f->GetBody()->GetTransform();
      // Undoing the body's and the collider's rotation makes the box axis-aligned around the
      // origin. Lengths survive the change of frame, so t stays a world distance.
      const float ang = xf.q.GetAngle() + c->geoAngle_;
      const float cs = std::cos(ang), sn = std::sin(ang);
      const b2Vec2 cw = b2Mul(xf, b2Vec2(c->geoCenter_.x, c->geoCenter_.y));
      const Vec2 p = rotate(origin - Vec2{cw.x, cw.y}, cs, -sn);
      const Vec2 d = rotate(dir, cs, -sn);
      const float r = c->geoRadius_;
      const Vec2 core = c->geoHalf_ - Vec2{r, r};
      // Must come before the part tests, since a ray starting inside one part could enter another
      // from within. With half size 1 and r 0.25, a ray from (0.9, 0) to the left would falsely
      // hit the tall box at t = 0.15.
      if (insideRounded(p, core, r)) return input.maxFraction;
      float t = std::numeric_limits<float>::infinity();
      Vec2 n{};
      float th;
      Vec2 nh;
      // The rounded box is the union of a wide box, a tall box and four corner circles; the
      // earliest entry into any of them is the entry into the outline.
      if (rayBox(p, d, core.x + r, core.y, th, nh) && th < t) t = th, n = nh;
      if (rayBox(p, d, core.x, core.y + r, th, nh) && th < t) t = th, n = nh;
      if (r > 0) {
        for (const Vec2 corner :
             {Vec2{core.x, core.y}, Vec2{-core.x, core.y}, Vec2{core.x, -core.y}, Vec2{-core.x, -core.y}}) {
          if (rayCircle(p, d, corner, r, th, nh) && th < t) t = th, n = nh;
        }
      }
      if (!(t <= distance)) return input.maxFraction;
      // Equal distances go to the lower sequence number, so the result does not depend on the
      // order of the tree walk.
      if (t < bestT || (t == bestT && c->seq_ < bestSeq)) {
        bestT = t;
        bestSeq = c->seq_;
        best->collider = c;
        best->point = origin + dir * t;
        best->normal = rotate(n, cs, sn);
        best->distance = t;
        best->fraction = t / distance;
      }
      // Keep the tree walk going up to the best hit so far (ties need the walk to reach them).
      return std::min(input.maxFraction, (bestT + 1e-4f) / distance);
    }
  };

  Callback cb{this, origin, dir, distance, layerMask, includeTriggers, &best, std::numeric_limits<float>::infinity()};
  b2RayCastInput input;
  input.p1 = b2Vec2(origin.x, origin.y);
  const Vec2 end = origin + dir * distance;
  input.p2 = b2Vec2(end.x, end.y);
  input.maxFraction = 1.0f;
  world_.GetContactManager().m_broadPhase.RayCast(&cb, input);
  return best;
}

std::vector<Collider2D*> PhysicsCore::overlapBox(Vec2 center, Vec2 size, uint32_t layerMask, bool includeTriggers) {
  flush();
  std::vector<Collider2D*> out;
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  if (hx <= 0 || hy <= 0) return out;
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  // A polygon shape starts with a small skin radius, which b2TestOverlap would add to the box.
  box.m_radius = 0;
  b2Transform xf;
  xf.Set(b2Vec2(center.x, center.y), 0);

  struct Callback final : b2QueryCallback {
    const b2PolygonShape* box;
    b2Transform xf;
    uint32_t layerMask;
    bool includeTriggers;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = colliderOf(f);
      if (!((layerMask >> layerOf(*c)) & 1u) || (f->IsSensor() && !includeTriggers) || c->gameObject().removed()) {
        return true;
      }
      // The tree query compares only enlarged bounding boxes, so the shapes themselves are tested
      // here. Returning true in every case keeps the query going.
      if (b2TestOverlap(box, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out->push_back(c);
      return true;
    }
  };
  Callback cb;
  cb.box = &box;
  cb.xf = xf;
  cb.layerMask = layerMask;
  cb.includeTriggers = includeTriggers;
  cb.out = &out;
  b2AABB aabb;
  aabb.lowerBound = b2Vec2(center.x - hx, center.y - hy);
  aabb.upperBound = b2Vec2(center.x + hx, center.y + hy);
  world_.QueryAABB(&cb, aabb);
  // Sequence order replaces tree order, and puts repeats of a collider side by side for
  // std::unique.
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->seq_ < b->seq_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<ColliderOutline> PhysicsCore::outlines() {
  // Must precede the walk, as colliders_ may still name freed colliders. There is no flush here,
  // so a host is the one known since the last flush.
  compactRegistry();
  std::vector<ColliderOutline> out;
  out.reserve(colliders_.size());
  for (const Collider2D* c : colliders_) {
    ColliderOutline o;
    o.corners = c->worldCorners();
    o.trigger = c->trigger_;
    o.bodyType = c->host_ ? c->host_->bodyType() : BodyType::Static;
    o.collider = c;
    out.push_back(o);
  }
  return out;
}

}  // namespace engine::detail
