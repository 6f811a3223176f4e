#pragma once
// What a solid contact reports when it begins: seen from the side that receives it.

#include <array>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Collision2D {
  Collider2D* collider = nullptr;     // the other collider
  Rigidbody2D* rigidbody = nullptr;   // the body the other collider belongs to (null: none of its own)
  GameObject* gameObject = nullptr;   // the other collider's object
  Collider2D* ownCollider = nullptr;  // the receiving side's collider
  // World-space contact points; Box2D gives one or two for boxes.
  std::array<Vec2, 2> points{};
  int pointCount = 0;
  // Unit normal pointing from the other collider towards this one.
  Vec2 normal{};
  // This side's velocity minus the other's, as they were when the contact began (before the impact
  // was resolved). Moving into the other makes dot(relativeVelocity, normal) negative.
  Vec2 relativeVelocity{};
};

}  // namespace engine
