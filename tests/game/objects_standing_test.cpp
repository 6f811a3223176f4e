// What the hero stands on: the crumbling block's timing, the trampoline's press and launch, and the
// side detectors of a revealed hidden block. tests/fixtures/maps/objects_blocks.tmx: the crumbling
// block at x 35 and the trampoline at x 38 both have their tops at y -3, beside raised ground at
// x 36..38 whose top is at -3 too.

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/objects/block_bonus_hidden.h"
#include "game/objects/block_near_detector.h"
#include "game/objects/stand_destroy_block.h"
#include "game/objects/trampoline.h"
#include "hero_test_support.h"
#include "objects_test_support.h"

namespace objects_test {
namespace {

constexpr float kOnTopY = -3 + 0.95f;  // the test hero's origin when standing on a top at -3

class Standing : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    game::MapLoader& l = build("objects_blocks.tmx");
    crumbling = made(l, "standBlockPrefab")[0];
    trampolineObject = made(l, "trampolinePrefab")[0];
  }
  GameObject& hero() { return body->gameObject(); }
  game::Stand_Destroy_Block* block() {
    return crumbling ? crumbling->getComponent<game::Stand_Destroy_Block>() : nullptr;
  }
  game::Trampoline& trampoline() { return *trampolineObject->getComponent<game::Trampoline>(); }
  engine::Ref<GameObject> crumbling;
  GameObject* trampolineObject = nullptr;
};

// Times are game seconds from the first step the hero stands on the block.
TEST_F(Standing, ACrumblingBlockCracksEveryThreeTenthsWhileStoodOnAndThenGives) {
  makeHero({35, kOnTopY, 0});
  frames(2);
  ASSERT_TRUE(block()->collidesWithPlayer);
  const double t0 = engine::Time::time();
  const auto& sprites = block()->sprites;
  ASSERT_EQ(sprites.size(), 4u);
  struct Check {
    float at;
    int currentFrame;  // 1: intact, n: stage n - 1 shown
  };
  const Check checks[] = {{0.28f, 1}, {0.32f, 2}, {0.58f, 2}, {0.62f, 3}, {0.88f, 3}, {0.92f, 4}, {1.18f, 4}};
  for (const Check& c : checks) {
    while (engine::Time::time() - t0 < c.at) frames(1);
    ASSERT_TRUE(crumbling) << c.at;
    EXPECT_EQ(block()->currentFrame, c.currentFrame) << c.at;
    EXPECT_EQ(block()->render->sprite(), sprites[static_cast<size_t>(c.currentFrame - 1)]) << c.at;
  }
  run(0.05f);
  EXPECT_FALSE(crumbling);  // gone at 1.2 s
  EXPECT_EQ(count(Sound::IceBlock), 3);
  run(0.5f);
  EXPECT_LT(hero().transform().position().y, kOnTopY - 0.5f);  // the hero falls
}

TEST_F(Standing, SteppingOffLetsTheStageUnderWayShowAndSteppingBackOnGoesOnFromThere) {
  makeHero({35, kOnTopY, 0});
  run(0.35f);
  ASSERT_EQ(block()->currentFrame, 2);
  // Off onto the raised ground beside it: stage 2 still shows at 0.6 s, then the cracking pauses.
  hero().transform().setPosition({36.5f, kOnTopY, 0});
  frames(2);
  EXPECT_FALSE(block()->collidesWithPlayer);
  run(0.3f);
  EXPECT_EQ(block()->currentFrame, 3);
  run(2);
  EXPECT_EQ(block()->currentFrame, 3);
  EXPECT_FALSE(block()->crumbling());
  // Back on: stage 3 after 0.3 s, gone 0.3 s later.
  hero().transform().setPosition({35, kOnTopY, 0});
  run(0.32f);
  EXPECT_EQ(block()->currentFrame, 4);
  run(0.3f);
  EXPECT_FALSE(crumbling);
}

TEST_F(Standing, LandingAgainDuringAStageStartsNoSecondRun) {
  makeHero({35, kOnTopY, 0});
  run(0.1f);
  hero().transform().setPosition({36.5f, kOnTopY, 0});
  run(0.05f);
  hero().transform().setPosition({35, kOnTopY, 0});
  run(0.1f);
  // One run only: one stage (and one crack sound) by 0.5 s, two by 0.65 s.
  run(0.25f);
  EXPECT_EQ(block()->currentFrame, 2);
  EXPECT_EQ(count(Sound::IceBlock), 1);
  run(0.15f);
  EXPECT_EQ(block()->currentFrame, 3);
  EXPECT_EQ(count(Sound::IceBlock), 2);
}

TEST_F(Standing, TheTrampolinePressesTheHeroDownFrameByFrameAndLaunchesHim) {
  makeHero({38, kOnTopY, 0});
  frames(2);
  auto& t = trampoline();
  ASSERT_TRUE(t.started);
  ASSERT_TRUE(t.collides);
  EXPECT_EQ(count(Sound::Trampoline1), 1);
  const float y0 = hero().transform().position().y;
  const engine::Vec2 rest = t.initOffset;
  run(0.32f);  // three frames shown
  EXPECT_EQ(t.render->sprite(), t.sprites[3]);
  EXPECT_NEAR(hero().transform().position().y, y0 - 0.9f, 0.05f);
  EXPECT_NEAR(t.coll->offset().y, rest.y - 0.9f, 1e-4f);
  EXPECT_EQ(count(Sound::Trampoline2), 0);
  run(0.1f);  // 0.4 s after landing
  EXPECT_FALSE(t.started);
  EXPECT_EQ(t.render->sprite(), t.sprites[0]);
  EXPECT_EQ(t.coll->offset(), rest);
  EXPECT_EQ(count(Sound::Trampoline2), 1);
  EXPECT_GT(body->velocity().y, 50);
  EXPECT_EQ(body->velocity().x, 0);
  run(0.2f);
  EXPECT_GT(hero().transform().position().y, y0 + 5);
}

TEST_F(Standing, TheTrampolineLaunchesOnlyALivingHeroWhoseFeetAreStillOnIt) {
  struct Case {
    const char* what;
    bool deadAtLanding;
    float leaveAt;  // < 0: stays
    float dieAt;    // < 0: lives
    bool launched;
  };
  const Case cases[] = {
      {"stays", false, -1, -1, true},
      {"walks off during the press", false, 0.15f, -1, false},
      {"dead when landing", true, -1, -1, false},
      {"dies during the press", false, -1, 0.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    dead = c.deadAtLanding;
    makeHero({38, kOnTopY, 0});
    body->setGravityScale(0);  // held where it is put
    auto& t = trampoline();
    for (float s = 0; s < 0.5f; s += 1.0f / 60) {
      if (c.leaveAt >= 0 && s >= c.leaveAt && s < c.leaveAt + 0.02f) hero().transform().setPosition({40.5f, 0, 0});
      if (c.dieAt >= 0 && s >= c.dieAt) dead = true;
      frames(1);
    }
    EXPECT_EQ(count(Sound::Trampoline2), c.launched ? 1 : 0);
    EXPECT_EQ(body->velocity().y > 50, c.launched);
    EXPECT_EQ(count(Sound::Trampoline1), c.deadAtLanding ? 0 : 1);
    // The spring always comes back.
    EXPECT_FALSE(t.started);
    EXPECT_EQ(t.coll->offset(), t.initOffset);
    dead = false;
  }
}

TEST_F(Standing, LandingAgainDuringABounceStartsNoSecondOne) {
  makeHero({38, kOnTopY, 0});
  body->setGravityScale(0);
  run(0.12f);
  hero().transform().setPosition({40.5f, 0, 0});
  run(0.05f);
  hero().transform().setPosition({38, kOnTopY - 0.3f, 0});
  run(0.4f);
  EXPECT_EQ(count(Sound::Trampoline1), 1);
  EXPECT_EQ(count(Sound::Trampoline2), 1);  // the running bounce launched him
}

TEST_F(Standing, TheSideDetectorsOfARevealedHiddenBlockTurnEnemiesAtTheOpenSide) {
  // The hidden block at x 17 stands alone; once revealed, a piece of wall is put beside its right.
  GameObject* hidden = engine::findWithTag(game::Tags::Bonus_Block_Hidden);
  ASSERT_TRUE(hidden);
  auto* h = hidden->getComponent<game::Block_Bonus_Hidden>();
  auto detectors = h->nearDetectors->getComponentsInChildren<game::BlockNearDetector>(true);
  ASSERT_EQ(detectors.size(), 2u);
  game::BlockNearDetector* left = detectors[0];
  game::BlockNearDetector* right = detectors[1];
  makeHero({hidden->transform().position().x, -2.6f, 0});
  body->setVelocity({0, 5});
  run(0.2f);
  ASSERT_TRUE(h->nearDetectors->activeSelf());
  // Both sides open: no marker.
  EXPECT_FALSE(left->enemyObstacle->activeInHierarchy());
  EXPECT_FALSE(right->enemyObstacle->activeInHierarchy());
  GameObject& wall = engine::SceneManager::activeScene().createObject("Wall");
  wall.setTag(game::Tags::Physics);
  wall.transform().setPosition({hidden->transform().position().x + 1, hidden->transform().position().y, 0});
  wall.addComponent<engine::BoxCollider2D>(Vec2{1, 1}, Vec2{0.5f, -0.5f});
  run(0.1f);
  EXPECT_TRUE(right->other);
  EXPECT_FALSE(left->other);
  EXPECT_TRUE(left->enemyObstacle->activeInHierarchy());  // the open side
  EXPECT_FALSE(right->enemyObstacle->activeInHierarchy());
  // Something on the left too: both occupied, no marker.
  GameObject& wall2 = engine::SceneManager::activeScene().createObject("Wall2");
  wall2.setTag(game::Tags::Physics);
  wall2.transform().setPosition({hidden->transform().position().x - 1, hidden->transform().position().y, 0});
  wall2.addComponent<engine::BoxCollider2D>(Vec2{1, 1}, Vec2{0.5f, -0.5f});
  run(0.1f);
  EXPECT_FALSE(left->enemyObstacle->activeInHierarchy());
  EXPECT_FALSE(right->enemyObstacle->activeInHierarchy());
  // What the left one met goes: that side is open again.
  engine::destroy(wall2);
  run(0.1f);
  EXPECT_TRUE(left->enemyObstacle->activeInHierarchy());
}

}  // namespace
}  // namespace objects_test
