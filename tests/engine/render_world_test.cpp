// World drawing: sorting by layer, order and z; mirroring and turning; visibility against the
// camera (also headless); letterboxing to the camera's shape; the overlay above everything.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/overlay.h"
#include "render_test_support.h"

using namespace engine;

namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};

// A 160 × 160 offscreen frame looking at world [-5, 5] × [-5, 5]: 16 pixels per unit.
class World : public ::testing::Test {
 protected:
  void SetUp() override {
    SortingLayers::set({"Back", "Default", "Front"});
    display = createOffscreenBackend(160, 160);
    ASSERT_TRUE(display);
    GameObject& c = SceneManager::activeScene().createObject("Camera");
    c.transform().setPosition({0, 0, -10});
    cam = &c.addComponent<Camera>();
    cam->setProjection(-5, 5, -5, 5);
    cam->backgroundColor = Color::black();
  }
  void TearDown() override { SortingLayers::reset(); }

  SpriteRenderer& sprite(Rgba8 colour, Vec3 pos, const char* layer = "Default", int order = 0) {
    GameObject& o = SceneManager::activeScene().createObject("S");
    o.transform().setPosition(pos);
    auto& r = o.addComponent<SpriteRenderer>(rendertest::twoToneSprite(colour, colour));
    r.setSortingLayerName(layer);
    r.setSortingOrder(order);
    return r;
  }
  Rgba8 centre() {
    engine.frame();
    return display->capture()->pixel(80, 80);
  }

  Engine engine;
  std::unique_ptr<DisplayBackend> display;
  Camera* cam = nullptr;
};

TEST_F(World, SortingLayerThenOrderThenZThenCreation) {
  struct Case {
    const char* name;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    Rgba8 top;  // A is red, B is blue; B is made second
  } cases[] = {
      {"later layer wins", "Front", 0, 0, "Default", 9, -5, kRed},
      {"order in layer", "Default", 3, 0, "Default", 2, -5, kRed},
      {"nearer z at equal order", "Default", 0, -1, "Default", 0, 0, kRed},
      {"creation order last", "Default", 0, 0, "Default", 0, 0, kBlue},
      {"unknown layer is Default", "Nowhere", 1, 0, "Default", 0, 0, kRed},
      {"unknown layer below Front", "Nowhere", 5, 0, "Front", 0, 0, kBlue},
  };
  for (const Case& c : cases) {
    SpriteRenderer& a = sprite(kRed, {0, 0, c.zA}, c.layerA, c.orderA);
    SpriteRenderer& b = sprite(kBlue, {0, 0, c.zB}, c.layerB, c.orderB);
    EXPECT_PIXEL(*(engine.frame(), display->capture()), 80, 80, c.top, 0) << c.name;
    destroy(a.gameObject());
    destroy(b.gameObject());
    engine.frame();
  }
}

TEST_F(World, PivotPlacementMirroringAndTurning) {
  // Red on the left, blue on the right, pivot at the bottom-left: the sprite covers [0, 1] × [0, 1]
  // (pixels 80..95 across, 64..79 down).
  GameObject& o = SceneManager::activeScene().createObject("S");
  auto& r = o.addComponent<SpriteRenderer>(rendertest::twoToneSprite(kRed, kBlue, {0, 0}));
  engine.frame();
  auto f = display->capture();
  EXPECT_PIXEL(*f, 82, 70, kRed, 0);
  EXPECT_PIXEL(*f, 93, 70, kBlue, 0);
  EXPECT_PIXEL(*f, 78, 70, Rgba8({0, 0, 0, 255}), 0);

  struct Case {
    const char* name;
    bool flipX;
    Quat rotation;
    Vec3 scale;
    int leftX, rightX, y;  // pixels that should show red / blue
  } cases[] = {
      {"flipX mirrors about the pivot", true, Quat::identity(), {1, 1, 1}, 77, 66, 70},
      {"rotation about y mirrors", false, Quat::euler(0, 180, 0), {1, 1, 1}, 77, 66, 70},
      {"both cancel", true, Quat::euler(0, 180, 0), {1, 1, 1}, 82, 93, 70},
      {"negative scale mirrors", false, Quat::identity(), {-1, 1, 1}, 77, 66, 70},
      {"turned a half about z", false, Quat::euler(0, 0, 180), {1, 1, 1}, 77, 66, 89},
      {"scaled twice", false, Quat::identity(), {2, 2, 1}, 85, 105, 60},
  };
  for (const Case& c : cases) {
    r.setFlipX(c.flipX);
    o.transform().setRotation(c.rotation);
    o.transform().setLocalScale(c.scale);
    engine.frame();
    f = display->capture();
    EXPECT_PIXEL(*f, c.leftX, c.y, kRed, 0) << c.name;
    EXPECT_PIXEL(*f, c.rightX, c.y, kBlue, 0) << c.name;
  }
}

TEST_F(World, ColourTintsAndFades) {
  SpriteRenderer& r = sprite({255, 255, 255, 255}, {0, 0, 0});
  cam->backgroundColor = Color{0, 0, 1, 1};
  r.setColor({1, 0, 0, 1});
  EXPECT_PIXEL(*(engine.frame(), display->capture()), 80, 80, kRed, 0);
  r.setTintColor({1, 1, 1, 0});  // what a fade does
  EXPECT_PIXEL(*(engine.frame(), display->capture()), 80, 80, kBlue, 0);
  r.setTintColor({0, 1, 0, 0.5f});
  EXPECT_PIXEL(*(engine.frame(), display->capture()), 80, 80, Rgba8({0, 128, 127, 255}), 2);
}

TEST_F(World, VisibilityFollowsTheCameraHeadlessToo) {
  display.reset();  // the none backend: nothing drawn, visibility still worked out
  ASSERT_FALSE(Graphics::hasTarget());
  SpriteRenderer& in = sprite(kRed, {0, 0, 0});
  SpriteRenderer& edge = sprite(kRed, {5.4f, 0, 0});  // half of it inside the view
  SpriteRenderer& out = sprite(kRed, {6, 0, 0});      // [5.5, 6.5]: just outside
  SpriteRenderer& off = sprite(kRed, {0, 0, 0});
  off.setEnabled(false);
  engine.frame();
  EXPECT_TRUE(in.isVisible());
  EXPECT_TRUE(edge.isVisible());
  EXPECT_FALSE(out.isVisible());
  EXPECT_FALSE(off.isVisible());
  cam->transform().setPosition({3, 0, -10});
  engine.frame();
  EXPECT_TRUE(out.isVisible());
  cam->setEnabled(false);
  engine.frame();
  EXPECT_FALSE(in.isVisible()) << "no camera sees anything";
}

// Headless, a drawing stage judges only the renderers that ask. What each ask answers must still be
// the camera's verdict: for one asked every frame while it moves, for one left unasked for a while
// and then moved into view, for one switched off meanwhile, and for one made after the last stage.
TEST_F(World, HeadlessVisibilityIsJudgedForWhatAsks) {
  display.reset();
  ASSERT_FALSE(Graphics::hasTarget());
  SpriteRenderer& watched = sprite(kRed, {0, 0, 0});
  SpriteRenderer& idle = sprite(kRed, {20, 0, 0});
  SpriteRenderer& later = sprite(kRed, {0, 0, 0});
  engine.frame();
  EXPECT_FALSE(idle.isVisible());
  EXPECT_TRUE(later.isVisible());
  const float xs[] = {2, 4, 5.4f, 6, 9, 0};
  const bool seen[] = {true, true, true, false, false, true};
  for (size_t i = 0; i < std::size(xs); ++i) {
    watched.transform().setPosition({xs[i], 0, 0});
    engine.frame();
    EXPECT_EQ(watched.isVisible(), seen[i]) << "x " << xs[i];
  }
  // Unasked through those frames, then brought into view before a stage and asked after it.
  idle.transform().setPosition({1, 0, 0});
  engine.frame();
  EXPECT_TRUE(idle.isVisible());
  idle.transform().setPosition({30, 0, 0});
  engine.frame();
  EXPECT_FALSE(idle.isVisible());
  // Switched off while unasked: not seen.
  engine.frame();
  later.setEnabled(false);
  engine.frame();
  EXPECT_FALSE(later.isVisible());
  // Made after the last stage: nothing judged it yet.
  SpriteRenderer& fresh = sprite(kRed, {0, 0, 0});
  EXPECT_FALSE(fresh.isVisible());
  engine.frame();
  EXPECT_TRUE(fresh.isVisible());
}

TEST_F(World, LetterboxKeepsTheProjectionShape) {
  struct Case {
    int w, h;
    Rect expected;
  } cases[] = {
      {160, 160, {0, 0, 160, 160}},
      {320, 160, {80, 0, 160, 160}},   // wider window: bars left and right
      {160, 320, {0, 80, 160, 160}},   // taller window: bars above and below
      {1280, 720, {280, 0, 720, 720}},
  };
  for (const Case& c : cases) {
    Screen::setSize(c.w, c.h);
    EXPECT_EQ(cam->pixelRect(), c.expected) << c.w << "x" << c.h;
  }
  Screen::setSize(320, 160);
  const Vec2 s = cam->worldToScreenPoint({5, -5, 0});
  EXPECT_NEAR(s.x, 240, 1e-3f);
  EXPECT_NEAR(s.y, 160, 1e-3f);
  const Vec3 w = cam->screenToWorldPoint({160, 80});
  EXPECT_NEAR(w.x, 0, 1e-4f);
  EXPECT_NEAR(w.y, 0, 1e-4f);
  cam->resetProjection();
  cam->setOrthographicSize(5);
  EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 320, 160})) << "without a projection the view takes the window's shape";
  EXPECT_NEAR(cam->viewRect().width, 20, 1e-4f);
}

TEST_F(World, BarsAreBlackAndTheViewHasItsBackground) {
  display = createOffscreenBackend(320, 160);
  cam->backgroundColor = Color{0, 1, 0, 1};
  engine.frame();
  auto f = display->capture();
  EXPECT_PIXEL(*f, 10, 80, Rgba8({0, 0, 0, 255}), 0);
  EXPECT_PIXEL(*f, 160, 80, kGreen, 0);
  EXPECT_PIXEL(*f, 310, 80, Rgba8({0, 0, 0, 255}), 0);
}

TEST_F(World, LinesDrawBetweenTheirPoints) {
  GameObject& o = SceneManager::activeScene().createObject("L");
  auto& line = o.addComponent<LineRenderer>();
  line.setPositions({{-4, 0, 0}, {4, 0, 0}});
  line.startWidth = line.endWidth = 0.5f;
  line.startColor = line.endColor = Color{1, 0, 0, 1};
  engine.frame();
  auto f = display->capture();
  EXPECT_PIXEL(*f, 30, 80, kRed, 0);
  EXPECT_PIXEL(*f, 130, 80, kRed, 0);
  EXPECT_PIXEL(*f, 80, 70, Rgba8({0, 0, 0, 255}), 0);
  EXPECT_TRUE(line.isVisible());
}

TEST_F(World, OverlayDrawsOnTopByDepthAndIsClearedEachFrame) {
  sprite(kRed, {0, 0, 0});
  Overlay::rect({70, 70, 20, 20, {0, 0, 255, 255}, 2});
  Overlay::rect({60, 60, 40, 40, {0, 255, 0, 255}, 1});
  engine.frame();
  EXPECT_PIXEL(*display->capture(), 80, 80, kBlue, 0);
  EXPECT_PIXEL(*display->capture(), 62, 62, kGreen, 0);
  EXPECT_TRUE(Overlay::current().rects.empty());
  engine.frame();
  EXPECT_PIXEL(*display->capture(), 80, 80, kRed, 0);
}

TEST_F(World, DebugOverlayOutlinesColliders) {
  GameObject& wall = SceneManager::activeScene().createObject("Wall");
  wall.addComponent<BoxCollider2D>(Vec2{2, 2});  // no body: static, covers pixels 64..96
  engine.frame();
  EXPECT_PIXEL(*display->capture(), 80, 80, Rgba8({0, 0, 0, 255}), 0) << "off by default";
  Graphics::setDebugDraw(true);
  engine.frame();
  Graphics::setDebugDraw(false);
  auto f = display->capture();
  const Rgba8 inside = f->pixel(80, 80);
  EXPECT_GT(inside.r, 20) << "a faint fill";
  EXPECT_LT(inside.g, 20);
  EXPECT_PIXEL(*f, 64, 80, Rgba8({255, 77, 77, 255}), 2) << "the outline on the box's left edge";
  EXPECT_PIXEL(*f, 50, 80, Rgba8({0, 0, 0, 255}), 0);
}

TEST(WorldHeadless, OverlayQueueIsEmptiedWithoutAnyDrawing) {
  Engine engine;
  Overlay::text({"调试", 10, 10});
  engine.frame();
  EXPECT_TRUE(Overlay::current().texts.empty());
}

}  // namespace
