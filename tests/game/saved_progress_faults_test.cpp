// Saved progress under faults: a process killed during level finishes (also with slow syncs, as on a
// phone) never leaves a torn store; a save that does not reach the disk is told once; huge numbers
// stay in range.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/fault_vfs.h"
#include "engine/storage/preferences.h"
#include "engine/tmpfs_mount.h"
#include "game/core/level_report.h"
#include "game/core/saved_progress.h"

using game::SavedProgress;
namespace fs = std::filesystem;

namespace {

class SavedProgressFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("brickland-progress-faults-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    game::LevelReport::resetForTests();
  }
  void TearDown() override {
    engine::Preferences::close();
    SavedProgress::setFailureNotice(nullptr);
    SavedProgress::noteSaved();
    game::LevelReport::resetForTests();
    fs::remove_all(dir);
  }
  fs::path dir;
};

// Finish number i of the storm: level, score (always a new best), maximum, coins, power state.
struct StormFinish {
  int level, score, maxScore, coins;
  SavedProgress::PlayerState state;
  int alsoUnlock;
};
StormFinish stormFinish(int i) {
  const int level = i % 5 + 1;
  return {level, 100 * i, 100 * i + 40 * (i % 3), i, {1 + i % 3, level}, i % 7 == 0 ? 21 : 0};
}

// What the store must hold after exactly the first `done` finishes, key by key.
std::map<std::string, std::string> afterFinishes(int done) {
  std::map<std::string, std::string> want;
  int maxUnlocked = 0;
  for (int i = 1; i <= done; ++i) {
    const StormFinish f = stormFinish(i);
    want[SavedProgress::levelKey("POINTS", f.level)] = std::to_string(f.score);
    want[SavedProgress::levelKey("STARS", f.level)] = std::to_string(SavedProgress::starsForScore(f.score, f.maxScore));
    maxUnlocked = std::max(maxUnlocked, f.level + 1);
    want["MAX_UNLOCKED_LVL"] = std::to_string(maxUnlocked);
    want[SavedProgress::levelKey("UNLOCKED_LEVELS", f.level + 1)] = "1";
    if (f.alsoUnlock) want[SavedProgress::levelKey("UNLOCKED_LEVELS", f.alsoUnlock)] = "1";
    want["COINS"] = std::to_string(f.coins);
    want["PLAYER_STATE"] = SavedProgress::formatPlayerState(f.state);
  }
  return want;
}

std::map<std::string, std::string> storeContents() {
  engine::Preferences& p = engine::Preferences::instance();
  std::map<std::string, std::string> have;
  for (const std::string& k : p.keys()) {
    have[k] = p.kindOf(k) == engine::Preferences::ValueKind::String ? p.getString(k) : std::to_string(p.getInt64(k));
  }
  return have;
}

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Kills a process that finishes level after level at random moments, then checks that the store holds
// exactly the state after some whole number of finishes. BRICKLAND_KILL_STORM_KILLS sets the number of
// kills per round (the figures in the notes were taken with 1000).
TEST_F(SavedProgressFaults, AKillStormDuringLevelFinishesNeverTearsTheStore) {
  const int kills = envInt("BRICKLAND_KILL_STORM_KILLS", 16);
  std::mt19937 random(20261225);
  for (const int syncMs : {0, 20}) {
    int torn = 0, midRun = 0;
    long finishes = 0;
    for (int k = 0; k < kills; ++k) {
      engine::Preferences::close();
      for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(ready[0]);
        testing_support::FaultVfs::install();
        testing_support::FaultVfs::syncDelayMs = syncMs;
        for (int i = 1;; ++i) {
          const StormFinish f = stormFinish(i);
          SavedProgress::saveLevelFinish(f.level, f.score, f.maxScore, f.coins, f.state, f.alsoUnlock);
          if (i == 1) (void)!::write(ready[1], "x", 1);
          if (i % 64 == 0) game::LevelReport::clearEvents();
        }
      }
      ::close(ready[1]);
      char c;
      ASSERT_EQ(::read(ready[0], &c, 1), 1);
      ::close(ready[0]);
      // Late kills too: up to several finishes into the run.
      std::uniform_int_distribution<int> delayUs(0, syncMs > 0 ? 200000 : 20000);
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status));

      const auto have = storeContents();
      const auto coins = have.find("COINS");
      ASSERT_NE(coins, have.end()) << "the first finish was committed before the child said so";
      const int done = std::stoi(coins->second);
      finishes += done;
      midRun += done > 1;
      if (have != afterFinishes(done)) {
        ++torn;
        ADD_FAILURE() << "torn store after " << done << " finishes (sync " << syncMs << " ms)";
      }
    }
    std::cout << "[kill storm] sync " << syncMs << " ms: " << kills << " kills, " << torn << " torn, " << midRun
              << " after the first finish, " << finishes << " finishes committed\n";
    EXPECT_EQ(torn, 0);
  }
}

TEST_F(SavedProgressFaults, AFinishThatCannotBeSavedKeepsTheEarlierOneAndIsToldOnce) {
  testing_support::TmpfsMount disk(dir / "disk", 256 * 1024);
  if (!disk.mounted) GTEST_SKIP() << disk.why;
  engine::Preferences::setPath(disk.dir / "prefs.db");
  int notices = 0;
  SavedProgress::setFailureNotice([&] { ++notices; });
  const auto first = SavedProgress::saveLevelFinish(3, 800, 1000, 40, {2, 3});
  ASSERT_TRUE(first.saved);
  disk.fill();
  // Large enough that no page left over can hold it.
  engine::Preferences::instance().setString("FILLER", std::string(64 * 1024, 'x'));
  const auto second = SavedProgress::saveLevelFinish(3, 950, 1000, 75, {3, 3}, 21);
  EXPECT_FALSE(second.saved);
  EXPECT_TRUE(second.newHighScore);
  SavedProgress::setCoins(80);  // a checkpoint's save, failing the same way
  EXPECT_EQ(notices, 1) << "one notice for the failure, not one per write";
  EXPECT_EQ(SavedProgress::points(3), 800);
  EXPECT_EQ(SavedProgress::stars(3), SavedProgress::starsForScore(800, 1000));
  EXPECT_EQ(SavedProgress::coins(), 40);
  EXPECT_FALSE(SavedProgress::levelUnlocked(21));
  EXPECT_GE(game::LevelReport::count("saveFailed"), 2);
  // Room again: the next save goes through, and a later failure is told again.
  disk.unfill();
  EXPECT_TRUE(SavedProgress::saveLevelFinish(3, 950, 1000, 75, {3, 3}, 21).saved);
  EXPECT_TRUE(SavedProgress::levelUnlocked(21));
  disk.fill();
  engine::Preferences::instance().setString("FILLER", std::string(64 * 1024, 'y'));
  EXPECT_EQ(notices, 2);
  engine::Preferences::close();
  disk.unfill();
  EXPECT_EQ(SavedProgress::points(3), 950);
  EXPECT_EQ(SavedProgress::coins(), 75);
}

TEST_F(SavedProgressFaults, HugeBalancesAndScoresStayInRange) {
  engine::Preferences::instance().setInt("COINS", int64_t{1} << 31);
  EXPECT_EQ(engine::Preferences::instance().getInt64("COINS"), int64_t{1} << 31);
  EXPECT_EQ(SavedProgress::coins(), SavedProgress::kMaxCoins);
  const struct {
    int value;
    int64_t add;
    int max;
    int want;
  } cases[] = {
      {INT_MAX, 1, SavedProgress::kMaxCoins, SavedProgress::kMaxCoins},
      {SavedProgress::kMaxScore - 5, 100, SavedProgress::kMaxScore, SavedProgress::kMaxScore},
      {10, -50, SavedProgress::kMaxCoins, 0},
      {10, INT64_MAX, SavedProgress::kMaxCoins, SavedProgress::kMaxCoins},
      {INT_MIN, INT64_MIN, SavedProgress::kMaxCoins, 0},
      {1200, 300, SavedProgress::kMaxCoins, 1500},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SavedProgress::addClamped(c.value, c.add, c.max), c.want) << c.value << " + " << c.add;
}

}  // namespace
