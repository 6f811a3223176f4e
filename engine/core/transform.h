#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // World space.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  // Product of the scales up the hierarchy (rotations of the ancestors are not applied to it).
  Vec3 lossyScale() const;
  // True when the world rotation mirrors the x-y plane (180 degrees about y): the object and its
  // children draw mirrored. A turn about z alone never mirrors.
  bool mirrored() const;

  // Relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  void translate(Vec3 delta) { setPosition(position() + delta); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, like moving an object in an editor's hierarchy.
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& ancestor) const;

  // Grows whenever this transform or one of its ancestors moves, turns or scales. Systems that mirror
  // transforms (physics bodies) compare it with the stamp they saw last.
  uint64_t changeStamp() const { return stamp_; }

 private:
  void touch();
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t stamp_ = 1;
};

}  // namespace engine
