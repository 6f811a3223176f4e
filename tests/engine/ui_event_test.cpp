// Pointer routing: clicks inside and outside a button, press / drag / release / enter / exit
// reaching the right objects, the topmost target winning, and screen points turned into local
// points of a rectangle.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

std::vector<std::string>* g_events = nullptr;

class Recorder : public Component, public PointerHandler {
 public:
  void onPointerDown(const PointerEventData&) override { note("down"); }
  void onPointerUp(const PointerEventData&) override { note("up"); }
  void onPointerClick(const PointerEventData&) override { note("click"); }
  void onDrag(const PointerEventData& e) override { note("drag"), lastDrag = e.position; }
  void onPointerEnter(const PointerEventData&) override { note("enter"); }
  void onPointerExit(const PointerEventData&) override { note("exit"); }
  Vec2 lastDrag;

 private:
  void note(const char* what) {
    if (g_events) g_events->push_back(gameObject().name() + ":" + what);
  }
};

// Canvas 800 × 480 units on an 800 × 480 window: one unit is one pixel, and window y runs down.
class UiEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(800, 480);
    Screen::setPointScale(1);
    Input::install(engine);
    g_events = &events;
    canvas = &SceneManager::activeScene().createObject("Canvas");
    canvas->addComponent<Canvas>();
  }
  void TearDown() override { g_events = nullptr; }

  // A raycast-target box with its centre at canvas point (cx, cy).
  GameObject& box(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = (parent ? *parent : *canvas).createChild(name);
    o.addComponent<RectTransform>().place({0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
    o.addComponent<Image>();
    return o;
  }
  // Canvas (y up) to window (y down) for this 800 × 480 set-up.
  static Vec2 win(float x, float y) { return {x, 480 - y}; }

  void press(int id, Vec2 at) {
    Input::queuePointer(id, at, true);
    engine.frame();
  }
  void move(int id, Vec2 at) {
    Input::queuePointerMove(id, at);
    engine.frame();
  }
  void lift(int id, Vec2 at) {
    Input::queuePointer(id, at, false);
    engine.frame();
  }

  Engine engine;
  std::vector<std::string> events;
  GameObject* canvas = nullptr;
};

TEST_F(UiEvents, ButtonClicksOnlyInsideItsRectangle) {
  GameObject& b = box("Button", {400, 240}, {200, 80});
  int clicks = 0;
  b.addComponent<Button>().onClick().addListener([&] { ++clicks; });

  struct Case {
    Vec2 at;
    int clicks;
  } cases[] = {
      {win(400, 240), 1},  // centre
      {win(301, 201), 1},  // just inside the lower-left corner
      {win(499, 279), 1},  // just inside the upper-right corner
      {win(299, 240), 0},  // just left of it
      {win(400, 281), 0},  // just above it
      {win(10, 10), 0},    // far away
  };
  for (const Case& c : cases) {
    clicks = 0;
    press(0, c.at);
    lift(0, c.at);
    EXPECT_EQ(clicks, c.clicks) << "at " << c.at.x << "," << c.at.y;
  }
}

TEST_F(UiEvents, ButtonPressedLookAndInteractableFlag) {
  GameObject& b = box("Button", {400, 240}, {200, 80});
  auto& button = b.addComponent<Button>();
  int clicks = 0;
  button.onClick().addListener([&] { ++clicks; });
  Image& image = *b.getComponent<Image>();

  press(0, win(400, 240));
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(image.stateTint(), button.pressedColor);
  // Sliding off keeps the press but drops the look; letting go outside is no click.
  move(0, win(700, 240));
  EXPECT_FALSE(button.isPressed());
  lift(0, win(700, 240));
  EXPECT_EQ(image.stateTint(), button.normalColor);
  EXPECT_EQ(clicks, 0);

  button.setInteractable(false);
  EXPECT_EQ(image.stateTint(), button.disabledColor);
  press(0, win(400, 240));
  lift(0, win(400, 240));
  EXPECT_EQ(clicks, 0);
  button.setInteractable(true);
  press(0, win(400, 240));
  lift(0, win(400, 240));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, PressDragAcrossAndReleaseReachTheRightTargets) {
  GameObject& a = box("A", {200, 240}, {100, 100});
  GameObject& b = box("B", {600, 240}, {100, 100});
  a.addComponent<Recorder>();
  b.addComponent<Recorder>();

  // A finger (id 1) goes down on A, slides onto B and lifts there.
  press(1, win(200, 240));
  EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:down"}));
  events.clear();
  move(1, win(400, 240));  // between the two
  EXPECT_EQ(events, (std::vector<std::string>{"A:exit", "A:drag"}));
  events.clear();
  move(1, win(600, 250));
  EXPECT_EQ(events, (std::vector<std::string>{"B:enter", "A:drag"}));
  EXPECT_EQ(a.getComponent<Recorder>()->lastDrag, win(600, 250));
  events.clear();
  lift(1, win(600, 250));
  // The release goes to the pressed object; no click, as it came up elsewhere; the finger leaves B.
  EXPECT_EQ(events, (std::vector<std::string>{"A:up", "B:exit"}));
  events.clear();
  engine.frame();
  EXPECT_TRUE(events.empty());
}

TEST_F(UiEvents, TopmostTargetWinsAndEventsBubbleToTheHandler) {
  GameObject& under = box("Under", {400, 240}, {300, 300});
  under.addComponent<Recorder>();
  GameObject& panel = box("Panel", {400, 240}, {100, 100});  // later sibling: drawn on top
  (void)panel;
  // A picture inside a handler object passes its events up to it.
  GameObject& holder = box("Holder", {100, 100}, {80, 80});
  holder.addComponent<Recorder>();
  box("Icon", {40, 40}, {40, 40}, &holder);

  press(0, win(400, 240));
  lift(0, win(400, 240));
  EXPECT_TRUE(events.empty()) << "the panel has no handler but blocks the one below";

  press(0, win(350, 350));  // only Under there
  lift(0, win(350, 350));
  EXPECT_EQ(events, (std::vector<std::string>{"Under:enter", "Under:down", "Under:up", "Under:click"}));
  events.clear();

  const Rect icon = findObjectByName("Icon")->getComponent<RectTransform>()->worldRect();
  press(0, win(icon.x + 5, icon.y + 5));
  lift(0, win(icon.x + 5, icon.y + 5));
  EXPECT_EQ(events, (std::vector<std::string>{"Under:exit", "Holder:enter", "Holder:down", "Holder:up",
                                              "Holder:click"}));
}

TEST_F(UiEvents, HiddenAndDisabledTargetsCatchNothing) {
  GameObject& a = box("A", {400, 240}, {100, 100});
  a.addComponent<Recorder>();
  a.setActive(false);
  press(0, win(400, 240));
  lift(0, win(400, 240));
  a.setActive(true);
  a.getComponent<Image>()->raycastTarget = false;
  press(0, win(400, 240));
  lift(0, win(400, 240));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(EventSystem::isPointerOverInterface(0));
}

TEST_F(UiEvents, DestroyingTheButtonInItsClickIsSafe) {
  GameObject& b = box("Button", {400, 240}, {200, 80});
  GameObject* obj = &b;
  int clicks = 0;
  b.addComponent<Button>().onClick().addListener([&] {
    ++clicks;
    destroy(obj);
  });
  press(0, win(400, 240));
  lift(0, win(400, 240));
  engine.frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(findObjectByName("Button"), nullptr);
}

// Losing focus or going to the background lets go of every pointer, but nobody lifted a finger: the
// pressed object hears the release and the pointer leaves it, yet nothing is clicked (a phone call
// must not buy what the finger happened to rest on).
TEST_F(UiEvents, PointersLetGoByFocusLossOrBackgroundDoNotClick) {
  const struct {
    const char* why;
    SDL_Event event;
  } cases[] = {
      {"focus lost",
       [] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
         return e;
       }()},
      {"background",
       [] {
         SDL_Event e{};
         e.type = SDL_APP_WILLENTERBACKGROUND;
         return e;
       }()},
  };
  GameObject& b = box("Buy", {400, 240}, {200, 80});
  auto& button = b.addComponent<Button>();
  b.addComponent<Recorder>();
  int clicks = 0;
  button.onClick().addListener([&] { ++clicks; });
  for (const auto& k : cases) {
    for (int id : {0, 1}) {  // the mouse, a finger
      SCOPED_TRACE(std::string(k.why) + (id == 0 ? ", mouse" : ", finger"));
      press(id, win(400, 240));
      ASSERT_TRUE(button.isPressed());
      events.clear();
      Input::handleSdlEvent(&k.event);
      engine.frame();
      EXPECT_EQ(clicks, 0);
      EXPECT_FALSE(button.isPressed());
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.front(), "Buy:up");
      EXPECT_EQ(std::count(events.begin(), events.end(), "Buy:click"), 0);
      // A real press and release afterwards still clicks.
      press(id, win(400, 240));
      lift(id, win(400, 240));
      EXPECT_EQ(clicks, 1);
      clicks = 0;
      move(0, win(10, 10));  // the mouse leaves, so the next round starts from outside
      engine.frame();
      events.clear();
    }
  }
}

// Screen points to local points of a rectangle, also under a scaled parent and on a larger window.
TEST(UiLocalPoint, ScreenPointToLocalPointInRectangle) {
  Engine engine;
  Screen::setSize(1600, 960);  // two window pixels per interface unit
  GameObject& c = SceneManager::activeScene().createObject("Canvas");
  c.addComponent<Canvas>();
  GameObject& pad = c.createChild("Pad");
  auto& padRect = pad.addComponent<RectTransform>();
  // Anchored at the bottom-left corner, pivot in the middle, centre at (150, 150) units.
  padRect.place({0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 150}, {200, 200});
  GameObject& knob = pad.createChild("Knob");
  auto& knobRect = knob.addComponent<RectTransform>();
  knobRect.place({1, 1}, {1, 1}, {0, 0}, {-50, -50}, {50, 50});  // upper-right quarter, pivot lower-left
  pad.transform().setLocalScale({2, 2, 1});                      // the pad and its knob doubled

  struct Case {
    const RectTransform* rect;
    Vec2 screen;
    Vec2 local;
  } cases[] = {
      {&padRect, {300, 960 - 300}, {0, 0}},         // the pivot itself
      {&padRect, {300 - 20, 960 - 300}, {-5, 0}},   // 20 px left = 10 units = 5 local under scale 2
      {&padRect, {300, 960 - 300 + 400}, {0, -100}},  // 200 units down: the pad's lower edge
      {&padRect, {300 + 400, 960 - 300 - 400}, {100, 100}},
      // The knob's pivot sits at pad-local (50, 50): canvas (150 + 100, 150 + 100), window (500, 460).
      {&knobRect, {500, 460}, {0, 0}},
      {&knobRect, {540, 420}, {10, 10}},
  };
  for (const Case& k : cases) {
    Vec2 local;
    ASSERT_TRUE(RectTransform::screenPointToLocalPointInRectangle(*k.rect, k.screen, nullptr, local));
    EXPECT_NEAR(local.x, k.local.x, 1e-3f) << k.screen.x << "," << k.screen.y;
    EXPECT_NEAR(local.y, k.local.y, 1e-3f) << k.screen.x << "," << k.screen.y;
  }
  // A rectangle scaled to nothing cannot take a point.
  pad.transform().setLocalScale({0, 0, 1});
  Vec2 local{7, 7};
  EXPECT_FALSE(RectTransform::screenPointToLocalPointInRectangle(padRect, {300, 660}, nullptr, local));
  EXPECT_EQ(local, Vec2{});
}

}  // namespace
