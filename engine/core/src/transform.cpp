/*
 * Works out world poses on demand by walking up the parent chain from the stored local values; no
 * world value is cached, so a moved parent shows in its children at once. World setters convert
 * their argument into parent space and go through the local setters, which end in touch() to raise
 * the change stamps of the whole subtree. Reparenting relinks both ends of the tree and can derive
 * new local values from the old world pose.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return Vec3::scale(parent_->lossyScale(), localScale_);
}

bool Transform::mirrored() const {
  // Mirrored when the rotation flips the handedness of the drawing plane (180 degrees about y), not
  // when it merely turns it (180 degrees about z keeps the picture's handedness).
  const Quat q = rotation();
  const Vec3 ax = q * Vec3{1, 0, 0};
  const Vec3 ay = q * Vec3{0, 1, 0};
  // The z part of the cross product of the turned axes. Half a turn about y gives (-1, 0) and (0,
  // 1), so -1 and mirrored; about z it gives (-1, 0) and (0, -1), so 1 and not.
  return ax.x * ay.y - ax.y * ay.x < 0;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return position() + rotation() * Vec3::scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Vec3 s = lossyScale();
  const Vec3 v = rotation().inverse() * (world - position());
  // An axis with zero scale can't be undone, so it yields 0 instead of dividing by zero.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = q;
  touch();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}

void Transform::touch() {
  ++stamp_;
  for (Transform* c : children_) c->touch();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // Read the world pose before relinking, since these getters go through parent_.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis falls back to 1.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 1, ps.y != 0 ? worldScale.y / ps.y : 1,
                     ps.z != 0 ? worldScale.z / ps.z : 1};
    } else {
      localScale_ = worldScale;
    }
    localRotation_ = parent_ ? parent_->rotation().inverse() * worldRot : worldRot;
    localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
  }
  touch();
  if (owner_) owner_->refreshActiveInHierarchy();
}

Transform* Transform::find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().removed() || c->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // A miss deeper down moves on to the next child of the same name.
    if (Transform* t = c->find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
