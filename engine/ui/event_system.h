#pragma once
// Routes this frame's pointers (Input::pointers()) to interface objects; see PointerHandler for
// the events and who gets them. Runs in the input stage, after the input module's own stage.

#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class GameObject;
class Graphic;

class EventSystem {
 public:
  // Adds the routing to the current engine's input stage, once per engine (canvases call it).
  static void ensureInstalled();
  // One frame of pointer states, as the input stage hands them over (tests may call it directly).
  static void processPointers(const std::vector<Pointer>& pointers);
  // The topmost raycast target under a window point, or null.
  static Graphic* raycast(Vec2 screenPoint);
  // The pointer with that id is over an interface target (so the world should not take it).
  static bool isPointerOverInterface(int pointerId);
  // Forgets pressed and hovered objects.
  static void reset();
};

}  // namespace engine
