// Animator states, frames, bool transitions, end operations by name and real-time play while the
// game is paused; particle bursts and their lifetime.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "render_test_support.h"

using namespace engine;

namespace {

class EndListener : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  int ends = 0;
  long firstEndFrame = -1;
  void hide() {
    ++ends;
    if (firstEndFrame < 0) firstEndFrame = static_cast<long>(Time::frameCount());
  }
};
BL_OPERATIONS(EndListener, engine::Component, BL_OP(EndListener, hide))

// Marks the frame in which a delayed call fell due: the engine's own measure of "this long later".
class DueMarker : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  long dueFrame = -1;
  void due() {
    if (dueFrame < 0) dueFrame = static_cast<long>(Time::frameCount());
  }
};
BL_OPERATIONS(DueMarker, engine::Component, BL_OP(DueMarker, due))

std::vector<Sprite> frames(int n) {
  std::vector<Sprite> out;
  for (int i = 0; i < n; ++i) out.push_back(rendertest::twoToneSprite({static_cast<uint8_t>(i * 40), 0, 0, 255}, {0, 0, 0, 255}));
  return out;
}

class Animation : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = &SceneManager::activeScene().createObject("Anim");
    renderer = &obj->addComponent<SpriteRenderer>();
    anim = &obj->addComponent<Animator>();
    listener = &obj->addComponent<EndListener>();
    walk = frames(4);
    die = frames(2);
    anim->addState({"walk", walk, 10.0f, true});
    AnimationClip d{"die", die, 10.0f, false};
    d.endOperation = "hide";
    anim->addState(d);
  }
  Engine engine;
  GameObject* obj = nullptr;
  SpriteRenderer* renderer = nullptr;
  Animator* anim = nullptr;
  EndListener* listener = nullptr;
  std::vector<Sprite> walk, die;
};

TEST_F(Animation, FramesAdvanceAndLoop) {
  engine.frame(0);  // start: the first frame shows
  EXPECT_EQ(renderer->sprite(), walk[0]);
  const int expected[] = {0, 1, 2, 3, 0, 1};  // at 0.01 s, then every 0.1 s, at 10 frames per second
  float t = 0;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const float step = i == 0 ? 0.01f : 0.1f;
    anim->advance(step);
    t += step;
    EXPECT_EQ(renderer->sprite(), walk[static_cast<size_t>(expected[i])]) << "at " << t << " s";
  }
  EXPECT_EQ(listener->ends, 0) << "walk has no end operation";
}

TEST_F(Animation, ClipEndCallsItsOperationOnceAndHoldsTheLastFrame) {
  engine.frame(0);
  anim->play("die");
  EXPECT_EQ(renderer->sprite(), die[0]);
  anim->advance(0.15f);
  EXPECT_EQ(listener->ends, 0);
  anim->advance(0.1f);
  EXPECT_EQ(listener->ends, 1);
  EXPECT_TRUE(anim->clipEnded());
  EXPECT_EQ(renderer->sprite(), die[1]);
  anim->advance(1.0f);
  EXPECT_EQ(listener->ends, 1);
  anim->play("die");  // from its start again
  EXPECT_EQ(renderer->sprite(), die[0]);
  anim->advance(0.3f);
  EXPECT_EQ(listener->ends, 2);
}

TEST_F(Animation, BoolParametersDriveTransitions) {
  anim->addTransition("walk", "die", "dead", true);
  anim->addTransition("die", "walk", "dead", false, /*atEnd=*/true);
  engine.frame(0);
  anim->advance(0.05f);
  EXPECT_EQ(anim->currentState(), "walk");
  anim->setBool("dead", true);
  anim->advance(0.01f);
  EXPECT_EQ(anim->currentState(), "die");
  anim->setBool("dead", false);
  anim->advance(0.1f);
  EXPECT_EQ(anim->currentState(), "die") << "waits for the clip's end";
  anim->advance(0.2f);
  EXPECT_EQ(anim->currentState(), "walk");
  EXPECT_FALSE(anim->getBool("never set"));
}

TEST_F(Animation, SpeedUnknownStatesAndPausedTime) {
  engine.frame(0);
  {
    LogCapture log;
    anim->play("fly");
    EXPECT_TRUE(log.contains("no state \"fly\""));
  }
  EXPECT_EQ(anim->currentState(), "walk");
  anim->speed = 2;
  engine.frame(0.11f);  // 0.22 s of animation: frame 2
  EXPECT_EQ(renderer->sprite(), walk[2]);

  Time::setTimeScale(0);
  engine.frame(0.1f);
  EXPECT_EQ(renderer->sprite(), walk[2]) << "game time stands still";
  anim->useUnscaledTime = true;
  engine.frame(0.1f);
  EXPECT_EQ(renderer->sprite(), walk[0]) << "real time goes on";
  Time::setTimeScale(1);
}

// A clip of n frames at r frames per second ends n / r seconds after it starts: in the frame in which
// a delayed call of that length falls due, not a frame later because 1/60 s steps add up short.
TEST(AnimationTiming, ClipEndsInTheFrameItsLengthHasPassed) {
  const struct {
    int frames;
    float rate;
  } cases[] = {{4, 5}, {6, 6}, {8, 10}, {10, 10}, {12, 12}, {9, 12}, {15, 20}, {18, 5}, {3, 10}, {2, 10}};
  for (const auto& k : cases) {
    Engine engine;
    GameObject& o = SceneManager::activeScene().createObject("Anim");
    auto& r = o.addComponent<SpriteRenderer>();
    auto& anim = o.addComponent<Animator>();
    auto& listener = o.addComponent<EndListener>();
    auto& marker = o.addComponent<DueMarker>();
    const auto f = frames(k.frames);
    AnimationClip clip{"once", f, k.rate, false};
    clip.endOperation = "hide";
    anim.addState(clip);
    engine.frame(0);  // the clip starts at game time 0
    const float length = static_cast<float>(k.frames) / k.rate;
    marker.invoke("due", length);
    // The last picture shows from (n - 1) / r on, measured the same way.
    DueMarker& lastFrameMarker = o.addComponent<DueMarker>();
    lastFrameMarker.invoke("due", static_cast<float>(k.frames - 1) / k.rate);
    long lastFrameShown = -1;
    for (int i = 0; i < 600 && (listener.firstEndFrame < 0 || marker.dueFrame < 0); ++i) {
      engine.frame();
      if (lastFrameShown < 0 && r.sprite() == f.back()) lastFrameShown = static_cast<long>(Time::frameCount());
    }
    SCOPED_TRACE(std::to_string(k.frames) + " frames at " + std::to_string(k.rate) + " per second");
    EXPECT_EQ(listener.firstEndFrame, marker.dueFrame);
    EXPECT_EQ(lastFrameShown, lastFrameMarker.dueFrame);
    EXPECT_EQ(listener.ends, 1);
  }
}

// A transition waiting for the clip's end also leaves a looping state, when the loop comes round.
TEST_F(Animation, TransitionAtTheEndLeavesALoopingStateWhenItWraps) {
  anim->addState({"idle", frames(1), 10.0f, true});
  anim->addTransition("walk", "idle", "stop", true, /*atEnd=*/true);
  engine.frame(0);
  anim->setBool("stop", true);
  anim->advance(0.35f);  // walk is 0.4 s long
  EXPECT_EQ(anim->currentState(), "walk") << "waits for the loop to come round";
  anim->advance(0.1f);
  EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(Animation, TransitionsNamingStatesAddedLaterAndAReplacedSpriteTarget) {
  // A transition may name a state before it exists; it works once the state is added.
  anim->addTransition("walk", "run", "fast", true);
  auto run = frames(3);
  anim->addState({"run", run, 10.0f, true});
  engine.frame(0);
  anim->setBool("fast", true);
  anim->advance(0.01f);
  EXPECT_EQ(anim->currentState(), "run");
  EXPECT_EQ(renderer->sprite(), run[0]);
  // The renderer goes and another comes: the frames go to the new one.
  destroy(*renderer);
  engine.frame(0);
  auto& second = obj->addComponent<SpriteRenderer>();
  engine.frame(0);
  anim->advance(0.1f);
  EXPECT_EQ(second.sprite(), run[1]);
}

TEST(AnimationTargets, DrivesAnInterfaceImageToo) {
  Engine engine;
  GameObject& o = SceneManager::activeScene().createObject("Img");
  auto& image = o.addComponent<Image>();
  auto& anim = o.addComponent<Animator>();
  auto f = frames(2);
  anim.addState({"blink", f, 5.0f, true});
  engine.frame(0);
  anim.advance(0.25f);
  EXPECT_EQ(image.sprite(), f[1]);
}

TEST(Particles, BurstLivesForItsLifetimeAndStops) {
  Engine engine;
  GameObject& o = SceneManager::activeScene().createObject("Fx");
  o.transform().setPosition({3, 4, 0});
  auto& fx = o.addComponent<ParticleEffect>();
  fx.burstCount = 12;
  fx.duration = 0.2f;
  fx.lifetime = 0.5f;
  engine.frame(0);
  EXPECT_FALSE(fx.isPlaying());
  fx.play();
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.particleCount(), 12);
  const Rect b0 = fx.bounds();
  EXPECT_TRUE(b0.contains({3, 4}));
  engine.runFrames(12);  // 0.2 s
  EXPECT_TRUE(fx.isPlaying()) << "particles still in flight";
  EXPECT_GT(fx.bounds().width, b0.width) << "they spread out";
  engine.runFrames(20);  // past the lifetime
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_FALSE(fx.isPlaying());

  fx.play();
  fx.stop();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.particleCount(), 0);

  fx.loop = true;
  fx.play();
  engine.runFrames(13);
  EXPECT_EQ(fx.particleCount(), 24) << "a looping effect bursts again each duration";
  EXPECT_TRUE(fx.isPlaying());
}

}  // namespace
