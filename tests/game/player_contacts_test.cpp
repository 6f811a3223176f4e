// The hero's contacts on the real hero and walker templates: pick-ups and their points, stomps against
// side contacts, shell kicks, hits at each power state and the protection after them, star power, the
// checkpoint record, and the death's causes.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/level_report.h"
#include "game/core/saved_progress.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"
#include "hero_test_support.h"

using engine::GameObject;
using game::EnemyControllerBase;
using game::GameManager;
using game::LevelReport;

namespace {

std::string enemyObject(int id, const char* kind, int x) {
  return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x * 16) +
         "\" y=\"176\" width=\"16\" height=\"16\"><properties><property name=\"1\" value=\"" + kind +
         "\"/></properties></object>\n";
}

class Contacts : public hero_testing::HeroLevel {
 protected:
  void SetUp() override {
    HeroLevel::SetUp();
    LevelReport::resetForTests();
  }

  // Flat ground, the hero at column 2, the enemies given (kind, column).
  game::PlayerController& level(std::vector<std::pair<const char*, int>> enemies = {}) {
    std::string layer = " <objectgroup id=\"3\" name=\"enemies\">\n";
    int id = 10;
    for (auto& [kind, x] : enemies) layer += enemyObject(id++, kind, x);
    layer += " </objectgroup>\n";
    game::PlayerController& p = build(flatGround(), 2, 10, 60, layer);
    settle();
    return p;
  }

  EnemyControllerBase* enemy(int i = 0) {
    auto all = engine::findObjectsOfType<EnemyControllerBase>();
    return i < static_cast<int>(all.size()) ? all[i] : nullptr;
  }
  // The part of the enemy the hero's body meets.
  static engine::Collider2D& enemyPart(EnemyControllerBase& e) {
    return *e.gameObject().transform().find("Trigger")->gameObject().getComponent<engine::Collider2D>();
  }
  // A pick-up or zone with the tag, one tile at (x, y).
  static engine::Collider2D& thing(const char* tag, float x = 40, float y = 0) {
    GameObject& o = engine::SceneManager::activeScene().createObject(tag);
    o.setTag(tag);
    o.transform().setPosition({x, y, 0});
    auto& c = o.addComponent<engine::BoxCollider2D>();
    c.setTrigger(true);
    return c;
  }
  // Puts the hero just over the enemy, falling, or beside it.
  void heroOver(EnemyControllerBase& e, float dx = 0) {
    const engine::Rect b = e.coll->bounds();
    hero().transform().setPosition({b.x + b.width / 2 + dx, b.y + b.height - 0.05f, 0});
    hero().rigid->setVelocity({0, -6});
  }
  void heroBeside(EnemyControllerBase& e, float side) {
    const engine::Rect b = e.coll->bounds();
    hero().transform().setPosition({b.x + b.width / 2 + side * 0.7f, b.y, 0});
    hero().rigid->setVelocity({0, 0});
  }
  void wake() {
    for (auto* e : engine::findObjectsOfType<EnemyControllerBase>()) e->callOperation("BeginWalk");
  }
};

TEST_F(Contacts, PickUpsAddTheirPointsAndCoinsAndGo) {
  struct Case {
    const char* tag;
    int points;
    int coins;
    const char* kind;
  } cases[] = {{game::Tags::Coin, 50, 1, "coin"},
               {game::Tags::Diamond, 350, 0, "diamond"},
               {game::Tags::Mushroom, 100, 0, "mushroom"},
               {game::Tags::Shield, 250, 0, "star"}};
  game::PlayerController& p = level();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    GameManager& gm = GameManager::Instance();
    const int score = gm.score, coins = gm.coins;
    engine::Collider2D& t = thing(c.tag);
    p.TriggerEnter2D(t);
    p.TriggerEnter2D(t);  // the same pick-up met twice in one step counts once
    EXPECT_EQ(gm.score - score, c.points);
    EXPECT_EQ(gm.coins - coins, c.coins);
    EXPECT_TRUE(t.gameObject().removed());
    ASSERT_FALSE(LevelReport::events().empty());
    EXPECT_EQ(*LevelReport::events().back().field("kind"), game::ReportValue(c.kind));
    frames(30);
  }
  EXPECT_EQ(p.lifes, 2);  // the mushroom
  EXPECT_TRUE(p.isProtectedByStar);
}

TEST_F(Contacts, AMushroomGrowsTheHeroThenGivesFireAndAtFireReplaysIt) {
  game::PlayerController& p = level();
  for (int expected : {2, 3, 3}) {
    p.TriggerEnter2D(thing(game::Tags::Mushroom));
    EXPECT_TRUE(p.growingUp);
    frames(30);  // five steps of 0.06 s
    EXPECT_FALSE(p.growingUp);
    EXPECT_EQ(p.lifes, expected);
    EXPECT_EQ(p.canShot, expected == 3);
    EXPECT_EQ(p.playerColor, expected == 3 ? 1 : 0);
    EXPECT_FALSE(p.isProtected);
  }
}

TEST_F(Contacts, FallingOntoAWalkerStompsItAndBouncesWhileASideContactKillsASmallHero) {
  game::PlayerController& p = level({{"worm", 8}});
  wake();
  EnemyControllerBase* w = enemy();
  heroOver(*w);
  p.TriggerEnter2D(enemyPart(*w));
  EXPECT_TRUE(w->isDead());
  EXPECT_FLOAT_EQ(p.GetYVelocity(), p.jumpDistance);
  EXPECT_FALSE(p.canIncreaseJump);
  EXPECT_FALSE(p.isDead);
  EXPECT_EQ(LevelReport::count("kill"), 1);

  // A dead enemy is no danger.
  heroBeside(*w, -1);
  p.TriggerEnter2D(enemyPart(*w));
  EXPECT_FALSE(p.isDead);

  game::PlayerController& q = level({{"worm", 8}});
  wake();
  heroBeside(*enemy(), -1);
  q.TriggerEnter2D(enemyPart(*enemy()));
  EXPECT_TRUE(q.isDead);
  EXPECT_EQ(q.lifes, 0);
  ASSERT_EQ(LevelReport::count("death"), 1);
  EXPECT_EQ(*LevelReport::events().back().field("cause"), game::ReportValue("enemy"));
  EXPECT_EQ(game::SavedProgress::playerState(), "");
}

TEST_F(Contacts, AStillShellIsKickedAwayFromTheHeroAndAStompStopsASlidingOne) {
  struct Case {
    float side;  // hero left (-1), right (+1) of the shell, or exactly over it (0)
    bool stomp;
    bool slidesRight;
  } cases[] = {{-1, false, true}, {1, false, false}, {0, true, false}, {-0.3f, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    game::PlayerController& p = level({{"turtle", 10}});
    wake();
    EnemyControllerBase* t = enemy();
    t->DecreaseLife();
    ASSERT_TRUE(t->isPaused());
    if (c.stomp) {
      heroOver(*t, c.side);
    } else {
      heroBeside(*t, c.side);
    }
    p.TriggerEnter2D(enemyPart(*t));
    EXPECT_TRUE(t->GetSliding());
    EXPECT_EQ(t->rigid->velocity().x > 0, c.slidesRight);
    EXPECT_FALSE(p.isDead);
    EXPECT_EQ(p.GetYVelocity() == p.jumpDistance, c.stomp);  // only a stomp bounces
  }
  // A sliding shell stomped stops, and gets up again 5 s later.
  game::PlayerController& p = level({{"turtle", 10}});
  wake();
  EnemyControllerBase* t = enemy();
  t->DecreaseLife();
  t->Slide(false);
  heroOver(*t);
  p.TriggerEnter2D(enemyPart(*t));
  EXPECT_TRUE(t->isPaused());
  EXPECT_FALSE(t->GetSliding());
  hero().transform().setPosition({40, -5, 0});  // out of its way
  engine::Ref<EnemyControllerBase> shell = t;
  frames(5 * 60 + 10);
  ASSERT_TRUE(shell);
  EXPECT_FALSE(shell->isPaused());
  EXPECT_EQ(shell->lifes, 2);
}

TEST_F(Contacts, AHitShrinksBigAndFireHeroesToSmallWithBlinkingProtectionForOnePointSixSeconds) {
  for (int start : {3, 2}) {
    SCOPED_TRACE(start);
    game::PlayerController& p = level({{"worm", 12}, {"hedgehog", 20}});
    p.IncreaseLifeTo(start);
    frames(30);
    ASSERT_EQ(p.lifes, start);
    wake();
    heroBeside(*enemy(0), -1);
    p.TriggerEnter2D(enemyPart(*enemy(0)));
    EXPECT_EQ(p.lifes, 1);
    EXPECT_FALSE(p.canShot);
    EXPECT_EQ(p.playerColor, 0);
    EXPECT_TRUE(p.isProtected);
    EXPECT_EQ(LevelReport::count("hurt"), 1);
    // While blinking a second walker does nothing ...
    heroBeside(*enemy(0), 1);
    p.TriggerEnter2D(enemyPart(*enemy(0)));
    EXPECT_FALSE(p.isDead);
    frames(60);
    EXPECT_TRUE(p.isProtected);
    frames(40);  // 16 fades of 0.1 s from the hit
    EXPECT_FALSE(p.isProtected);
    EXPECT_FLOAT_EQ(p.render->color().a, 1.0f);
    LevelReport::resetForTests();
  }
  // ... but stomping what cannot be stomped costs a life even while blinking.
  game::PlayerController& p = level({{"hedgehog", 12}});
  p.IncreaseLifeTo(2);
  frames(30);
  wake();
  heroBeside(*enemy(), -1);
  p.TriggerEnter2D(enemyPart(*enemy()));
  ASSERT_EQ(p.lifes, 1);
  ASSERT_TRUE(p.isProtected);
  heroOver(*enemy());
  p.TriggerEnter2D(enemyPart(*enemy()));
  EXPECT_TRUE(p.isDead);
}

TEST_F(Contacts, StarPowerKillsWhatItTouchesAndItsEndStopsOnlyTheFlashing) {
  game::PlayerController& p = level({{"worm", 12}});
  wake();
  p.StartProtectedByStar(0);
  EXPECT_TRUE(p.isProtectedByStar);
  EXPECT_TRUE(p.isProtected);
  heroBeside(*enemy(), -1);
  const int score = GameManager::Instance().score;
  p.TriggerEnter2D(enemyPart(*enemy()));
  EXPECT_TRUE(enemy()->isDead());
  EXPECT_EQ(GameManager::Instance().score - score, 100);
  EXPECT_FALSE(p.isDead);
  EXPECT_EQ(p.lifes, 1);

  // A scripted move running when the star ends goes on.
  frames(20);
  engine::TweenOptions o;
  o.time = 1;
  o.name = "ScriptedMove";
  const engine::TweenId move = engine::Tween::moveToX(p.gameObject(), 30, o);
  p.DisableProtectedByStar();
  EXPECT_FALSE(p.isProtected);
  EXPECT_FALSE(p.isProtectedByStar);
  EXPECT_TRUE(engine::Tween::isRunning(move));
  frames(20);
  EXPECT_EQ(p.render->color(), engine::Color::white());
}

TEST_F(Contacts, ACheckpointRecordsTheRunAndGoes) {
  game::PlayerController& p = level();
  GameManager& gm = GameManager::Instance();
  gm.score = 1234;
  gm.coins = 17;
  gm.mapBoundsMin = 5;
  engine::Collider2D& cp = thing(game::Tags::Checkpoint, 20, -3);
  p.TriggerEnter2D(cp);
  EXPECT_TRUE(gm.checkpointReached);
  EXPECT_EQ(gm.checkpointPosition, (engine::Vec2{20, -3}));
  EXPECT_EQ(gm.scoreCheckpoint, 1234);
  EXPECT_EQ(gm.checkpointMinMapBounds, 5);
  EXPECT_EQ(gm.checkpointMaxMapBounds, gm.mapBoundsMax);
  EXPECT_FALSE(gm.checkpointIsSwimming);
  EXPECT_TRUE(cp.gameObject().removed());
  EXPECT_EQ(game::SavedProgress::coins(), 17);
  EXPECT_EQ(LevelReport::count("checkpoint"), 1);
}

TEST_F(Contacts, ACheckpointIsPassedAlsoHighAboveItsPost) {
  // The post stands on the ground at tile x 20; the hero goes past it near the top of the view.
  const std::string checkpoint =
      " <objectgroup id=\"3\" name=\"checkpoint\">\n" + hero_testing::physicsObject(40, 20, 11, 1, 1) +
      " </objectgroup>\n";
  game::PlayerController& p = build(flatGround(), 2, 10, 60, checkpoint);
  GameManager& gm = GameManager::Instance();
  ASSERT_FALSE(gm.checkpointReached);
  for (float x : {16.0f, 18.0f, 20.0f, 22.0f}) {
    p.transform().setPosition({x, 6.0f, p.transform().position().z});
    if (p.rigid) p.rigid->setVelocity({0, 0});
    frames(2);
  }
  EXPECT_TRUE(gm.checkpointReached);
  EXPECT_EQ(LevelReport::count("checkpoint"), 1);
}

TEST_F(Contacts, TrapsAndPipeMouthsAreFlagsWhileTouched) {
  game::PlayerController& p = level();
  engine::Collider2D& trap = thing(game::Tags::Trap);
  engine::Collider2D& pipe = thing(game::Tags::BonusEnter, 33.5f);
  engine::Collider2D& back = thing(game::Tags::BonusExit, 44.5f);
  p.TriggerEnter2D(pipe);
  EXPECT_TRUE(p.collidesWithBonusEnter);
  EXPECT_EQ(p.bonusEnterXPos, 33.5f);
  p.TriggerEnter2D(back);
  EXPECT_TRUE(p.collidesWithBonusExit);
  EXPECT_EQ(p.bonusEnterXPos, 44.5f);
  p.TriggerExit2D(pipe);
  p.TriggerExit2D(back);
  EXPECT_FALSE(p.collidesWithBonusEnter || p.collidesWithBonusExit);
  p.TriggerEnter2D(trap);
  EXPECT_TRUE(p.collidesWithTrap);
  frames(3);  // the physics step takes the small hero's life
  EXPECT_TRUE(p.isDead);
  EXPECT_EQ(*LevelReport::events().back().field("cause"), game::ReportValue("trap"));
}

TEST_F(Contacts, TheBodysTriggerMeetsAWalkerOncePerContactInRealPlay) {
  // The hero walks into a worm on its own: one contact, one death (the worm's two colliders count once).
  game::PlayerController& p = level({{"worm", 6}});
  (void)p;
  frames(4 * 60);
  EXPECT_EQ(LevelReport::count("death"), 1);
}

}  // namespace
