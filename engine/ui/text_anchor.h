#pragma once
// Where text sits in its rectangle.

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0 left, 1 centre, 2 right.
inline int horizontalOf(TextAnchor a) { return static_cast<int>(a) % 3; }
// 0 upper, 1 middle, 2 lower.
inline int verticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace engine
