/*
 * Builds small in-memory textures and sprites and compares single pixels of a captured frame with
 * an expected colour. Float colours become bytes through rgba, near compares two byte colours
 * within a tolerance, and pixelIs adds a readable failure text that EXPECT_PIXEL passes on to
 * gtest. Nothing here keeps state, so the helpers can be called in any order.
 */
#pragma once
// Helpers for the drawing tests: solid-colour sprites and pixel checks on captured frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace rendertest {

inline std::shared_ptr<engine::Texture> solidTexture(int w, int h, engine::Rgba8 c) {
  auto t = std::make_shared<engine::Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel(x, y, c);
  return t;
}

// 16 × 16 art pixels, left half `left`, right half `right`: mirroring shows.
inline engine::Sprite twoToneSprite(engine::Rgba8 left, engine::Rgba8 right, engine::Vec2 pivot = {0.5f, 0.5f}) {
  auto t = std::make_shared<engine::Texture>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) t->setPixel(x, y, x < 8 ? left : right);
  return engine::Sprite(t, {0, 0, 16, 16}, pivot);
}

inline std::string str(engine::Rgba8 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// Alpha is not compared, so colours that differ only in a count as near. The subtraction is done
// in int: 3 - 5 gives -2 and does not wrap.
inline bool near(engine::Rgba8 a, engine::Rgba8 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline engine::Rgba8 rgba(engine::Color c) {
  // Clamping comes first so that a value outside 0..1 cannot wrap in the byte; 0.5 becomes 127.5
  // and rounds to 128.
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

inline ::testing::AssertionResult pixelIs(const engine::Texture& frame, int x, int y, engine::Rgba8 expected,
                                         int tolerance) {
  const engine::Rgba8 got = frame.pixel(x, y);
  if (near(got, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << str(got) << ", expected "
                                       << str(expected);
}

// Streams extra context like any EXPECT: EXPECT_PIXEL(frame, x, y, colour, tolerance) << "why";
#define EXPECT_PIXEL(frame, x, y, expected, tol) \
  EXPECT_TRUE(rendertest::pixelIs((frame), static_cast<int>(x), static_cast<int>(y), (expected), (tol)))

}  // namespace rendertest
