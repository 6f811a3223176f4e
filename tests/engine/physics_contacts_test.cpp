// Contact reports as the game relies on them: trigger begin / stay / end, collision begin, reports
// to the collider's own object, triggers on kinematic and static bodies, ends on disable and removal,
// changes made inside reports, ground contact counting and riding platforms.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/physics_test_support.h"

using namespace engine;
using namespace physics_test;

namespace {

// Runs small scenes built with makeBox through whole engine steps and compares what each object's
// recorder logged with the expected begins, stays, ends and collisions. The usual path is to place
// the boxes, step so contacts form, change something between steps or inside a recorder callback,
// step again, then read the logs and the world's counts. Expected numbers follow from a step of
// 0.02 s: a body at speed 5 travels 0.1 units per step. The fixture supplies the engine and access
// to the active scene's physics world, and restarts the global step counter for each test.
class PhysicsContacts : public ::testing::Test {
 protected:
  // The counter is a global shared by the tests, so without this reset a check against a fixed
  // step, such as g_step == 3 in the last test, would depend on which tests ran before.
  void SetUp() override { g_step = 0; }
  Engine engine;
  PhysicsWorld& world() { return SceneManager::activeScene().system<PhysicsWorld>(); }
};

// The reports one side got from `other`: one begin, a stay at every step after it while the overlap
// lasts, one end. Returns the number of steps from begin to end.
int expectBeginStaysEnd(const ContactRecorder& r, const std::string& other) {
  std::vector<Report> mine;
  for (const Report& x : r.reports) {
    // Filtering keeps the order of arrival, so an entry's index in mine can be compared with its
    // distance in steps from the begin.
    if (x.other == other) mine.push_back(x);
  }
  // ASSERT_ macros need a function that returns void, so this records the failure and the next
  // line returns by hand before front() and the size() - 2 index are used.
  EXPECT_GE(mine.size(), 2u);
  if (mine.size() < 2) return 0;
  EXPECT_EQ(mine.front().what, "enter");
  EXPECT_EQ(mine.back().what, "exit");
  // The bound leaves out the last entry, which is the end. With just a begin and an end the loop
  // body does not run.
  for (size_t i = 1; i + 1 < mine.size(); ++i) {
    EXPECT_EQ(mine[i].what, "stay") << "report " << i;
    EXPECT_EQ(mine[i].step, mine.front().step + static_cast<int>(i)) << "a stay every step";
  }
  // For a begin at step 20 and stays at 21 to 39 the end must come at 40, and 20 is returned. With
  // no stays, the entry before the end is the begin itself, so the end must follow it by one step.
  EXPECT_EQ(mine.back().step, mine[mine.size() - 2].step + 1) << "the end right after the last stay";
  return mine.back().step - mine.front().step;
}

// One row pairs a mover, which has a body in each case, with a target at the origin that may have
// none. At least one of the two is a trigger in each row, so the mover passes through.
struct PairCase {
  const char* name;
  BodyType moverType;
  bool moverTrigger;
  bool targetBody;  // false: a collider with no body (static)
  BodyType targetType;
  bool targetTrigger;
};

class PhysicsTriggerPairs : public PhysicsContacts, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsTriggerPairs, TriggerReportsBeginOnceStayEveryStepEndOnceWhenLeft) {
  const PairCase& c = GetParam();
  Box target = makeBox({.name = "target",
                        .position = {0, 0},
                        .body = c.targetBody,
                        .type = c.targetType,
                        .trigger = c.targetTrigger,
                        .gravityScale = 0});
  // Zero gravity keeps a dynamic mover on y = 0, so dynamic and kinematic movers take the same
  // path and share one expected result.
  Box mover = makeBox({.name = "mover",
                       .position = {-3, 0},
                       .body = true,
                       .type = c.moverType,
                       .trigger = c.moverTrigger,
                       .velocity = {5, 0},
                       .gravityScale = 0});
  // 60 steps of 0.1 carry the mover from x = -3 to x = 3, well past the target, so the end has
  // been reported by the time the logs are read.
  step(engine, 60);
  EXPECT_NEAR(pos(mover).x, 3.0f, 1e-3f) << "a trigger does not push";
  // Outlines touch from x = -1 to x = 1: 2 units at 0.1 per step.
  const int a = expectBeginStaysEnd(*target.recorder, "mover");
  const int b = expectBeginStaysEnd(*mover.recorder, "target");
  // The outlines first touch at step 20 and part at step 40, both exactly on a step boundary, so
  // rounding may shift either one by a step. The two sides must still agree exactly with each
  // other.
  EXPECT_NEAR(a, 20, 1);
  EXPECT_EQ(a, b);
  EXPECT_EQ(target.recorder->count("collision"), 0);
}

// The lambda at the end turns the name field into the test's name, so names must be unique within
// the list and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PhysicsTriggerPairs,
    ::testing::Values(
        PairCase{"dynamic_through_static_trigger", BodyType::Dynamic, false, false, BodyType::Static, true},
        PairCase{"dynamic_trigger_over_static_box", BodyType::Dynamic, true, false, BodyType::Static, false},
        PairCase{"kinematic_flyer_meets_static_trigger", BodyType::Kinematic, false, false, BodyType::Static, true},
        PairCase{"kinematic_trigger_meets_static_box", BodyType::Kinematic, true, false, BodyType::Static, false},
        PairCase{"kinematic_trigger_meets_kinematic_trigger", BodyType::Kinematic, true, true, BodyType::Kinematic,
                 true},
        PairCase{"kinematic_flyer_meets_trigger_on_static_body", BodyType::Kinematic, false, true, BodyType::Static,
                 true},
        PairCase{"dynamic_trigger_meets_dynamic_trigger", BodyType::Dynamic, true, true, BodyType::Dynamic, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, TwoOverlappingStaticTriggersMeet) {
  Box a = makeBox({.name = "a", .position = {0, 0}, .trigger = true});
  Box b = makeBox({.name = "b", .position = {0.5f, 0}, .trigger = true});
  // This box spans 2.5 to 3.5 while b ends at 1.0, so it overlaps neither of the others and must
  // stay silent.
  Box far = makeBox({.name = "far", .position = {3, 0}, .trigger = true});
  step(engine, 3);
  EXPECT_EQ(a.recorder->sequence(), (std::vector<std::string>{"enter:b", "stay:b", "stay:b"}));
  EXPECT_EQ(b.recorder->sequence(), (std::vector<std::string>{"enter:a", "stay:a", "stay:a"}));
  EXPECT_TRUE(far.recorder->reports.empty());
  // Moved apart by hand: the end is reported.
  b.object->transform().setPosition({-5, 0, 0});
  // The move only sets the transform; the end is looked for after a step has run. By then b spans
  // -5.5 to -4.5, clear of a, which starts at -0.5.
  step(engine);
  EXPECT_EQ(a.recorder->reports.back().what, "exit");
  EXPECT_EQ(b.recorder->reports.back().what, "exit");
}

// Trigger pairs between two static bodies are kept from step to step: every change to either side
// (a move by hand, a new size, a layer, a body of its own, removal) must still begin or end them, and
// a change to both sides at once must keep what still overlaps.
struct StaticChange {
  const char* name;
  std::function<void(Box& zone, Box& box)> change;
  bool stillMeet;
};

class PhysicsKeptStaticPairs : public PhysicsContacts, public ::testing::WithParamInterface<StaticChange> {};

TEST_P(PhysicsKeptStaticPairs, ChangesToEitherSideBeginOrEndThePair) {
  const StaticChange& c = GetParam();
  // The zone spans -1 to 1 and the box 0.2 to 1.2, so they overlap by 0.8. Neither has a body,
  // which makes this a pair of two static sides.
  Box zone = makeBox({.name = "zone", .position = {0, 0}, .size = {2, 2}, .trigger = true});
  Box box = makeBox({.name = "box", .position = {0.7f, 0}});
  Box far = makeBox({.name = "far", .position = {10, 0}});
  step(engine, 2);
  // Stopping here on a mismatch also guarantees the two entries that are skipped below with
  // begin() + 2.
  ASSERT_EQ(zone.recorder->sequence(), (std::vector<std::string>{"enter:box", "stay:box"}));
  c.change(zone, box);
  step(engine, 2);
  const std::vector<std::string> all = zone.recorder->sequence();
  const std::vector<std::string> after(all.begin() + 2, all.end());
  if (c.stillMeet) {
    // Two plain stays mean the pair was carried over. An end followed by a new begin would fail
    // here, even where the box has just been given a body.
    EXPECT_EQ(after, (std::vector<std::string>{"stay:box", "stay:box"}));
  } else {
    // front() on an empty vector is undefined, so a missing report has to stop the test first.
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "exit:box");
  }
  // Holds for the rows that move the zone to x = 20 too: it then spans 19 to 21, and the far box
  // ends at 10.5.
  EXPECT_EQ(zone.recorder->count("enter", "far"), 0);
  // The far box brought into the zone (wherever it is now) by hand begins a pair of its own.
  far.object->transform().setPosition(zone.object->transform().position() + Vec3{0, 0.05f, 0});
  step(engine);
  EXPECT_EQ(zone.recorder->count("enter", "far"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsKeptStaticPairs,
    ::testing::Values(StaticChange{"box_moved_away",
                                   [](Box&, Box& b) {
                                     b.object->transform().setPosition({5, 0, 0});
                                   },
                                   false},
                      StaticChange{"zone_moved_away",
                                   [](Box& z, Box&) {
                                     z.object->transform().setPosition({-5, 0, 0});
                                   },
                                   false},
                      StaticChange{"box_moved_within",
                                   [](Box&, Box& b) {
                                     // The box now spans -1 to 0, still inside the zone, so a move
                                     // alone must not restart the pair.
                                     b.object->transform().setPosition({-0.5f, 0, 0});
                                   },
                                   true},
                      StaticChange{"both_moved_together",
                                   [](Box& z, Box& b) {
                                     // Between these two calls the boxes are 19.3 units apart, but
                                     // no step runs there, so that state must not be reported.
                                     // Their offset of 0.7 is the same as before.
                                     z.object->transform().setPosition({20, 0, 0});
                                     b.object->transform().setPosition({20.7f, 0, 0});
                                   },
                                   true},
                      StaticChange{"box_made_a_trigger_and_both_moved",
                                   [](Box& z, Box& b) {
                                     // The pair changes from trigger and solid to two triggers
                                     // while both sides also move, and must still continue without
                                     // a new begin.
                                     b.collider->setTrigger(true);
                                     z.object->transform().setPosition({20, 0, 0});
                                     b.object->transform().setPosition({20.7f, 0, 0});
                                   },
                                   true},
                      StaticChange{"zone_shrunk",
                                   [](Box& z, Box&) {
                                     // The zone now reaches only to x = 0.1 while the box starts
                                     // at 0.2, so the pair ends although neither object moved.
                                     z.collider->setSize({0.2f, 0.2f});
                                   },
                                   false},
                      StaticChange{"box_on_a_masked_layer",
                                   [](Box&, Box& b) {
                                     // The boxes still overlap after this change, so the end can
                                     // come only from the layer matrix.
                                     SceneManager::activeScene().system<PhysicsWorld>().setLayerCollision(0, 9, false);
                                     b.object->setLayer(9);
                                   },
                                   false},
                      StaticChange{"box_switched_off", [](Box&, Box& b) { b.collider->setEnabled(false); }, false},
                      StaticChange{"box_destroyed", [](Box&, Box& b) { destroy(*b.object); }, false},
                      StaticChange{"box_given_a_static_body",
                                   [](Box&, Box& b) { b.object->addComponent<Rigidbody2D>(BodyType::Static); }, true},
                      StaticChange{"box_given_a_static_body_then_moved",
                                   [](Box&, Box& b) {
                                     // The collider passes to a new static body and is moved
                                     // before any step has run with that body. The end of the old
                                     // pair must still be found.
                                     b.object->addComponent<Rigidbody2D>(BodyType::Static);
                                     b.object->transform().setPosition({5, 0, 0});
                                   },
                                   false},
                      StaticChange{"box_given_a_kinematic_body",
                                   [](Box&, Box& b) { b.object->addComponent<Rigidbody2D>(BodyType::Kinematic); },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A crowd that leaves at once: half switched off, some of those back on in the same frame, the rest
// destroyed and replaced by new colliders (which may take the freed ones' addresses) before the
// next step. Every end is reported once, the counts are right at once, and the returning and new
// colliders begin again at the next step.
TEST_F(PhysicsContacts, ACrowdLeavingAtOnceEndsEachPairOnceAndTheCountsFollow) {
  constexpr int kCrowd = 40;
  // The zone spans -50 to 50 in x and -2 to 2 in y, which holds the whole crowd as well as the
  // replacements placed at y = 1.
  Box zone = makeBox({.name = "zone", .position = {0, 0}, .size = {100, 4}, .trigger = true});
  std::vector<Box> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    // Unit boxes 2 apart, from x = -40 to x = 38, leave gaps of 1. The members do not touch one
    // another, so the 40 pairs counted below are all with the zone.
    crowd.push_back(makeBox({.name = "m" + std::to_string(i),
                             .position = {-40.0f + 2.0f * static_cast<float>(i), 0},
                             .body = true,
                             .gravityScale = 0,
                             .recorder = false}));
  }
  step(engine, 2);
  ASSERT_EQ(zone.recorder->count("enter"), kCrowd);
  ASSERT_EQ(world().touchingPairCount(), static_cast<size_t>(kCrowd));
  // Taken while everyone is present; the later counts are written as differences from these, so
  // the zone itself needs no separate handling.
  const size_t colliders = world().colliderCount(), bodies = world().bodyCount();

  // Switches off the 20 even members. No step runs before the checks below, so the ends and the
  // counts must already be updated inside setActive.
  for (int i = 0; i < kCrowd; i += 2) crowd[static_cast<size_t>(i)].object->setActive(false);
  EXPECT_EQ(zone.recorder->count("exit"), kCrowd / 2) << "ends reported as each one leaves";
  EXPECT_EQ(world().touchingPairCount(), static_cast<size_t>(kCrowd / 2));
  EXPECT_EQ(world().colliderCount(), colliders - kCrowd / 2);
  EXPECT_EQ(world().bodyCount(), bodies - kCrowd / 2);
  crowd[0].object->setActive(true);
  crowd[2].object->setActive(true);
  // Takes members 1, 5, 9 up to 37. They are odd, so none of them was switched off before and each
  // still has a pair to end.
  for (int i = 1; i < kCrowd; i += 4) destroy(*crowd[static_cast<size_t>(i)].object);
  step(engine);  // the destroyed go at the end of this frame, reporting their ends
  // Counts the indices 1, 5, 9 and so on below kCrowd: (40 + 2) / 4 is 10 in whole numbers,
  // matching the loop above. The exits then total 20 + 10 = 30.
  const int destroyed = (kCrowd + 2) / 4;
  EXPECT_EQ(zone.recorder->count("exit"), kCrowd / 2 + destroyed);
  std::vector<Box> fresh;
  for (int i = 0; i < destroyed; ++i) {
    fresh.push_back(makeBox({.name = "new" + std::to_string(i),
                             .position = {1.0f + 2.0f * static_cast<float>(i), 1},
                             .body = true,
                             .gravityScale = 0,
                             .recorder = false}));
  }
  step(engine, 2);
  // The members switched back on have a second begin, while m4, which stayed off, keeps its single
  // one.
  EXPECT_EQ(zone.recorder->count("enter", "m0"), 2);
  EXPECT_EQ(zone.recorder->count("enter", "m2"), 2);
  EXPECT_EQ(zone.recorder->count("enter", "m4"), 1);
  EXPECT_EQ(zone.recorder->count("enter", "new0"), 1);
  // 20 members were left on, 10 of those were destroyed, 2 came back and 10 new ones arrived,
  // which gives 22 pairs. The destroyed and the new cancel out, which is why the collider count
  // below does not mention them.
  const size_t touching = static_cast<size_t>(kCrowd / 2 - destroyed + 2 + destroyed);
  EXPECT_EQ(world().touchingPairCount(), touching);
  EXPECT_EQ(world().colliderCount(), colliders - kCrowd / 2 + 2);
  EXPECT_EQ(zone.recorder->count("exit"), kCrowd / 2 + destroyed) << "no end twice";
}

// Turn-around markers that overlap switch each other off: each deactivates its own object when it
// meets another marker. Both must hear of the meeting, though the first one leaves at once.
class SwitchOffOnMarker : public Component {
 public:
  void onTriggerEnter(Collider2D& other) override {
    if (other.compareTag("EnemyObstacle")) gameObject().setActive(false);
  }
  // Hearing the end would switch the marker back on. The test expects both to stay off, which
  // relies on a deactivated object not being told of its own ends.
  void onTriggerExit(Collider2D& other) override {
    if (other.compareTag("EnemyObstacle")) gameObject().setActive(true);
  }
};

TEST_F(PhysicsContacts, OverlappingMarkersSwitchEachOtherOff) {
  Box a = makeBox({.name = "a", .position = {0, 0}, .size = {0.5f, 0.5f}, .trigger = true});
  Box b = makeBox({.name = "b", .position = {0, 0}, .size = {0.5f, 0.5f}, .trigger = true});
  for (Box* m : {&a, &b}) {
    m->object->setTag("EnemyObstacle");
    m->object->addComponent<SwitchOffOnMarker>();
  }
  // Three steps rather than one, so that markers switching on and off again would leave extra
  // entries in the logs.
  step(engine, 3);
  EXPECT_FALSE(a.object->activeSelf());
  EXPECT_FALSE(b.object->activeSelf());
  EXPECT_EQ(a.recorder->sequence(), (std::vector<std::string>{"enter:b"}));
  EXPECT_EQ(b.recorder->sequence(), (std::vector<std::string>{"enter:a"}));
}

TEST_F(PhysicsContacts, ChildTriggerMovesWithItsParentsBodyAndReportsToItsOwnObject) {
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  ground.object->setTag("Physics");
  Box hero = makeBox({.name = "hero", .position = {0, 3}, .size = {0.9f, 0.9f}, .body = true});
  GameObject& feet = hero.object->createChild("feet");
  // The hero is 0.9 high, so -0.45 puts the centre of the 0.1 high trigger on its bottom edge. It
  // reaches 0.05 below the hero and overlaps the ground while the hero rests on it.
  feet.transform().setLocalPosition({0, -0.45f, 0});
  auto& feetCollider = feet.addComponent<BoxCollider2D>(Vec2{0.8f, 0.1f});
  feetCollider.setTrigger(true);
  auto& feetRecorder = feet.addComponent<ContactRecorder>();
  step(engine, 60);
  // The ground's top is at 0.5 and the hero rests with its centre at 0.95, so the child ends at
  // 0.95 - 0.45 = 0.5.
  EXPECT_NEAR(feet.transform().position().y, 0.5f, 0.02f);
  // The child has no body of its own, so its collider belongs to the parent's body. The reports
  // still go to the child's object, as the counts below check.
  EXPECT_EQ(feetCollider.attachedRigidbody(), hero.body);
  EXPECT_EQ(feetRecorder.count("enter", "ground"), 1);
  EXPECT_EQ(feetRecorder.count("exit"), 0);
  EXPECT_GT(feetRecorder.count("stay", "ground"), 10);
  // The parent hears of its own solid contact, not of the child's trigger.
  EXPECT_EQ(hero.recorder->count("enter"), 0);
  EXPECT_EQ(hero.recorder->count("collision", "ground"), 1);
  // The ground hears of both, each with the collider that touched it.
  EXPECT_EQ(ground.recorder->count("enter", "feet"), 1);
  EXPECT_EQ(ground.recorder->count("collision", "hero"), 1);
}

TEST_F(PhysicsContacts, CollisionBeginCarriesTheOtherSidePointsNormalAndVelocity) {
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box box = makeBox({.name = "box", .position = {0, 3}, .size = {1, 1}, .body = true});
  step(engine, 80);
  // The size is asserted because element 0 is read below. A second entry would mean that the
  // resting contact was begun anew.
  ASSERT_EQ(box.recorder->collisions.size(), 1u) << "one begin, however long it rests";
  ASSERT_EQ(ground.recorder->collisions.size(), 1u);
  const Collision2D& mine = box.recorder->collisions[0];
  EXPECT_EQ(mine.collider, ground.collider);
  EXPECT_EQ(mine.ownCollider, box.collider);
  EXPECT_EQ(mine.gameObject, ground.object);
  // The ground has a collider without a body, so there is no rigidbody to pass on. The ground's
  // own report, checked below, does carry the box's body.
  EXPECT_EQ(mine.rigidbody, nullptr);
  EXPECT_NEAR(mine.normal.y, 1.0f, 1e-4f) << "from the ground up to the box";
  // The velocity is that of the receiving side relative to the other: negative for the falling
  // box, positive for the ground.
  EXPECT_LT(mine.relativeVelocity.y, -5.0f) << "falling at the impact";
  ASSERT_EQ(mine.pointCount, 2);
  // The points are the two bottom corners, at y = 0.5 on the ground's top and x = -0.5 and 0.5.
  // Taking the absolute value leaves their order open.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(mine.points[i].y, 0.5f, 0.05f);
    EXPECT_NEAR(std::fabs(mine.points[i].x), 0.5f, 0.05f);
  }
  const Collision2D& theirs = ground.recorder->collisions[0];
  EXPECT_EQ(theirs.collider, box.collider);
  EXPECT_EQ(theirs.rigidbody, box.body);
  EXPECT_NEAR(theirs.normal.y, -1.0f, 1e-4f);
  // Compared exactly, not with a tolerance: both sides must get the same value with the sign
  // turned.
  EXPECT_EQ(theirs.relativeVelocity.y, -mine.relativeVelocity.y);
}

enum class EndBy { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, DisableBody };

// ownSideHearsEnd tells whether the coin's own recorder gets the end as well. It is true where the
// coin's object stays active and only a component goes; for destroy_object the value is not read.
struct EndCase {
  const char* name;
  EndBy how;
  bool ownSideHearsEnd;
};

class PhysicsEnds : public PhysicsContacts, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PhysicsEnds, EndingAColliderDuringAContactReportsTheEnd) {
  const EndCase& c = GetParam();
  Box zone = makeBox({.name = "zone", .position = {0, 0}, .size = {4, 4}, .trigger = true});
  Box coin =
      makeBox({.name = "coin", .position = {0, 0}, .size = {0.5f, 0.5f}, .body = true, .type = BodyType::Kinematic});
  bool otherValid = false;
  // The callback runs while the coin is being taken out, so reading its name and trigger flag here
  // checks that the zone is not handed a half-removed collider.
  zone.recorder->whenExit = [&](Collider2D& other) {
    // The leaving collider is still whole while its end is reported.
    otherValid = other.gameObject().name() == "coin" && other.isTrigger() == false;
  };
  step(engine, 3);
  ASSERT_EQ(zone.recorder->count("enter", "coin"), 1);
  switch (c.how) {
    case EndBy::DisableCollider:
      coin.collider->setEnabled(false);
      break;
    case EndBy::DeactivateObject:
      coin.object->setActive(false);
      break;
    case EndBy::DestroyObject:
      destroy(*coin.object);
      break;
    case EndBy::DestroyCollider:
      destroy(*coin.collider);
      break;
    case EndBy::DisableBody:
      coin.body->setEnabled(false);
      break;
  }
  // A destroyed object or component goes at the end of a frame, so steps are needed before the end
  // can be counted. The extra ones would show an end reported twice.
  step(engine, 3);
  EXPECT_EQ(zone.recorder->count("exit", "coin"), 1);
  EXPECT_TRUE(otherValid);
  if (c.how == EndBy::DisableBody) {
    // The collider stays, on a static body of its own from the next step: a new contact.
    EXPECT_EQ(zone.recorder->count("enter", "coin"), 2);
    EXPECT_EQ(world().touchingPairCount(), 1u);
  } else {
    EXPECT_EQ(zone.recorder->reports.back().what, "exit");
    EXPECT_EQ(world().touchingPairCount(), 0u);
  }
  // Once the object is destroyed its recorder is gone with it, so the coin's side can be read only
  // in the other cases.
  if (c.how != EndBy::DestroyObject) {
    EXPECT_EQ(coin.recorder->count("exit", "zone"), c.ownSideHearsEnd ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, PhysicsEnds,
                         ::testing::Values(EndCase{"disable_collider", EndBy::DisableCollider, true},
                                           EndCase{"deactivate_object", EndBy::DeactivateObject, false},
                                           EndCase{"destroy_object", EndBy::DestroyObject, false},
                                           EndCase{"destroy_collider", EndBy::DestroyCollider, true},
                                           EndCase{"disable_body", EndBy::DisableBody, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, ReEnabledColliderBeginsAgain) {
  Box zone = makeBox({.name = "zone", .position = {0, 0}, .size = {4, 4}, .trigger = true});
  Box coin = makeBox({.name = "coin", .position = {0, 0}});
  step(engine, 2);
  coin.collider->setEnabled(false);
  // Checked before the next step, so the end must have been reported from inside setEnabled.
  EXPECT_EQ(zone.recorder->sequence(), (std::vector<std::string>{"enter:coin", "stay:coin", "exit:coin"}))
      << "the end comes at once";
  // Two steps with the collider off must add nothing: the final sequence goes straight from the
  // exit to the second enter.
  step(engine, 2);
  coin.collider->setEnabled(true);
  step(engine, 2);
  EXPECT_EQ(zone.recorder->sequence(),
            (std::vector<std::string>{"enter:coin", "stay:coin", "exit:coin", "enter:coin", "stay:coin"}));
}

struct OrderCase {
  const char* name;
  bool coinFirst;  // the coin's collider was made before the hero's: it hears of the begin first
};

class PhysicsDestroyInside : public PhysicsContacts, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PhysicsDestroyInside, DestroyingTheOtherObjectInsideABeginReport) {
  // Declared empty and filled in afterwards, because the order of the makeBox calls is what the
  // parameter varies.
  Box coin, hero;
  if (GetParam().coinFirst) coin = makeBox({.name = "coin", .position = {2, 0}, .size = {0.5f, 0.5f}, .trigger = true});
  hero = makeBox(
      {.name = "hero", .position = {0, 0}, .size = {0.9f, 0.9f}, .body = true, .velocity = {5, 0}, .gravityScale = 0});
  if (!GetParam().coinFirst)
    coin = makeBox({.name = "coin", .position = {2, 0}, .size = {0.5f, 0.5f}, .trigger = true});
  // The destroy only marks the coin here; it is removed at the end of the frame. The other side's
  // report and the end can therefore still refer to it.
  hero.recorder->whenEnter = [](Collider2D& other) { destroy(other.gameObject()); };
  bool validAtExit = false;
  // Records that at the end report the coin can still be read and is already marked as removed.
  hero.recorder->whenExit = [&](Collider2D& other) { validAtExit = other.gameObject().removed(); };
  // 20 frames are a third of a second, about 1.67 units at speed 5. The gap from the hero's edge
  // at 0.45 to the coin's at 1.75 is 1.3, so the two meet within the loop.
  for (int i = 0; i < 20; ++i) engine.frame(1.0f / 60.0f);  // some frames have two steps, some none
  EXPECT_EQ(hero.recorder->sequence(), (std::vector<std::string>{"enter:coin", "exit:coin"}));
  EXPECT_TRUE(validAtExit);
  EXPECT_EQ(findObjectByName("coin"), nullptr);
  EXPECT_EQ(hero.recorder->count("collision"), 0);
  EXPECT_NEAR(hero.body->velocity().x, 5.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Orders, PhysicsDestroyInside,
                         ::testing::Values(OrderCase{"coin_first", true}, OrderCase{"hero_first", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, SideThatDisablesItsColliderInItsBeginLeavesTheOtherBalanced) {
  Box first = makeBox({.name = "first", .position = {0, 0}, .trigger = true});
  Box second = makeBox({.name = "second", .position = {0.5f, 0}, .trigger = true});
  // The pair ends in the middle of its own begin. The second box must still get its enter and then
  // the matching exit, or anything that counts contacts would be left off by one.
  first.recorder->whenEnter = [&](Collider2D&) { first.collider->setEnabled(false); };
  step(engine, 3);
  EXPECT_EQ(first.recorder->sequence(), (std::vector<std::string>{"enter:second", "exit:second"}));
  EXPECT_EQ(second.recorder->sequence(), (std::vector<std::string>{"enter:first", "exit:first"}));
}

TEST_F(PhysicsContacts, ColliderDisabledByAnEarlierReportOfTheSameStepIsNotBegun) {
  Box switcher = makeBox({.name = "switcher", .position = {0, 0}, .trigger = true});
  Box coin = makeBox({.name = "coin", .position = {0.5f, 0}, .trigger = true});
  Box zone = makeBox({.name = "zone", .position = {1, 0}, .trigger = true});
  // switcher-coin is reported before coin-zone (creation order); it switches the coin off.
  switcher.recorder->whenEnter = [&](Collider2D& other) {
    // The switcher also meets the zone, so the callback compares addresses and acts only on the
    // coin.
    if (&other == coin.collider) coin.collider->setEnabled(false);
  };
  step(engine, 2);
  // The coin and the zone overlap from 0.5 to 1, so without the switch they would begin in this
  // same step. As no begin was sent, no end may follow either.
  EXPECT_EQ(zone.recorder->count("enter", "coin"), 0);
  EXPECT_EQ(zone.recorder->count("exit", "coin"), 0);
  // The switcher ends at x = 0.5, exactly where the zone starts, so outlines that just touch count
  // as meeting.
  EXPECT_EQ(zone.recorder->count("enter", "switcher"), 1);
}

TEST_F(PhysicsContacts, BodyTypeSwitchAndNewCollidersInsideReportsAreSafe) {
  Box ground = makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box box = makeBox({.name = "box", .position = {0, 3}, .body = true});
  GameObject* sensor = nullptr;
  // Runs inside the step in which the box lands, and changes the body type, adds a child collider,
  // destroys the touched collider and resizes its own, all while contacts are being reported.
  box.recorder->whenCollision = [&](const Collision2D&) {
    box.body->setBodyType(BodyType::Kinematic);
    // A kinematic body keeps moving at its velocity, so the fall has to be cleared for the box to
    // hold still.
    box.body->setVelocity({});
    sensor = &box.object->createChild("sensor");
    sensor->addComponent<BoxCollider2D>(Vec2{2, 2}).setTrigger(true);
    sensor->addComponent<ContactRecorder>();
    // Only the collider goes. The ground object and its recorder stay, which is why the recorder
    // can still be read at the end.
    destroy(*ground.collider);
    box.collider->setSize({0.5f, 0.5f});
  };
  step(engine, 40);
  ASSERT_NE(sensor, nullptr);
  const float y = pos(box).y;
  step(engine, 20);
  EXPECT_EQ(pos(box).y, y) << "kinematic: holds still";
  EXPECT_EQ(ground.recorder->count("collision"), 1);
  // The 2 by 2 sensor reaches down past the ground's top, so it would report the ground if that
  // collider were still there. It must not report the box around which it sits either, as both
  // share one body.
  EXPECT_EQ(sensor->getComponent<ContactRecorder>()->count("enter"), 0) << "the ground collider is gone";
}

TEST_F(PhysicsContacts, TriggersFollowTheLayerMatrix) {
  // Layers 5 and 6 are parted before any object is placed on them, so the zone may meet only the
  // box on layer 7, although all three overlap it.
  world().setLayerCollision(5, 6, false);
  Box zone = makeBox({.name = "zone", .position = {0, 0}, .size = {2, 2}, .trigger = true});
  zone.object->setLayer(5);
  Box dyn = makeBox({.name = "dyn", .position = {0, 0}, .body = true, .gravityScale = 0});
  Box kin = makeBox({.name = "kin", .position = {0.5f, 0}, .body = true, .type = BodyType::Kinematic});
  Box open = makeBox({.name = "open", .position = {-0.5f, 0}, .body = true, .type = BodyType::Kinematic});
  dyn.object->setLayer(6);
  kin.object->setLayer(6);
  open.object->setLayer(7);
  step(engine, 2);
  EXPECT_EQ(zone.recorder->sequence(), (std::vector<std::string>{"enter:open", "stay:open"}));
  // Changing the matrix at run time.
  world().setLayerCollision(5, 6, true);
  // No object has moved since the last step, so these begins must come from the changed matrix
  // alone.
  step(engine);
  EXPECT_EQ(zone.recorder->count("enter", "dyn"), 1);
  EXPECT_EQ(zone.recorder->count("enter", "kin"), 1);
}

TEST_F(PhysicsContacts, SolidColliderMadeATriggerFallsThroughAndReportsTheGround) {
  makeBox({.name = "ground", .position = {0, 0}, .size = {10, 1}});
  Box hero = makeBox({.name = "hero", .position = {0, 1}, .body = true});
  step(engine, 10);
  // The hero starts exactly on the ground's top, at 0.5 + 0.5, and must be resting there before
  // the switch. Otherwise the fall below would prove nothing.
  ASSERT_NEAR(pos(hero).y, 1.0f, 0.01f);
  hero.collider->setTrigger(true);
  step(engine, 60);
  // The ground's underside is at -0.5 and the hero's half height is 0.5, so below -3 it has left
  // the ground completely and the end must have come.
  EXPECT_LT(pos(hero).y, -3.0f);
  EXPECT_EQ(hero.recorder->count("enter", "ground"), 1);
  EXPECT_EQ(hero.recorder->count("exit", "ground"), 1);
}

// Counts ground contacts the way the hero's feet do: a begin with a "Physics" collider adds one, an
// end takes one away.
class FeetCounter : public Component {
 public:
  int contacts = 0;
  // Starts above any count the test can reach, so the first end sets it.
  int lowest = 1000;
  void onTriggerEnter(Collider2D& other) override {
    if (other.compareTag("Physics")) ++contacts;
  }
  void onTriggerExit(Collider2D& other) override {
    // The count is lowered before it is compared, so a drop to 0 is kept even if a begin later in
    // the same step raises it again.
    if (other.compareTag("Physics")) lowest = std::min(lowest, --contacts);
  }
};

TEST_F(PhysicsContacts, FeetWalkingOverAdjacentGroundBoxesNeverLoseTheGround) {
  // Unit boxes at x = 0 to 7 share their edges, which makes a floor from -0.5 to 7.5 without gaps.
  for (int i = 0; i < 8; ++i) {
    Box g =
        makeBox({.name = "ground" + std::to_string(i), .position = {float(i), 0}, .size = {1, 1}, .recorder = false});
    g.object->setTag("Physics");
    g.collider->setEdgeRadius(0.05f);
  }
  Box hero = makeBox({.name = "hero", .position = {0.5f, 0.8f}, .size = {0.9f, 0.55f}, .body = true});
  hero.collider->setEdgeRadius(0.05f);
  GameObject& feet = hero.object->createChild("feet");
  feet.transform().setLocalPosition({0, -0.3f, 0});
  // Narrower than one step's travel: it leaves one box and reaches the next within a step.
  feet.addComponent<BoxCollider2D>(Vec2{0.1f, 0.1f}).setTrigger(true);
  auto& counter = feet.addComponent<FeetCounter>();
  step(engine, 10);
  ASSERT_GE(counter.contacts, 1);
  // Starts the record afresh after landing, so that only the walk and the body switch count.
  counter.lowest = counter.contacts;
  for (int s = 0; s < 30; ++s) {
    // Set before each step so that contact with the floor cannot slow the walk; the vertical speed
    // is kept for gravity. At 11 the hero moves 0.22 per step, more than the 0.1 width of the
    // feet, and goes from 0.5 to about 7.1, still on the last box.
    hero.body->setVelocity({11, hero.body->velocity().y});
    step(engine);
    EXPECT_GE(counter.contacts, 1) << "airborne at x = " << pos(hero).x;
  }
  EXPECT_GT(pos(hero).x, 5.0f);
  // The check in the loop sees the count only after a step. This one also catches a moment inside
  // a step when the old box had ended and the next had not begun.
  EXPECT_GE(counter.lowest, 1) << "begins are reported before ends";
  // Switching the body to kinematic and back (the grow animation) keeps the ground.
  const int before = counter.contacts;
  hero.body->setBodyType(BodyType::Kinematic);
  hero.body->setVelocity({});
  step(engine, 15);
  hero.body->setBodyType(BodyType::Dynamic);
  step(engine, 15);
  // Switching the type must not lose or double a contact, so the count has to return to exactly
  // the same value.
  EXPECT_EQ(counter.contacts, before);
  EXPECT_GE(counter.lowest, 1);
}

TEST_F(PhysicsContacts, RidingAKinematicPlatformKeepsTheFeetOnIt) {
  Box platform = makeBox({.name = "platform",
                          .position = {0, 0},
                          .size = {3, 0.5f},
                          .body = true,
                          .type = BodyType::Kinematic,
                          .velocity = {0, 3}});
  // The platform's top is at 0.25 and the hero's half height 0.275, so it starts 0.025 above its
  // resting place. The feet span 0.2 to 0.3 and overlap the platform from the start.
  Box hero = makeBox({.name = "hero", .position = {0, 0.55f}, .size = {0.9f, 0.55f}, .body = true});
  GameObject& feet = hero.object->createChild("feet");
  feet.transform().setLocalPosition({0, -0.3f, 0});
  feet.addComponent<BoxCollider2D>(Vec2{0.7f, 0.1f}).setTrigger(true);
  auto& feetRecorder = feet.addComponent<ContactRecorder>();
  step(engine, 50);
  EXPECT_NEAR(pos(platform).y, 3.0f, 1e-3f);
  EXPECT_NEAR(pos(hero).y, 3.0f + 0.25f + 0.275f, 0.02f) << "carried up";
  EXPECT_EQ(feetRecorder.count("enter", "platform"), 1);
  EXPECT_EQ(feetRecorder.count("exit", "platform"), 0);
  // The begin comes in the first of the 50 steps, which leaves 49 stays. One missed step on the
  // way up would lower the number.
  EXPECT_EQ(feetRecorder.count("stay", "platform"), 49);
  // The platform turns downwards under the hero.
  platform.body->setVelocity({0, -3});
  // The hero gets the platform's new speed as well; otherwise it would go on rising and the feet
  // would leave the platform for a while.
  hero.body->setVelocity({0, -3});
  step(engine, 30);
  EXPECT_EQ(feetRecorder.count("exit", "platform"), 0);
}

TEST_F(PhysicsContacts, ObjectDestroyedByAnEndReportedAtRemovalReportsItsOwnEnds) {
  Box zone = makeBox({.name = "zone", .position = {0, 0}, .size = {4, 4}, .trigger = true});
  Box coin =
      makeBox({.name = "coin", .position = {0, 0}, .size = {0.5f, 0.5f}, .body = true, .type = BodyType::Kinematic});
  Box gem =
      makeBox({.name = "gem", .position = {1, 0}, .size = {0.5f, 0.5f}, .body = true, .type = BodyType::Kinematic});
  // Destroyed inside a report, the coin ends its contacts as it is removed at the end of the frame;
  // that end takes the gem along.
  zone.recorder->whenStay = [&](Collider2D& other) {
    // The coin is destroyed from a report in the last of the three steps, so its removal and the
    // gem's that follows from it must both be finished in that same frame.
    if (g_step == 3 && other.gameObject().name() == "coin") destroy(*coin.object);
  };
  zone.recorder->whenExit = [&](Collider2D& other) {
    // This destroy is called while the coin is being removed, so the removal has to take in
    // objects added while it runs.
    if (other.gameObject().name() == "coin") destroy(*gem.object);
  };
  // Taken before the steps, because the raw pointer cannot tell whether the gem still exists,
  // while the Ref tests false once it is gone.
  Ref<GameObject> gemRef(gem.object);
  step(engine, 3);
  EXPECT_FALSE(gemRef);
  EXPECT_EQ(zone.recorder->count("exit", "coin"), 1);
  EXPECT_EQ(zone.recorder->count("exit", "gem"), 1);
  EXPECT_EQ(world().touchingPairCount(), 0u);
  // Two more steps with nothing left in the zone must add no reports, so the last entry is still
  // an exit.
  step(engine, 2);
  EXPECT_EQ(zone.recorder->reports.back().what, "exit");
}

}  // namespace
