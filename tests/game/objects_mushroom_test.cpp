// The mushroom a block releases: it rises, walks, turns at walls, is thrown by a bumped block and
// keeps the direction it was thrown in, and goes when it stands still. tests/fixtures/maps/
// objects_mushroom.tmx: a mushroom block at x 6 and bricks at 7..9 (tops at y -1), walls at
// x 2..3 and 13..14, ground at y -5.

#include <gtest/gtest.h>

#include "game/objects/mushroom_bonus.h"
#include "game/objects/object_templates.h"
#include "objects_test_support.h"

namespace objects_test {
namespace {

class Mushroom : public ObjectsTest {
 protected:
  // Bumps the mushroom block and runs until the mushroom walks.
  game::MushroomBonus* release() {
    build("objects_mushroom.tmx");
    makeHero({6, -2.6f, 0});
    body->setVelocity({0, 5});
    frames(6);
    for (GameObject* o : engine::allObjects()) {
      if (auto* m = o->getComponent<game::MushroomBonus>()) mushroom = m;
    }
    EXPECT_TRUE(mushroom);
    hero().transform().setPosition({0.2f, -4.05f, 0});  // out of the way
    run(1.2f);
    return mushroom.get();
  }
  GameObject& hero() { return body->gameObject(); }
  float centreX() const { return mushroom->coll->bounds().x + mushroom->coll->bounds().width / 2; }
  engine::Ref<game::MushroomBonus> mushroom;
};

TEST_F(Mushroom, RisesOutOfItsBlockThenWalksRightAndTurnsAtAWall) {
  ASSERT_TRUE(release());
  EXPECT_TRUE(mushroom->started);
  EXPECT_EQ(count(Sound::MushroomAppear), 1);
  EXPECT_EQ(mushroom->rigid->bodyType(), engine::BodyType::Dynamic);
  EXPECT_TRUE(mushroom->coll->enabled());
  EXPECT_TRUE(mushroom->collider2->enabled());
  // The side trigger is as wide as the mushroom and 0.8 of its height, on the same middle.
  EXPECT_FLOAT_EQ(mushroom->collider2->size().x, mushroom->coll->size().x);
  EXPECT_FLOAT_EQ(mushroom->collider2->size().y, mushroom->coll->size().y * 0.8f);
  EXPECT_EQ(mushroom->rigid->velocity().x, 5);
  // It walks off the bricks, along the ground, into the right wall, and comes back.
  float rightmost = 0;
  bool turned = false;
  for (int i = 0; i < 200 && !turned; ++i) {
    frames(1);
    ASSERT_TRUE(mushroom);
    rightmost = std::max(rightmost, centreX());
    turned = !mushroom->goRight;
  }
  ASSERT_TRUE(turned);
  EXPECT_NEAR(rightmost, 13 - 0.4f, 0.15f);
  EXPECT_EQ(mushroom->rigid->velocity().x, -5);
  run(0.5f);
  ASSERT_TRUE(mushroom);
  EXPECT_LT(centreX(), rightmost - 2);
}

TEST_F(Mushroom, AMushroomStandingOnABumpedBrickIsThrownAndKeepsThatDirection) {
  ASSERT_TRUE(release());
  // Walking right on the bricks: bump brick 8 from below while the mushroom's middle is just left of
  // the brick's.
  for (int i = 0; i < 100 && centreX() < 7.9f; ++i) frames(1);
  ASSERT_LT(centreX(), 8.3f);
  EXPECT_EQ(mushroom->rigid->velocity().y, 0);  // resting on the bricks: exactly 0
  hero().transform().setPosition({8, -2.6f, 0});
  body->setVelocity({0, 5});
  bool thrown = false;
  for (int i = 0; i < 10 && !thrown; ++i) {
    frames(1);
    thrown = mushroom->rigid->velocity().y > 5;
  }
  ASSERT_TRUE(thrown);
  EXPECT_FALSE(mushroom->goRight);
  EXPECT_EQ(mushroom->rigid->velocity().x, -5);
  // It flies left, lands, meets the left wall and turns right; it is not pushed into the wall.
  bool turned = false;
  for (int i = 0; i < 300 && mushroom && !turned; ++i) {
    frames(1);
    turned = mushroom && mushroom->goRight;
  }
  ASSERT_TRUE(mushroom);
  ASSERT_TRUE(turned);
  run(0.5f);
  ASSERT_TRUE(mushroom);
  EXPECT_EQ(mushroom->rigid->velocity().x, 5);
  EXPECT_GT(centreX(), 4);
}

TEST_F(Mushroom, AMushroomBroughtToAStandstillOrFallenOutOfTheLevelGoes) {
  ASSERT_TRUE(release());
  mushroom->rigid->setVelocity({0, 0});
  frames(3);
  EXPECT_FALSE(mushroom);

  ASSERT_TRUE(release());
  mushroom->transform().setPosition({6, -14.5f, 0});
  frames(1);
  EXPECT_FALSE(mushroom);
}

TEST_F(Mushroom, TakingTheSideTriggerTakesTheMushroom) {
  ASSERT_TRUE(release());
  engine::destroy(mushroom->child.get());
  frames(1);
  EXPECT_FALSE(mushroom);
  EXPECT_EQ(countTemplate(game::objects::kMushroomBonus), 0u);
}

}  // namespace
}  // namespace objects_test
