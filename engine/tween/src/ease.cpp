/*
 * Maps a linear progress value onto an easing curve, and turns an easing's name into its enum
 * value. Input is clamped to 0..1, and every curve starts at 0 and ends at 1, give or take float
 * rounding, so a caller can use the result directly as an interpolation factor. In between, the
 * back, elastic and spring curves may leave that range. No state is kept between calls, so a curve
 * can be sampled in any order, also backwards.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"

namespace engine {
namespace {

// Four parabolas with the same steepness, each shifted to its own centre and raised to its own low
// point. They all reach 1 where they meet, because n equals d * d. For t = 0.5 the second applies:
// t becomes about -0.045, and the result is 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float ease(EaseType type, float t) {
  // The clamp keeps the square roots of the circ curves off negative numbers, and makes the exact
  // comparisons with 0 and 1 below work for input past the ends.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  // c1 sets how far the back curves overshoot: easeOutBack peaks at about 1.1 near t = 0.58.
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (type) {
    case EaseType::linear: return t;
    case EaseType::easeInQuad: return t * t;
    case EaseType::easeOutQuad: return 1 - (1 - t) * (1 - t);
    // The in-out curves join two halves that meet at 0.5. Here t = 0.75 gives 1 - 0.25 / 2 =
    // 0.875.
    case EaseType::easeInOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case EaseType::easeInCubic: return t * t * t;
    case EaseType::easeOutCubic: return 1 - std::pow(1 - t, 3.0f);
    case EaseType::easeInOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case EaseType::easeInQuart: return t * t * t * t;
    case EaseType::easeOutQuart: return 1 - std::pow(1 - t, 4.0f);
    case EaseType::easeInOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case EaseType::easeInQuint: return t * t * t * t * t;
    case EaseType::easeOutQuint: return 1 - std::pow(1 - t, 5.0f);
    case EaseType::easeInOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case EaseType::easeInSine: return 1 - std::cos(t * kPi / 2);
    case EaseType::easeOutSine: return std::sin(t * kPi / 2);
    case EaseType::easeInOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The power alone would give 2^-10, about 0.001, at t = 0, so the end is returned exactly. The
    // other expo curves do the same at their ends.
    case EaseType::easeInExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case EaseType::easeOutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case EaseType::easeInOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case EaseType::easeInCirc: return 1 - std::sqrt(1 - t * t);
    case EaseType::easeOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseType::easeInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case EaseType::easeInBack: return c3 * t * t * t - c1 * t * t;
    case EaseType::easeOutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case EaseType::easeInOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    // The out curve turned by half a turn: both time and result are flipped.
    case EaseType::easeInBounce: return 1 - outBounce(1 - t);
    case EaseType::easeOutBounce: return outBounce(t);
    case EaseType::easeInOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case EaseType::easeInElastic: {
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    }
    case EaseType::easeOutElastic: {
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    case EaseType::easeInOutElastic: {
      if (t == 0 || t == 1) return t;
      const float c5 = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    case EaseType::spring: {
      if (t == 1) return 1;
      // A growing sine swing that fades out as t nears 1, added to t and scaled up early on. At t
      // = 0.5 it is already about 1.05, past the target.
      const float s = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
      return s;
    }
  }
  // Reached only for a value that is none of the cases; it then acts as linear.
  return t;
}

EaseType easeFromName(std::string_view name) {
  // The index found is cast straight to EaseType, so this order must match the enumerators. A new
  // easing has to go at the same position in both.
  static const char* names[] = {
      "linear",         "easeInQuad",    "easeOutQuad",      "easeInOutQuad",  "easeInCubic",    "easeOutCubic",
      "easeInOutCubic", "easeInQuart",   "easeOutQuart",     "easeInOutQuart", "easeInQuint",    "easeOutQuint",
      "easeInOutQuint", "easeInSine",    "easeOutSine",      "easeInOutSine",  "easeInExpo",     "easeOutExpo",
      "easeInOutExpo",  "easeInCirc",    "easeOutCirc",      "easeInOutCirc",  "easeInBack",     "easeOutBack",
      "easeInOutBack",  "easeInBounce",  "easeOutBounce",    "easeInOutBounce", "easeInElastic", "easeOutElastic",
      "easeInOutElastic", "spring"};
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    if (name == names[i]) return static_cast<EaseType>(i);
  }
  // Names match exactly, including case; an unknown one silently becomes linear.
  return EaseType::linear;
}

}  // namespace engine
