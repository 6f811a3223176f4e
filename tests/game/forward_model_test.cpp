// The forward model: the same inputs give the same run (in one process, after another model, and in a
// forked branch), held actions stepped frame by frame play like the script they come from, the saved
// state is the caller's and never the user's data folder, and the state names what a search needs.

#include "game/sim/forward_model.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/storage/preferences.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"

using engine::Action;
using game::ForwardModel;
using game::HeldActions;
using game::held;

namespace {

std::string sourceFile(const std::string& rel) { return std::string(BRICKLAND_SOURCE_DIR) + "/" + rel; }

engine::InputScript levelScript(int level) {
  engine::InputScript script;
  EXPECT_TRUE(
      engine::InputScript::loadFile(sourceFile("assets/Maps/level" + std::to_string(level) + ".input.txt"), script));
  return script;
}

// Runs `frames` frames of the script's held actions through step() and returns the report.
std::string stepped(int level, const std::vector<HeldActions>& perFrame, size_t frames) {
  ForwardModel model({.level = level});
  EXPECT_TRUE(model.ok());
  for (size_t f = 0; f < frames; ++f) model.step(f < perFrame.size() ? perFrame[f] : perFrame.back());
  return model.reportJson();
}

class ForwardModelTest : public ::testing::Test {
 protected:
  engine::LogCapture quiet;
};

TEST_F(ForwardModelTest, TheSameInputsGiveTheSameReportAndStepsPlayLikeTheirScript) {
  const engine::InputScript script = levelScript(2);
  const std::vector<HeldActions> perFrame = game::scriptHeldActions(script);
  ASSERT_GT(perFrame.size(), 600u);
  const size_t frames = 1500;
  const std::string first = stepped(2, perFrame, frames);
  const std::string second = stepped(2, perFrame, frames);  // a second model in the same process
  EXPECT_EQ(first, second);
  // The script itself, played through the input queue, gives the same run.
  std::string scriptedReport;
  {
    ForwardModel scripted({.level = 2});
    scripted.play(script);
    EXPECT_EQ(scripted.frames(), static_cast<int64_t>(perFrame.size()));
    scriptedReport = scripted.reportJson();
    // One model at a time: a second one refuses to start.
    ForwardModel another({.level = 1});
    EXPECT_FALSE(another.ok());
    EXPECT_NE(another.error().find("one forward model"), std::string::npos) << another.error();
  }
  ForwardModel steppedModel({.level = 2});
  for (size_t f = 0; f < perFrame.size(); ++f) steppedModel.step(perFrame[f]);
  EXPECT_EQ(scriptedReport, steppedModel.reportJson());
  EXPECT_GT(steppedModel.state().hero.x, 20.0f);  // the hero went somewhere
}

TEST_F(ForwardModelTest, AForkedBranchCarriesOnExactlyAsTheParentWould) {
  ForwardModel model({.level = 1});
  ASSERT_TRUE(model.ok());
  const HeldActions plan[] = {held(Action::Right), held(Action::Right, Action::Jump), held(Action::Right, Action::Run),
                              0, held(Action::Right, Action::Run, Action::Jump)};
  for (int f = 0; f < 300; ++f) model.step(held(Action::Right));
  auto rest = [&] {
    for (int f = 0; f < 400; ++f) model.step(plan[(f / 20) % 5]);
    return model.reportJson();
  };
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string report = rest();
    const char* p = report.data();
    size_t left = report.size();
    while (left > 0) {
      const ssize_t n = ::write(pipe[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string fromChild;
  char buf[65536];
  for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) fromChild.append(buf, static_cast<size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(rest(), fromChild);
}

TEST_F(ForwardModelTest, TheSavedStateIsTheCallersNeverTheDataFolders) {
  // A user's store with coins and a big hero: the model sees none of it.
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-model-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Preferences::setPath(dir / "prefs.db");
  game::SavedProgress::setCoins(777);
  game::SavedProgress::setPlayerState(game::SavedProgress::PlayerState{2, 1});
  {
    ForwardModel fresh({.level = 1});
    for (int f = 0; f < 5; ++f) fresh.step(0);
    EXPECT_EQ(fresh.state().coins, 0);
    EXPECT_EQ(fresh.state().lifes, 1);
  }
  {
    ForwardModel big({.level = 1, .playerState = game::SavedProgress::formatPlayerState({2, 1})});
    for (int f = 0; f < 5; ++f) big.step(0);
    EXPECT_EQ(big.state().lifes, 2);
  }
  // The user's store is the process's store again, untouched.
  EXPECT_EQ(engine::Preferences::path(), dir / "prefs.db");
  EXPECT_EQ(game::SavedProgress::coins(), 777);
  engine::Preferences::close();
  std::filesystem::remove_all(dir);
}

TEST_F(ForwardModelTest, TheStateNamesTheEnemiesTheFlagTheBossAndTheGround) {
  {
    ForwardModel model({.level = 1});
    for (int f = 0; f < 150; ++f) model.step(0);  // past the intro
    const game::ModelState s = model.state();
    EXPECT_TRUE(s.heroExists);
    EXPECT_TRUE(s.onGround);
    EXPECT_TRUE(s.alive);
    EXPECT_FALSE(s.finished);
    ASSERT_TRUE(s.flag.has_value());
    EXPECT_GT(s.flag->x, 50.0f);
    EXPECT_FALSE(s.boss.has_value());
    ASSERT_FALSE(s.enemies.empty());
    EXPECT_FALSE(s.enemies.front().kind.empty());
    EXPECT_GT(s.maxScore, 0);
    // A jump leaves the ground.
    for (int f = 0; f < 15; ++f) model.step(held(Action::Jump));
    EXPECT_FALSE(model.state().onGround);
    EXPECT_GT(model.state().heroVelocity.y, 0.0f);
    EXPECT_NE(model.reportJson().find("\"enemies\":[{\"kind\""), std::string::npos);
  }
  {
    ForwardModel castle({.level = 10});
    for (int f = 0; f < 5; ++f) castle.step(0);
    const game::ModelState s = castle.state();
    ASSERT_TRUE(s.boss.has_value());
    EXPECT_GT(s.bossLifes, 0);
    EXPECT_GT(s.boss->x, s.hero.x);
    // Beaten, the boss stays in the state with no lifes left: a search sees the fight won.
    castle.play(levelScript(10));
    for (int f = 0; f < 600 && !castle.state().finished; ++f) castle.frame();
    EXPECT_TRUE(castle.state().finished);
    ASSERT_TRUE(castle.state().boss.has_value());
    EXPECT_EQ(castle.state().bossLifes, 0);
  }
}

// A death is placed where it happened: a hero put over level 1's first pit dies in it, whatever
// the game does with him afterwards.
TEST_F(ForwardModelTest, TheStateSaysWhereTheHeroDied) {
  ForwardModel model({.level = 1});
  ASSERT_TRUE(model.ok()) << model.error();
  for (int f = 0; f < 150; ++f) model.step(0);
  EXPECT_FALSE(model.state().deathAt.has_value());
  engine::GameObject* hero = game::GameManager::Instance().player.get();
  ASSERT_NE(hero, nullptr);
  hero->transform().setPosition({45.5f, -3.0f, 0});  // over the pit at columns 44-46
  for (int f = 0; f < 600 && !model.state().died; ++f) model.step(0);
  const game::ModelState s = model.state();
  ASSERT_TRUE(s.died);
  EXPECT_EQ(s.deathCause, "fall");
  ASSERT_TRUE(s.deathAt.has_value());
  EXPECT_NEAR(s.deathAt->x, 45.5f, 1.5f);
  EXPECT_LT(s.deathAt->y, -5.0f) << "below the ground's top, in the pit";
}

TEST_F(ForwardModelTest, ABrokenMapIsReportedNotPlayed) {
  ForwardModel model({.level = 1, .mapFile = std::string(BRICKLAND_FIXTURE_DIR) + "/maps/bad_integer.tmx"});
  EXPECT_FALSE(model.ok());
  EXPECT_NE(model.error().find("bad_integer.tmx"), std::string::npos);
}

TEST(HeldActionsScript, WritesReleasesBeforePressesAndReadsBack) {
  const std::vector<HeldActions> frames = {0, held(Action::Right), held(Action::Right, Action::Jump),
                                           held(Action::Left), held(Action::Left), 0};
  const std::string text = game::heldActionsScript(frames, "# stars 1\n");
  EXPECT_EQ(text,
            "# stars 1\n"
            "1 action right down\n"
            "2 action jump down\n"
            "3 action right up\n"
            "3 action jump up\n"
            "3 action left down\n"
            "5 action left up\n");
  engine::InputScript script;
  ASSERT_TRUE(engine::InputScript::parse(text, script));
  EXPECT_EQ(game::scriptHeldActions(script), frames);
}

}  // namespace
