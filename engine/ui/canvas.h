#pragma once
// The root of an interface tree. Interface units are a reference canvas 480 units tall, scaled to
// the window height; the width follows the window's shape (800 units at 5:3). Its object's
// RectTransform (added if missing) covers the whole window. Canvases draw above the world in
// increasing sortingOrder; inside one, objects draw in hierarchy order (later siblings on top).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 800.0f;
  static constexpr float kReferenceHeight = 480.0f;

  Canvas();
  ~Canvas() override;

  int sortingOrder = 0;

  // Window pixels per interface unit.
  static float scaleFactor();
  // The canvas size in interface units.
  static Vec2 size();
  // Window pixels (origin top-left) <-> canvas units (origin bottom-left, y up).
  static Vec2 screenToCanvas(Vec2 screen);
  static Vec2 canvasToScreen(Vec2 canvas);

  void onCreated() override;

  // --- engine bookkeeping ---
  uint64_t serial() const { return serial_; }
  // Root canvases (not inside another canvas) that are active and enabled, in drawing order.
  static std::vector<Canvas*> rootCanvases();

 private:
  uint64_t serial_;
};

}  // namespace engine
