#pragma once
// Seeded random numbers. The same seed gives the same sequence on every platform: the generator and
// the mapping to ranges are our own, not the standard library's implementation-defined distributions.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void seed(uint64_t seed);
  // Back to the sequence a fresh process starts with (a run in process that must match a new one).
  static void reset();
  // An integer in [min, maxExclusive); returns min when the range is empty.
  static int range(int min, int maxExclusive);
  // A float in [min, maxInclusive].
  static float range(float min, float maxInclusive);
  // A float in [0, 1].
  static float value();
  // A float in [min, maxExclusive): never the top itself (for picks such as "a delay below 1 s").
  // Returns min when the range is empty.
  static float rangeHalfOpen(float min, float maxExclusive);
  static uint64_t next();
};

}  // namespace engine
