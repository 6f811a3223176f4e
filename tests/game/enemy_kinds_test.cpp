// The enemy kinds in play on their fixture levels: the bee's bob and its death, the bird's patrol, the
// flying fish's leap and cooldown, the frog's jump times, the spider's drop and its web, the ghost's
// sweep, the cactus that stays down, the octopus's burst and the fish of the bonus area.

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy_bee.h"
#include "game/enemies/enemy_cactus.h"
#include "game/enemies/enemy_flying_fish.h"
#include "game/enemies/enemy_frog.h"
#include "game/enemies/enemy_ghost.h"
#include "game/enemies/enemy_octopus.h"
#include "game/enemies/enemy_spider.h"
#include "game/enemies/enemy_sea_bomb.h"
#include "kinds_test_support.h"

using engine::GameObject;
using engine::Ref;
using game::GameManager;

namespace {

class EnemyKinds : public kinds_testing::KindsLevel {};

TEST_F(EnemyKinds, BeeBobsOneUnitEverySecondWhileFlyingLeftAndAKilledBeeStopsAndFadesAway) {
  load("kinds_flying.tmx");
  GameObject& bee = one("beePrefab");
  cameraTo(x(bee));
  const float y0 = y(bee), x0 = x(bee);
  for (int i = 0; i < 5 && !bee.getComponent<game::EnemyBee>()->started; ++i) frames(1);  // wakes
  ASSERT_TRUE(bee.getComponent<game::EnemyBee>()->started);
  run(0.5f);
  EXPECT_NEAR(y(bee), y0 + 0.5f, 0.05f);
  run(0.5f);
  EXPECT_NEAR(y(bee), y0 + 1, 0.05f);  // the top after `delay` seconds
  run(1);
  EXPECT_NEAR(y(bee), y0, 0.05f);  // and back: a period of 2 s
  run(0.5f);
  EXPECT_NEAR(y(bee), y0 + 0.5f, 0.05f);
  EXPECT_LT(x(bee), x0 - 3);  // flown on at 1.5 units a second

  // Killed mid-move: it stops at once, never resumes, and is gone after its fade-out.
  base(bee).DecreaseLife();
  const float yDead = y(bee);
  Ref<GameObject> ref(bee);
  run(1.5f);
  ASSERT_TRUE(ref);
  EXPECT_EQ(y(bee), yDead);
  EXPECT_NEAR(bee.getComponentInChildren<engine::SpriteRenderer>(true)->color().a, 0.5f, 0.05f) << "half faded";
  run(1);
  EXPECT_FALSE(ref) << "the fade-out ran to its end and removed the bee";
}

TEST_F(EnemyKinds, BirdPatrolsTheFiveUnitsLeftOfItsPlaceTurningAtBothEnds) {
  load("kinds_flying.tmx");
  GameObject& bird = one("birdPrefab");
  const float initX = x(bird);
  cameraTo(initX);
  float lo = initX, hi = initX;
  int turns = 0;
  float lastVx = -1;
  for (int i = 0; i < 60 * 9; ++i) {
    frames(1);
    lo = std::min(lo, x(bird));
    hi = std::max(hi, x(bird));
    const float vx = bird.getComponent<engine::Rigidbody2D>()->velocity().x;
    if (vx * lastVx < 0) ++turns;
    if (vx != 0) lastVx = vx;
  }
  EXPECT_LT(lo, initX - 5);  // turns once past initX - 5 ...
  EXPECT_GT(lo, initX - 5.1f);
  EXPECT_GT(hi, initX);  // ... and once past initX
  EXPECT_LT(hi, initX + 0.1f);
  EXPECT_GE(turns, 3);  // 9 s at 2.5 units a second: left, right, left, right
}

TEST_F(EnemyKinds, FlyingFishLeapsAtANearPlayerOncePerCycleAndWaitsTwoSecondsAfterLanding) {
  load("kinds_water.tmx");
  GameObject& fish = one("flyingFishPrefab");
  auto& f = *fish.getComponent<game::EnemyFlyingFish>();
  const float y0 = y(fish);
  run(1);
  EXPECT_EQ(y(fish), y0) << "the player is more than 4 units away";

  movePlayer(x(fish) - 3.5f);
  frames(1);
  EXPECT_TRUE(f.started);
  const float top = 0.75f * 7;
  const float up = (top - y0) * f.moveSpeedUp, down = (top - y0) * f.moveSpeedDown;
  run(up + 0.02f);
  EXPECT_NEAR(y(fish), top, 0.01f);
  run(f.delayGoDown + down + 0.05f);
  EXPECT_NEAR(y(fish), y0, 0.01f);  // landed: reset, the cooldown runs
  EXPECT_FALSE(f.started);
  run(1.8f);
  EXPECT_NEAR(y(fish), y0, 0.01f) << "no second leap during the 2 s after landing";
  run(0.3f);
  EXPECT_GT(y(fish), y0 + 0.1f) << "the player is still near: it leaps again";
}

TEST_F(EnemyKinds, FrogJumpsEveryThreeSecondsAfterWakingAndIdlesWhereItLands) {
  load("kinds_hazards.tmx");
  GameObject& frog = one("frogPrefab");
  cameraTo(x(frog));
  auto* body = frog.getComponent<engine::Rigidbody2D>();
  std::vector<int> jumps;
  bool up = false;
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);
    const bool rising = body->velocity().y > 5;
    if (rising && !up) jumps.push_back(i);
    up = rising;
  }
  ASSERT_EQ(jumps.size(), 2u);
  // Woken in the first frame; the jumps come 3 s and 6 s later (one frame of slack for the wake).
  EXPECT_NEAR(jumps[0], 180, 2);
  EXPECT_NEAR(jumps[1], 360, 2);
  // Between the jumps it landed and sits still, in its idle frames.
  EXPECT_EQ(body->velocity().x, 0);
  EXPECT_TRUE(base(frog).isPaused());
  EXPECT_LT(x(frog), 45) << "jumped leftwards, the way it faces";
}

TEST_F(EnemyKinds, SpiderDropsAtOneLifeAndItsWebNeverHurtsADeadOrGoingSpider) {
  load("kinds_flying.tmx");
  GameObject& climber = one("spiderPrefab", 0);
  GameObject& single = one("spiderPrefab", 1);
  base(single).lifes = 1;  // made with one life: it never climbs
  cameraTo(40);
  const float yClimber = y(climber), ySingle = y(single);
  run(1.5f);
  EXPECT_GT(y(climber), yClimber + 0.5f) << "two lives: it climbs";
  EXPECT_LT(y(single), ySingle - 0.5f) << "one life: it drops at once";
  auto* web = single.getComponent<game::EnemySpider>()->spiderWeb.get();
  ASSERT_TRUE(web);
  EXPECT_FALSE(web->activeSelf());

  // A stomp leaves the climber one life: it lets go of its web and drops.
  base(climber).DecreaseLife();
  const float yHit = y(climber);
  run(0.5f);
  EXPECT_LT(y(climber), yHit - 0.3f);
  EXPECT_EQ(GameManager::Instance().score, 0);

  // The web going with its spider (its removal, the scene's unload) costs no life and gives no points.
  engine::destroy(climber);
  frames(2);
  EXPECT_EQ(GameManager::Instance().score, 0);
  base(single).DecreaseLifeToZero();  // killed: 100 points, once
  frames(1);
  EXPECT_EQ(GameManager::Instance().score, 100);
  engine::destroy(*web);
  frames(2);
  EXPECT_EQ(GameManager::Instance().score, 100);
  engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
  engine::SceneManager::loadSceneNow("Empty");
  EXPECT_EQ(GameManager::Instance().score, 100);
}

TEST_F(EnemyKinds, TornWebCostsItsLivingSpiderALife) {
  load("kinds_flying.tmx");
  GameObject& spider = one("spiderPrefab", 0);
  cameraTo(x(spider));
  frames(2);
  engine::destroy(*spider.getComponent<game::EnemySpider>()->spiderWeb.get());
  frames(2);
  EXPECT_EQ(base(spider).lifes, 1);
  EXPECT_TRUE(spider.getComponent<game::EnemySpider>()->disabledWeb);
}

TEST_F(EnemyKinds, SeaBombBobsItsDistanceOnceASecondEachWayAndStopsWhenItDies) {
  load("kinds_water.tmx");
  GameObject& bomb = one("seaBombPrefab");
  auto& s = *bomb.getComponent<game::EnemySeaBomb>();
  frames(2);
  const float y0 = y(bomb);
  EXPECT_FALSE(s.started) << "asleep while the camera is far";
  run(1);
  EXPECT_EQ(y(bomb), y0);
  cameraTo(x(bomb));
  for (int i = 0; i < 5 && !s.started; ++i) frames(1);  // wakes
  ASSERT_TRUE(s.started);
  EXPECT_FLOAT_EQ(s.initY, y0);
  EXPECT_FLOAT_EQ(s.moveTo, y0 + s.moveDistance);
  float hi = y0, lo = y0;
  for (int i = 0; i < 60 * 4; ++i) {
    frames(1);
    hi = std::max(hi, y(bomb));
    lo = std::min(lo, y(bomb));
  }
  EXPECT_NEAR(hi, y0 + s.moveDistance, 1e-3f);
  EXPECT_NEAR(lo, y0, 1e-3f) << "never below where it was placed";
  // Half-way up after half a second of a rise.
  while (!(y(bomb) < y0 + 1e-4f)) frames(1);
  while (!(y(bomb) > y0 + 1e-4f)) frames(1);
  run(0.5f);
  EXPECT_NEAR(y(bomb), y0 + s.moveDistance / 2, 0.05f);

  base(bomb).DecreaseLife();
  frames(1);
  EXPECT_TRUE(s.stoped);
  const float yDead = y(bomb);
  Ref<GameObject> ref(bomb);
  run(0.3f);
  ASSERT_TRUE(ref) << "its death frames play before it goes";
  EXPECT_EQ(y(bomb), yDead) << "the bob ended with its death";
}

TEST_F(EnemyKinds, GhostSinksToThePlayerThenSweepsLeftAndGoesUnlessKilledInTheHalfSecond) {
  load("kinds_flying.tmx");
  cameraTo(8);
  run(1);  // the player has settled on the ground
  for (bool killEarly : {false, true}) {
    GameObject* g = engine::instantiate("ghostPrefab", {10, 5, 0});
    ASSERT_TRUE(g);
    Ref<GameObject> ghost(g);
    auto& gc = *g->getComponent<game::EnemyGhost>();
    const float playerY = y(player());
    for (int i = 0; i < 120 && !gc.startedAttack; ++i) frames(1);
    ASSERT_TRUE(gc.startedAttack);
    EXPECT_LT(y(*g), playerY + 1.5f);
    EXPECT_GT(y(*g), playerY + 1.5f - 0.33f) << "it stops sinking just above the player";
    const float xAttack = x(*g);
    if (killEarly) base(*g).DecreaseLifeToZero();
    run(0.45f);
    EXPECT_EQ(x(*g), xAttack) << "half a second of waiting";
    run(1);
    if (killEarly) {
      EXPECT_EQ(x(*g), xAttack) << "dead before the wait ended: no sweep";
      engine::destroy(*g);
      frames(1);
      continue;
    }
    EXPECT_NEAR(x(*g), xAttack - 62.0f / 4, 0.6f);  // 62 units in 4 s
    run(3.1f);
    EXPECT_FALSE(ghost) << "gone at the end of its sweep";
  }
}

TEST_F(EnemyKinds, CactusNeverRisesWhileThePlayerIsWithinThreeUnits) {
  load("kinds_hazards.tmx");
  GameObject& cactus = one("cactusPrefab");
  auto& c = *cactus.getComponent<game::EnemyCactus>();
  // Only the cactus near the player: the snowman's cannon balls and the frog would end the hero.
  engine::destroy(one("cannonPrefab"));
  engine::destroy(one("frogPrefab"));
  cameraTo(x(cactus));
  const float y0 = y(cactus);
  movePlayer(x(cactus) + 2.5f);
  float highest = y0;
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);

    highest = std::max(highest, y(cactus));
  }
  EXPECT_EQ(highest, y0);
  movePlayer(x(cactus) - 6);
  run(c.moveDelay + c.moveTime + 0.1f);
  EXPECT_NEAR(y(cactus), y0 + c.moveYDistance, 0.01f) << "the player stepped away: it rises";
  run(c.moveDelay + c.moveTime + 0.1f);
  EXPECT_NEAR(y(cactus), y0, 0.01f) << "and sinks back after its wait";
}

TEST_F(EnemyKinds, OctopusLowInTheViewPropelsUpAndTowardsThePlayerEvenWithoutCanJump) {
  load("kinds_water.tmx");
  GameObject& octopus = one("octopusPrefab");
  auto& o = *octopus.getComponent<game::EnemyOctopus>();
  auto* body = octopus.getComponent<engine::Rigidbody2D>();
  cameraTo(x(octopus));
  for (int i = 0; i < 5 && !o.started; ++i) frames(1);  // wakes, then turns dynamic
  ASSERT_TRUE(o.started);
  EXPECT_EQ(body->bodyType(), engine::BodyType::Dynamic);
  // Far to the player's right (more than 7.8125 units): the fastest sideways burst, leftwards.
  octopus.transform().setPosition({x(octopus), -0.8f * 7, 0});
  o.canJump = false;
  frames(1);
  EXPECT_EQ(body->velocity().y, 21);
  EXPECT_FLOAT_EQ(body->velocity().x, -11);
  EXPECT_EQ(octopus.getComponentInChildren<engine::SpriteRenderer>()->sprite(), o.spr2);
  EXPECT_FALSE(o.canJump);
  // Rising then sinking again: the sinking picture is back.
  run(3);
  EXPECT_EQ(octopus.getComponentInChildren<engine::SpriteRenderer>()->sprite(), o.spr1);
}

TEST_F(EnemyKinds, FishVanishesAtTheBonusAreasEdgeOnlyWhereTheLevelHasOne) {
  // A water bonus area from column 36: its fish goes at 36 + 4; the main level's fish swims on.
  load("kinds_water.tmx");
  GameObject& inMain = one("seaFishPrefab", 0);
  GameObject& inBonus = one("seaFishPrefab", 1);
  Ref<GameObject> bonusFish(inBonus);
  cameraTo(x(inBonus));
  run(1);
  ASSERT_TRUE(bonusFish);
  run(1.2f);
  EXPECT_FALSE(bonusFish) << "it reached x 40 and went";
  EXPECT_TRUE(Ref<GameObject>(inMain));

  // A level without a bonus area, with the previous level's bonus position still in GameManager.
  load("kinds_flying.tmx");
  GameManager::Instance().bonusMapPosition = 200;
  GameObject* fish = engine::instantiate("seaFishPrefab", {30, 0, 0});
  Ref<GameObject> ref(fish);
  cameraTo(30);
  run(2);
  ASSERT_TRUE(ref) << "a fish must not vanish at its start";
  EXPECT_LT(x(*fish), 27);
}

}  // namespace
