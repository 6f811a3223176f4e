// Bonus blocks, hidden blocks, bricks and what they release, driven by a hero body bumping them in a
// bare level scene built from tests/fixtures/maps/objects_blocks.tmx.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/block_bonus.h"
#include "game/objects/block_bonus_hidden.h"
#include "game/objects/block_near_detector.h"
#include "game/objects/bonus_items.h"
#include "game/objects/destroy_block.h"
#include "game/objects/mushroom_bonus.h"
#include "game/objects/object_templates.h"
#include "objects_test_support.h"

namespace objects_test {
namespace {

// Block tops in objects_blocks.tmx: row 8 under a camera of size 7 is world y -1 (the block spans
// -2..-1); the ground's top is at -5.
constexpr float kBlockBottom = -2;
// The ground's top is at -5, so the hero's origin is 0.95 above its feet.
constexpr float kGroundHeroY = -4.05f;  // the hero's origin when standing on the ground

// Each test builds its own copy of the level and bumps blocks with a physics body of a chosen
// height and speed. The tests that depend on it set the hero's lifes before the bump, because they
// decide what a block gives and whether a brick breaks.
class Blocks : public ObjectsTest {
 protected:
  game::MapLoader& level() { return build("objects_blocks.tmx"); }

  // Finds a block by its template and column. The exact comparison works because the columns are
  // whole numbers, which a float holds exactly. A miss records a failure without ending the test
  // and returns null, so the caller gets a null pointer.
  GameObject* blockAt(game::MapLoader& l, const char* templ, float x) {
    for (GameObject* o : made(l, templ)) {
      if (o->transform().position().x == x) return o;
    }
    ADD_FAILURE() << "no " << templ << " at x " << x;
    return nullptr;
  }
};

// A starting state for the hero and whether the block must open. heroY and vy place the body and
// give it its first speed; a gravity of 0 keeps a hero with vy 0 perfectly still.
struct BumpCase {
  const char* what;
  const char* templ;
  float x;
  float heroY;
  float vy;
  float gravity;
  bool heroDead;
  bool opens;
};

// The two kinds of block part ways at a speed of exactly 0: the visible one opens, the hidden one
// does not. A hidden block that opened for anything but a rise would catch a hero who is falling
// through it.
TEST_F(Blocks, AHeadBumpOpensABlockOnlyWhileTheHeroRises) {
  // Head just under the block's head trigger (rising), already in it (falling or still), on the
  // ground jumping, or above a hidden block falling through it.
  const BumpCase cases[] = {
      {"visible, rising", "bonusBlockPrefab", 2, -2.6f, 5, 1, false, true},
      {"visible, jump from the ground", "bonusBlockPrefab", 2, kGroundHeroY, 9, 1, false, true},
      {"visible, falling", "bonusBlockPrefab", 2, -2.35f, -3, 1, false, false},
      {"visible, still (vy exactly 0)", "bonusBlockPrefab", 2, -2.35f, 0, 0, false, true},
      {"visible, dead hero", "bonusBlockPrefab", 2, -2.6f, 5, 1, true, false},
      {"hidden, rising", "hiddenBlockPrefab", 17, -2.6f, 5, 1, false, true},
      {"hidden, jump from the ground", "hiddenBlockPrefab", 17, kGroundHeroY, 9, 1, false, true},
      {"hidden, still (vy exactly 0)", "hiddenBlockPrefab", 17, -2.35f, 0, 0, false, false},
      {"hidden, falling through from above", "hiddenBlockPrefab", 17, 0, 0, 1, false, false},
      {"hidden, dead hero", "hiddenBlockPrefab", 17, -2.6f, 5, 1, true, false},
  };
  for (const BumpCase& c : cases) {
    SCOPED_TRACE(c.what);
    dead = c.heroDead;
    // Built anew for each case, as an opened block stays used. The counts below are compared with
    // 0 or 1, so a round must not see the coins or sounds of the one before.
    game::MapLoader& l = level();
    GameObject* block = blockAt(l, c.templ, c.x);
    ASSERT_TRUE(block);
    makeHero({c.x, c.heroY, 0});
    body->setGravityScale(c.gravity);
    body->setVelocity({0, c.vy});
    run(0.6f);
    bool active = true;
    // A block carries one of the two components, so just one of these branches sets the flag.
    if (auto* b = block->getComponent<game::Block_Bonus>()) active = b->active;
    if (auto* h = block->getComponent<game::Block_Bonus_Hidden>()) {
      active = h->active;
      // Opening a hidden block switches on its edges, its near detectors and its picture together;
      // until then all three are off.
      EXPECT_EQ(h->edges->activeSelf(), c.opens);
      EXPECT_EQ(h->nearDetectors->activeSelf(), c.opens);
      EXPECT_EQ(h->render->enabled(), c.opens);
    }
    // active means not used yet, so it is the opposite of having opened.
    EXPECT_EQ(active, !c.opens);
    EXPECT_EQ(count(Sound::HitBlock), c.opens ? 1 : 0);
    // Both blocks hold a coin: it is paid at once and its sound plays.
    EXPECT_EQ(coins, c.opens ? 1 : 0);
    // The coin is worth 50 points on top of the coin itself.
    EXPECT_EQ(score, c.opens ? 50 : 0);
    EXPECT_EQ(count(Sound::Coin), c.opens ? 1 : 0);
  }
}

TEST_F(Blocks, AUsedBlockShowsItsEmptyLookAndNeverReactsAgain) {
  game::MapLoader& l = level();
  GameObject* block = blockAt(l, "bonusBlockPrefab", 2);
  auto* b = block->getComponent<game::Block_Bonus>();
  ASSERT_TRUE(b->render && b->anim);
  EXPECT_TRUE(b->emptySprite);
  makeHero({2, -2.6f, 0});
  body->setVelocity({0, 5});
  // Short enough to catch the block in the middle of its bump, while the child is still raised.
  run(0.1f);
  EXPECT_FALSE(b->active);
  EXPECT_EQ(b->render->sprite(), b->emptySprite);
  // The animator is switched off with the change of picture; left running, it could put its own
  // frames over the empty sprite.
  EXPECT_FALSE(b->anim->enabled());
  // Mid-bump the visible part is above its place and the "BlockTrigger" on it is raised.
  GameObject* trigger = &block->transform().find("Child")->find(game::Tags::BlockTrigger)->gameObject();
  EXPECT_TRUE(trigger->activeSelf());
  // Only the child moves. The block's own transform stays in place, which makes it the reference
  // for the raised and the settled position.
  EXPECT_GT(b->child->transform().position().y, block->transform().position().y);
  run(0.5f);
  EXPECT_FALSE(trigger->activeSelf());
  EXPECT_EQ(b->child->transform().position(), block->transform().position());
  // Drop back under it and bump again: nothing, not even a sound.
  body->transform().setPosition({2, -2.6f, 0});
  body->setVelocity({0, 5});
  run(0.5f);
  EXPECT_EQ(count(Sound::HitBlock), 1);
  EXPECT_EQ(coins, 1);
}

// One life means a small hero and gives the mushroom; 2 and 3 both give the flower. The appearing
// sound is the same for both items.
TEST_F(Blocks, TheMushroomBlockGivesASmallHeroAMushroomAndAGrownOneAFlower) {
  for (int heroLifes : {1, 2, 3}) {
    SCOPED_TRACE(heroLifes);
    lifes = heroLifes;
    // The sounds are counted per round: without this the second round could find two.
    sounds.clear();
    level();
    makeHero({11, -2.6f, 0});
    body->setVelocity({0, 5});
    run(0.2f);
    EXPECT_EQ(countTemplate(game::objects::kMushroomBonus), heroLifes == 1 ? 1u : 0u);
    EXPECT_EQ(countTemplate(game::objects::kFlowerBonus), heroLifes == 1 ? 0u : 1u);
    EXPECT_EQ(count(Sound::MushroomAppear), 1);
  }
}

TEST_F(Blocks, EachBonusIsReleasedFromItsBlock) {
  struct Case {
    float x;
    const char* released;
    const char* tag;
  };
  // The tag is what other code can tell the bonus by, and it need not match the template's name:
  // the star is tagged Shield.
  const Case cases[] = {
      {5, game::objects::kDiamondBonus, game::Tags::Diamond},
      {8, game::objects::kStarBonus, game::Tags::Shield},
      {14, game::objects::kBaloonBonus, game::Tags::BonusBaloon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.released);
    level();
    makeHero({c.x, -2.6f, 0});
    body->setVelocity({0, 5});
    run(0.2f);
    ASSERT_EQ(countTemplate(c.released), 1u);
    GameObject* bonus = nullptr;
    for (GameObject* o : engine::allObjects()) {
      // Keeps the last match, which is the only one, as the count has just been asserted to be 1.
      if (o->templateName() == c.released) bonus = o;
    }
    EXPECT_EQ(bonus->tag(), c.tag);
  }
}

TEST_F(Blocks, TheBalloonComesDownFromTheTopAndCanBeCaughtOnceItHasArrived) {
  level();
  makeHero({14, -2.6f, 0});
  body->setVelocity({0, 5});
  // Very short, so that the balloon is still near its starting height above 13 when it is looked
  // at.
  run(0.05f);
  GameObject* baloon = engine::findWithTag(game::Tags::BonusBaloon);
  ASSERT_TRUE(baloon);
  EXPECT_EQ(count(Sound::Baloon), 1);
  EXPECT_EQ(baloon->transform().position().x, 14);
  EXPECT_GT(baloon->transform().position().y, 13);
  auto* box = baloon->getComponent<engine::BoxCollider2D>();
  // The collider stays off on the way down, so the hero cannot catch the balloon early. At about
  // 1.95 s it is still off and at about 2.15 s it is on, so the descent takes about 2 s.
  EXPECT_FALSE(box->enabled());
  run(1.9f);
  EXPECT_FALSE(box->enabled());
  run(0.2f);
  EXPECT_TRUE(box->enabled());
  // The block's origin is at y -1, so the balloon stops at y 5.
  EXPECT_FLOAT_EQ(baloon->transform().position().y, -1 + 6);  // 6 above the block
}

TEST_F(Blocks, ACoinPopsOutAndGoesAfterSixTenthsOfASecond) {
  level();
  makeHero({2, -2.6f, 0});
  body->setVelocity({0, 5});
  // Starts far below the level, so the first position read replaces it.
  float highest = -100;
  GameObject* coin = nullptr;
  // The height is sampled frame by frame, because the coin is gone soon after its peak and the
  // peak could not be read later. The expected top is -1 + 2 + 2.8 = 3.8.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    for (GameObject* o : engine::allObjects()) {
      if (o->templateName() == game::objects::kCoinBonus && !o->removed()) coin = o;
    }
    if (coin && !coin->removed()) highest = std::max(highest, coin->transform().position().y);
  }
  ASSERT_TRUE(coin);
  EXPECT_NEAR(highest, -1 + 2 + 2.8f, 0.01f);  // raised 2 at once, then 2.8 more
  EXPECT_EQ(countTemplate(game::objects::kCoinBonus), 1u);
  run(0.3f);
  EXPECT_EQ(countTemplate(game::objects::kCoinBonus), 0u);
}

TEST_F(Blocks, ASmallHeroBouncesAPlainBrickAndAGrownOneBreaksItIntoFourFragments) {
  for (int heroLifes : {1, 2}) {
    SCOPED_TRACE(heroLifes);
    lifes = heroLifes;
    sounds.clear();
    game::MapLoader& l = level();
    // A Ref rather than a plain pointer: it turns false once the brick is destroyed, which the
    // grown hero's round checks.
    engine::Ref<GameObject> brick = blockAt(l, "destroyBlockPrefab", 23);
    makeHero({23, -2.6f, 0});
    body->setVelocity({0, 5});
    run(0.1f);
    if (heroLifes == 1) {
      EXPECT_EQ(count(Sound::HitBlock), 1);
      EXPECT_EQ(count(Sound::DestroyBlock), 0);
      EXPECT_EQ(countTemplate(game::objects::kBrickFragment), 0u);
      // Time for the bounce to end. The plain brick is then active again, so a small hero can bump
      // it as often as he likes.
      run(1);
      ASSERT_TRUE(brick);
      EXPECT_TRUE(brick->getComponent<game::DestroyBlock>()->active);
    } else {
      EXPECT_EQ(count(Sound::DestroyBlock), 1);
      ASSERT_EQ(countTemplate(game::objects::kBrickFragment), 4u);
      // A brick at x 23 has its middle at 23.5, so comparing with that value splits the fragments
      // into left and right.
      std::vector<float> xs;
      for (GameObject* o : engine::allObjects()) {
        if (o->templateName() == game::objects::kBrickFragment) xs.push_back(o->transform().position().x);
      }
      // Two fly left of the brick's middle and two right, all upwards first.
      EXPECT_EQ(std::count_if(xs.begin(), xs.end(), [](float x) { return x < 23.5f; }), 2);
      EXPECT_TRUE(brick);  // still there for 0.2 s
      run(0.2f);
      EXPECT_FALSE(brick);
      // The fragments fall through everything and go below the level (about 4.1 s for the
      // highest).
      run(4.5f);
      EXPECT_EQ(countTemplate(game::objects::kBrickFragment), 0u);
    }
  }
}

// What the brick holds decides, not the hero's size: with 1 life and with 2 it gives its star,
// stays in place and is used up.
TEST_F(Blocks, ABonusBrickNeverBreaks) {
  for (int heroLifes : {1, 2}) {
    SCOPED_TRACE(heroLifes);
    lifes = heroLifes;
    game::MapLoader& l = level();
    engine::Ref<GameObject> brick = blockAt(l, "destroyBlockPrefab", 29);  // holds a star
    makeHero({29, -2.6f, 0});
    body->setVelocity({0, 5});
    run(0.5f);
    ASSERT_TRUE(brick);
    EXPECT_FALSE(brick->getComponent<game::DestroyBlock>()->active);
    EXPECT_EQ(countTemplate(game::objects::kStarBonus), 1u);
    EXPECT_EQ(countTemplate(game::objects::kBrickFragment), 0u);
  }
}

TEST_F(Blocks, ACoinBrickPaysPerBumpForThreeSecondsPlusOne) {
  game::MapLoader& l = level();
  GameObject* brick = blockAt(l, "destroyBlockPrefab", 26);
  auto* d = brick->getComponent<game::DestroyBlock>();
  makeHero({26, -2.6f, 0});
  // Bumps at 0, 1 and 2 s are inside the window; the one at 3.5 s is the last.
  for (int bump = 0; bump < 4; ++bump) {
    // Puts the hero back under the brick with the same speed, so each bump starts alike and the
    // times between them are set by the runs alone.
    body->transform().setPosition({26, -2.6f, 0});
    body->setVelocity({0, 5});
    run(bump < 3 ? 1.0f : 0.4f);
    // The extra 0.1 s takes the fourth bump to about 3.1 s after the first, just past the three
    // seconds.
    if (bump == 2) run(0.1f);
    EXPECT_EQ(coins, bump + 1) << bump;
    // The fourth bump still pays, and only then does the brick become used. The end of the window
    // alone does not close it; it takes one more bump.
    EXPECT_EQ(d->active, bump < 3) << bump;
  }
  EXPECT_TRUE(d->startedTimer);
  EXPECT_FALSE(d->canCoin);
  // Used: a fifth bump pays nothing.
  body->transform().setPosition({26, -2.6f, 0});
  body->setVelocity({0, 5});
  run(0.5f);
  EXPECT_EQ(coins, 4);
}

TEST_F(Blocks, ABrickStyleOutsideThePictureListsFallsBackToTheFirstWithAnError) {
  // Started before the level is built, so that an error logged while the bricks are set up is
  // caught too.
  engine::LogCapture log;
  game::MapLoader& l = level();
  frames(1);
  auto* bad = blockAt(l, "destroyBlockPrefab", 32)->getComponent<game::DestroyBlock>();
  auto* good = blockAt(l, "destroyBlockPrefab", 26)->getComponent<game::DestroyBlock>();
  // The map's value 7 is kept as it was read; style() gives the index that is really used, so the
  // lists are not read past their end.
  EXPECT_EQ(bad->spriteType, 7);
  EXPECT_EQ(bad->style(), 0);
  EXPECT_EQ(good->style(), 1);
  EXPECT_EQ(bad->render->sprite(), bad->normalSprites[0]);
  EXPECT_EQ(good->render->sprite(), good->normalSprites[1]);
  // The used look follows the same fallback, so the brick does not change style when it is
  // emptied.
  EXPECT_EQ(bad->emptySprite, bad->bonusSprites[0]);
  EXPECT_TRUE(log.contains("brick style 7 does not exist; using style 0"));
  // The style is needed in several places, yet the bad value is reported once.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  // It still breaks, with the first style's fragments.
  lifes = 2;
  makeHero({32, -2.6f, 0});
  body->setVelocity({0, 5});
  run(0.1f);
  EXPECT_EQ(countTemplate(game::objects::kBrickFragment), 4u);
}

TEST_F(Blocks, AHiddenBlockRevealedBeforehandBumpsLikeAVisibleOne) {
  for (bool revealed : {false, true}) {
    SCOPED_TRACE(revealed);
    game::MapLoader& l = level();
    GameObject* block = blockAt(l, "hiddenBlockPrefab", 17);
    auto* h = block->getComponent<game::Block_Bonus_Hidden>();
    if (revealed) {  // as the store's item does it
      // Shows the picture and the edges but leaves active alone, so the block still holds its
      // bonus and can be bumped.
      h->render->setEnabled(true);
      h->edges->setActive(true);
    }
    makeHero({17, -2.6f, 0});
    body->setVelocity({0, 5});
    run(0.1f);
    EXPECT_FALSE(h->active);
    EXPECT_TRUE(h->render->enabled());
    EXPECT_EQ(h->render->sprite(), h->emptySprite);
    // Only a block that was visible already jumps; one that was hidden appears in place.
    EXPECT_EQ(h->child->transform().position().y > block->transform().position().y, revealed);
    EXPECT_EQ(count(Sound::HitBlock), 1);
  }
}

TEST_F(Blocks, ADiamondRisesBobsAndGoesElevenSecondsAfterItCameOut) {
  level();
  makeHero({5, -2.6f, 0});
  body->setVelocity({0, 5});
  // Filled in by the loop below as soon as the diamond exists; being a Ref, it also shows later
  // that the diamond is gone.
  engine::Ref<GameObject> diamond;
  while (!diamond) {
    frames(1);
    diamond = engine::findWithTag(game::Tags::Diamond);
  }
  // Taken in the frame in which the diamond was found, so the times below count from its release
  // and not from the start of the jump.
  const double t0 = engine::Time::time();
  auto until = [&](double t) {
    while (engine::Time::time() - t0 < t) frames(1);
  };
  // Half of the 1 s rise: 1.6 of 3.2 units, which puts the diamond near y 0.6.
  until(0.5);
  EXPECT_NEAR(diamond->transform().position().y, -1 + 1.6f, 0.1f);  // 3.2 in 1 s
  until(1.1);
  // Started wide apart, so that the first sample sets both. The rise is over by now, and the
  // extremes show the bobbing: from the rest height of 2.2 down to 1.85 and never above it.
  float lo = 100, hi = -100;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    lo = std::min(lo, diamond->transform().position().y);
    hi = std::max(hi, diamond->transform().position().y);
  }
  EXPECT_NEAR(hi, -1 + 3.2f, 0.02f);
  EXPECT_NEAR(lo, -1 + 3.2f - 0.35f, 0.02f);
  // The checks at 10.9 s and 11.1 s close in on the end of the diamond's life from both sides.
  until(10.9);
  EXPECT_TRUE(diamond);
  until(11.1);
  EXPECT_FALSE(diamond);
}

TEST_F(Blocks, ASwimBubbleRisesTenUnitsASecondAndGoesAtTheTop) {
  level();
  struct Case {
    float y;
    float seconds;  // until it goes
  };
  // The top is at y 15 and the speed is 10, so a bubble from 5 lasts 1 s and one from -5 lasts 2
  // s. Those that start at 15 or above it have no way left to go and must vanish within the final
  // 0.1 s.
  for (const Case& c : {Case{5, 1.0f}, Case{-5, 2.0f}, Case{15, 0}, Case{20, 0}}) {
    SCOPED_TRACE(c.y);
    GameObject& b = engine::SceneManager::activeScene().createObject("Bubble");
    b.transform().setPosition({3, c.y, 0});
    b.addComponent<game::SwimBubble>();
    engine::Ref<GameObject> bubble(&b);
    if (c.seconds > 0) {
      run(c.seconds / 2);
      ASSERT_TRUE(bubble);
      // Half the time at 10 units a second is 5 times the seconds: the bubble from -5 is at y 5
      // after 1 s.
      EXPECT_NEAR(bubble->transform().position().y, c.y + 5 * c.seconds, 0.1f);
      // Stops 0.05 s before the top, where the bubble must still exist; the 0.1 s that follow take
      // it 0.05 s past it.
      run(c.seconds / 2 - 0.05f);
      EXPECT_TRUE(bubble);
    }
    run(0.1f);
    EXPECT_FALSE(bubble);
  }
}

}  // namespace
}  // namespace objects_test
