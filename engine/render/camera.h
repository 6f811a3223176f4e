#pragma once
// An orthographic camera. Its view is the rectangle (left, right, bottom, top) around its position;
// by default that is ±orthographicSize tall and as wide as the window's shape. With a projection set
// the view keeps the projection's shape and the window shows bars where its shape differs.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Cameras draw in increasing depth; equal depths in creation order.
  int depth = 0;

  // Offsets from the camera's position, in world units.
  void setProjection(float left, float right, float bottom, float top);
  void setProjection(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  void resetProjection();
  bool hasProjection() const { return projection_.has_value(); }
  // Width over height of the view.
  float aspect() const;

  // The world rectangle this camera shows (x, y its bottom-left corner).
  Rect viewRect() const;
  // Where the view lands in the window, in pixels from the top-left (letterboxed to the aspect).
  Rect pixelRect() const;
  // Window pixels (origin top-left) <-> world. z of the world point is the camera's z.
  Vec2 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec2 screen) const;
  bool sees(const Rect& worldBounds) const;

  // The camera tagged "MainCamera", else the first active one; null when there is none.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // active and enabled, in drawing order

  void onCreated() override;

 private:
  struct Projection {
    float left, right, bottom, top;
  };
  float orthographicSize_ = 5.0f;
  std::optional<Projection> projection_;
  uint64_t serial_;
};

}  // namespace engine
