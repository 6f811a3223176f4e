/*
 * Maps between world units and screen pixels and keeps the list of cameras. The constructor and
 * destructor add and remove the raw pointer, and look-ups pass over cameras that are not created
 * or not active. A view is either a half height with the screen's shape or a fixed projection box,
 * for which pixelRect() leaves bars; the point conversions are built on viewRect() and pixelRect()
 * together.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

std::vector<Camera*>& cameras() {
  static std::vector<Camera*> list;
  return list;
}
uint64_t g_nextCameraSerial = 1;

bool usable(const Camera* c) { return c->engineState().created && c->isActiveAndEnabled(); }

}  // namespace

Camera::Camera() : serial_(g_nextCameraSerial++) { cameras().push_back(this); }

Camera::~Camera() { std::erase(cameras(), this); }

void Camera::onCreated() { Graphics::ensureInstalled(); }

void Camera::setProjection(float left, float right, float bottom, float top) {
  if (right <= left || top <= bottom) return;  // a view of no size would divide by zero later
  projection_ = Projection{left, right, bottom, top};
}

void Camera::setProjection(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  setProjection(left, right, bottom, top);
  nearClipPlane = nearPlane;
  farClipPlane = farPlane;
}

void Camera::resetProjection() { projection_.reset(); }

float Camera::aspect() const {
  if (projection_) return (projection_->right - projection_->left) / (projection_->top - projection_->bottom);
  return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Rect Camera::viewRect() const {
  const Vec3 p = transform().position();
  if (projection_) {
    return {p.x + projection_->left, p.y + projection_->bottom, projection_->right - projection_->left,
            projection_->top - projection_->bottom};
  }
  // orthographicSize_ is half the view's height: 5 on a 1920x1080 screen shows about 17.8 by 10
  // units.
  const float h = orthographicSize_;
  const float w = h * aspect();
  return {p.x - w, p.y - h, 2 * w, 2 * h};
}

Rect Camera::pixelRect() const {
  const float sw = static_cast<float>(Screen::width());
  const float sh = static_cast<float>(Screen::height());
  if (!projection_) return {0, 0, sw, sh};
  const float a = aspect();
  // Screen wider than the view: full height with bars at the sides. A 4:3 box on 1920x1080 is 1440
  // wide and starts at x 240.
  if (sw / sh > a) {
    const float w = std::round(sh * a);
    return {std::floor((sw - w) * 0.5f), 0, w, sh};
  }
  const float h = std::round(sw / a);
  return {0, std::floor((sh - h) * 0.5f), sw, h};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
  const Rect v = viewRect();
  const Rect px = pixelRect();
  // World y grows upwards and pixel y downwards, hence the 1 minus: the view's top edge lands on
  // px.y.
  return {px.x + (world.x - v.x) / v.width * px.width, px.y + (1.0f - (world.y - v.y) / v.height) * px.height};
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
  const Rect v = viewRect();
  const Rect px = pixelRect();
  return {v.x + (screen.x - px.x) / px.width * v.width, v.y + (1.0f - (screen.y - px.y) / px.height) * v.height,
          transform().position().z};
}

bool Camera::sees(const Rect& b) const {
  const Rect v = viewRect();
  // Touching edges count: a sprite whose edge lies on the view's edge is still on screen.
  return b.x <= v.x + v.width && v.x <= b.x + b.width && b.y <= v.y + v.height && v.y <= b.y + b.height;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : cameras()) {
    if (!usable(c)) continue;
    // The tag wins at once; without it the oldest usable camera is taken, and null is returned
    // when there is none.
    if (c->compareTag("MainCamera")) return c;
    if (!first || c->serial_ < first->serial_) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : cameras()) {
    if (usable(c)) out.push_back(c);
  }
  // Lower depth comes first and is painted over by later cameras; the serial settles equal depths,
  // so their order does not change between frames.
  std::sort(out.begin(), out.end(),
            [](const Camera* a, const Camera* b) { return a->depth != b->depth ? a->depth < b->depth : a->serial_ < b->serial_; });
  return out;
}

}  // namespace engine
