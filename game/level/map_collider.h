#pragma once
// The two collider steps of the level builder, apart from its bookkeeping.

namespace engine {
class GameObject;
}

namespace game {

// Gives the object's box collider size (w, h) and offset (w / 2, -h / 2): from a top-left pivot it
// then covers exactly the drawn rectangle. False when the object has no box collider.
bool sizeMapCollider(engine::GameObject& obj, float w, float h);

// Puts the turn-around markers at the ends of a ground piece (PhysicsColliderObject). False when the
// object has none.
bool placeGroundEnds(engine::GameObject& obj);

}  // namespace game
