// Hook order, start timing, activation and removal of objects and components.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Points at the running test's journal and is null otherwise. The fixture clears it in TearDown,
// before its engine member is destroyed, so hooks run by that teardown record nothing.
std::vector<std::string>* g_journal = nullptr;

// Turns each hook call into an "id:hook" entry, so that tests can compare the exact order across
// several objects. The id keeps recorders apart: the default gives "r:start", a recorder named "w"
// gives "w:start".
class Recorder : public Component {
 public:
  explicit Recorder(std::string name = "r") : id(std::move(name)) {}
  std::string id;
  void onCreated() override { note("created"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) {
    if (g_journal) g_journal->push_back(id + ":" + what);
  }
};

// Makes a second object from inside its update, once.
class Spawner : public Component {
 public:
  bool spawned = false;
  // The flag is set before anything is created, so exactly one child is made however many frames
  // run. The new object's hooks are called while the engine is still going through this frame's
  // updates.
  void update() override {
    if (spawned) return;
    spawned = true;
    GameObject& o = SceneManager::activeScene().createObject("child");
    o.addComponent<Recorder>("late");
  }
};

// Members are destroyed in reverse order, so the engine goes before the journal its components
// write to.
class CoreLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  void TearDown() override { g_journal = nullptr; }
  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(CoreLifecycle, HooksRunInFrameOrderAcrossTwoFrames) {
  // With the default step of 0.02 s a frame of 1/60 s would sometimes have no physics step, and
  // the expected list below would not hold.
  Time::setFixedDeltaTime(1.0f / 60.0f);  // exactly one physics step per frame
  {
    // The batch holds the created and enable hooks back until its scope closes, which is why
    // "built" comes first in the expected list even though it is written after the component was
    // added.
    CreationBatch batch;
    GameObject& o = SceneManager::activeScene().createObject("o");
    o.addComponent<Recorder>();
    journal.push_back("built");
  }
  engine.frame(1.0f / 60.0f);
  engine.frame(1.0f / 60.0f);
  // The start hook comes before the first physics step and appears only in the first frame; the
  // second frame adds just fixed, update and late.
  const std::vector<std::string> expected = {"built",   "r:created", "r:enable", "r:start", "r:fixed", "r:update",
                                             "r:late",  "r:fixed",   "r:update", "r:late"};
  EXPECT_EQ(journal, expected);
}

TEST_F(CoreLifecycle, ObjectMadeMidFrameStartsBeforeItsFirstUpdate) {
  GameObject& o = SceneManager::activeScene().createObject("spawner");
  o.addComponent<Spawner>();
  engine.frame();
  engine.frame();
  std::vector<std::string> late;
  for (const auto& j : journal) {
    // Searching backwards from position 0 can match only at the very beginning, which makes this a
    // test for the prefix.
    if (j.rfind("late:", 0) == 0) late.push_back(j);
  }
  // Made during frame 1's updates: created at once, started before anything else it gets.
  ASSERT_GE(late.size(), 4u);
  EXPECT_EQ(late[0], "late:created");
  EXPECT_EQ(late[1], "late:enable");
  EXPECT_EQ(late[2], "late:start");
  // Either hook may be the first after start, since a physics step can fall between the start and
  // the first update.
  EXPECT_TRUE(late[3] == "late:fixed" || late[3] == "late:update") << late[3];
}

// Switches another object on (or its component, or moves it under an active parent) from its own
// start hook: the waiting one must start in that same frame, though it was looked at already.
class SwitchOnAtStart : public Component {
 public:
  std::function<void()> what;
  void start() override { what(); }
};

TEST_F(CoreLifecycle, ComponentsWaitingToStartStartOnceSwitchedOnHoweverThatHappens) {
  // Each case is a pair of actions: wait puts a component that has not started yet into a state
  // where it may not start, and switchOn lifts that state again by the same route.
  struct Case {
    const char* name;
    std::function<void(GameObject&waiting, Component&comp, GameObject&holder)> wait, switchOn;
  } cases[] = {
      {"object switched on", [](GameObject& o, Component&, GameObject&) { o.setActive(false); },
       [](GameObject& o, Component&, GameObject&) { o.setActive(true); }},
      {"component enabled", [](GameObject&, Component& c, GameObject&) { c.setEnabled(false); },
       [](GameObject&, Component& c, GameObject&) { c.setEnabled(true); }},
      {"moved under an active parent",
       [](GameObject& o, Component&, GameObject& holder) {
         // Here the waiting object's own active flag is never touched. Only the inactive holder
         // above it keeps it from starting, so detaching it has to be noticed as a change of its
         // effective state.
         holder.setActive(false);
         o.transform().setParent(&holder.transform());
       },
       [](GameObject& o, Component&, GameObject&) { o.transform().setParent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    GameObject& holder = SceneManager::activeScene().createObject("holder");
    GameObject& o = SceneManager::activeScene().createObject("waiting");
    Recorder& r = o.addComponent<Recorder>("w");
    c.wait(o, r, holder);
    // Several frames pass so that the component is looked at and passed over more than once; none
    // of them may start it or drop it from those still waiting.
    for (int i = 0; i < 5; ++i) engine.frame(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:start"), 0);
    // Switched on between frames.
    c.switchOn(o, r, holder);
    engine.frame(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:start"), 1);
    // Removal takes effect at the end of a frame, so one more frame is run to empty the scene
    // before the second half reuses the same names.
    destroy(o);
    destroy(holder);
    engine.frame(0.02f);

    // Switched on by another component's start hook, after the waiting one was passed over.
    journal.clear();
    GameObject& holder2 = SceneManager::activeScene().createObject("holder");
    GameObject& o2 = SceneManager::activeScene().createObject("waiting");
    Recorder& r2 = o2.addComponent<Recorder>("w");
    c.wait(o2, r2, holder2);
    for (int i = 0; i < 3; ++i) engine.frame(0.02f);
    GameObject& s = SceneManager::activeScene().createObject("switch");
    // The closure refers to locals of this loop pass. That holds because the hook runs once, in
    // the frames just below, and the switch object is removed before the pass ends.
    s.addComponent<SwitchOnAtStart>().what = [&] { c.switchOn(o2, r2, holder2); };
    engine.frame(0.02f);
    engine.frame(0.02f);
    const auto start = std::find(journal.begin(), journal.end(), "w:start");
    ASSERT_NE(start, journal.end());
    // Counts the updates recorded ahead of the start entry; fewer than one means that none slipped
    // in before it.
    EXPECT_LT(std::count(journal.begin(), start, "w:update"), 1) << "started before its first update";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:start"), 1);
    destroy(o2);
    destroy(holder2);
    destroy(s);
    engine.frame(0.02f);
  }
}

TEST_F(CoreLifecycle, DeactivatedObjectAndChildrenGetNoUpdates) {
  GameObject& parent = SceneManager::activeScene().createObject("p");
  parent.addComponent<Recorder>("p");
  GameObject& child = parent.createChild("c");
  child.addComponent<Recorder>("c");
  engine.frame();
  journal.clear();
  parent.setActive(false);
  engine.frame();
  // Switching the parent off reaches the child too, parent first. The whole frame that follows
  // adds no entry for either of them.
  EXPECT_EQ(journal, (std::vector<std::string>{"p:disable", "c:disable"}));
  journal.clear();
  parent.setActive(true);
  // No frame runs between the call and this check, so the enable hooks must have run inside
  // setActive itself.
  EXPECT_EQ(journal, (std::vector<std::string>{"p:enable", "c:enable"}));
}

TEST_F(CoreLifecycle, DestroyRemovesAtEndOfFrameAndRefsEmpty) {
  GameObject& o = SceneManager::activeScene().createObject("doomed");
  Recorder& r = o.addComponent<Recorder>();
  Ref<GameObject> ref(&o);
  Ref<Recorder> cref(&r);
  engine.frame();
  destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  // This frame's end carries out the removal asked for above, and both references then read as
  // empty although nobody reset them.
  engine.frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "r:destroy"), journal.end());
}

// Keeps the engine's lists busy: an update hook, a repeating call and a routine.
class Busy : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  int ticks = 0;
  void onCreated() override {
    // The call is found by its name, so it works only because Tick is listed in the operations
    // table below the class.
    invokeRepeating("Tick", 0.02f, 0.02f);
    startRoutine(spin());
  }
  void update() override { ++ticks; }
  void Tick() { ++ticks; }
  // The loop never finishes by itself, so the engine's count of routines can return to zero only
  // by dropping this one.
  Routine spin() {
    for (;;) {
      co_await nextFrame();
      ++ticks;
    }
  }
};
BL_OPERATIONS(Busy, Component, BL_OP(Busy, Tick))

// Destroys its partner from one of its own removal hooks.
class TakesPartnerAlong : public Component {
 public:
  bool fromDisable = false;
  Ref<GameObject> partner;
  void onDisable() override {
    if (fromDisable) takeAlong();
  }
  void onDestroy() override {
    if (!fromDisable) takeAlong();
  }

 private:
  // The reference is empty once the partner has gone, so a partner removed earlier is not
  // destroyed a second time.
  void takeAlong() {
    if (partner) destroy(*partner);
  }
};

struct CascadeCase {
  const char* name;
  bool fromDisable;
  bool partnerMadeFirst;  // earlier in the scene than the object whose removal destroys it
};

class CoreRemovalCascade : public CoreLifecycle, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CoreRemovalCascade, ObjectDestroyedByARemovalHookGoesWithItsHooksRun) {
  const CascadeCase& c = GetParam();
  Scene& scene = SceneManager::activeScene();
  // Creation order decides the place in the scene. A partner made first sits before the doomed
  // object, where a single forward pass over the scene would already have gone by when the hook
  // destroys it.
  GameObject* partner = c.partnerMadeFirst ? &scene.createObject("partner") : nullptr;
  GameObject& doomed = scene.createObject("doomed");
  if (!partner) partner = &scene.createObject("partner");
  partner->addComponent<Recorder>("partner");
  partner->addComponent<Busy>();
  auto& along = doomed.addComponent<TakesPartnerAlong>();
  along.fromDisable = c.fromDisable;
  along.partner = partner;
  Ref<GameObject> partnerRef(partner);
  // A few frames let the partner start and get onto the update, repeating call and routine lists
  // before it is taken away.
  engine.runFrames(3);
  destroy(doomed);
  engine.frame();
  EXPECT_FALSE(partnerRef) << "removed in the same end of frame";
  EXPECT_NE(std::find(journal.begin(), journal.end(), "partner:destroy"), journal.end());
  // Its update, repeating call and routine must be off every list.
  engine.runFrames(5);
  // The repeating call would renew itself for ever, so zero means that it was removed and not
  // merely that it ran out.
  EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
  EXPECT_EQ(engine.routines().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Hooks, CoreRemovalCascade,
                         ::testing::Values(CascadeCase{"destroyed_hook_later_object", false, false},
                                           CascadeCase{"destroyed_hook_earlier_object", false, true},
                                           CascadeCase{"disable_hook_later_object", true, false},
                                           CascadeCase{"disable_hook_earlier_object", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreLifecycle, DestroyTakesChildrenAttachedAfterwards) {
  GameObject& parent = SceneManager::activeScene().createObject("p");
  // The child is made only after this call, so noting the parent's children at the moment of the
  // request would miss it; they have to be gathered when the removal is carried out.
  destroy(parent);
  GameObject& late = parent.createChild("late");
  late.addComponent<Recorder>("late");
  Ref<GameObject> lateRef(&late);
  engine.frame();
  EXPECT_FALSE(lateRef);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "late:destroy"), journal.end());
}

// Every removal makes a fresh copy of itself and destroys it: a chain with no end.
class Regrows : public Component {
 public:
  void update() override {}
  // The copy is destroyed within the same hook that made it, so handling one removal always queues
  // the next, and a loop that runs until nothing is left would not return.
  void onDestroy() override {
    GameObject& next = SceneManager::activeScene().createObject("regrown");
    next.addComponent<Regrows>();
    destroy(next);
  }
};

TEST_F(CoreLifecycle, RunawayChainOfRemovalHooksNeitherHangsNorFreesListedComponents) {
  SceneManager::registerScene("Empty", [](Scene&) {});
  LogCapture log;
  GameObject& seed = SceneManager::activeScene().createObject("seed");
  seed.addComponent<Regrows>();
  destroy(seed);
  engine.runFrames(3);  // each end of frame takes a few links; the rest wait
  // A scene change also has to remove what is there while the chain is still growing. The load
  // must go through all the same, and the later frames must not touch components already gone.
  SceneManager::loadScene("Empty");
  engine.runFrames(3);
  EXPECT_EQ(SceneManager::activeScene().name(), "Empty");
  EXPECT_TRUE(log.contains("destroyed hooks kept making objects"));
}

}  // namespace

namespace {

TEST(FrameHooks, AHookMayInstallFurtherHooksWhileTheStageRuns) {
  Engine engine;
  int late = 0;
  bool installed = false;
  // The engine is going through this very list while the hook adds to it. The flag limits the
  // additions to the first call; without it each frame would add 64 more.
  engine.hooks().draw.push_back([&] {
    if (installed) return;
    installed = true;
    // Enough new entries to make the list reallocate under the loop.
    for (int i = 0; i < 64; ++i) engine.hooks().draw.push_back([&] { ++late; });
  });
  engine.frame();
  // Each of the 64 added entries runs once per frame, giving 64 after the first frame and 128
  // after the second.
  EXPECT_EQ(late, 64);  // added in frame 1 and already run in it
  engine.frame();
  EXPECT_EQ(late, 128);
}

}  // namespace
