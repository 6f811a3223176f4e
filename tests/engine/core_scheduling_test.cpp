// Delayed and repeating calls by name, routines, and what the time scale does to them.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

// Writes down each call that arrives. Two of the operations add the frame number, so tests can
// check when a call ran as well as how often.
class Caller : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  std::vector<std::string> calls;
  void WalkAnimation() { calls.push_back("WalkAnimation@" + std::to_string(Time::frameCount())); }
  void moveUp() { calls.push_back("moveUp@" + std::to_string(Time::frameCount())); }
  void Tick() { calls.push_back("Tick"); }
  // Cancels the repeating call from inside another scheduled call, while the scheduler is working
  // through what is due.
  void Stop() { cancelInvoke("Tick"); }
  void TakeInt(int v) { calls.push_back("int:" + std::to_string(v)); }
};
BL_OPERATIONS(Caller, Component, BL_OP(Caller, WalkAnimation), BL_OP(Caller, moveUp), BL_OP(Caller, Tick),
              BL_OP(Caller, Stop), BL_OP(Caller, TakeInt))

// Frames of exactly 1/50 s so that game seconds map to whole frames.
constexpr float kFrame = 0.02f;

class CoreScheduling : public ::testing::Test {
 protected:
  Caller& makeCaller() { return SceneManager::activeScene().createObject("caller").addComponent<Caller>(); }
  // Matches by prefix because some entries end in a frame number: "moveUp" counts "moveUp@5" and
  // "moveUp@10" alike.
  int count(const Caller& c, const std::string& prefix) {
    int n = 0;
    for (const auto& s : c.calls) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  Engine engine;
};

TEST_F(CoreScheduling, CancellingOneNameLeavesTheOthers) {
  Caller& c = makeCaller();
  c.invoke("WalkAnimation", 0.1f);
  c.invoke("moveUp", 0.1f);
  c.invoke("moveUp", 0.2f);
  EXPECT_TRUE(c.isInvoking("moveUp"));
  // Takes away both pending calls of that name, the one due at 0.1 s and the one due at 0.2 s.
  c.cancelInvoke("moveUp");
  EXPECT_FALSE(c.isInvoking("moveUp"));
  EXPECT_TRUE(c.isInvoking("WalkAnimation"));
  engine.runFrames(20, kFrame);
  EXPECT_EQ(count(c, "WalkAnimation"), 1);
  EXPECT_EQ(count(c, "moveUp"), 0);
  EXPECT_FALSE(c.isInvoking());
}

TEST_F(CoreScheduling, DelayedCallRunsInTheFrameItFallsDue) {
  Caller& c = makeCaller();
  c.invoke("WalkAnimation", 0.1f);  // 5 frames of 0.02 s
  engine.runFrames(10, kFrame);
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_EQ(c.calls[0], "WalkAnimation@5");
}

TEST_F(CoreScheduling, RepeatingCallsKeepTheirRateUntilCancelledFromInside) {
  Caller& c = makeCaller();
  c.invokeRepeating("Tick", 0.1f, 0.1f);
  // Lies between the fourth tick at 0.4 s and the fifth at 0.5 s, so small rounding cannot change
  // the count. The 50 frames cover a full second, in which an uncancelled call would have run
  // about ten times.
  c.invoke("Stop", 0.45f);
  engine.runFrames(50, kFrame);
  EXPECT_EQ(count(c, "Tick"), 4);  // at 0.1, 0.2, 0.3, 0.4
  EXPECT_FALSE(c.isInvoking("Tick"));
}

TEST_F(CoreScheduling, UnknownNamesAreErrorLinesNotCrashes) {
  LogCapture log;
  Caller& c = makeCaller();
  c.invoke("NoSuchOperation", 0.1f);
  c.sendMessage("NoSuchOperation");
  // The name exists this time, but the operation takes a whole number and is given text. It is
  // reported and not run, like the two unknown names above, which makes three error lines.
  c.callOperation("TakeInt", std::string("not a number"));
  engine.runFrames(10, kFrame);
  EXPECT_FALSE(c.isInvoking());
  EXPECT_EQ(log.count(LogLevel::Error), 3u);
  EXPECT_TRUE(c.calls.empty());
}

class Waiter : public Component {
 public:
  std::vector<std::string> events;
  Routine gameWait() {
    co_await waitSeconds(0.5);
    events.push_back("game");
  }
  Routine realWait() {
    co_await waitRealSeconds(0.5);
    events.push_back("real");
  }
  Routine forever() {
    for (;;) {
      co_await nextFrame();
      events.push_back("frame");
    }
  }
  Routine child() {
    co_await waitSeconds(0.1);
    events.push_back("child");
  }
  // The wait on the child ends only when the child has finished, so the child's entry must stand
  // between the two written here.
  Routine parent() {
    events.push_back("parent-begin");
    co_await child();
    events.push_back("parent-end");
  }
};

TEST_F(CoreScheduling, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Time::clock().fixedRealTime = true;  // real time follows the frames, as in headless runs
  Waiter& w = SceneManager::activeScene().createObject("w").addComponent<Waiter>();
  Caller& c = makeCaller();
  GameObject& mover = SceneManager::activeScene().createObject("mover");
  TweenOptions o;
  // The tween, the game-time wait and the delayed call all measure scaled time; the other wait is
  // the only one that should finish while the scale is zero.
  o.time = 0.5f;
  Tween::moveToX(mover, 10, o);
  w.startRoutine(w.gameWait());
  w.startRoutine(w.realWait());
  c.invoke("WalkAnimation", 0.2f);
  Time::setTimeScale(0);
  engine.runFrames(60, kFrame);  // 1.2 real seconds
  EXPECT_EQ(w.events, std::vector<std::string>{"real"});
  EXPECT_TRUE(c.calls.empty());
  EXPECT_FLOAT_EQ(mover.transform().position().x, 0);
  Time::setTimeScale(1);
  // Thirty frames give 0.6 s of game time, enough for the 0.2 s call and for the wait and the
  // tween of 0.5 s each. They must count from here, with nothing gained during the freeze.
  engine.runFrames(30, kFrame);
  EXPECT_EQ(w.events, (std::vector<std::string>{"real", "game"}));
  EXPECT_EQ(count(c, "WalkAnimation"), 1);
  EXPECT_FLOAT_EQ(mover.transform().position().x, 10);
  // Put back by hand so that the setting does not outlast this test.
  Time::clock().fixedRealTime = false;
}

TEST_F(CoreScheduling, RoutineEndsWithItsObject) {
  GameObject& o = SceneManager::activeScene().createObject("w");
  Waiter& w = o.addComponent<Waiter>();
  w.startRoutine(w.forever());
  engine.runFrames(3, kFrame);
  // One routine is still held after three frames, so the zero further down comes from destroying
  // the object and not from the routine ending by itself.
  EXPECT_EQ(engine.routines().count(), 1u);
  destroy(o);
  engine.runFrames(3, kFrame);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(CoreScheduling, RoutineAwaitsASubRoutineThenGoesOn) {
  Waiter& w = SceneManager::activeScene().createObject("w").addComponent<Waiter>();
  w.startRoutine(w.parent());
  // No frame has run yet: startRoutine itself runs the body up to its first wait.
  EXPECT_EQ(w.events, std::vector<std::string>{"parent-begin"});
  engine.runFrames(10, kFrame);
  EXPECT_EQ(w.events, (std::vector<std::string>{"parent-begin", "child", "parent-end"}));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(CoreScheduling, StoppingOneRoutineLeavesTheOthers) {
  Waiter& w = SceneManager::activeScene().createObject("w").addComponent<Waiter>();
  const RoutineId a = w.startRoutine(w.forever());
  w.startRoutine(w.gameWait());
  // Stopped before any frame, so not a single "frame" entry may appear, while the other routine
  // still completes its wait within the 0.6 s that follow.
  w.stopRoutine(a);
  engine.runFrames(30, kFrame);
  EXPECT_EQ(w.events, std::vector<std::string>{"game"});
}

// Invokes itself again with no delay every time it runs (a bounded number of times, so that a
// frame that never ends fails the test instead of hanging it).
class Respawner : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  std::vector<uint64_t> frames;
  // The new call is due at the very moment it is made. If the scheduler took it up in the same
  // pass, all 100 entries would carry the frame number 1.
  void Spawn() {
    frames.push_back(Time::frameCount());
    if (frames.size() < 100) invoke("Spawn", 0);
  }
};
BL_OPERATIONS(Respawner, Component, BL_OP(Respawner, Spawn))

TEST_F(CoreScheduling, CallScheduledByADueCallWaitsForTheNextFrame) {
  Respawner& r = SceneManager::activeScene().createObject("r").addComponent<Respawner>();
  r.invoke("Spawn", 0);
  engine.runFrames(3, kFrame);
  // One run per frame: each call handled in a frame leaves the next one for the frame after.
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{1, 2, 3}));
}

struct BadTimeCase {
  const char* name;
  float delay;
  float rate;  // 0: a single call
};

class CoreBadTimes : public CoreScheduling, public ::testing::WithParamInterface<BadTimeCase> {};

TEST_P(CoreBadTimes, NonFiniteTimesAreErrorLinesAndHoldNoOtherCallBack) {
  const BadTimeCase& b = GetParam();
  LogCapture log;
  Caller& c = makeCaller();
  // NaN is not equal to zero, so the row with a NaN rate correctly takes the repeating branch.
  if (b.rate == 0) {
    c.invoke("Tick", b.delay);
  } else {
    c.invokeRepeating("Tick", b.delay, b.rate);
  }
  // The bad call is refused when it is made, with one error line, and never becomes pending.
  EXPECT_FALSE(c.isInvoking("Tick"));
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
  // A NaN compares false with every number, so one in a list ordered by due time could block what
  // stands behind it. This ordinary call must still run in frame 5.
  c.invoke("WalkAnimation", 0.1f);
  engine.runFrames(10, kFrame);
  EXPECT_EQ(c.calls, std::vector<std::string>{"WalkAnimation@5"});
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(Times, CoreBadTimes,
                         ::testing::Values(BadTimeCase{"nan_delay", kNaN, 0}, BadTimeCase{"infinite_delay", kInf, 0},
                                           BadTimeCase{"nan_delay_repeating", kNaN, 0.1f},
                                           BadTimeCase{"nan_rate", 0.1f, kNaN},
                                           BadTimeCase{"infinite_rate", 0.1f, kInf}),
                         [](const auto& info) { return std::string(info.param.name); });

// Routines that stop themselves, directly or not, before their first wait.
class SelfStopper : public Component {
 public:
  std::vector<std::string> events;
  // The first part runs inside startRoutine, so the object goes inactive before the engine has got
  // the routine to its first wait. No entry is expected at all.
  Routine deactivatesItsObject() {
    gameObject().setActive(false);
    co_await nextFrame();
    events.push_back("resumed");
  }
  // Stops a routine that is still being started, so there may be no finished record of it yet; the
  // request must hold until the wait is reached.
  Routine stopsAll() {
    stopAllRoutines();
    co_await nextFrame();
    events.push_back("resumed");
  }
  Routine startsAStopper() {
    startRoutine(stopsAll());  // stops this routine too, while it is still running
    events.push_back("went on to its wait");
    co_await nextFrame();
    events.push_back("resumed");
  }
  // Does the same as the one above but after a wait, so that it is the engine's frame that resumes
  // the body when it gets stopped, and not startRoutine.
  Routine laterStartsAStopper() {
    co_await nextFrame();
    startRoutine(stopsAll());
    events.push_back("went on to its wait");
    co_await nextFrame();
    events.push_back("resumed");
  }
  // A running body cannot be cut off in the middle of a statement, so the entry after the stop is
  // still written; the routine ends at the wait that follows.
  Routine laterStopsAll() {
    co_await nextFrame();
    stopAllRoutines();
    events.push_back("went on to its wait");
    co_await nextFrame();
    events.push_back("resumed");
  }
};

struct SelfStopCase {
  const char* name;
  // A pointer to the member function that makes the routine, so one test body can go through all
  // the ways of stopping.
  Routine (SelfStopper::*routine)();
  std::vector<std::string> events;
};

class CoreSelfStop : public CoreScheduling, public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(CoreSelfStop, RoutineThatStopsItselfEndsAtItsNextWait) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  SelfStopper& s = o.addComponent<SelfStopper>();
  // The outer parentheses are needed because a call binds tighter than the member pointer
  // operator. The call makes the routine object, and startRoutine then runs it.
  s.startRoutine((s.*GetParam().routine)());
  // Four frames are more than enough for a wrongly kept routine to resume and leave its entry.
  engine.runFrames(4, kFrame);
  EXPECT_EQ(s.events, GetParam().events);
  EXPECT_EQ(engine.routines().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CoreSelfStop,
    ::testing::Values(
        SelfStopCase{"deactivates_its_object", &SelfStopper::deactivatesItsObject, {}},
        SelfStopCase{"stops_all_at_once", &SelfStopper::stopsAll, {}},
        SelfStopCase{"starts_a_routine_that_stops_all", &SelfStopper::startsAStopper, {"went on to its wait"}},
        SelfStopCase{"starts_a_stopper_after_a_wait", &SelfStopper::laterStartsAStopper, {"went on to its wait"}},
        SelfStopCase{"stops_all_after_a_wait", &SelfStopper::laterStopsAll, {"went on to its wait"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A delayed call and a routine that each leave a mark with the frame they ran in (kept by the test:
// the component itself goes).
class Busybody : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  // Set by the test before any frame runs; both the delayed call and the routine write through it
  // without checking for null.
  std::vector<std::string>* marks = nullptr;
  void Shoot() { marks->push_back("shoot@" + std::to_string(Time::frameCount())); }
  Routine tick() {
    for (;;) {
      co_await nextFrame();
      marks->push_back("tick@" + std::to_string(Time::frameCount()));
    }
  }
};
BL_OPERATIONS(Busybody, Component, BL_OP(Busybody, Shoot))

enum class DestroyWhat { object, component, parent };

// Destroys the busybody (or its object, or that object's parent) from its update in frame 5.
class Destroyer : public Component {
 public:
  DestroyWhat what = DestroyWhat::object;
  Busybody* target = nullptr;
  void update() override {
    // Acting in this one frame only also matters for the target pointer, which is not looked at
    // again once its object is gone.
    if (Time::frameCount() != 5) return;
    switch (what) {
      case DestroyWhat::object: destroy(target->gameObject()); break;
      case DestroyWhat::component: destroy(*target); break;
      // Destroys the object above the busybody's own, so its calls and routine must stop through
      // the hierarchy, without any request naming the component or its object.
      case DestroyWhat::parent: destroy(target->transform().parent()->gameObject()); break;
    }
  }
};

struct GoingCase {
  const char* name;
  DestroyWhat what;
};

class CoreGoing : public CoreScheduling, public ::testing::WithParamInterface<GoingCase> {};

TEST_P(CoreGoing, DelayedCallsAndRoutinesStopInTheFrameTheirOwnerIsDestroyed) {
  GameObject& parent = SceneManager::activeScene().createObject("parent");
  std::vector<std::string> marks;
  Busybody& b = parent.createChild("busy").addComponent<Busybody>();
  b.marks = &marks;
  b.invoke("Shoot", 0.1f);  // due in frame 5, after the updates
  b.startRoutine(b.tick());
  Destroyer& d = SceneManager::activeScene().createObject("destroyer").addComponent<Destroyer>();
  d.what = GetParam().what;
  d.target = &b;
  engine.runFrames(8, kFrame);
  // Neither "tick@5" nor "shoot@5" appears, although both would have come later in the frame than
  // the update that destroys. The owner's work must therefore stop at the request, and not wait
  // for the removal at the frame's end.
  EXPECT_EQ(marks, (std::vector<std::string>{"tick@1", "tick@2", "tick@3", "tick@4"}));
  EXPECT_EQ(engine.routines().count(), 0u);
  EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Owners, CoreGoing,
                         ::testing::Values(GoingCase{"its_object", DestroyWhat::object},
                                           GoingCase{"the_component", DestroyWhat::component},
                                           GoingCase{"its_parent", DestroyWhat::parent}),
                         [](const auto& info) { return std::string(info.param.name); });

class StepCounter : public Component {
 public:
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};

// One row gives the frame length, the time scale and the number of frames, followed by the physics
// steps and the game seconds expected from them.
struct StepCase {
  const char* name;
  float frameTime;
  float timeScale;
  int frames;
  int steps;
  double gameTime;
};

class CorePhysicsSteps : public CoreScheduling, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CorePhysicsSteps, StepsOfTwoHundredthsFollowScaledTimeUpToTheCap) {
  const StepCase& c = GetParam();
  StepCounter& counter = SceneManager::activeScene().createObject("o").addComponent<StepCounter>();
  Time::setTimeScale(c.timeScale);
  engine.runFrames(c.frames, c.frameTime);
  // The scale goes back to normal before the checks, which read only totals that are already
  // settled.
  Time::setTimeScale(1);
  EXPECT_EQ(counter.steps, c.steps);
  EXPECT_NEAR(Time::time(), c.gameTime, 1e-5);
}

// Sixty frames of 1/60 s make one second, or 50 steps of 0.02 s. A stall of 1 s counts as 0.1 s,
// which is 5 steps, so three give 15 steps and 0.3 s. In the last row each frame advances 0.1 * 2
// = 0.2 s and would need 10 steps but gets 5: two frames give 10 steps, while game time still
// moves on by the full 0.4 s. So the cut applies to the frame length before scaling.
INSTANTIATE_TEST_SUITE_P(
    Frames, CorePhysicsSteps,
    ::testing::Values(StepCase{"one_step_a_frame", 0.02f, 1, 10, 10, 0.2},
                      StepCase{"sixty_frames_a_second", 1.0f / 60, 1, 60, 50, 1.0},
                      StepCase{"paused", 0.02f, 0, 10, 0, 0},
                      StepCase{"half_speed", 0.02f, 0.5f, 10, 5, 0.1},
                      StepCase{"stalls_are_cut_to_a_tenth", 1.0f, 1, 3, 15, 0.3},
                      StepCase{"catch_up_capped_at_five_steps", 0.1f, 2, 2, 10, 0.4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
