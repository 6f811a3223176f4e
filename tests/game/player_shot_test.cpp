// The hero's projectiles: one per press, where they start and how fast, bouncing, exploding on a
// wall, and going away off view or after the explosion.

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/bullet_controller.h"
#include "hero_test_support.h"

using engine::Action;
using engine::InputScript;
using hero_testing::HeroLevel;
using hero_testing::physicsObject;

namespace {

// Steps the engine one frame at a time and looks for projectiles after each step, so one that is
// removed later in the same call is still counted.
class PlayerShots : public HeroLevel {
 protected:
  // Gives the fire power by hand instead of through a saved state. It works on the hero, so
  // build() has to come first.
  void arm() {
    settle();
    hero().lifes = 3;
    hero().setCanShot(true);
    hero().ChangeFrames(false);
  }
  // Runs `n` frames; how many projectiles were made meanwhile.
  int madeDuring(int n) {
    int made = 0;
    for (int i = 0; i < n; ++i) {
      engine.frame();
      for (game::BulletController* b : bullets()) {
        bool known = false;
        for (auto& r : seen) known = known || r.get() == b;
        if (!known) {
          seen.emplace_back(b);
          ++made;
        }
      }
    }
    return made;
  }
  // Kept between calls to madeDuring(), so a projectile still flying from an earlier call is not
  // counted again.
  std::vector<engine::Ref<game::BulletController>> seen;
  static std::vector<game::BulletController*> bullets() { return engine::findObjectsOfType<game::BulletController>(); }
};

TEST_F(PlayerShots, OneShotPerPressOfTheRunKey) {
  build(flatGround());
  arm();
  // The second press at frame 35 falls into the last window: the three calls below cover frame 0,
  // frames 1 to 30 and frames 31 to 40.
  play(InputScript().holdAction(0, Action::Run, 30).holdAction(35, Action::Run, 5));
  EXPECT_EQ(madeDuring(1), 1);
  EXPECT_EQ(madeDuring(30), 0);  // held: no second one
  EXPECT_EQ(madeDuring(10), 1);
}

TEST_F(PlayerShots, NothingWithoutTheFirePower) {
  build(flatGround());
  settle();
  play(InputScript().holdAction(0, Action::Run, 3));
  frames(3);
  EXPECT_TRUE(bullets().empty());
}

TEST_F(PlayerShots, StartOffsetAndSpeedEitherWay) {
  build(flatGround());
  arm();
  for (bool left : {false, true}) {
    SCOPED_TRACE(left);
    hero().Flip(left);
    const engine::Vec3 p = pos();
    // Shot() is called without a key here, so the flag is set by hand and the second round does
    // not depend on what the first left in it.
    hero().canShotNow = true;
    hero().Shot();
    ASSERT_FALSE(bullets().empty());
    // In the second round the first projectile is still in flight, 13 frames at 25 units/s being
    // about 5.4 units, so the test relies on the newest being listed last.
    game::BulletController* b = bullets().back();
    // The offset is not mirrored: thrown left, the projectile still starts 0.71 to the right of
    // the hero and has to fly past it.
    EXPECT_NEAR(b->transform().position().x, p.x + 0.71f, 1e-4);
    EXPECT_NEAR(b->transform().position().y, p.y + 1.4f, 1e-4);
    engine.frame();
    EXPECT_EQ(b->initVelocity, left ? -25 : 25);
    EXPECT_NEAR(b->rigid->velocity().x, left ? -25 : 25, 1e-3);
    EXPECT_TRUE(b->isActive);
    // The throwing pose, then back to standing.
    EXPECT_EQ(hero().shownSprite(), hero().shotFrames[1].array[0]);
    frames(12);
    EXPECT_EQ(hero().shownSprite(), hero().idleFrames[1].array[0]);
  }
}

TEST_F(PlayerShots, ThrownBackwardsItPassesTheThrowerAndBouncesAlong) {
  build(flatGround());
  arm();
  hero().Flip(true);
  const float heroX = pos().x;
  hero().Shot();
  game::BulletController* b = bullets().back();
  engine.frame();
  float highest = -100, lowest = 100;
  // 20 frames are a third of a second, about 8.3 units at full speed, which leaves room for the 5
  // units expected below.
  for (int i = 0; i < 20; ++i) {
    engine.frame();
    highest = std::max(highest, b->transform().position().y);
    lowest = std::min(lowest, b->transform().position().y);
  }
  EXPECT_TRUE(b->isActive);
  EXPECT_LT(b->transform().position().x, heroX - 5);
  EXPECT_NEAR(pos().x, heroX, 1e-4);  // the hero was not pushed
  EXPECT_EQ(hero().GetXVelocity(), 0);
  // It fell to the ground and hopped.
  EXPECT_LT(lowest, -4.5f);
  EXPECT_GT(highest - lowest, 0.5f);
}

TEST_F(PlayerShots, OffTheViewItIsRemovedWithoutExploding) {
  build(flatGround());
  arm();
  hero().Shot();
  // A Ref turns false once its object is removed, which ends the loop below; a plain pointer could
  // not be tested after that.
  engine::Ref<game::BulletController> b = bullets().back();
  engine.frame();
  int frame = 0;
  while (b && frame < 120) {
    ASSERT_TRUE(b->isActive);
    engine.frame();
    ++frame;
  }
  EXPECT_FALSE(b);
  // Half the view from the camera at x 0 is about 12 units; at 25 units/s that takes under a second.
  EXPECT_LT(frame, 40);
}

TEST_F(PlayerShots, AWallStopsItItExplodesAndGoesWhenTheExplosionIsOver) {
  build(flatGround() + physicsObject(2, 6, 8, 1, 4));
  arm();
  hero().Shot();
  engine::Ref<game::BulletController> b = bullets().back();
  // Held apart from the component, so that the last check is about the whole object being gone.
  engine::Ref<engine::GameObject> obj = &b->gameObject();
  engine.frame();
  int frame = 0;
  while (b && b->isActive && frame < 60) {
    engine.frame();
    ++frame;
  }
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->isActive);
  EXPECT_TRUE(b->particleStarted);
  ASSERT_TRUE(b->explodeParticle);
  EXPECT_TRUE(b->explodeParticle->isPlaying());
  // After the hit the object has to stay while its particles play, so it is made invisible, taken
  // out of the physics motion and stripped of its collider.
  EXPECT_EQ(b->render->color().a, 0);
  EXPECT_TRUE(b->rigid->isKinematic());
  EXPECT_FALSE(b->getComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_LT(b->transform().position().x, 6.1f);
  frames(60);
  EXPECT_FALSE(obj);
}

TEST_F(PlayerShots, AnExplosionLeftOutOfViewIsRemovedAtOnce) {
  build(flatGround() + physicsObject(2, 6, 8, 1, 4));
  arm();
  hero().Shot();
  engine::Ref<game::BulletController> b = bullets().back();
  engine::Ref<engine::GameObject> obj = &b->gameObject();
  engine.frame();  // started: flying
  for (int frame = 0; b && b->isActive && frame < 60; ++frame) engine.frame();
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->particleStarted);
  ASSERT_TRUE(b->explodeParticle->isPlaying());
  // The view moves on (here: the explosion is carried past its edge) while the particles play.
  b->transform().setPosition({40, b->transform().position().y, 0});
  // Two frames are far fewer than the 60 allowed for an explosion in view, and the particles were
  // still playing just before, so the removal comes from the position and not from the effect
  // ending.
  frames(2);
  EXPECT_FALSE(obj);
}

TEST_F(PlayerShots, SwimmingThrowsWithoutThePose) {
  build(flatGround());
  arm();
  hero().isSwimming = true;
  // Taken after the switch to swimming and with no frame run before the comparison, so a
  // difference could only come from Shot().
  const engine::Sprite before = hero().shownSprite();
  hero().Shot();
  EXPECT_EQ(bullets().size(), 1u);
  EXPECT_EQ(hero().shownSprite(), before);
  // This call ends the throwing pose; without a pose there must be nothing pending that would
  // change the swimming hero's sprite later.
  EXPECT_FALSE(hero().isInvoking("resumeAfterShot"));
}

}  // namespace
