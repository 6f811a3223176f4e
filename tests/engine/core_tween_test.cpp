// Tweens: completion notifications, loops, easing curves, stopping.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tintable.h"
#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

// Creates tweens on scene objects, steps an engine by hand at a fixed frame length, and checks
// positions, alphas, notifications and tween counts after a known number of frames. Small
// components take the receiving end: one records the calls made to it by name, another just stores
// a colour. A tween makes no visible progress until engine.runFrames() or engine.frame() is
// called, so each check depends on the frames run before it. The easing test at the end needs no
// engine and calls the curve function directly.
class Listener : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  std::vector<std::string> got;
  // The cast drops the fraction, so 42.0f is recorded as "castle:42" and not with the six decimals
  // std::to_string gives a float.
  void MoveToCastle(float x) { got.push_back("castle:" + std::to_string(static_cast<int>(x))); }
  void Started() { got.push_back("started"); }
};
// The tests name these methods as strings in onStart and onComplete, so a renamed method must be
// changed here and in those strings.
BL_OPERATIONS(Listener, Component, BL_OP(Listener, MoveToCastle), BL_OP(Listener, Started))

class Bystander : public Component {};  // offers nothing

// Stores the colour it is given, so a fade can be read back without a real renderer.
class Tint : public Component, public Tintable {
 public:
  Color c = Color::white();
  Color tintColor() const override { return c; }
  void setTintColor(Color v) override { c = v; }
};

// At 0.02 s a frame, a 0.1 s tween takes five frames and a 0.2 s tween ten.
constexpr float kFrame = 0.02f;

class CoreTween : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(CoreTween, CompletionReachesEveryOfferingComponentWithItsArgument) {
  GameObject& o = SceneManager::activeScene().createObject("player");
  Listener& a = o.addComponent<Listener>();
  o.addComponent<Bystander>();
  // A second Listener on the same object shows that a notification does not stop at the first
  // component that offers it.
  Listener& b = o.addComponent<Listener>();
  TweenOptions opt;
  opt.time = 0.1f;
  opt.onStart = "Started";
  opt.onComplete = "MoveToCastle";
  opt.onCompleteParams = 42.0f;
  Tween::moveToY(o, -6.92f, opt);
  // Counts errors only from here on, while the frames run. Bystander offers neither operation, and
  // that must not be logged as an error.
  LogCapture log;
  // Ten frames are twice the tween's length, so the exact lists below also show that each
  // notification comes once.
  engine.runFrames(10, kFrame);
  EXPECT_EQ(a.got, (std::vector<std::string>{"started", "castle:42"}));
  EXPECT_EQ(b.got, a.got);
  EXPECT_FLOAT_EQ(o.transform().position().y, -6.92f);
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(CoreTween, MovesLinearlyAfterItsDelayAndKeepsOtherAxes) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  // A y other than zero would expose a tween that writes the whole position instead of x alone.
  o.transform().setPosition({0, 3, 0});
  TweenOptions opt;
  opt.time = 0.2f;
  opt.delay = 0.1f;
  Tween::moveToX(o, 10, opt);
  engine.runFrames(5, kFrame);  // the delay only
  EXPECT_FLOAT_EQ(o.transform().position().x, 0);
  // Five more frames are 0.1 s of the 0.2 s tween, so x is 10 * 0.5 = 5. No easing is set, so this
  // also pins the default to linear.
  engine.runFrames(5, kFrame);  // half-way
  EXPECT_NEAR(o.transform().position().x, 5, 1e-4);
  EXPECT_FLOAT_EQ(o.transform().position().y, 3);
  // Only five frames of movement remain; the other five check that x stays at 10 and does not
  // overshoot.
  engine.runFrames(10, kFrame);
  EXPECT_FLOAT_EQ(o.transform().position().x, 10);
}

TEST_F(CoreTween, PingPongReturnsAndNamedStopLeavesOthers) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  TweenOptions opt;
  opt.time = 0.2f;
  opt.loop = LoopType::pingPong;
  opt.name = "bob";
  Tween::moveToY(o, 1, opt);
  TweenOptions fade;
  fade.time = 10;
  fade.name = "fade";
  // Lasts 10 s, so it is still running when the counts are taken and can show that stopping "bob"
  // leaves it alone.
  Tween::valueTo(o, 0, 1, fade);
  engine.runFrames(20, kFrame);  // 0.4 s: up and back down
  EXPECT_NEAR(o.transform().position().y, 0, 1e-4);
  // The ping-pong tween still counts after a full round trip, because it turns round instead of
  // finishing.
  EXPECT_EQ(Tween::count(o), 2u);
  Tween::stopByName(o, "bob");
  EXPECT_EQ(Tween::count(o), 1u);
  Tween::stop(o);
  EXPECT_EQ(Tween::count(o), 0u);
}

TEST_F(CoreTween, FadeReachesRenderersOfChildrenAndValueUpdatesCallBack) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  Tint& own = o.addComponent<Tint>();
  Tint& child = o.createChild("c").addComponent<Tint>();
  // Red rather than white, so that a fade which also changed the colour channels would show.
  child.c = Color(1, 0, 0, 1);
  TweenOptions opt;
  opt.time = 0.1f;
  // Called on the parent alone; the child's alpha must follow without a tween of its own.
  Tween::fadeTo(o, 0, opt);
  std::vector<float> seen;
  TweenOptions v;
  v.time = 0.1f;
  // The callback refers to a local vector, so the tween must be over before the test returns. It
  // ends after five of the ten frames below.
  v.onUpdateValue = [&](float x) { seen.push_back(x); };
  Tween::valueTo(o, 1, 0, v);
  engine.runFrames(10, kFrame);
  EXPECT_FLOAT_EQ(own.c.a, 0);
  EXPECT_FLOAT_EQ(child.c.a, 0);
  EXPECT_FLOAT_EQ(child.c.r, 1);  // only alpha changes
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 0);
  // Read backwards the values must ascend, which means they never rose in the order they were
  // reported.
  EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
}

TEST_F(CoreTween, TweensEndWithTheirObject) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  TweenOptions opt;
  opt.time = 5;
  opt.onComplete = "Never";
  Tween::moveToX(o, 10, opt);
  // Destroyed before the first frame. Three frames are only 0.06 s of the 5 s tween, so a count of
  // zero comes from the object's end and not from the tween running out.
  destroy(o);
  LogCapture log;
  engine.runFrames(3, kFrame);
  EXPECT_EQ(engine::TweenSystem::of(engine).count(), 0u);
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

struct LoopCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  LoopType loop;
  std::vector<float> expected;  // y after 5, 10, 15, 20 and 25 frames
};

class CoreTweenLoops : public CoreTween, public ::testing::WithParamInterface<LoopCase> {};

// The kinds part at frame 10, the end of the first leg: ping-pong stands at 1 and turns, loop has
// already jumped back to 0, and none stays at 1 for good.
TEST_P(CoreTweenLoops, LoopsTurnAtTheEndOfEachLeg) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  TweenOptions opt;
  opt.time = 0.2f;  // ten frames a leg
  opt.loop = GetParam().loop;
  Tween::moveToY(o, 1, opt);
  for (size_t i = 0; i < GetParam().expected.size(); ++i) {
    engine.runFrames(5, kFrame);
    EXPECT_NEAR(o.transform().position().y, GetParam().expected[i], 1e-4) << "after " << 5 * (i + 1) << " frames";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CoreTweenLoops,
                         ::testing::Values(LoopCase{"ping_pong", LoopType::pingPong, {0.5f, 1, 0.5f, 0, 0.5f}},
                                           LoopCase{"loop", LoopType::loop, {0.5f, 0, 0.5f, 0, 0.5f}},
                                           LoopCase{"none", LoopType::none, {0.5f, 1, 1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTween, StartNotificationComesInTheFrameTheDelayEnds) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  Listener& l = o.addComponent<Listener>();
  TweenOptions opt;
  opt.time = 0.2f;
  opt.delay = 0.1f;  // five frames, like a call invoked with the same delay
  opt.onStart = "Started";
  Tween::moveToX(o, 10, opt);
  // 0.08 s of the 0.1 s delay, one frame short of the start.
  engine.runFrames(4, kFrame);
  EXPECT_TRUE(l.got.empty());
  // The fifth frame uses up the delay exactly: the notification comes, but no tween time has
  // passed yet, so x is still 0.
  engine.frame(kFrame);
  EXPECT_EQ(l.got, std::vector<std::string>{"started"});
  EXPECT_FLOAT_EQ(o.transform().position().x, 0);
}

TEST_F(CoreTween, NotificationForATargetThatHasGoneReachesNobodyElse) {
  GameObject& coin = SceneManager::activeScene().createObject("coin");
  // Offers "Started" as well, so a notification that fell back to the tweened object would be
  // recorded here.
  Listener& own = coin.addComponent<Listener>();
  GameObject& hud = SceneManager::activeScene().createObject("hud");
  hud.addComponent<Listener>();
  TweenOptions opt;
  opt.time = 0.1f;
  opt.onComplete = "Started";
  opt.onCompleteTarget = &hud;
  Tween::moveToY(coin, 1, opt);
  // One frame puts the tween under way before its target goes.
  engine.frame(kFrame);
  destroy(hud);
  LogCapture log;
  engine.runFrames(10, kFrame);
  EXPECT_TRUE(own.got.empty()) << "the tweened object is not the target";
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
  EXPECT_FLOAT_EQ(coin.transform().position().y, 1);
}

struct EaseCase {
  EaseType type;
  float t;
  float expected;
};

TEST(Ease, ValuesAtChosenPoints) {
  // Two rows worked out: easeOutCubic at 0.5 is 1 - 0.5^3 = 0.875, and easeInOutExpo at 0.25 is
  // half of 2^-5, which is 0.015625.
  const EaseCase cases[] = {
      {EaseType::linear, 0.25f, 0.25f},         {EaseType::easeOutCubic, 0.5f, 0.875f},
      {EaseType::easeInCubic, 0.5f, 0.125f},    {EaseType::easeInOutExpo, 0.5f, 0.5f},
      {EaseType::easeInOutExpo, 0.25f, 0.015625f}, {EaseType::easeOutQuad, 0.5f, 0.75f},
      {EaseType::easeInOutSine, 0.5f, 0.5f},    {EaseType::easeOutBounce, 1.0f, 1.0f},
  };
  for (const EaseCase& c : cases) {
    EXPECT_NEAR(ease(c.type, c.t), c.expected, 1e-5) << static_cast<int>(c.type) << " at " << c.t;
  }
  // Walks the enum by number, so it needs values without gaps from 0 and spring as the last one; a
  // curve added after spring would not be covered.
  for (int i = 0; i <= static_cast<int>(EaseType::spring); ++i) {
    const EaseType type = static_cast<EaseType>(i);
    EXPECT_NEAR(ease(type, 0), 0, 1e-5) << i;
    EXPECT_NEAR(ease(type, 1), 1, 1e-5) << i;
  }
  EXPECT_EQ(easeFromName("easeOutCubic"), EaseType::easeOutCubic);
}

}  // namespace
