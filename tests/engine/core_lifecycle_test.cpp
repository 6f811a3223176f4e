// Hook order, start timing, activation and removal of objects and components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

std::vector<std::string>* g_journal = nullptr;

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
  void update() override {
    if (spawned) return;
    spawned = true;
    GameObject& o = SceneManager::activeScene().createObject("child");
    o.addComponent<Recorder>("late");
  }
};

class CoreLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  void TearDown() override { g_journal = nullptr; }
  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(CoreLifecycle, HooksRunInFrameOrderAcrossTwoFrames) {
  Time::setFixedDeltaTime(1.0f / 60.0f);  // exactly one physics step per frame
  {
    CreationBatch batch;
    GameObject& o = SceneManager::activeScene().createObject("o");
    o.addComponent<Recorder>();
    journal.push_back("built");
  }
  engine.frame(1.0f / 60.0f);
  engine.frame(1.0f / 60.0f);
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
    if (j.rfind("late:", 0) == 0) late.push_back(j);
  }
  // Made during frame 1's updates: created at once, started before anything else it gets.
  ASSERT_GE(late.size(), 4u);
  EXPECT_EQ(late[0], "late:created");
  EXPECT_EQ(late[1], "late:enable");
  EXPECT_EQ(late[2], "late:start");
  EXPECT_TRUE(late[3] == "late:fixed" || late[3] == "late:update") << late[3];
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
  EXPECT_EQ(journal, (std::vector<std::string>{"p:disable", "c:disable"}));
  journal.clear();
  parent.setActive(true);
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
  engine.frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "r:destroy"), journal.end());
}

}  // namespace
