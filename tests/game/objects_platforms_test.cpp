// Moving and falling platforms: where they turn, carrying a standing hero and not a walking one, the
// column's recirculation, the wheel's octagon and the falling platform. tests/fixtures/maps/
// objects_platforms.tmx: a horizontal shuttle at (20, -2) with distance 10, vertical shuttles at
// (36, -3) and (42, 7), a zig-zag climber at (50, -4), the column at x 60, the wheel's centre at
// (28, 2) and a falling platform at (12, -2).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "game/objects/moving_platform_big.h"
#include "game/objects/moving_platform_horizontal.h"
#include "game/objects/moving_platform_vertical.h"
#include "game/objects/moving_platform_vertical_multi.h"
#include "game/objects/moving_platform_zigzag.h"
#include "game/objects/platform_gravity.h"
#include "objects_test_support.h"

namespace objects_test {
namespace {

class Platforms : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    loader = &build("objects_platforms.tmx");
    // Every platform is within reach of the camera, so all start at the first step.
    game::GameManager::Instance().cameraWidth = 1000;
  }
  template <class T>
  T* platformAt(const char* templ, float x) {
    for (GameObject* o : made(*loader, templ)) {
      if (o->transform().position().x == x) return o->getComponent<T>();
    }
    return nullptr;
  }
  game::MovingPlatformHorizontal& shuttle() {
    return *platformAt<game::MovingPlatformHorizontal>("horizontalPlatofrmPrefab", 20);
  }
  GameObject& hero() { return body->gameObject(); }
  // Stands the test hero on a platform whose top-left corner is at `top`.
  void standOn(Vec3 top, float dx = 1) { makeHero({top.x + dx, top.y + 0.95f, 0}); }

  game::MapLoader* loader = nullptr;
};

TEST_F(Platforms, AMotorPlatformStartsWhenTheCameraComesWithinThreeQuartersOfItsWidth) {
  auto& gm = game::GameManager::Instance();
  gm.cameraWidth = 20;  // reach 15
  auto& p = shuttle();
  frames(3);
  EXPECT_FALSE(p.started);
  EXPECT_EQ(p.rigid->velocity().x, 0);
  engine::Camera::main()->transform().setPosition({5, 0, -10});
  frames(2);
  EXPECT_TRUE(p.started);
  EXPECT_GT(p.rigid->velocity().x, 0);
}

TEST_F(Platforms, TheHorizontalShuttleRunsBetweenItsStartAndDistanceToTheRightAtOneSpeed) {
  auto& p = shuttle();
  frames(2);
  const float speed = p.rigid->velocity().x;
  EXPECT_GE(speed, 6);
  EXPECT_LE(speed, 8);
  EXPECT_EQ(p.initX, 20);
  EXPECT_EQ(p.maxX, 30);
  float lo = 100, hi = -100;
  int turns = 0;
  bool right = true;
  for (int i = 0; i < 600; ++i) {
    frames(1);
    const float x = p.transform().position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    EXPECT_FLOAT_EQ(std::fabs(p.rigid->velocity().x), speed);
    if (p.goRight != right) ++turns, right = p.goRight;
  }
  EXPECT_GE(turns, 4);
  EXPECT_NEAR(lo, 20, speed * 0.02f + 1e-3f);
  EXPECT_NEAR(hi, 30, speed * 0.02f + 1e-3f);
  EXPECT_GE(lo, 20 - speed * 0.02f - 1e-3f);
}

TEST_F(Platforms, AVerticalShuttleTurnsAtHeightSevenAndBackAtItsStart) {
  auto* low = platformAt<game::MovingPlatformVertical>("verticalPlatofrmPrefab", 36);
  auto* atTop = platformAt<game::MovingPlatformVertical>("verticalPlatofrmPrefab", 42);
  ASSERT_TRUE(low && atTop);
  float lo = 100, hi = -100;
  for (int i = 0; i < 600; ++i) {
    frames(1);
    lo = std::min(lo, low->transform().position().y);
    hi = std::max(hi, low->transform().position().y);
  }
  EXPECT_NEAR(hi, 7, 0.2f);
  EXPECT_NEAR(lo, -3, 0.2f);
  // One placed at the turning height has no track and stays.
  EXPECT_TRUE(atTop->started);
  EXPECT_EQ(atTop->transform().position().y, 7);
}

TEST_F(Platforms, AVerticalShuttlePlacedAboveTheTurningHeightShuttlesDownToItAndBack) {
  GameObject& p = engine::instantiate(*engine::Templates::find("verticalPlatofrmPrefab"), {45, 10, 0});
  auto* v = p.getComponent<game::MovingPlatformVertical>();
  float lo = 100, hi = -100;
  for (int i = 0; i < 600; ++i) {
    frames(1);
    lo = std::min(lo, p.transform().position().y);
    hi = std::max(hi, p.transform().position().y);
  }
  EXPECT_TRUE(v->started);
  EXPECT_NEAR(hi, 10, 0.2f);
  EXPECT_NEAR(lo, 7, 0.2f);
}

TEST_F(Platforms, AVerticalShuttleTurningDownTakesAStandingHeroWithIt) {
  auto* v = platformAt<game::MovingPlatformVertical>("verticalPlatofrmPrefab", 36);
  standOn({36, -3, 0});
  bool turned = false;
  for (int i = 0; i < 200 && !turned; ++i) {
    const bool wasUp = v->goUp;
    frames(1);
    if (wasUp && !v->goUp) {
      turned = true;
      // In the step it turned, the hero got the platform's downward velocity.
      EXPECT_TRUE(v->collidesWithPlayer);
      EXPECT_LT(body->velocity().y, -5);
    }
  }
  ASSERT_TRUE(turned);
}

TEST_F(Platforms, AStandingHeroIsCarriedAndAWalkingOneIsNot) {
  auto& p = shuttle();
  standOn({20, -2, 0});
  frames(3);
  ASSERT_TRUE(p.collidesWithPlayer);
  const float platform0 = p.transform().position().x;
  const float hero0 = hero().transform().position().x;
  run(0.5f);
  EXPECT_NEAR(hero().transform().position().x - hero0, p.transform().position().x - platform0, 1e-3f);

  // Walking: the walk moves the hero (here: nothing does), the platform does not.
  walking = true;
  const float hero1 = hero().transform().position().x;
  run(0.1f);  // the platform slides 0.6 to 0.8 under the hero
  EXPECT_EQ(hero().transform().position().x, hero1);
  // Stopping: carried again from here on, without the platform's travel meanwhile.
  walking = false;
  const float platform2 = p.transform().position().x;
  run(0.1f);
  EXPECT_NEAR(hero().transform().position().x - hero1, p.transform().position().x - platform2, 1e-3f);
}

TEST_F(Platforms, TheZigZagClimberRunsBetweenTheEndsOfItsTrack) {
  auto* z = platformAt<game::MovingPlatformZigZag>("zigZagPlatofrmPrefab", 50);
  ASSERT_TRUE(z);
  frames(1);  // at its start it moves left by half its distance: its track is 48..52
  EXPECT_EQ(z->initX, 48);
  EXPECT_EQ(z->initY, -4);
  float lo = 100, hi = -100, bottom = 100, top = -100;
  std::vector<int> directions;
  for (int i = 0; i < 900; ++i) {
    frames(1);
    const Vec3 p = z->transform().position();
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
    if (directions.empty() || directions.back() != z->direction) directions.push_back(z->direction);
  }
  // A leg ends in the step its height enters the next band, up to two steps' travel past the end.
  EXPECT_GE(lo, 48 - 0.25f);
  EXPECT_LE(hi, 52 + 0.25f);
  EXPECT_NEAR(top, -4 + 4 * 4, 0.2f);
  EXPECT_NEAR(bottom, -4, 0.2f);
  // Eight legs, round and round.
  ASSERT_GE(directions.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(directions[i], static_cast<int>(i % 8)) << i;
}

TEST_F(Platforms, AColumnMemberFallingOutOfTheLevelComesBackAboveTheHighest) {
  GameObject* column = made(*loader, "verticalMultiplePlatofrmPrefab")[0];
  auto* main = column->getComponent<game::MovingPlatformVerticalMultiMain>();
  frames(2);
  ASSERT_TRUE(main->started);
  ASSERT_EQ(main->smalls.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(main->smalls[i]->transform().position().y, 14 - 7.8f * static_cast<float>(i), 0.2f);
  }
  EXPECT_EQ(main->last.get(), main->smalls[0].get());
  int comebacks = 0;
  for (int i = 0; i < 900; ++i) {
    GameObject* before = main->last.get();
    const float highest = before->transform().position().y;
    frames(1);
    if (main->last.get() != before) {
      ++comebacks;
      EXPECT_NEAR(main->last->transform().position().y, highest + 7.8f - 6.0f / 60, 0.15f);
    }
    for (const auto& m : main->smalls) EXPECT_GE(m->transform().position().y, -14.2f);
  }
  EXPECT_GE(comebacks, 4);
}

TEST_F(Platforms, TheWheelsSeatsRunClockwiseRoundTheOctagonSnappingAtEachCorner) {
  GameObject* wheel = made(*loader, "quadPlatofrmPrefab")[0];
  auto* quad = wheel->getComponent<game::PlatformQuad>();
  frames(2);
  ASSERT_TRUE(quad->started);
  auto* seat = quad->smalls[0]->getComponent<game::Moving_Platform_Big>();
  ASSERT_TRUE(seat->sta);
  const float R = seat->distance;
  const Vec3 c = wheel->transform().position();
  const Vec2 corners[8] = {{-2 * R / 3, 2 * R / 3}, {0, R},  {2 * R / 3, 2 * R / 3},   {R, 0},
                           {2 * R / 3, -2 * R / 3}, {0, -R}, {-2 * R / 3, -2 * R / 3}, {-R, 0}};
  int turns = 0;
  for (int i = 0; i < 60 * 8 && turns < 9; ++i) {
    const int before = seat->direction;
    frames(1);
    if (seat->direction != before) {
      EXPECT_EQ(seat->direction, (before + 1) % 8);
      const Vec3 p = seat->transform().position();
      // Snapped in the step it turned; at most one more step of the new leg since.
      EXPECT_NEAR(p.x - c.x, corners[before].x, seat->velocity * 0.02f + 1e-3f) << before;
      EXPECT_NEAR(p.y - c.y, corners[before].y, seat->velocity * 0.02f + 1e-3f) << before;
      ++turns;
    }
  }
  EXPECT_GE(turns, 8);  // a whole round in 8 legs of R / v seconds each
  // The other seats started a quarter of the way round each.
  EXPECT_EQ(quad->smalls[1]->getComponent<game::Moving_Platform_Big>()->index, 1);
}

TEST_F(Platforms, TheFallingPlatformDropsJustAfterTheHeroLandsAndGoesBelowTheLevel) {
  GameObject* g = made(*loader, "gravityPlatofrmPrefab")[0];
  engine::Ref<GameObject> ref(g);
  auto* rb = g->getComponent<engine::Rigidbody2D>();
  run(0.3f);
  EXPECT_EQ(rb->bodyType(), engine::BodyType::Static);
  standOn({12, -2, 0}, 0.5f);
  frames(2);  // the feet arrive in the first step
  EXPECT_EQ(rb->bodyType(), engine::BodyType::Static);
  run(0.06f);
  EXPECT_EQ(rb->bodyType(), engine::BodyType::Dynamic);
  run(2.5f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace objects_test
