// Ray casts, box overlaps and the debug outlines.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics_test_support.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsQueries : public ::testing::Test {
 protected:
  void SetUp() override { g_step = 0; }
  Engine engine;
  PhysicsWorld& world() { return SceneManager::activeScene().system<PhysicsWorld>(); }
};

TEST_F(PhysicsQueries, RaycastFindsTheFirstSurfaceWithPointNormalAndFraction) {
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box block = makeBox({.name = "block", .position = {3, 4}, .size = {1, 1}});
  // Made this frame, before any step: queries see it.
  RaycastHit2D down = world().raycast({0.25f, 5}, {0, -1}, 10);
  ASSERT_TRUE(down);
  EXPECT_EQ(down.collider, ground.collider);
  EXPECT_NEAR(down.point.y, 0.5f, 1e-5f);
  EXPECT_NEAR(down.point.x, 0.25f, 1e-6f);
  EXPECT_NEAR(down.normal.y, 1.0f, 1e-6f);
  EXPECT_NEAR(down.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(down.fraction, 0.45f, 1e-6f);
  // The nearer of two along the ray.
  RaycastHit2D side = world().raycast({0, 4}, {1, 0}, 10);
  ASSERT_TRUE(side);
  EXPECT_EQ(side.collider, block.collider);
  EXPECT_NEAR(side.point.x, 2.5f, 1e-5f);
  EXPECT_NEAR(side.normal.x, -1.0f, 1e-6f);
  // Too short, pointing away, no direction.
  EXPECT_FALSE(world().raycast({0.25f, 5}, {0, -1}, 4.4f));
  EXPECT_FALSE(world().raycast({0.25f, 5}, {0, 1}, 100));
  EXPECT_FALSE(world().raycast({0.25f, 5}, {0, 0}, 100));
  // Starting inside a collider: that one is skipped.
  RaycastHit2D fromInside = world().raycast({3, 4}, {0, -1}, 10);
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside.collider, ground.collider);
  // Starting on a surface hits it at once.
  RaycastHit2D onTop = world().raycast({0, 0.5f}, {0, -1}, 1);
  ASSERT_TRUE(onTop);
  EXPECT_EQ(onTop.distance, 0.0f);
}

TEST_F(PhysicsQueries, RaycastHonoursLayersTriggersAndRoundedCorners) {
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box water = makeBox({.name = "water", .position = {0, 3}, .size = {10, 2}, .trigger = true});
  Box enemy = makeBox({.name = "enemy", .position = {0, 1.5f}, .size = {1, 1}});
  enemy.object->setLayer(9);
  EXPECT_EQ(world().raycast({0, 6}, {0, -1}, 10).collider, enemy.collider);
  EXPECT_EQ(world().raycast({0, 6}, {0, -1}, 10, ~(1u << 9)).collider, ground.collider);
  EXPECT_EQ(world().raycast({0, 6}, {0, -1}, 10, kAllLayers, true).collider, water.collider);
  // A rounded corner: a ray grazing the corner region misses the square corner but hits the arc.
  Box round = makeBox({.name = "round", .position = {20, 0}, .size = {2, 2}});
  round.collider->setEdgeRadius(0.5f);
  // Diagonal towards the corner at (21, 1): the arc is at 0.5 - 0.5 / sqrt(2) inside it.
  RaycastHit2D diag = world().raycast({23, 3}, {-1, -1}, 10);
  ASSERT_TRUE(diag);
  const float inset = 0.5f - 0.5f / std::sqrt(2.0f);
  EXPECT_NEAR(diag.point.x, 21 - inset, 1e-4f);
  EXPECT_NEAR(diag.point.y, 1 - inset, 1e-4f);
  EXPECT_NEAR(diag.normal.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_FALSE(world().raycast({21.0f, 3}, {0.02f, -1}, 10)) << "passes the rounded-off corner";
}

TEST_F(PhysicsQueries, OverlapBoxListsCollidersInCreationOrder) {
  Box a = makeBox({.name = "a", .position = {0, 0}});
  Box b = makeBox({.name = "b", .position = {1, 0}, .body = true, .type = BodyType::Kinematic});
  Box t = makeBox({.name = "t", .position = {0.5f, 0}, .trigger = true});
  Box c = makeBox({.name = "c", .position = {5, 0}});
  c.object->setLayer(2);
  EXPECT_EQ(world().overlapBox({0.5f, 0}, {1, 1}), (std::vector<Collider2D*>{a.collider, b.collider}));
  EXPECT_EQ(world().overlapBox({0.5f, 0}, {1, 1}, kAllLayers, true),
            (std::vector<Collider2D*>{a.collider, b.collider, t.collider}));
  EXPECT_EQ(world().overlapBox({0, 0}, {20, 20}, 1u << 2), (std::vector<Collider2D*>{c.collider}));
  // Touching edges count; a gap does not.
  EXPECT_EQ(world().overlapBox({6, 0}, {1, 1}).size(), 1u);
  EXPECT_TRUE(world().overlapBox({6.01f, 0}, {1, 1}).empty());
  // Destroyed objects are gone for queries at once; disabled colliders too.
  destroy(*a.object);
  b.collider->setEnabled(false);
  EXPECT_TRUE(world().overlapBox({0.5f, 0}, {1, 1}).empty());
  step(engine);
  EXPECT_TRUE(world().overlapBox({0.5f, 0}, {1, 1}).empty());
}

TEST_F(PhysicsQueries, DebugOutlinesGiveWorldCornersTriggerFlagAndBodyType) {
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {4, 1}});
  makeBox({.name = "coin", .position = {2, 3}, .size = {0.5f, 0.5f}, .trigger = true});
  Box hero = makeBox({.name = "hero", .position = {-2, 3}, .body = true});
  hero.object->transform().setLocalScale({2, 1, 1});
  hero.object->transform().setEulerAngles({0, 0, 90});
  const std::vector<ColliderOutline> all = world().debugOutlines();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, ground.collider);
  EXPECT_FALSE(all[0].trigger);
  EXPECT_EQ(all[0].bodyType, BodyType::Static);
  EXPECT_EQ(all[0].corners[0], (Vec2{-2, -0.5f}));
  EXPECT_EQ(all[0].corners[2], (Vec2{2, 0.5f}));
  EXPECT_TRUE(all[1].trigger);
  EXPECT_EQ(all[1].corners[1], (Vec2{2.25f, 2.75f}));
  step(engine);
  EXPECT_EQ(world().debugOutlines()[2].bodyType, BodyType::Dynamic);
  // Scaled 2 wide, then turned a quarter: 1 wide and 2 tall.
  const Rect r = hero.collider->bounds();
  EXPECT_NEAR(r.width, 1.0f, 1e-5f);
  EXPECT_NEAR(r.height, 2.0f, 1e-5f);
}

}  // namespace
