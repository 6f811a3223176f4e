#pragma once
// Easing curves: f(0) = 0 and f(1) = 1 for every type (back, elastic and spring overshoot between).

#include <string_view>

namespace engine {

enum class EaseType {
  linear,
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  easeInBack, easeOutBack, easeInOutBack,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInElastic, easeOutElastic, easeInOutElastic,
  spring,
};

// Eased progress for linear progress t in [0, 1].
float ease(EaseType type, float t);
// By the name spelled as in the enumeration ("easeOutCubic"); linear for unknown names.
EaseType easeFromName(std::string_view name);

}  // namespace engine
