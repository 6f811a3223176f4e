// The enemy base on the walkers' templates in a bare level: waking near the camera, walking and
// turning at walls, ledges and other enemies, the shell pause and the kicked slide, the blink after a
// hit, the deaths and their points, leaving the level, and the shooting rhythm.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/enemies/walker_templates.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/player/bullet_controller.h"
#include "game/templates/game_templates.h"
#include "memory_files.h"

using engine::GameObject;
using game::EnemyControllerBase;
using game::GameManager;
using game::MapLoader;

namespace {

// One enemy object of the map: kind at tile column x, standing on the ground of row 12.
std::string enemy(int id, const char* kind, int x, int row = 11) {
  return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x * 16) + "\" y=\"" +
         std::to_string(row * 16) + "\" width=\"16\" height=\"16\"><properties><property name=\"1\" value=\"" + kind +
         "\"/></properties></object>\n";
}

// A solid piece in tiles.
std::string solid(int id, int x, int y, int w, int h) {
  return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x * 16) + "\" y=\"" +
         std::to_string(y * 16) + "\" width=\"" + std::to_string(w * 16) + "\" height=\"" + std::to_string(h * 16) +
         "\"/>\n";
}

class EnemyBase : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::resetInstanceForTests();
    game::registerGameTemplates();
  }

  // Ground rows 12-13 (top at y -5) from column groundFrom to groundTo, the extra solids, the player
  // at column 1 and the enemies.
  MapLoader& level(const std::string& enemies, const std::string& extraSolids = "", int groundFrom = 0,
                   int groundTo = 60) {
    files.add("tiles.png", "png");
    const std::string layers = " <objectgroup id=\"1\" name=\"physics\">\n" +
                               solid(100, groundFrom, 12, groundTo - groundFrom, 2) + extraSolids +
                               " </objectgroup>\n"
                               " <objectgroup id=\"2\" name=\"player\">" +
                               solid(200, 1, 11, 1, 1) +
                               "</objectgroup>\n"
                               " <objectgroup id=\"3\" name=\"enemies\">\n" +
                               enemies + " </objectgroup>\n";
    files.add("inline.tmx", testing_maps::mapText(80, 14, layers));
    GameManager::Instance().CurrentLevel = 1;
    game::BareLevelOptions options;
    options.maps = {"inline.tmx"};
    options.mapsPath = "";
    options.files = &files;
    engine::SceneManager::registerScene("Level",
                                        [&](engine::Scene& s) { loader = &game::buildBareLevelScene(s, options); });
    engine::SceneManager::loadSceneNow("Level");
    // The view of the level camera (size 7, 19 : 11), parked at the map's left edge.
    GameManager::Instance().cameraWidth = 7 * 1.7272727f * 2;
    cameraTo(12);
    return *loader;
  }

  std::vector<EnemyControllerBase*> enemies() const {
    std::vector<EnemyControllerBase*> out;
    for (const auto& r : loader->createdObjects) {
      if (r && r->getComponent<EnemyControllerBase>()) out.push_back(r->getComponent<EnemyControllerBase>());
    }
    return out;
  }

  static void cameraTo(float x) {
    auto& t = engine::Camera::main()->transform();
    t.setPosition({x, 0, t.position().z});
  }
  void run(float seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  static float x(const EnemyControllerBase* e) { return e->transform().position().x; }
  static float vx(const EnemyControllerBase* e) { return e->rigid->velocity().x; }

  engine::Engine engine;
  testing_maps::MemoryFiles files;
  MapLoader* loader = nullptr;
};

TEST_F(EnemyBase, SleepsOutOfViewThenWaitsItsDelayThenWalksAndTurnsAtAWall) {
  level(enemy(1, "turtle", 30), solid(101, 20, 10, 1, 2));
  EnemyControllerBase* t = enemies().at(0);
  ASSERT_TRUE(t->rigid && t->render && t->coll);
  t->movemeneDelay = 0.5f;
  EXPECT_EQ(t->transform().position().y, -5);  // stands on the ground's top
  run(1);
  EXPECT_FALSE(t->Started());
  EXPECT_TRUE(t->isPaused());
  EXPECT_NEAR(x(t), 30, 0.01);

  // 0.55 x 24.18 = 13.3: a camera at 17 sees the turtle at 30; the walk starts half a second later.
  cameraTo(17);
  run(0.4f);
  EXPECT_FALSE(t->Started());
  run(0.2f);
  ASSERT_TRUE(t->Started());
  EXPECT_FALSE(t->isPaused());
  EXPECT_FLOAT_EQ(vx(t), -t->movementVelocity);
  EXPECT_FALSE(t->isFlipped());

  // The wall's right face is at 21; at 3 units/s the turtle reaches it in about 3 s and turns.
  run(3.5f);
  EXPECT_GT(vx(t), 0);
  EXPECT_TRUE(t->isFlipped());
  EXPECT_GT(x(t), 21);
}

TEST_F(EnemyBase, TurnsAtBothEndsOfItsGroundAndNeverFallsOff) {
  // Ground from 10 to 20 only; the builder's ground piece carries a turn-around marker at each end.
  level(enemy(1, "worm", 12), "", 10, 20);
  EnemyControllerBase* w = enemies().at(0);
  int turns = 0;
  bool wasRight = false;
  for (int i = 0; i < 60 * 12; ++i) {
    engine.frame();
    if (w->isFlipped() != wasRight) {
      ++turns;
      wasRight = w->isFlipped();
    }
    ASSERT_GT(w->transform().position().y, -5.2f) << "fell off at x " << x(w);
  }
  EXPECT_GE(turns, 3);
  EXPECT_GT(x(w), 9.5f);
  EXPECT_LT(x(w), 20.5f);
}

TEST_F(EnemyBase, TwoWalkersThatMeetBothTurnAndPassNeverThroughEachOther) {
  level(enemy(1, "worm", 8) + enemy(2, "worm", 14));
  auto all = enemies();
  EnemyControllerBase* a = all.at(0);
  EnemyControllerBase* b = all.at(1);
  run(0.1f);
  ASSERT_TRUE(a->Started() && b->Started());
  a->Flip();  // a walks right, b left: they meet near 11
  run(2.5f);
  EXPECT_LT(vx(a), 0);
  EXPECT_GT(vx(b), 0);
  EXPECT_LT(x(a), x(b));
}

TEST_F(EnemyBase, AStompedShellStopsThenWalksAgainWithItsLifeBackOrSlidesWhenKicked) {
  level(enemy(1, "turtle", 12) + enemy(2, "snail", 30), solid(101, 4, 10, 1, 2));
  EnemyControllerBase* t = enemies().at(0);
  run(0.2f);
  ASSERT_TRUE(t->Started());
  ASSERT_EQ(t->lifes, 2);

  t->DecreaseLife();
  EXPECT_EQ(t->lifes, 1);
  EXPECT_TRUE(t->isPaused());
  EXPECT_TRUE(t->rigid->isKinematic());
  EXPECT_EQ(t->render->sprite(), t->dieSprites.at(0));
  const float stoppedAt = x(t);
  run(4.9f);
  EXPECT_NEAR(x(t), stoppedAt, 1e-4);
  run(0.2f);  // 5 s: up again, with the life back
  EXPECT_EQ(t->lifes, 2);
  EXPECT_FALSE(t->isPaused());
  EXPECT_FALSE(t->rigid->isKinematic());
  EXPECT_LT(vx(t), 0);

  // Stunned again and kicked to the left: it slides at 19 and bounces off the wall at 5.
  t->DecreaseLife();
  t->Slide(true);
  EXPECT_TRUE(t->GetSliding());
  EXPECT_FLOAT_EQ(vx(t), -19);
  run(1.0f);
  EXPECT_GT(vx(t), 0);
  EXPECT_FLOAT_EQ(std::fabs(vx(t)), 19);
}

TEST_F(EnemyBase, TwoSlidingShellsThatMeetBothDieAndPayForBoth) {
  level(enemy(1, "turtle", 8) + enemy(2, "turtle", 16));
  auto all = enemies();
  run(0.1f);
  for (EnemyControllerBase* e : all) e->DecreaseLife();
  all[0]->Slide(false);
  all[1]->Slide(true);
  const int before = GameManager::Instance().score;
  run(0.5f);
  EXPECT_TRUE(all[0]->isDead());
  EXPECT_TRUE(all[1]->isDead());
  EXPECT_EQ(GameManager::Instance().score - before, 200);
}

TEST_F(EnemyBase, BlinkingAfterAHitAbsorbsBulletsForEightFadesThenTheNextBulletKills) {
  level(enemy(1, "crab", 12));
  EnemyControllerBase* c = enemies().at(0);
  run(0.1f);
  // A live projectile parked beside the crab; the test hands its collider to the crab's contact code.
  GameObject& bullet = engine::SceneManager::activeScene().createObject("Bullet");
  bullet.setTag(game::Tags::Bullet);
  bullet.transform().setPosition({30, 5, 0});
  auto& bc = bullet.addComponent<engine::BoxCollider2D>();
  bc.setTrigger(true);
  auto& projectile = bullet.addComponent<game::BulletController>();
  projectile.isActive = true;

  c->DecreaseLife();  // 2 -> 1, blinking
  EXPECT_EQ(c->lifes, 1);
  EXPECT_TRUE(c->GetProtected());
  run(0.7f);
  EXPECT_TRUE(c->GetProtected());
  c->TriggerStay2D(bc);
  EXPECT_EQ(c->lifes, 1);             // absorbed
  EXPECT_FALSE(projectile.isActive);  // and spent
  run(0.15f);
  EXPECT_FALSE(c->GetProtected());  // eight fades of 0.1 s
  c->TriggerStay2D(bc);
  EXPECT_EQ(c->lifes, 1);  // a spent projectile hits nothing
  projectile.isActive = true;
  const int before = GameManager::Instance().score;
  c->TriggerStay2D(bc);
  EXPECT_TRUE(c->isDead());
  EXPECT_EQ(GameManager::Instance().score - before, 100);
}

TEST_F(EnemyBase, AnEnemyKilledWhileItWaitsToWakeStaysACorpse) {
  level(enemy(1, "worm", 12));
  EnemyControllerBase* w = enemies().at(0);
  w->movemeneDelay = 1;
  run(0.5f);
  w->DecreaseLifeToZero();
  run(1.0f);
  EXPECT_FALSE(w->Started());
  EXPECT_EQ(vx(w), 0);
}

TEST_F(EnemyBase, FlipDeathsPayOnceOrTwiceAndTheBodyLeavesTheLevelBelowMinus14) {
  struct Case {
    bool flipAfterDieByBullet;
    int points;
  } cases[] = {{true, 100}, {false, 200}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.flipAfterDieByBullet);
    level(enemy(1, "worm", 12));
    EnemyControllerBase* w = enemies().at(0);
    engine::Ref<GameObject> obj = &w->gameObject();
    run(0.1f);
    w->flipAfterDieByBullet = k.flipAfterDieByBullet;
    GameManager::Instance().score = 0;
    w->DieFlipVertical();
    EXPECT_TRUE(w->isDead());
    EXPECT_EQ(GameManager::Instance().score, k.points);
    run(4);
    EXPECT_FALSE(obj) << "the body is removed";
  }
}

TEST_F(EnemyBase, ABossPaysItsOwnAmountAndIsNeverRemoved) {
  engine::Templates::add("testBoss", [](GameObject& o) {
    game::EnemyPartsOptions opt;
    opt.boss = true;
    opt.size = {1.6f, 1.6f};
    game::buildEnemyParts(o, opt).lifes = 3;
  });
  level(enemy(1, "turtle", 12));
  GameObject& boss = engine::instantiate(*engine::Templates::find("testBoss"), {20, -5, 0});
  auto* b = boss.getComponent<EnemyControllerBase>();
  run(0.1f);
  GameManager::Instance().score = 0;
  b->DieFlipVertical();
  EXPECT_EQ(GameManager::Instance().score, 7000);
  run(4);
  EXPECT_LT(boss.transform().position().y, -14);
  b->DisableEnemy();
  run(0.1f);
  EXPECT_TRUE(boss.activeSelf());
}

TEST_F(EnemyBase, AShooterFiresAfterTheThirdWalkLoopAndThenEverySecondLoop) {
  static int shots = 0;
  shots = 0;
  struct Count : engine::Component {
    void onCreated() override { ++shots; }
  };
  engine::Templates::add("testEnemyBullet", [](GameObject& o) { o.addComponent<Count>(); });
  level(enemy(1, "worm", 12));
  EnemyControllerBase* w = enemies().at(0);
  w->movemeneDelay = 100;  // woken by hand below
  w->canShot = true;
  w->animationSpeed = 0.05f;
  w->ShotSprites = w->walkSprites;  // two frames; the bullet comes on the last
  w->shotOnFrame = 1;
  w->shotEveryLoopCount = 2;
  w->shotCount = 1;
  w->BulletPrefab = engine::Templates::find("testEnemyBullet");
  w->callOperation("BeginWalk");
  // Walk frames every 0.05 s; the third showing of the last frame hands over to the shot, whose last
  // frame spawns the bullet 0.05 s later: 0.35 s, then every 0.25 s.
  run(0.3f);
  EXPECT_EQ(shots, 0);
  run(0.1f);
  EXPECT_EQ(shots, 1);
  run(0.25f);
  EXPECT_EQ(shots, 2);
  run(0.5f);
  EXPECT_EQ(shots, 4);
}

TEST_F(EnemyBase, WithoutAnimationSpeedItWalksButNeverAnimatesOrShoots) {
  level(enemy(1, "worm", 12));
  EnemyControllerBase* w = enemies().at(0);
  w->animationSpeed = 0;
  w->canShot = true;
  w->shotEveryLoopCount = 1;
  const engine::Sprite first = w->render->sprite();
  run(1);
  EXPECT_TRUE(w->Started());
  EXPECT_LT(vx(w), 0);
  EXPECT_EQ(w->render->sprite(), first);
}

}  // namespace
