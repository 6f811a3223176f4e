// The hazards in play on the hazards fixture level: the fireball's leap from below the view, the fire
// chains' seeded and fixed speeds, the falling block that lands as ground, the stone that leaves the
// level, the shooters' projectiles, and the two bosses with moves of their own.

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_boss2.h"
#include "game/enemies/enemy_boss6.h"
#include "game/enemies/enemy_cannon_ball.h"
#include "game/enemies/enemy_chain.h"
#include "game/enemies/enemy_falling_block.h"
#include "game/enemies/enemy_fireball.h"
#include "game/enemies/enemy_saw.h"
#include "engine/core/time.h"
#include "kinds_test_support.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The chain and saw tests read angles through this fixture's helper; level loading and the frame
// stepping come from KindsLevel.
class Hazards : public kinds_testing::KindsLevel {
 protected:
  // Recovers the turn about z from the quaternion, whose z and w are the sine and cosine of half
  // the angle: z = w = 0.7071 gives 2 * 45 = 90 degrees. This holds for a pure z rotation. The
  // result can lie anywhere from -360 to 360, so two readings of the same pose may differ by a
  // multiple of 360.
  static float zAngle(const GameObject& o) {
    const engine::Quat q = o.transform().rotation();
    return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
  }
};

TEST_F(Hazards, FireballLeapsFromBelowTheViewToThreeQuartersOfItsHeightAndRestsBetweenLeaps) {
  load("kinds_hazards.tmx");
  GameObject& ball = one("fireballPrefab");
  auto& f = *ball.getComponent<game::EnemyFireball>();
  auto* render = ball.getComponentInChildren<engine::SpriteRenderer>(true);
  frames(1);
  const float h = 7;
  // With h = 7 the resting height is -8.75. It is checked while the ball is still asleep, so the
  // placement must not depend on the camera reaching it.
  EXPECT_FLOAT_EQ(y(ball), -1.25f * h) << "below the view, whatever its map height";
  EXPECT_FALSE(f.started) << "asleep while the camera is far";
  cameraTo(x(ball));
  float lo = y(ball), hi = y(ball);
  bool flippedDown = false, uprightUp = false;
  float last = y(ball);
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);
    lo = std::min(lo, y(ball));
    hi = std::max(hi, y(ball));
    // The height is compared with that of the previous frame to tell rise from fall; resting
    // frames, where both are equal, count for neither. One matching frame in each direction is
    // enough to set its flag.
    if (y(ball) < last) flippedDown |= render->flipY();
    if (y(ball) > last) uprightUp |= !render->flipY();
    last = y(ball);
  }
  EXPECT_NEAR(hi, 0.75f * h, 0.001f);
  EXPECT_NEAR(lo, -1.25f * h, 0.001f);
  EXPECT_TRUE(flippedDown && uprightUp) << "flame up on the way up, down on the way down";
  EXPECT_FLOAT_EQ(f.delayInit, f.delay) << "after the first random wait, the rest is `delay`";

  // One cycle: 1 s up, 1 s down, `delay` at the bottom.
  while (!(y(ball) > -1.25f * h + 0.01f)) frames(1);  // a leap starts
  int up = 0;
  // The 1e-4 margin is smaller than the 0.01 that marked the start of the leap, so this loop is
  // entered at once. It counts 60 frames up and 60 down, including the frame that reaches the
  // bottom. The slack of 2 absorbs the frames lost at either threshold.
  while (y(ball) > -1.25f * h + 1e-4f) {
    frames(1);
    ++up;
  }
  EXPECT_NEAR(up, 120, 2);
  int rest = 0;
  while (y(ball) <= -1.25f * h + 1e-4f) {
    frames(1);
    ++rest;
  }
  EXPECT_NEAR(rest, 120, 2);
}

TEST_F(Hazards, SawTurnsItsAngleEveryFrameFromTheStartAndHoldsStillWhilePaused) {
  load("kinds_hazards.tmx");
  GameObject& saw = one("sawPrefab");
  const float step = saw.getComponent<game::EnemySaw>()->rotateAngle;
  frames(1);
  const float a0 = zAngle(saw);
  frames(30);  // no camera needed: it turns from its creation
  // The remainder folds the difference into -180 to 180, so a wrap of zAngle does no harm: a raw
  // -330 or -690 both read as 30. The check therefore needs 30 steps to stay within half a turn.
  EXPECT_NEAR(std::remainder(zAngle(saw) - a0, 360.0f), 30 * step, 0.01f);
  engine::Time::setTimeScale(0);
  const float paused = zAngle(saw);
  frames(30);
  EXPECT_EQ(zAngle(saw), paused);
  // The time scale is shared by the engine, so it must go back to 1 before the saw can turn again.
  // The last check expects 30 steps from the paused angle, not 60: the paused frames are not
  // caught up.
  engine::Time::setTimeScale(1);
  frames(30);
  EXPECT_NEAR(std::remainder(zAngle(saw) - paused, 360.0f), 30 * step, 0.01f);
}

TEST_F(Hazards, ChainsPickTheirOwnSeededSpeedAndDirectionUnlessStaticSpeed) {
  auto picks = [&](uint64_t seed) {
    // Seeding has to come before the load, since the chains' numbers are read straight after it
    // and must already follow from this seed.
    engine::Random::seed(seed);
    load("kinds_hazards.tmx");
    std::vector<std::pair<float, int>> p;
    for (const char* t : {"chainPrefab", "chainLongPrefab"}) {
      auto& c = *one(t).getComponent<game::EnemyChain>();
      p.emplace_back(c.rotateAngle, c.direction);
    }
    return p;
  };
  bool bothDirections = false, twoSpeeds = false;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    const auto a = picks(seed);
    EXPECT_EQ(a, picks(seed)) << "the same seed, the same chains";
    for (const auto& [angle, dir] : a) {
      EXPECT_GE(angle, 50);
      EXPECT_LE(angle, 79);
      EXPECT_EQ(angle, std::floor(angle));
      EXPECT_TRUE(dir == 1 || dir == -1);
    }
    // Two chains may agree by chance under one seed, so the flags gather over all six seeds and
    // need just one that tells the chains apart.
    bothDirections |= a[0].second != a[1].second;
    twoSpeeds |= a[0].first != a[1].first;
  }
  EXPECT_TRUE(bothDirections && twoSpeeds);

  // Turning: clockwise for direction 1, only once its base has woken.
  load("kinds_hazards.tmx");
  GameObject& chain = one("chainPrefab");
  auto& c = *chain.getComponent<game::EnemyChain>();
  run(1);
  EXPECT_EQ(zAngle(chain), 0) << "asleep";
  cameraTo(x(chain));
  while (!base(chain).Started()) frames(1);
  const float a0 = zAngle(chain);
  run(1);
  // Direction 1 lowers the angle and -1 raises it. A second at no more than 79 degrees from a
  // start near 0 stays far from a wrap, so the plain difference will do.
  EXPECT_NEAR(zAngle(chain) - a0, -c.rotateAngle * static_cast<float>(c.direction), 0.5f);

  // StaticSpeed keeps the template's numbers.
  GameObject* fixed = nullptr;
  {
    // The three fields are written while the batch is open, and the inner scope closes it before
    // they are read back. The values 30 and -1 must outlast the creation, where a chain without
    // StaticSpeed ends up with random ones.
    engine::CreationBatch batch;
    fixed = engine::instantiate("chainPrefab", {x(chain), 0, 0});
    auto& fc = *fixed->getComponent<game::EnemyChain>();
    fc.StaticSpeed = true;
    fc.rotateAngle = 30;
    fc.direction = -1;
  }
  auto& fc = *fixed->getComponent<game::EnemyChain>();
  EXPECT_EQ(fc.rotateAngle, 30);
  EXPECT_EQ(fc.direction, -1);
  while (!base(*fixed).Started()) frames(1);
  const float f0 = zAngle(*fixed);
  run(1);
  EXPECT_NEAR(zAngle(*fixed) - f0, 30, 0.5f) << "counter-clockwise at 30 degrees a second";
}

TEST_F(Hazards, FallingBlockDropsWhenThePlayerComesWithinFourUnitsAndLandsAsWalkableGround) {
  load("kinds_hazards.tmx");
  GameObject& near = one("fallingBlockPrefab", 0);
  GameObject& far = one("fallingBlockPrefab", 1);
  auto& fb = *near.getComponent<game::EnemyFallingBlock>();
  auto* box = near.getComponent<engine::BoxCollider2D>();
  ASSERT_FALSE(box->isTrigger()) << "a solid body, or it would fall through the ground";
  auto* render = near.getComponentInChildren<engine::SpriteRenderer>(true);
  EXPECT_EQ(render->sprite(), fb.fallDownSprite);
  const float y0 = y(near);
  cameraTo(x(near));
  run(1);
  EXPECT_EQ(y(near), y0) << "the player is far";

  movePlayer(x(near) - 3.5f);  // 3.5 from the first, 5.5 from the second
  run(1.5f);
  EXPECT_TRUE(fb.landed());
  // Comparing the far block with the near one's y0 works because the fixture places both at the
  // same height.
  EXPECT_EQ(y(far), y0);
  EXPECT_NEAR(y(near), -5, 0.01f) << "on the ground's top";
  EXPECT_EQ(near.tag(), game::Tags::Physics);
  EXPECT_EQ(near.layer(), game::kLandedBlockPhysicsLayer);
  EXPECT_EQ(near.getComponent<engine::Rigidbody2D>()->bodyType(), engine::BodyType::Static);
  EXPECT_FALSE(near.transform().find("Trigger")) << "its hurting trigger is gone";
  EXPECT_TRUE(base(near).isDead());
  EXPECT_EQ(render->sprite(), fb.feltDownSprite);

  // The player can stand on it.
  player().transform().setPosition({x(near) + 0.1f, -2, 0});
  run(1.5f);
  // One unit above the block's own y of -5, so it is the landed block that carries the player.
  EXPECT_NEAR(y(player()), -4, 0.05f);
}

TEST_F(Hazards, StonesFallAtFifteenAndLeaveBelowMinusFourteenAndTheShootersFireThem) {
  load("kinds_flying.tmx");
  GameObject* stone = engine::instantiate("enemyStonePrefab", {5, 0, 0});
  ASSERT_TRUE(stone);
  Ref<GameObject> ref(stone);
  run(0.5f);
  // 15 units a second for 0.5 s is 7.5. The slack of 0.35 is a little more than the 0.25 covered
  // in one frame.
  EXPECT_NEAR(y(*stone), -7.5f, 0.35f);
  run(0.5f);
  EXPECT_FALSE(ref) << "below y = -14 it has left the level";

  // The hovering bird drops stones now and then; the snowman fires cannon balls leftwards.
  cameraTo(x(one("verticalBirdPrefab")));
  int stones = 0;
  for (int i = 0; i < 60 * 6; ++i) {
    frames(1);
    // A stone is counted again in every frame that finds it above y = 0, so the sum is a number of
    // sightings, not of stones. The check below needs no more than one.
    for (GameObject* o : engine::allObjects()) stones += o->templateName() == "enemyStonePrefab" && y(*o) > 0;
  }
  EXPECT_GT(stones, 0);

  load("kinds_hazards.tmx");
  GameObject& snowman = one("cannonPrefab");
  cameraTo(x(snowman));
  GameObject* ball = nullptr;
  for (int i = 0; i < 60 * 8 && !ball; ++i) {
    frames(1);
    for (GameObject* o : engine::allObjects()) {
      if (o->templateName() == "enemyCannonBallPrefab") ball = o;
    }
  }
  ASSERT_TRUE(ball);
  const float bx = x(*ball);
  frames(6);
  EXPECT_NEAR(x(*ball), bx - 1, 0.05f) << "10 units a second to the left";
  // The Ref is taken while the ball still exists, because the raw pointer cannot tell when the
  // object has gone and must not be used after that.
  Ref<GameObject> ballRef(ball);
  run(2);
  EXPECT_FALSE(ballRef) << "gone once off the view";
}

}  // namespace

namespace {

// Each test creates its boss itself at a known spot, and the expected positions are measured from
// there.
class BossMoves : public kinds_testing::KindsLevel {};

TEST_F(BossMoves, JumpingBossCrouchesThenLeapsTheWayItFacesAndWalksOnWhereItLands) {
  load("kinds_hazards.tmx");
  GameObject* b = engine::instantiate("boss2Prefab", {30, -5, 0});
  ASSERT_TRUE(b);
  auto& j = *b->getComponent<game::EnemyBoss2>();
  auto* body = b->getComponent<engine::Rigidbody2D>();
  auto* render = b->getComponentInChildren<engine::SpriteRenderer>(true);
  cameraTo(30);
  while (!j.started) frames(1);
  // The crouch is due 1.5 s after the start, and the extra 0.01 s steps just past it. The later
  // runs add up to 6.01 s, again just past the next crouch at 1.5 + 4.5 = 6 s.
  run(1.51f);
  EXPECT_TRUE(base(*b).isPaused()) << "crouching";
  EXPECT_EQ(body->velocity().x, 0);
  EXPECT_EQ(render->sprite(), j.jumpSprites.front());
  run(0.5f);
  EXPECT_FALSE(base(*b).isPaused());
  EXPECT_FLOAT_EQ(body->velocity().x, -j.xVel) << "it faces left";
  EXPECT_GT(body->velocity().y, 5);
  EXPECT_EQ(base(*b).movementVelocity, j.xVel);
  run(2.2f);
  EXPECT_TRUE(j.firstGround) << "landed";
  EXPECT_TRUE(base(*b).isInvoking("WalkAnimation"));
  EXPECT_LT(x(*b), 30 - 4);
  run(1.8f);  // 4.5 s after the first: the next crouch
  EXPECT_TRUE(base(*b).isPaused());
}

TEST_F(BossMoves, SwoopingBossAlternatesLeftAndRightSwoopsWithFourSecondPausesFacingItsWay) {
  load("kinds_flying.tmx");
  GameObject* b = engine::instantiate("boss6Prefab", {40, 4, 0});
  ASSERT_TRUE(b);
  auto& s = *b->getComponent<game::EnemyBoss6>();
  cameraTo(40);
  while (!s.started) frames(1);
  ASSERT_EQ(s.path1.size(), 9u);
  // The swoop ends at x = 18.125, at the height where it began, so the way back can start from
  // there.
  EXPECT_EQ(s.path1.back(), (engine::Vec3{40 - 21.875f, 4, 0}));
  EXPECT_FALSE(base(*b).isFlipped()) << "facing left for the first swoop";
  run(3.9f);
  EXPECT_EQ(x(*b), 40) << "four seconds of waiting";
  run(1);
  EXPECT_LT(y(*b), 4 - 5) << "dipping";
  run(1.2f);
  EXPECT_NEAR(x(*b), 40 - 21.875f, 0.01f);
  EXPECT_NEAR(y(*b), 4, 0.01f);
  EXPECT_TRUE(base(*b).isFlipped()) << "turned for the swoop back";
  // This covers the second wait of four seconds and the swoop back, 12.1 s in all. Two waits take
  // 8 s, which leaves each swoop about 2 s; a longer wait or swoop would miss x = 40 here.
  run(6);
  EXPECT_NEAR(x(*b), 40, 0.01f);
  EXPECT_FALSE(base(*b).isFlipped());
}

}  // namespace
