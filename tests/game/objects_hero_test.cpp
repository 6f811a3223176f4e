// The level objects with the real hero (his template, controller and feet counting) in small inline
// maps: his jump opens a bonus block, a crumbling block giving way under one foot leaves him standing
// on the ground under the other, a trampoline throws him up, and a platform carries him.

#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "game/core/level_report.h"
#include "game/objects/block_bonus.h"
#include "game/objects/moving_platform_horizontal.h"
#include "game/objects/stand_destroy_block.h"
#include "game/objects/trampoline.h"
#include "hero_test_support.h"

namespace {

using engine::Action;
using engine::InputScript;
using hero_testing::physicsObject;

std::string layer(int id, const char* name, const std::string& objects) {
  return " <objectgroup id=\"" + std::to_string(id) + "\" name=\"" + name + "\">\n" + objects + " </objectgroup>\n";
}

std::string withProperty(int id, int x, int y, int w, int h, const char* value) {
  return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x * 16) + "\" y=\"" +
         std::to_string(y * 16) + "\" width=\"" + std::to_string(w * 16) + "\" height=\"" + std::to_string(h * 16) +
         "\">\n   <properties><property name=\"1\" value=\"" + value + "\"/></properties>\n  </object>\n";
}

class ObjectsWithTheHero : public hero_testing::HeroLevel {
 protected:
  template <class T>
  T* first() {
    return engine::findObjectOfType<T>();
  }
};

TEST_F(ObjectsWithTheHero, HisJumpOpensTheBonusBlockAboveHim) {
  // The block's bottom is 3.25 above his head when he stands on the ground (top at -5).
  build(flatGround(), 5.5f, 10, 60, layer(5, "bonus_blocks", withProperty(50, 6, 8, 1, 1, "coin")));
  settle();
  game::LevelReport::clearEvents();
  auto* block = first<game::Block_Bonus>();
  ASSERT_TRUE(block);
  ASSERT_NEAR(pos().x, 6, 0.01f);
  play(InputScript().holdAction(2, Action::Jump, 30));
  frames(60);
  EXPECT_FALSE(block->active);
  ASSERT_EQ(game::LevelReport::count("object"), 2);  // the block opened, the coin came out
  EXPECT_EQ(*game::LevelReport::events()[0].field("what"), game::ReportValue("opened"));
}

TEST_F(ObjectsWithTheHero, ACrumblingBlockGoingFromUnderOneFootTakesOnlyItsOwnContact) {
  // The crumbling block at x 10 and a piece of ground at x 11 both have their tops at -4; the hero
  // stands on the seam between them.
  build(flatGround() + physicsObject(2, 11, 11, 1, 1), 10.5f, 9, 60,
        layer(5, "stand_destroy_blocks", physicsObject(50, 10, 11, 1, 1)));
  settle();
  engine::Ref<game::Stand_Destroy_Block> block(first<game::Stand_Destroy_Block>());
  ASSERT_TRUE(block);
  ASSERT_EQ(hero().feetContact, 2);
  const float y = pos().y;
  frames(80);  // 1.33 s: cracked three times and gone
  EXPECT_FALSE(block);
  EXPECT_EQ(hero().feetContact, 1);
  EXPECT_NEAR(pos().y, y, 0.01f);
}

TEST_F(ObjectsWithTheHero, TheTrampolineThrowsHimHigh) {
  build(flatGround(), 9.5f, 6, 60, layer(5, "trampoline", physicsObject(50, 10, 10, 1, 2)));
  auto* t = first<game::Trampoline>();
  ASSERT_TRUE(t);
  float fastest = 0;
  bool pressed = false;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    pressed = pressed || t->started;
    fastest = std::max(fastest, hero().GetYVelocity());
  }
  EXPECT_TRUE(pressed);
  EXPECT_GT(fastest, 50);
}

TEST_F(ObjectsWithTheHero, AHorizontalPlatformCarriesHimWhileHeStandsStill) {
  // The platform starts at once and moves on while he falls onto its middle.
  build(flatGround(8), 14, 6, 60, layer(5, "platform_horizontal", withProperty(50, 12, 9, 3, 1, "6")));
  auto* p = first<game::MovingPlatformHorizontal>();
  ASSERT_TRUE(p);
  for (int i = 0; i < 120 && !p->collidesWithPlayer; ++i) frames(1);
  ASSERT_TRUE(p->collidesWithPlayer);
  const float heroX = pos().x;
  const float platformX = p->transform().position().x;
  frames(20);
  EXPECT_TRUE(p->collidesWithPlayer);
  EXPECT_NEAR(pos().x - heroX, p->transform().position().x - platformX, 0.02f);
  EXPECT_GT(pos().x - heroX, 1);
}

}  // namespace
