#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// splitmix64 seeds xoshiro256**; both are small, fast and fully specified.
constexpr uint64_t kStart[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                0x2545F4914F6CDD1Dull};
uint64_t g_state[4] = {kStart[0], kStart[1], kStart[2], kStart[3]};

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t seed) {
  for (uint64_t& s : g_state) s = splitmix(seed);
}

void Random::reset() {
  for (int i = 0; i < 4; ++i) g_state[i] = kStart[i];
}

uint64_t Random::next() {
  const uint64_t result = rotl(g_state[1] * 5, 7) * 9;
  const uint64_t t = g_state[1] << 17;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = rotl(g_state[3], 45);
  return result;
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(next() >> 40) / 16777215.0f;
}

float Random::range(float min, float maxInclusive) {
  // Rounding of the span and of the sum can land a hair past the top (for a value of 1, or just
  // below): keep the result inside the range the caller asked for.
  const float v = min + (maxInclusive - min) * value();
  return min <= maxInclusive ? std::clamp(v, min, maxInclusive) : std::clamp(v, maxInclusive, min);
}

float Random::rangeHalfOpen(float min, float maxExclusive) {
  if (!(maxExclusive > min)) return min;
  // 24 bits over 2^24: [0, 1) exactly representable; the sum can still round up to the top, in
  // which case the largest float below it stands in.
  const float u = static_cast<float>(next() >> 40) / 16777216.0f;
  const float v = min + (maxExclusive - min) * u;
  return v < maxExclusive ? v : std::nextafter(maxExclusive, min);
}

}  // namespace engine
