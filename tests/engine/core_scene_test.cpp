// Scenes, templates, finding objects, transforms and messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

using namespace engine;

namespace {

// Notes what its own fields and transform hold at the moment the created hook runs. The starting
// value of -1 cannot be mistaken for a real one, so it also shows whether the hook ran at all.
class Speed : public Component {
 public:
  float value = 1;
  float seenAtCreated = -1;
  Vec3 positionAtCreated;
  void onCreated() override {
    seenAtCreated = value;
    positionAtCreated = transform().position();
  }
};

// Looks for its companion from the created hook, which succeeds only if all components of the
// object have been added by then.
class Partner : public Component {
 public:
  Speed* found = nullptr;
  void onCreated() override { found = getComponent<Speed>(); }
};

class Counter : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  int total = 0;
  // Reached by name with a number as its argument, through the operations table below.
  void Add(int n) { total += n; }
};
BL_OPERATIONS(Counter, Component, BL_OP(Counter, Add))

class CoreScene : public ::testing::Test {
 protected:
  // Templates are kept in a static registry and not in the engine member, so they are removed here
  // lest one test's recipe be found by the next.
  void TearDown() override { Templates::clear(); }
  Engine engine;
};

TEST_F(CoreScene, TemplateValuesAndPlacementAreInPlaceBeforeCreatedHooks) {
  const Template& t = Templates::add("fast", [](GameObject& o) {
    o.addComponent<Partner>();  // added first, yet finds its later companion
    o.addComponent<Speed>().value = 5;
    o.setTag("Enemy");
  });
  // The recipe builds the object, then the given position is applied, and only after that do the
  // created hooks run. That is why Speed sees 5 rather than its default 1, and the final position
  // rather than the origin.
  GameObject& obj = instantiate(t, {10, 4, 0});
  Speed* s = obj.getComponent<Speed>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->seenAtCreated, 5);
  EXPECT_EQ(s->positionAtCreated, Vec3(10, 4, 0));
  EXPECT_EQ(obj.getComponent<Partner>()->found, s);
  EXPECT_EQ(obj.templateName(), "fast");
  EXPECT_EQ(findWithTag("Enemy"), &obj);
}

TEST_F(CoreScene, SceneLoadKeepsSurvivorsAndRemovesTheRest) {
  SceneManager::registerScene("A", [](Scene& s) {
    s.createObject("keeper").addComponent<Counter>();
    s.createObject("level-thing");
  });
  SceneManager::registerScene("B", [](Scene& s) { s.createObject("b-thing"); });
  // Called outside a frame, this loads at once, so the scene's objects can be looked up on the
  // next line.
  SceneManager::loadSceneNow("A");
  GameObject* keeper = findObjectByName("keeper");
  ASSERT_NE(keeper, nullptr);
  dontDestroyOnLoad(*keeper);
  Ref<GameObject> levelThing(findObjectByName("level-thing"));
  SceneManager::loadScene("B");
  EXPECT_TRUE(levelThing);  // the load waits for the end of the frame
  engine.frame();
  EXPECT_FALSE(levelThing);
  // Comparing addresses shows that the very same object survived; scene B makes no object of that
  // name.
  EXPECT_EQ(findObjectByName("keeper"), keeper);
  EXPECT_NE(findObjectByName("b-thing"), nullptr);
  EXPECT_EQ(SceneManager::activeScene().name(), "B");
}

TEST_F(CoreScene, FindsByTagNameAndTypeSkippingInactive) {
  Scene& s = SceneManager::activeScene();
  GameObject& a = s.createObject("coin");
  a.setTag("Coin");
  GameObject& b = s.createObject("coin");
  b.setTag("Coin");
  b.addComponent<Counter>();
  EXPECT_EQ(findAllWithTag("Coin").size(), 2u);
  a.setActive(false);
  // Both objects share tag and name, so switching the first off shows that searches pass over it
  // and go on to the second.
  EXPECT_EQ(findAllWithTag("Coin"), std::vector<GameObject*>{&b});
  EXPECT_EQ(findObjectByName("coin"), &b);
  EXPECT_EQ(findObjectOfType<Counter>(), b.getComponent<Counter>());
  b.setActive(false);
  EXPECT_EQ(findObjectOfType<Counter>(), nullptr);
  // The argument asks for inactive objects to be included, which makes the same component visible
  // again.
  EXPECT_NE(findObjectOfType<Counter>(true), nullptr);
}

TEST_F(CoreScene, SendMessageReachesEveryOfferingComponent) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  Counter& a = o.addComponent<Counter>();
  Counter& b = o.addComponent<Counter>();
  // This component offers no operations; its presence must not keep the message from the two
  // counters.
  o.addComponent<Speed>();
  o.sendMessage("Add", 3);
  EXPECT_EQ(a.total, 3);
  EXPECT_EQ(b.total, 3);
}

TEST_F(CoreScene, DelayedDestroyWaitsGameTime) {
  GameObject& o = SceneManager::activeScene().createObject("o");
  Ref<GameObject> r(&o);
  destroy(o, 0.5f);
  // Twenty frames of 0.02 s make 0.4 s, short of the 0.5 s delay. The six that follow bring the
  // total to 0.52 s, so the removal falls due within them.
  engine.runFrames(20, 0.02f);
  EXPECT_TRUE(r);
  engine.runFrames(6, 0.02f);
  EXPECT_FALSE(r);
}

TEST_F(CoreScene, ChildTransformsFollowParentAndMirror) {
  Scene& s = SceneManager::activeScene();
  GameObject& parent = s.createObject("p");
  GameObject& child = parent.createChild("c");
  parent.transform().setPosition({10, 2, 0});
  child.transform().setLocalPosition({1, 0.5f, 0});
  EXPECT_EQ(child.transform().position(), Vec3(11, 2.5f, 0));
  // Half a turn about the vertical axis flips the child's offset of 1 to -1, which puts it at 10 -
  // 1 = 9 while its height stays the same.
  parent.transform().setRotation(Quat::euler(0, 180, 0));
  const Vec3 mirrored = child.transform().position();
  EXPECT_NEAR(mirrored.x, 9, 1e-5);
  EXPECT_NEAR(mirrored.y, 2.5f, 1e-5);
  EXPECT_TRUE(child.transform().mirrored());
  GameObject& turned = s.createObject("turned");
  // Half a turn in the drawing plane also reverses the x axis but y along with it, so it is a
  // plain rotation and not a mirror image.
  turned.transform().setRotation(Quat::euler(0, 0, 180));
  EXPECT_FALSE(turned.transform().mirrored());
  // The scale applies to the offset before the turn, so the child ends at 10 - 2 * 1 = 8.
  parent.transform().setLocalScale({2, 2, 1});
  EXPECT_NEAR(child.transform().position().x, 8, 1e-5);
  // Sets a world position, so the parent's shift, turn and scale all have to be undone to find the
  // local one; reading it back checks that inverse.
  child.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
  EXPECT_NEAR(parent.transform().find("c")->position().y, 0, 1e-5);
  const Vec3 e = Quat::euler(0, 0, 90).eulerAngles();
  EXPECT_NEAR(e.z, 90, 1e-3);
}

// Made again on demand in the active scene, like a singleton whose object has already gone.
class Spares : public Component {
 public:
  // Static because the component and its engine are both gone when the test reads the results.
  static inline int destroyed = 0;
  static inline std::string sceneAtDestroy;
  void onDestroy() override {
    ++destroyed;
    sceneAtDestroy = SceneManager::activeScene().name();
  }
};

class RemakesASpare : public Component {
 public:
  // Runs while the engine is being torn down, so it needs an active scene even at that point and
  // adds an object after the clearing has begun.
  void onDestroy() override { SceneManager::activeScene().createObject("spare").addComponent<Spares>(); }
};

TEST(CoreTeardown, ObjectsMadeByTheLastDestroyedHooksGoWithTheirHooksRun) {
  // The counter belongs to the whole process, so it starts from zero here in case the test is
  // repeated.
  Spares::destroyed = 0;
  {
    // The inner scope ends the engine before the checks. The keeper is held outside the scene
    // change rules, and its destroyed hook makes the spare that must still be removed with its own
    // hook run.
    Engine engine;
    GameObject& keeper = SceneManager::activeScene().createObject("keeper");
    keeper.addComponent<RemakesASpare>();
    dontDestroyOnLoad(keeper);
    engine.frame();
  }
  EXPECT_EQ(Spares::destroyed, 1);
  EXPECT_EQ(Spares::sceneAtDestroy, "Untitled");
  EXPECT_FALSE(Engine::exists());
}

// Asks for another scene at once from one of its hooks, then goes on using itself.
class ImpatientLoader : public Component {
 public:
  enum class From { update, routine, destroyedHook };
  From from = From::update;
  // Counts in a variable of the test, since the loader is removed by the load it asks for.
  int* uses = nullptr;
  void onCreated() override {
    if (from == From::routine) startRoutine(loadLater());
  }
  void update() override {
    if (from == From::update) loadAndGoOn();
  }
  void onDestroy() override {
    if (from == From::destroyedHook) loadAndGoOn();
  }

 private:
  // The step after the request touches a member, which would be a use after free if the load took
  // the scene down on the spot.
  void loadAndGoOn() {
    SceneManager::loadSceneNow("Next");
    ++*uses;  // still here: the load waits for the end of the frame
  }
  Routine loadLater() {
    // Waiting first moves the request into a running frame; without it the call would come while
    // the object is still being created.
    co_await nextFrame();
    loadAndGoOn();
  }
};

struct ImpatientCase {
  const char* name;
  ImpatientLoader::From from;
};

class CoreImpatientLoad : public CoreScene, public ::testing::WithParamInterface<ImpatientCase> {};

TEST_P(CoreImpatientLoad, LoadAskedForAtOnceFromInsideAFrameWaitsForItsEnd) {
  int uses = 0;
  SceneManager::registerScene("Next", [](Scene& s) { s.createObject("next-thing"); });
  SceneManager::registerScene("First", [&](Scene& s) {
    auto& l = s.createObject("loader").addComponent<ImpatientLoader>();
    // Set after the component is added, yet the created hook reads it to decide on the routine.
    // This relies on created hooks being held back until the scene's builder has returned.
    l.from = GetParam().from;
    l.uses = &uses;
  });
  SceneManager::loadSceneNow("First");
  LogCapture log;
  engine.frame();
  // Here a load is already under way when the second request arrives. The first one is finished in
  // this frame, and "Next" has to wait for the end of the following one.
  if (GetParam().from == ImpatientLoader::From::destroyedHook) {
    SceneManager::loadScene("First");  // unloading the loader asks for "Next" from its destroyed hook
    engine.frame();
    EXPECT_EQ(SceneManager::activeScene().name(), "First");
  }
  engine.frame();
  EXPECT_EQ(SceneManager::activeScene().name(), "Next");
  EXPECT_NE(findObjectByName("next-thing"), nullptr);
  // Not an exact number, because in the destroyed-hook case reloading "First" makes a second
  // loader, which asks again when it is unloaded in turn.
  EXPECT_GE(uses, 1);
  EXPECT_TRUE(log.contains("loads at the end of the frame"));
}

INSTANTIATE_TEST_SUITE_P(Hooks, CoreImpatientLoad,
                         ::testing::Values(ImpatientCase{"update", ImpatientLoader::From::update},
                                           ImpatientCase{"routine", ImpatientLoader::From::routine},
                                           ImpatientCase{"destroyed_hook", ImpatientLoader::From::destroyedHook}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
