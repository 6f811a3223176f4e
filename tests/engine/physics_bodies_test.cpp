// Bodies and transforms: resting, sliding over seams, body type switches, fast bodies, hand-moved
// transforms, rotation and mirroring, mass and impulses, layers, repeatability.

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "tests/engine/physics_test_support.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsBodies : public ::testing::Test {
 protected:
  // The counter is a global and outlives the engine, which is new for each test, so it has to
  // start over here.
  void SetUp() override { g_step = 0; }
  Engine engine;
  // Looks up the active scene on each call, so after a scene load it gives the world of the new
  // scene and not a stale reference.
  PhysicsWorld& world() { return SceneManager::activeScene().system<PhysicsWorld>(); }
};

TEST_F(PhysicsBodies, BoxFallsOntoStaticBoxAndRestsOnItsTop) {
  makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box box = makeBox({.name = "box", .position = {0.3f, 4}, .size = {1, 1}, .body = true});
  step(engine, 150);
  // Ground top at 0.5, box half height 0.5: resting centre at 1 (Box2D keeps a slop of 0.005).
  EXPECT_NEAR(pos(box).y, 1.0f, 0.01f);
  // Nothing pushes sideways, so x has to stay where it began, with a far tighter tolerance than
  // the resting height.
  EXPECT_NEAR(pos(box).x, 0.3f, 1e-4f);
  EXPECT_NEAR(box.body->velocity().y, 0.0f, 0.05f);
  // The transform is what the body says.
  EXPECT_EQ(box.body->position(), pos(box));
}

TEST_F(PhysicsBodies, GravityIsASceneSettingAndScalesPerBody) {
  world().setGravity({0, -20});
  Box heavy = makeBox({.name = "a", .position = {0, 0}, .body = true});
  Box floating = makeBox({.name = "b", .position = {5, 0}, .body = true, .gravityScale = 0});
  step(engine, 50);  // one second
  // One second at 20 units per second squared gives a speed of 20 and a fall of about 10. Adding
  // up 50 steps of 0.02 s with the velocity updated first gives 10.2, so the distance below gets a
  // tolerance of 0.3.
  EXPECT_NEAR(heavy.body->velocity().y, -20.0f, 0.01f);
  EXPECT_NEAR(pos(heavy).y, -10.0f, 0.3f);
  // Exact, since with a gravity scale of 0 there is no force that could move the body by even a
  // rounding error.
  EXPECT_EQ(pos(floating).y, 0.0f);
}

struct SeamCase {
  const char* name;
  float speed;
  float edgeRadius;
};

class PhysicsSeams : public PhysicsBodies, public ::testing::WithParamInterface<SeamCase> {};

// A hero-sized box walked across a row of flush one-tile ground boxes, its walking speed re-imposed
// every step and an extra pull down while it falls, as the player's controller does. Started from
// many offsets, so that some step ends just as its leading edge crosses a seam.
TEST_P(PhysicsSeams, BoxWalkedAcrossAdjacentGroundBoxesKeepsItsSpeedOverTheSeams) {
  const SeamCase& c = GetParam();
  world().setGravity({0, -40});
  for (int i = 0; i < 5; ++i) {
    // The centres run from 2 to 6, so the ground spans 1.5 to 6.5 with seams at 2.5, 3.5, 4.5 and
    // 5.5.
    Box g = makeBox({.name = "ground", .position = {2.0f + i, 0}, .size = {1, 1}});
    g.collider->setEdgeRadius(c.edgeRadius);
    // Without friction on either side, a loss of speed can only come from hitting something.
    g.collider->setFriction(0);
  }
  Box box = makeBox({.name = "box", .position = {0, 5}, .size = {0.9f, 0.55f}, .body = true});
  box.collider->setEdgeRadius(c.edgeRadius);
  box.collider->setFriction(0);
  std::vector<int> caught;
  for (int k = 0; k < 100; ++k) {
    // The starts cover x from 1.6 to about 1.83 in steps much smaller than one physics step of
    // walking. A resting centre is at 0.5 + 0.275 = 0.775, so the box starts 0.025 to 0.105 above
    // the ground and lands at differing places.
    box.object->transform().setPosition({1.6f + k * 0.0023f, 0.8f + (k % 5) * 0.02f, 0});
    // The same box serves all 100 starts, so the velocity left from the run before has to go.
    box.body->setVelocity({c.speed, 0});
    bool landed = false, bad = false;
    // At 5.6 the front of the box, 0.45 ahead of its centre, is past the last seam and still above
    // ground. The slowest case moves 0.04 per step and needs about 100 steps, so 200 leaves it
    // twice the time.
    for (int s = 0; s < 200 && pos(box).x < 5.6f; ++s) {
      const Vec2 v = box.body->velocity();
      // Reads the vertical speed first and keeps it, because setting the velocity replaces both
      // parts. The extra 1.5 per step is added only while the box is falling.
      box.body->setVelocity({c.speed, v.y < 0 ? v.y - 1.5f : v.y});
      step(engine);
      const Vec2 after = box.body->velocity();
      landed = landed || box.recorder->count("collision") > 0;
      // Speed is compared after the step and before the next one sets it again; otherwise a hit on
      // a seam would be hidden at once.
      if (pos(box).x > 2.2f && after.x < 0.99f * c.speed) bad = true;  // caught on a side
      if (landed && after.y > 0.5f) bad = true;                        // hopped
    }
    // A box that is stuck for good never reaches 5.6, so the position is checked as well as the
    // flag.
    if (bad || pos(box).x < 5.6f) caught.push_back(k);
  }
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(caught.empty()) << caught.size() << " of 100 starts caught, the first at offset " << caught.front();
}

// The lambda gives each case a readable test name, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, PhysicsSeams,
                         ::testing::Values(SeamCase{"walk", 11, 0.05f}, SeamCase{"run", 18, 0.05f},
                                           SeamCase{"slow", 2, 0.05f}, SeamCase{"run_small_radius", 18, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodies, RoundedCornersStillStopABoxAtAWallAndOnALedge) {
  for (int i = 0; i < 6; ++i)
    makeBox({.name = "ground", .position = {float(i), 0}, .size = {1, 1}}).collider->setEdgeRadius(0.05f);
  Box wall = makeBox({.name = "wall", .position = {5, 1}, .size = {1, 1}});
  wall.collider->setEdgeRadius(0.05f);
  Box box = makeBox({.name = "box", .position = {1, 0.8f}, .size = {0.9f, 0.55f}, .body = true});
  box.collider->setEdgeRadius(0.05f);
  for (int s = 0; s < 60; ++s) {
    // Set again on each step so that the box keeps pushing: 60 steps at 11 would cover 13.2 units,
    // and the wall is about 3 away.
    box.body->setVelocity({11, box.body->velocity().y});
    step(engine);
  }
  // The wall's left face is at 4.5 and the box is 0.45 wide on each side, so it stops at 4.05. The
  // rounding lies inside the given size and adds nothing to it.
  EXPECT_NEAR(pos(box).x, 4.5f - 0.45f, 0.01f) << "walked into the wall";
  // Standing with most of its width over the edge of the top of a pillar, it stays up.
  Box pillar = makeBox({.name = "pillar", .position = {20, 0}, .size = {1, 1}});
  pillar.collider->setEdgeRadius(0.05f);
  // The box now spans 20.35 to 21.25 and the pillar ends at 20.5, so just 0.15 of it is supported,
  // and 0.1 of that lies on rounded corners.
  box.object->transform().setPosition({20.8f, 0.8f, 0});
  box.body->setVelocity({});
  step(engine, 50);
  EXPECT_NEAR(pos(box).y, 0.775f, 0.01f);
}

TEST_F(PhysicsBodies, BodySwitchedToKinematicHoldsStillAndFallsAgainWhenDynamic) {
  makeBox({.name = "ground", .position = {0, -10}, .size = {10, 1}});
  Box box = makeBox({.name = "box", .position = {0, 5}, .body = true});
  step(engine, 20);
  const float fallingVy = box.body->velocity().y;
  // Makes sure that there is a real speed to keep; with a body at rest the next check would prove
  // nothing.
  ASSERT_LT(fallingVy, -2.0f);

  box.body->setBodyType(BodyType::Kinematic);
  EXPECT_EQ(box.body->velocity().y, fallingVy) << "the velocity is kept";
  // The switch keeps the velocity, and a kinematic body goes on moving with it, so holding still
  // takes this call too.
  box.body->setVelocity({});
  const Vec2 held = pos(box);
  step(engine, 30);
  EXPECT_EQ(pos(box), held);

  // Kinematic bodies keep a set velocity, whatever the gravity.
  box.body->setVelocity({1, 0});
  step(engine, 10);
  // 10 steps of 0.02 s at speed 1 make 0.2 units.
  EXPECT_NEAR(pos(box).x, held.x + 0.2f, 1e-4f);
  EXPECT_EQ(pos(box).y, held.y);

  box.body->setKinematic(false);
  // Clears the sideways speed set above, so that what follows is a plain fall from rest.
  box.body->setVelocity({});
  step(engine, 40);
  EXPECT_LT(pos(box).y, held.y - 1.0f);
  EXPECT_LT(box.body->velocity().y, -2.0f);
}

TEST_F(PhysicsBodies, StaticBodyIgnoresVelocityAndImpulse) {
  Box box = makeBox({.name = "box", .position = {0, 0}, .body = true, .type = BodyType::Static});
  box.body->setVelocity({3, 3});
  box.body->addImpulse({3, 3});
  step(engine, 10);
  EXPECT_EQ(pos(box), (Vec2{0, 0}));
  // Reads zero and not the 3, so the velocity was not merely stored for a later change of type.
  EXPECT_EQ(box.body->velocity(), (Vec2{0, 0}));
}

struct FastCase {
  const char* name;
  BodyType floorType;
  float floorThickness;
};

class PhysicsFast : public PhysicsBodies, public ::testing::WithParamInterface<FastCase> {};

// At 60 units per second the hero covers 1.2 units per step. With the thin floor, floor and hero
// together are 0.75 high, so without continuous collision the hero could be above it on one step
// and below it on the next.
TEST_P(PhysicsFast, HeroLaunchedAt60UnitsPerSecondDoesNotPassThroughTheFloor) {
  const FastCase& c = GetParam();
  Box floor = makeBox({.name = "floor",
                       .position = {0, 0},
                       .size = {6, c.floorThickness},
                       .body = c.floorType != BodyType::Static,
                       .type = c.floorType,
                       .gravityScale = 0});
  Box hero = makeBox({.name = "hero", .position = {0, 8}, .size = {0.9f, 0.55f}, .body = true});
  hero.body->setFast(true);
  hero.body->setVelocity({0, -60});
  step(engine, 60);
  const float top = c.floorThickness / 2;
  // The rest height follows the floor: 0.5 + 0.275 = 0.775 on a tile and 0.1 + 0.275 = 0.375 on
  // the thin one.
  EXPECT_NEAR(pos(hero).y, top + 0.275f, 0.02f);
  EXPECT_GE(hero.recorder->count("collision", "floor"), 1);
  // The kinematic floor has a body that could move; the hit must not shift it.
  EXPECT_EQ(pos(floor).y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Floors, PhysicsFast,
                         ::testing::Values(FastCase{"static_tile", BodyType::Static, 1.0f},
                                           FastCase{"static_thin", BodyType::Static, 0.2f},
                                           FastCase{"kinematic_tile", BodyType::Kinematic, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodies, FastFlagSetsContinuousCollisionAgainstDynamicBodies) {
  // A thin dynamic wall held in place by zero gravity; a small fast body thrown at it.
  Box wall = makeBox({.name = "wall", .position = {5, 0}, .size = {0.2f, 4}, .body = true, .gravityScale = 0});
  // Heavy enough that the hit hardly moves the wall, so x = 5 remains a fair mark for the bullet
  // having passed through.
  wall.body->setMass(1000);
  Box bullet = makeBox({.name = "bullet", .position = {0, 0}, .size = {0.2f, 0.2f}, .body = true, .gravityScale = 0});
  bullet.body->setFast(true);
  // 1.8 units per step, against 0.4 for the wall and the bullet together, so checks at the step
  // ends alone could miss the wall.
  bullet.body->setVelocity({90, 0});
  step(engine, 20);
  EXPECT_LT(pos(bullet).x, 5.0f);
  EXPECT_EQ(bullet.recorder->count("collision", "wall"), 1);
}

TEST_F(PhysicsBodies, TransformMovedByHandMovesItsBody) {
  makeBox({.name = "ground", .position = {0, 0}, .size = {40, 1}});
  Box box = makeBox({.name = "box", .position = {0, 1}, .body = true});
  step(engine, 10);
  box.object->transform().setPosition({10, 5, 0});
  step(engine);
  EXPECT_NEAR(pos(box).x, 10.0f, 1e-4f);
  EXPECT_LT(pos(box).y, 5.0f);  // and it falls from there
  EXPECT_GT(pos(box).y, 4.5f);
  // A static collider of its own moves with its transform as well.
  Box post = makeBox({.name = "post", .position = {20, 3}});
  // Puts the post into the world at its old place first, so that the two queries below test a move
  // and not a first placement.
  step(engine);
  post.object->transform().setPosition({-20, 3, 0});
  // There is no step between the move and the query, so queries have to take up transform changes
  // by themselves.
  EXPECT_EQ(world().overlapBox({-20, 3}, {0.5f, 0.5f}).size(), 1u);
  EXPECT_TRUE(world().overlapBox({20, 3}, {0.5f, 0.5f}).empty());
}

TEST_F(PhysicsBodies, KinematicBodyMovedByATweenCarriesItsColliders) {
  Box flyer = makeBox({.name = "flyer", .position = {0, 0}, .body = true, .type = BodyType::Kinematic});
  Box marker = makeBox({.name = "marker", .position = {6, 0}, .size = {0.5f, 0.5f}, .trigger = true});
  TweenOptions o;
  o.time = 1.0f;
  Tween::moveToX(*flyer.object, 10.0f, o);
  // The tween lasts one second, or 50 steps; the 10 steps beyond it show that the flyer stays at
  // its target.
  step(engine, 60);
  EXPECT_NEAR(pos(flyer).x, 10.0f, 1e-4f);
  // The flyer ends well past the marker, so it must enter once and leave once. A collider that
  // jumped to the end with the tween would report neither.
  EXPECT_EQ(marker.recorder->count("enter", "flyer"), 1);
  EXPECT_EQ(marker.recorder->count("exit", "flyer"), 1);
}

TEST_F(PhysicsBodies, RotationAboutZTurnsTheBody) {
  Box bar = makeBox({.name = "bar", .position = {0, 0}, .size = {4, 1}, .body = true, .type = BodyType::Kinematic});
  bar.object->transform().setEulerAngles({0, 0, 90});
  // Now 1 wide and 4 tall.
  EXPECT_EQ(world().overlapBox({0, 1.8f}, {0.1f, 0.1f}).size(), 1u);
  // The unturned bar reached x = 2 and would cover this spot, so the query shows that the old
  // shape is gone, before any step has run.
  EXPECT_TRUE(world().overlapBox({1.8f, 0}, {0.1f, 0.1f}).empty());
  // Angular velocity turns the transform.
  bar.body->setAngularVelocity(90);
  // One second at 90 degrees per second on top of the 90 set by hand makes 180, and the bar lies
  // flat again.
  step(engine, 50);
  EXPECT_NEAR(bar.object->transform().eulerAngles().z, 180.0f, 0.01f);
  EXPECT_EQ(world().overlapBox({1.8f, 0}, {0.1f, 0.1f}).size(), 1u);
}

TEST_F(PhysicsBodies, MirroredObjectFlipsColliderOffsets) {
  Box hero = makeBox({.name = "hero", .position = {0, 0}, .body = true, .type = BodyType::Kinematic});
  hero.collider->setOffset({1, 0});
  GameObject& feet = hero.object->createChild("feet");
  feet.transform().setLocalPosition({2, -1, 0});
  auto& feetCollider = feet.addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
  feetCollider.setTrigger(true);
  EXPECT_EQ(world().overlapBox({1, 0}, {0.1f, 0.1f}).size(), 1u);
  // The feet are a trigger, so this query passes true as its last argument; the queries for the
  // solid body leave it out.
  EXPECT_EQ(world().overlapBox({2, -1}, {0.1f, 0.1f}, kAllLayers, true).size(), 1u);
  // Half a turn about the y axis: x changes sign and y stays. The hero's offset of 1 goes to -1
  // and the feet go from (2, -1) to (-2, -1).
  const Quat facingLeft{0, 1, 0, 0};
  hero.object->transform().setRotation(facingLeft);
  EXPECT_TRUE(world().overlapBox({1, 0}, {0.1f, 0.1f}).empty());
  EXPECT_EQ(world().overlapBox({-1, 0}, {0.1f, 0.1f}).size(), 1u);
  EXPECT_EQ(world().overlapBox({-2, -1}, {0.1f, 0.1f}, kAllLayers, true).size(), 1u);
  step(engine, 5);
  // The physics step leaves a mirrored rotation exactly as it was set.
  EXPECT_EQ(hero.object->transform().rotation(), facingLeft);
  // Lower left corner and size: a box 1 wide centred on the mirrored offset, so it starts at -1 -
  // 0.5 = -1.5.
  EXPECT_EQ(hero.collider->bounds(), (Rect{-1.5f, -0.5f, 1, 1}));
}

TEST_F(PhysicsBodies, ScaleChangesResizeTheCollider) {
  makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box hero = makeBox({.name = "hero", .position = {0, 2}, .body = true});
  hero.object->transform().setLocalScale({0.9f, 0.55f, 1});
  step(engine, 100);
  EXPECT_NEAR(pos(hero).y, 0.5f + 0.275f, 0.01f);
  // Growing in place puts the lower edge at 0.775 - 0.45 = 0.325, which is 0.175 inside the
  // ground, so the box has to be pushed up to rest at 0.95.
  hero.object->transform().setLocalScale({0.9f, 0.9f, 1});  // grown
  step(engine, 100);
  EXPECT_NEAR(pos(hero).y, 0.5f + 0.45f, 0.01f);
}

TEST_F(PhysicsBodies, MassIsOneUnlessSetAndImpulsesChangeVelocityByImpulseOverMass) {
  Box small = makeBox({.name = "small", .position = {0, 0}, .size = {1, 1}, .body = true, .gravityScale = 0});
  Box big = makeBox({.name = "big", .position = {10, 0}, .size = {3, 3}, .body = true, .gravityScale = 0});
  Box heavy = makeBox({.name = "heavy", .position = {20, 0}, .body = true, .gravityScale = 0});
  heavy.body->setMass(2);
  // Lets the bodies come into being first; the impulse on a body that does not exist yet is tested
  // apart, further down.
  step(engine);
  for (Box* b : {&small, &big, &heavy}) b->body->addImpulse({-30, 40});
  // Read without a step in between, so an impulse must show in the velocity at once: -30 over a
  // mass of 1 here, and -30 / 2 = -15 for the heavy one.
  EXPECT_NEAR(small.body->velocity().x, -30.0f, 1e-4f);
  EXPECT_NEAR(big.body->velocity().y, 40.0f, 1e-4f) << "mass does not follow the collider size";
  EXPECT_NEAR(heavy.body->velocity().x, -15.0f, 1e-4f);
  // Before the body exists (made and hit in one frame) the impulse still counts.
  Box fresh = makeBox({.name = "fresh", .position = {30, 0}, .body = true, .gravityScale = 0});
  fresh.body->addImpulse({30, 40});
  step(engine);
  EXPECT_NEAR(fresh.body->velocity().x, 30.0f, 1e-4f);
  // One step at speed 40 is 40 * 0.02 = 0.8, so the early impulse already moves the body in its
  // first step.
  EXPECT_NEAR(pos(fresh).y, 0.8f, 1e-4f);
}

TEST_F(PhysicsBodies, DragSlowsTheBody) {
  Box a = makeBox({.name = "a", .position = {0, 0}, .body = true, .velocity = {10, 0}, .gravityScale = 0});
  Box b = makeBox({.name = "b", .position = {0, 5}, .body = true, .velocity = {10, 0}, .gravityScale = 0});
  b.body->setDrag(3);
  step(engine, 25);
  EXPECT_NEAR(a.body->velocity().x, 10.0f, 1e-4f);
  // Half a second with a drag of 3 leaves about 10 * e^-1.5 = 2.2. The bounds are wide enough for
  // the solver's own way of applying drag.
  EXPECT_LT(b.body->velocity().x, 3.0f);
  EXPECT_GT(b.body->velocity().x, 1.0f);
}

TEST_F(PhysicsBodies, LayerMatrixDecidesWhatCollidesAndChangesAtRunTime) {
  world().setLayerCollision(3, 4, false);
  // Set as (3, 4) and read as (4, 3): the matrix is symmetric.
  EXPECT_FALSE(world().layersCollide(4, 3));
  EXPECT_TRUE(world().layersCollide(3, 3));
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  ground.object->setLayer(4);
  Box box = makeBox({.name = "box", .position = {0, 2}, .body = true});
  box.object->setLayer(3);
  step(engine, 40);
  EXPECT_LT(pos(box).y, 0.0f) << "fell through";
  // A falling block moving itself to layer 0 lands from then on.
  Box lower = makeBox({.name = "lower", .position = {0, -6}, .size = {10, 1}});
  lower.object->setLayer(4);
  box.object->setLayer(0);
  step(engine, 100);
  // The lower ground's top is at -5.5 and the box is 0.5 high on each side of its centre, so it
  // rests at -5. Layers 0 and 4 still collide, since only the pair 3 and 4 was switched off.
  EXPECT_NEAR(pos(box).y, -5.0f, 0.01f);
}

TEST_F(PhysicsBodies, ColliderAddedUnderABodyMovesWithItAndABodyAddedLaterAdoptsColliders) {
  Box parent = makeBox({.name = "parent", .position = {0, 10}, .body = true, .gravityScale = 0});
  parent.body->setVelocity({5, 0});
  GameObject& child = parent.object->createChild("child");
  child.transform().setLocalPosition({0, -2, 0});
  child.addComponent<BoxCollider2D>();
  step(engine, 50);
  EXPECT_NEAR(child.transform().position().x, 5.0f, 1e-3f);
  // Parent at x = 5 after one second and y = 10, the child 2 below it: the collider must be found
  // at (5, 8).
  EXPECT_EQ(world().overlapBox({5, 8}, {0.1f, 0.1f}).size(), 1u);
  // The child's collider belongs to the parent's body and makes none of its own.
  EXPECT_EQ(world().bodyCount(), 1u);

  // A collider first static on its own, then under a body added later.
  GameObject& crate = SceneManager::activeScene().createObject("crate");
  crate.transform().setPosition({40, 5, 0});
  GameObject& lid = crate.createChild("lid");
  lid.addComponent<BoxCollider2D>();
  step(engine, 10);
  // With no body above it the lid must not fall; this is the state that the later body has to take
  // over.
  EXPECT_NEAR(lid.transform().position().y, 5.0f, 1e-5f);
  crate.addComponent<Rigidbody2D>();
  step(engine, 25);
  EXPECT_LT(lid.transform().position().y, 4.0f);
  // The lid is found once at its new place, so the collider did move from its static state to the
  // new body.
  EXPECT_EQ(world().overlapBox(lid.transform().position().xy(), {0.1f, 0.1f}).size(), 1u);
}

TEST_F(PhysicsBodies, ObjectKeptAcrossSceneLoadsTakesItsPhysicsAlong) {
  SceneManager::registerScene("Next", [](Scene&) {});
  // With 0 steps the scene changes before the keeper has ever been simulated, with 1 step after
  // its body is in the old world. Both have to carry on in the new one.
  for (int stepsBefore : {0, 1}) {
    Box keeper = makeBox({.name = "keeper", .position = {0, 10}, .body = true});
    dontDestroyOnLoad(*keeper.object);
    step(engine, stepsBefore);
    SceneManager::loadSceneNow("Next");
    // Taken after the load, so the fall is measured in the new scene alone.
    const float y = pos(keeper).y;
    step(engine, 10);
    EXPECT_LT(pos(keeper).y, y - 0.1f) << "still falling after " << stepsBefore << " steps in the old scene";
    // Each scene has its world: the kept object meets what is kept with it.
    Box floor = makeBox({.name = "floor", .position = {0, pos(keeper).y - 2}, .size = {4, 1}});
    dontDestroyOnLoad(*floor.object);
    step(engine, 60);
    EXPECT_EQ(keeper.recorder->count("collision", "floor"), 1);
    // Kept objects outlive scene loads, so without this the first round's keeper and floor would
    // still be around in the second.
    destroy(*keeper.object);
    destroy(*floor.object);
    step(engine);
  }
}

// Every position of a scripted run, as raw bits.
std::vector<uint32_t> scriptedRun() {
  // A new engine and a reset counter for each run, so that the second run can't start from
  // anything the first one left.
  Engine e;
  g_step = 0;
  std::vector<Box> boxes;
  makeBox({.name = "ground", .position = {10, 0}, .size = {30, 1}});
  makeBox({.name = "coin", .position = {6, 1.5f}, .size = {0.5f, 0.5f}, .trigger = true});
  for (int i = 0; i < 8; ++i) {
    // The speeds run from 3 down to -4, so the left boxes move right and the right ones left, and
    // they meet on the way. Contacts are where a difference in solving order would show.
    boxes.push_back(makeBox({.name = "b",
                             .position = {1.0f + i * 1.3f, 2.0f + i * 0.7f},
                             .size = {0.8f, 0.8f},
                             .body = true,
                             .velocity = {3.0f - i, 0}}));
    // Every second box may turn, so rotation is part of the comparison as well.
    boxes.back().body->setFreezeRotation(i % 2 == 0);
  }
  Box platform = makeBox({.name = "platform",
                          .position = {4, 4},
                          .size = {3, 0.5f},
                          .body = true,
                          .type = BodyType::Kinematic,
                          .velocity = {1, 0.5f}});
  std::vector<uint32_t> bits;
  for (int f = 0; f < 240; ++f) {
    if (f == 60) boxes[2].body->addImpulse({0, 12});
    if (f == 90) platform.body->setVelocity({-1, 0});
    // Frames last 1/60 s while the other tests count 50 steps to a second, so the run also covers
    // how frames and physics steps fall together.
    e.frame(1.0f / 60.0f);
    for (const Box& b : boxes) {
      const Vec3 p = b.object->transform().position();
      // Bits and not floats, so that even 0 and -0 count as different. Each frame adds 3 values
      // for each of 8 boxes, 24 in all; the repeat test counts back 24 from the end to reach the
      // first box's x in the last frame, so change both together.
      bits.push_back(std::bit_cast<uint32_t>(p.x));
      bits.push_back(std::bit_cast<uint32_t>(p.y));
      bits.push_back(std::bit_cast<uint32_t>(b.object->transform().rotation().z));
    }
  }
  return bits;
}

// A box left resting on the ground long enough to fall asleep, then something changes around it.
struct WakeCase {
  const char* name;
  std::function<void(Box& box, Box& ground)> change;
  std::function<bool(const Box& box)> answered;  // after 30 more steps
};

class PhysicsWake : public PhysicsBodies, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(PhysicsWake, ABodyAsleepOnTheGroundAnswersWhatChangesAroundIt) {
  const WakeCase& c = GetParam();
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box box = makeBox({.name = "box", .position = {0, 1.2f}, .body = true});
  step(engine, 150);  // three seconds at rest
  // If the box is not at rest here, the change below would not be testing a sleeping body, so the
  // test stops.
  ASSERT_NEAR(pos(box).y, 1.0f, 0.01f);
  c.change(box, ground);
  step(engine, 30);
  EXPECT_TRUE(c.answered(box)) << c.name << ": the box is at " << pos(box).x << ", " << pos(box).y;
}

bool fell(const Box& b) {
  // The box rests at y = 1 on ground centred at 0, so a centre below 0 can't be reached while the
  // ground still holds it.
  return pos(b).y < 0.0f;
}

// Each check asks for a result that a sleeping body could not give. The wall, for example, has its
// right face at -0.1 and so overlaps the box, whose left face is at -0.5; pushed clear, the box
// has to end near 0.4, past the 0.3 asked for.
INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsWake,
    ::testing::Values(
        WakeCase{"ground disabled", [](Box&, Box& g) { g.collider->setEnabled(false); }, fell},
        WakeCase{"ground removed", [](Box&, Box& g) { engine::destroy(g.object); }, fell},
        WakeCase{"ground moved away by hand",
                 [](Box&, Box& g) { g.object->transform().setPosition({30, 0, 0}); }, fell},
        WakeCase{"box moved up by hand", [](Box& b, Box&) { b.object->transform().setPosition({2, 4, 0}); },
                 [](const Box& b) { return pos(b).x == 2.0f && pos(b).y < 3.5f; }},
        WakeCase{"gravity turned over", [](Box& b, Box&) { b.body->setGravityScale(-1); },
                 [](const Box& b) { return pos(b).y > 1.5f; }},
        WakeCase{"box moved to a layer that passes through the ground",
                 [](Box& b, Box&) {
                   // Switches off the pair before the box moves to layer 5, so by the next step
                   // the ground no longer holds it.
                   PhysicsWorld::of(*b.object).setLayerCollision(0, 5, false);
                   b.object->setLayer(5);
                 },
                 fell},
        WakeCase{"a kinematic pusher walks into it",
                 [](Box&, Box&) {
                   // In 30 steps the pusher goes 4 * 0.6 = 2.4 units, from -3 to -0.6. Its right
                   // face then stands at -0.1, which leaves the box near 0.4.
                   makeBox({.name = "pusher", .position = {-3, 1.2f}, .body = true, .type = BodyType::Kinematic,
                            .velocity = {4, 0}});
                 },
                 [](const Box& b) { return pos(b).x > 0.2f; }},
        WakeCase{"a static trigger placed over it",
                 [](Box&, Box&) { makeBox({.name = "marker", .position = {0, 1}, .trigger = true}); },
                 [](const Box& b) { return b.recorder->count("enter", "marker") == 1; }},
        WakeCase{"a static wall placed into it",
                 [](Box&, Box&) { makeBox({.name = "wall", .position = {-0.6f, 1.5f}, .size = {1, 2}}); },
                 [](const Box& b) { return pos(b).x > 0.3f; }}),
    [](const ::testing::TestParamInfo<WakeCase>& i) {
      std::string n = i.param.name;
      // Test names allow letters, digits and underscores, so "ground disabled" becomes
      // "ground_disabled". The cast is needed because isalnum is undefined for negative values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST(PhysicsRepeat, SameScriptedRunTwiceGivesBitIdenticalPositions) {
  const std::vector<uint32_t> first = scriptedRun();
  const std::vector<uint32_t> second = scriptedRun();
  ASSERT_EQ(first.size(), second.size());
  // Compared as a whole inside EXPECT_TRUE, so a failure doesn't print thousands of numbers.
  EXPECT_TRUE(first == second);
  // And something did move.
  EXPECT_NE(first.front(), first[first.size() - 24]);
}

}  // namespace
