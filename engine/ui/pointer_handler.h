#pragma once
// Pointer events for interface objects. A component that also derives from PointerHandler gets the
// events of its object: the event system finds the topmost raycast target under the pointer and
// hands the event to the first object, from that target up through its parents, that carries a
// handler (every enabled handler on that object gets it).
//
//   press    - a pointer went down over the object
//   release  - the pointer that pressed it came up (wherever it is now)
//   click    - release over the object that got the press
//   drag     - the pointer that pressed it moved while held
//   enter    - a pointer came over the object (a finger sliding onto it, too)
//   exit     - it left, or a finger lifted

#include "engine/core/math.h"

namespace engine {

class Camera;
class GameObject;

struct PointerEventData {
  int pointerId = 0;  // 0 the mouse, 1+ fingers
  Vec2 position;      // window pixels, origin top-left
  Vec2 delta;         // movement since the last frame
  Vec2 pressPosition;
  // The camera the interface was seen through; screen-space canvases have none.
  const Camera* pressEventCamera = nullptr;
  const Camera* enterEventCamera = nullptr;
  GameObject* pointerPress = nullptr;  // the object that got the press (or null)
  GameObject* pointerEnter = nullptr;  // the object under the pointer (or null)
  bool dragging = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEventData& /*event*/) {}
  virtual void onPointerUp(const PointerEventData& /*event*/) {}
  virtual void onPointerClick(const PointerEventData& /*event*/) {}
  virtual void onDrag(const PointerEventData& /*event*/) {}
  virtual void onPointerEnter(const PointerEventData& /*event*/) {}
  virtual void onPointerExit(const PointerEventData& /*event*/) {}
};

}  // namespace engine
