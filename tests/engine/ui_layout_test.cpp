// Rectangles laid out by anchors, pivot, anchored position and offsets; the canvas scaled to the
// window height; text drawn with the Chinese font, line breaks and alignment.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "render_test_support.h"

using namespace engine;

namespace {

// Checks where the interface code puts rectangles and text, by comparing computed geometry and
// scanned pixels with values worked out by hand. The fixture gives each layout test a fresh canvas
// in the active scene, and those tests set anchors, pivot and offsets and read the rectangles back
// without running a frame. The text tests work on textures straight from the font, or draw a frame
// to an offscreen display and search the capture for green ink. The font path is shared by the
// whole process, so a test that changes it affects those that run after it.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1600, 960);  // canvas 800 × 480, two pixels per unit
    canvas = &SceneManager::activeScene().createObject("Canvas");
    canvas->addComponent<Canvas>();
  }
  RectTransform& child(GameObject& parent, const char* name) {
    return parent.createChild(name).addComponent<RectTransform>();
  }
  Engine engine;
  GameObject* canvas = nullptr;
};

// The scale is window height over 480 and the width follows from it: 960 / 480 = 2 gives 1600 / 2
// = 800 units, while a height of 480 gives scale 1 and all 1280 units. No frame runs after the
// resize, so the new size must show at once.
TEST_F(Layout, CanvasFollowsTheWindowHeight) {
  EXPECT_FLOAT_EQ(Canvas::scaleFactor(), 2.0f);
  EXPECT_EQ(Canvas::size(), (Vec2{800, 480}));
  Screen::setSize(1280, 480);
  EXPECT_FLOAT_EQ(Canvas::scaleFactor(), 1.0f);
  EXPECT_EQ(Canvas::size(), (Vec2{1280, 480})) << "a wider window shows more units across";
  EXPECT_EQ(canvas->getComponent<RectTransform>()->worldRect(), (Rect{0, 0, 1280, 480}));
}

// The pivot point lands at the anchor plus the anchored position, and sizeDelta adds to the span
// between the anchors. Top-right box: (800, 480) - 10 puts the pivot at (790, 470), and taking off
// 60 gives (730, 410). Bottom strip: the width is 800 - 40 = 760, centred on x 400, so it starts
// at 20.
TEST_F(Layout, AnchorsPivotAndOffsets) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect world;  // canvas units
  } cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 215, 100, 50}},
      {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 60}, {730, 410, 60, 60}},
      {"bottom strip stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 30}, {20, 20, 760, 30}},
      {"whole parent inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -60}, {50, 30, 700, 420}},
  };
  RectTransform& r = child(*canvas, "Box");
  for (const Case& c : cases) {
    r.place(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    EXPECT_EQ(r.worldRect(), c.world) << c.name;
  }
  // Window pixels: y runs down, two pixels per unit.
  r.place({0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40});
  // The box's top edge is at 20 + 40 = 60 units, or 120 pixels above the window's bottom, so the
  // window y of its top is 960 - 120 = 840.
  EXPECT_EQ(r.screenRect(), (Rect{20, 960 - 120, 60, 80}));
}

TEST_F(Layout, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform& r = child(*canvas, "Box");
  r.place({0, 0}, {1, 1}, {0.25f, 0.5f}, {0, 0}, {0, 0});
  // The off-centre pivot matters here: each setter must change both size and anchored position to
  // hold the opposite corner still. With both offsets set, the width is 800 - 10 - 30 = 760 and
  // the height 480 - 20 - 40 = 420.
  r.setOffsetMin({10, 20});
  r.setOffsetMax({-30, -40});
  EXPECT_EQ(r.offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(r.offsetMax(), (Vec2{-30, -40}));
  EXPECT_EQ(r.worldRect(), (Rect{10, 20, 760, 420}));
  r.setOffsetMin({0, 0});
  EXPECT_EQ(r.offsetMax(), (Vec2{-30, -40}));
  // The upper-right corner stays at (770, 440), so the size grows by exactly the 10 and 20 units
  // taken off the lower-left offset.
  EXPECT_EQ(r.worldRect(), (Rect{0, 0, 770, 440}));
  // Moving the anchored position keeps the size, like a button slid along x.
  r.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.setSizeDelta({80, 40});
  r.setAnchoredPosition({-60, r.anchoredPosition().y});
  EXPECT_EQ(r.rect().width, 80);
  // The pivot x is still 0.25 from the first place(), so the left edge lies 0.25 × 80 = 20 units
  // left of the pivot at 400 - 60.
  EXPECT_FLOAT_EQ(r.worldRect().x, 400 - 60 - 20);
}

TEST_F(Layout, NestedRectanglesAndScale) {
  RectTransform& panel = child(*canvas, "Panel");
  panel.place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform& inner = child(panel.gameObject(), "Inner");
  inner.place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  // The panel covers (300, 190) to (500, 290). The inner box is 20 units smaller each way and
  // centred in it, which leaves a margin of 10 on every side.
  EXPECT_EQ(inner.worldRect(), (Rect{310, 200, 180, 80}));
  panel.transform().setLocalScale({0.5f, 0.5f, 1});  // a shrink tween halfway
  EXPECT_EQ(panel.worldRect(), (Rect{350, 215, 100, 50}));
  // Scaling works about the panel's pivot at (400, 240): the inner left edge was 90 units away and
  // is now 45, giving x 355, and the bottom goes from 40 away to 20, giving y 220.
  EXPECT_EQ(inner.worldRect(), (Rect{355, 220, 90, 40}));
}

TEST(UiText, ChineseTextRendersAndLinesStack) {
  ASSERT_FALSE(Font::path().empty()) << "no CJK font: install fonts-wqy-microhei";
  auto one = Font::render("分数", 32);
  auto two = Font::render("分数\n100", 32);
  ASSERT_TRUE(one);
  ASSERT_TRUE(two);
  EXPECT_GT(one->width(), 40) << "two wide glyphs";
  EXPECT_GT(two->height(), one->height() * 3 / 2);
  int ink = 0;
  for (int y = 0; y < one->height(); ++y)
    for (int x = 0; x < one->width(); ++x) ink += one->pixel(x, y).a > 128;
  EXPECT_GT(ink, 100) << "the glyphs are drawn, not blank boxes of nothing";
  EXPECT_EQ(Font::render("", 32), nullptr);

  // Right-aligned lines end at the right edge; left-aligned ones start at the left.
  auto left = Font::render("长长的一行\n短", 24, 0);
  auto right = Font::render("长长的一行\n短", 24, 2);
  // Finds the outermost ink column in the lower half, where the short second line lies; the 2
  // extra rows keep clear of the first line. With no ink the result is t.width() or -1, which
  // fails the first two checks below.
  auto lastRowInk = [](const Texture& t, bool fromLeft) {
    int edge = fromLeft ? t.width() : -1;
    for (int y = t.height() / 2 + 2; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (t.pixel(x, y).a > 128) edge = fromLeft ? std::min(edge, x) : std::max(edge, x);
    return edge;
  };
  EXPECT_LT(lastRowInk(*left, true), 6);
  EXPECT_GT(lastRowInk(*right, false), right->width() - 6);
  // The second line holds one glyph against five above, so when right-aligned even its left edge
  // falls in the right half.
  EXPECT_GT(lastRowInk(*right, true), right->width() / 2);
}

TEST(UiText, LabelAlignsInsideItsRectangleOnScreen) {
  Engine engine;
  auto display = createOffscreenBackend(800, 480);
  GameObject& c = SceneManager::activeScene().createObject("Canvas");
  c.addComponent<Canvas>();
  GameObject& o = c.createChild("Label");
  o.addComponent<RectTransform>().place({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  auto& text = o.addComponent<Text>("时间\n300");
  text.setFontSize(40);
  text.setColor({0, 1, 0, 1});
  const Rect box = o.getComponent<RectTransform>()->screenRect();  // x 100..500, y 180..380

  const struct {
    TextAnchor anchor;
    bool nearLeft, nearTop;
  } cases[] = {{TextAnchor::UpperLeft, true, true}, {TextAnchor::LowerRight, false, false}};
  for (const auto& k : cases) {
    text.alignment = k.anchor;
    engine.frame();
    auto f = display->capture();
    // The limits start outside the picture, so maxX stays -1 when no green pixel is found and the
    // assertion below stops the test before the edges are compared.
    int minX = 10000, maxX = -1, minY = 10000, maxY = -1, outside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) {
        if (!rendertest::near(f->pixel(x, y), {0, 255, 0, 255}, 40)) continue;
        // Tests the pixel's centre rather than its corner, so pixels along the border are not
        // miscounted.
        if (!box.contains({x + 0.5f, y + 0.5f})) ++outside;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    EXPECT_EQ(outside, 0);
    ASSERT_GE(maxX, 0) << "no ink at all";
    if (k.nearLeft) {
      EXPECT_LT(minX - box.x, 10);
      EXPECT_LT(minY - box.y, 16);
    } else {
      EXPECT_LT(box.x + box.width - maxX, 10);
      EXPECT_LT(box.y + box.height - maxY, 16);
    }
  }
}

// A font file that cannot be opened is said once, not every time a label or a toast measures itself
// (every frame); a good path afterwards works again.
TEST(UiText, UnopenableFontIsReportedOnce) {
  const std::string good = Font::path();
  ASSERT_FALSE(good.empty());
  {
    LogCapture log;
    Font::setPath("/nonexistent/brickland-no-font.ttf");
    for (int i = 0; i < 5; ++i) {
      // Starting from -1 shows that measure() itself writes 0 on failure and does not leave the
      // outputs untouched.
      int w = -1, h = -1;
      Font::measure("分数", 24, 1.0f, w, h);
      EXPECT_EQ(w, 0);
      // Each round asks for another size, 24 to 28, so the single error must hold across different
      // requests and not just for a repeated one.
      EXPECT_EQ(Font::render("分数", 24 + i), nullptr);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
  }
  // The path is put back after the capture ends, and the render that follows shows that the
  // earlier failure does not stick.
  Font::setPath(good);
  EXPECT_NE(Font::render("分数", 24), nullptr);
  Font::setPath("");
}

// A label inside a scaled panel (a pop-in scale tween, a strip shrunk to fit) shrinks with it, like
// the pictures beside it; scaled to nothing it draws nothing.
TEST(UiText, LabelScalesWithItsParent) {
  Engine engine;
  auto display = createOffscreenBackend(800, 480);
  ASSERT_TRUE(display);
  GameObject& c = SceneManager::activeScene().createObject("Canvas");
  c.addComponent<Canvas>();
  GameObject& panel = c.createChild("Panel");
  panel.addComponent<RectTransform>().place({0, 0}, {0, 0}, {0.5f, 0.5f}, {400, 240}, {600, 300});
  GameObject& o = panel.createChild("Label");
  o.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 200});
  auto& text = o.addComponent<Text>("分数 100");
  text.setFontSize(60);
  text.setColor({0, 1, 0, 1});
  text.alignment = TextAnchor::MiddleCenter;

  struct Ink {
    int minX = 10000, maxX = -1, minY = 10000, maxY = -1, outside = 0;
  };
  // The frame must run after the scale is set and before the capture, or the picture would show
  // the previous scale. The box is read at the same scale, so ink and rectangle can be compared.
  auto inkAt = [&](float scale) {
    panel.transform().setLocalScale({scale, scale, 1});
    engine.frame();
    auto f = display->capture();
    const Rect box = o.getComponent<RectTransform>()->screenRect();
    Ink ink;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) {
        if (!rendertest::near(f->pixel(x, y), {0, 255, 0, 255}, 60)) continue;
        if (!box.contains({x + 0.5f, y + 0.5f})) ++ink.outside;
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
    return ink;
  };
  const Ink full = inkAt(1);
  ASSERT_GE(full.maxX, 0) << "no ink at all";
  // The full-size ink is the yardstick, so the test does not depend on the glyph widths of the
  // installed font.
  const float fullW = static_cast<float>(full.maxX - full.minX), fullH = static_cast<float>(full.maxY - full.minY);
  for (float scale : {0.5f, 0.25f}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const Ink ink = inkAt(scale);
    ASSERT_GE(ink.maxX, 0);
    EXPECT_EQ(ink.outside, 0) << "the ink stays inside the scaled rectangle";
    // At scale 0.5 the ink must be half as wide as at full size, give or take 4 pixels for
    // rounding and glyph edges.
    EXPECT_NEAR(ink.maxX - ink.minX, fullW * scale, 4);
    EXPECT_NEAR(ink.maxY - ink.minY, fullH * scale, 4);
    EXPECT_NEAR((ink.minX + ink.maxX) * 0.5f, 400, 4) << "still centred on the panel's pivot";
  }
  EXPECT_LT(inkAt(0).maxX, 0) << "scaled to nothing, nothing shows";
}

}  // namespace
