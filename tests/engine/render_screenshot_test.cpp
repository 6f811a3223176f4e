// The testbed scene drawn offscreen: the plain, mirrored and half-transparent hero, the Chinese
// label and the button land where their objects say, in the colours they should have; and the
// saved screenshot holds the same pixels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/testbed/testbed_scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "render_test_support.h"

using namespace engine;

namespace {

class TestbedShot : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::install(engine);
    display = createOffscreenBackend(1280, 720);
    ASSERT_TRUE(display);
    registerTestbedScenes();
    SceneManager::loadSceneNow(kTestbedSprites);
    engine.runFrames(2);
    frame = display->capture();
    ASSERT_TRUE(frame);
    cam = Camera::main();
    ASSERT_NE(cam, nullptr);
  }

  SpriteRenderer& renderer(const char* name) {
    GameObject* o = findObjectByName(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->getComponent<SpriteRenderer>();
  }

  // Window pixel at the centre of art pixel (ax, ay) of a sprite renderer's box (top-left origin).
  Vec2 screenOfArtPixel(SpriteRenderer& r, int ax, int ay) {
    const Rect b = r.bounds();
    const Vec2 tl = cam->worldToScreenPoint({b.x, b.y + b.height, 0});
    const Vec2 br = cam->worldToScreenPoint({b.x + b.width, b.y, 0});
    const Rect art = r.sprite().rect();
    return {tl.x + (ax + 0.5f) * (br.x - tl.x) / art.width, tl.y + (ay + 0.5f) * (br.y - tl.y) / art.height};
  }

  Rgba8 artPixel(SpriteRenderer& r, int ax, int ay) {
    const Rect art = r.sprite().rect();
    return r.sprite().texture()->pixel(static_cast<int>(art.x) + ax, static_cast<int>(art.y) + ay);
  }

  Engine engine;
  std::unique_ptr<DisplayBackend> display;
  std::shared_ptr<Texture> frame;
  Camera* cam = nullptr;
};

// Art pixels of the big hero whose mirror images have another colour (scarf, eyes, belt line).
struct ArtPoint {
  int x, y;
};
const ArtPoint kAsymmetric[] = {{5, 14}, {6, 15}, {6, 7}, {5, 7}};

TEST_F(TestbedShot, HeroMirrorAndGhostHaveTheirColours) {
  SpriteRenderer& hero = renderer("Hero");
  SpriteRenderer& mirrored = renderer("HeroMirrored");
  SpriteRenderer& ghost = renderer("HeroGhost");
  const Rgba8 sky = rendertest::rgba(cam->backgroundColor);
  for (const ArtPoint& p : kAsymmetric) {
    const Rgba8 art = artPixel(hero, p.x, p.y);
    ASSERT_EQ(art.a, 255) << "test point must be opaque";
    ASSERT_FALSE(rendertest::near(art, artPixel(hero, 15 - p.x, p.y), 8)) << "test point must be asymmetric";

    const Vec2 s = screenOfArtPixel(hero, p.x, p.y);
    EXPECT_PIXEL(*frame, static_cast<int>(s.x), static_cast<int>(s.y), art, 0);

    // Mirrored: the same art pixel shows at the mirrored column.
    const Vec2 m = screenOfArtPixel(mirrored, 15 - p.x, p.y);
    EXPECT_PIXEL(*frame, static_cast<int>(m.x), static_cast<int>(m.y), art, 0);

    // Half transparent over the sky: halfway between.
    const Vec2 g = screenOfArtPixel(ghost, p.x, p.y);
    const Rgba8 half{static_cast<uint8_t>((art.r + sky.r) / 2), static_cast<uint8_t>((art.g + sky.g) / 2),
                     static_cast<uint8_t>((art.b + sky.b) / 2), 255};
    EXPECT_PIXEL(*frame, static_cast<int>(g.x), static_cast<int>(g.y), half, 3);
  }
  // Above the hero's head: sky.
  const Vec2 above = screenOfArtPixel(hero, 1, 0);
  EXPECT_PIXEL(*frame, static_cast<int>(above.x), static_cast<int>(above.y) - 20, sky, 0);
}

TEST_F(TestbedShot, ChineseLabelInksItsRectangleOnly) {
  GameObject* o = findObjectByName("Label");
  ASSERT_NE(o, nullptr);
  const Text& label = *o->getComponent<Text>();
  const Rgba8 ink = rendertest::rgba(label.color());
  const Rect r = o->getComponent<RectTransform>()->screenRect();
  int inside = 0, outside = 0;
  const int margin = 40;
  for (int y = static_cast<int>(r.y) - margin; y < static_cast<int>(r.y + r.height) + margin; ++y) {
    for (int x = static_cast<int>(r.x) - margin; x < static_cast<int>(r.x + r.width) + margin; ++x) {
      if (!rendertest::near(frame->pixel(x, y), ink, 24)) continue;
      if (r.contains({x + 0.5f, y + 0.5f})) {
        ++inside;
      } else {
        ++outside;
      }
    }
  }
  // Seven CJK glyphs at 40 units draw a few hundred solid pixels at least.
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
}

TEST_F(TestbedShot, ButtonShowsItsPictureWithCaption) {
  GameObject* o = findObjectByName("Button");
  ASSERT_NE(o, nullptr);
  const Image& image = *o->getComponent<Image>();
  const Rect r = o->getComponent<RectTransform>()->screenRect();
  const Rect art = image.sprite().rect();
  // A point on the left of the face, clear of the caption: the picture's own pixel there.
  const float fx = 0.12f, fy = 0.5f;
  const Rgba8 expected = image.sprite().texture()->pixel(static_cast<int>(art.x + fx * art.width),
                                                         static_cast<int>(art.y + fy * art.height));
  EXPECT_PIXEL(*frame, static_cast<int>(r.x + fx * r.width), static_cast<int>(r.y + fy * r.height), expected, 0);
  // The white caption in the middle.
  int white = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x + r.width * 0.3f); x < static_cast<int>(r.x + r.width * 0.7f); ++x)
      white += rendertest::near(frame->pixel(x, y), {255, 255, 255, 255}, 10);
  EXPECT_GT(white, 30);
}

TEST_F(TestbedShot, SavedScreenshotHoldsTheFrame) {
  // Per process: other test runs on the machine save theirs at the same time.
  const auto path =
      std::filesystem::temp_directory_path() / ("brickland_render_shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(display->saveScreenshot(path.string()));
  auto back = Texture::loadFile(path.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 1280);
  EXPECT_EQ(back->height(), 720);
  EXPECT_EQ(back->pixels(), frame->pixels());
  std::filesystem::remove(path);
}

}  // namespace
