// Death in the real level scene (tests/fixtures/maps/finish_line.tmx): with and without the hop, with
// time left or at the time-out, and which panel follows; a checkpoint, then death, then the restart.

#include <gtest/gtest.h>

#include "engine/physics/collider_2d.h"
#include "game/core/saved_progress.h"
#include "game/core/tags.h"
#include "game/player/player_controller.h"
#include "scene_test_support.h"

using game::GameManager;
using game::LevelReport;

namespace {

class LevelDeath : public scenetest::LevelSceneTest {
 protected:
  game::PlayerController& start() {
    loadLevel(1, "finish_line.tmx");
    playIntro();
    return *GameManager::Instance().playerController;
  }
  const game::ReportValue* lastPanel() {
    const game::ReportValue* p = nullptr;
    for (const auto& e : LevelReport::events()) {
      if (e.name == "panel") p = e.field("panel");
    }
    return p;
  }
  void run(float seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(LevelDeath, DeathWithAndWithoutTheHopAndThePanelThatFollows) {
  struct Case {
    bool addForce;
    int time;  // level time left when the hero dies
    float panelAfter;
    const char* panel;
  } cases[] = {{true, 300, 2.8f, "gameover"}, {false, 300, 1.5f, "gameover"}, {true, 0, 2.8f, "timeout"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    LevelReport::resetForTests();
    game::PlayerController& p = start();
    p.time = c.time;
    p.startRoutine(p.Die(c.addForce));
    EXPECT_TRUE(p.isDead);
    EXPECT_EQ(p.lifes, 0);
    EXPECT_FALSE(GameManager::Instance().GameGUICanvas->activeSelf());
    EXPECT_EQ(game::SavedProgress::playerState(), "");
    run(c.panelAfter - 0.2f);
    EXPECT_EQ(lastPanel(), nullptr);
    run(0.3f);
    ASSERT_NE(lastPanel(), nullptr);
    EXPECT_EQ(*lastPanel(), game::ReportValue(c.panel));
  }
}

TEST_F(LevelDeath, ACheckpointThenDeathThenRestartStartsThereSmallWithTheScoreOfThen) {
  game::PlayerController& p = start();
  // The reloaded hero may take the old one's memory: only a weak reference tells them apart.
  const engine::Ref<game::PlayerController> before(&p);
  GameManager& gm = GameManager::Instance();
  p.IncreaseLifeTo(3);
  run(0.5f);
  gm.score = 700;
  engine::GameObject* cp = engine::findWithTag(game::Tags::Checkpoint);
  ASSERT_TRUE(cp);
  p.TriggerEnter2D(*cp->getComponent<engine::Collider2D>());
  gm.score = 950;  // more after the checkpoint: lost with the death
  p.startRoutine(p.Die(true));
  run(3);
  ASSERT_EQ(*lastPanel(), game::ReportValue("gameover"));
  menus().RestartLevel();
  run(0.1f);
  playIntro();
  EXPECT_TRUE(before.expired());
  ASSERT_TRUE(gm.playerController);
  game::PlayerController& again = *gm.playerController;
  EXPECT_NEAR(again.transform().position().x, 10, 0.6f);
  EXPECT_EQ(again.lifes, 1);
  EXPECT_EQ(gm.score, 700);
  EXPECT_TRUE(gm.checkpointReached);
}

}  // namespace
