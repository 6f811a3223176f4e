// Saved progress on the preferences store, the star rule, and the player-state value.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/core/engine.h"
#include "engine/storage/preferences.h"
#include "game/core/decimal.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"

using game::SavedProgress;
namespace fs = std::filesystem;

namespace {

// These tests check saved progress from both sides, through SavedProgress and through the raw
// preference keys, so a changed key or format shows up even if reading and writing still agree.
// The fixture gives each test its own empty store on disk. The plain tests need no store: they
// feed text and numbers to the parsers, the star rule and the world rule and compare the results
// with tables.
class SavedProgressStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep parallel runs apart. The directory is still cleared
    // first, since an earlier run with the same id may have left files in it.
    dir = fs::temp_directory_path() / ("brickland-progress-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
  }
  void TearDown() override {
    // The store is closed before its directory is deleted, so it does not keep a file open that is
    // being removed.
    engine::Preferences::close();
    fs::remove_all(dir);
  }
  engine::Engine engine;
  fs::path dir;
};

// A missing key reads as 0, false or empty text. The highest unlocked level is therefore 0 on a
// fresh store, not 1.
TEST_F(SavedProgressStore, EmptyStoreReadsAsAFreshPlayer) {
  EXPECT_EQ(SavedProgress::coins(), 0);
  EXPECT_EQ(SavedProgress::stars(1), 0);
  EXPECT_FALSE(SavedProgress::levelUnlocked(2));
  EXPECT_EQ(SavedProgress::maxUnlockedLevel(), 0);
  EXPECT_EQ(SavedProgress::playerState(), "");
  EXPECT_FALSE(SavedProgress::soundMuted());
  EXPECT_FALSE(SavedProgress::rateWasDone());
}

TEST_F(SavedProgressStore, PerLevelKeysAppendTheLevelNumber) {
  SavedProgress::setStars(12, 3);
  SavedProgress::setPoints(12, 4200);
  SavedProgress::unlockLevel(81);
  auto& p = engine::Preferences::instance();
  EXPECT_EQ(p.getInt("STARS12"), 3);
  EXPECT_EQ(p.getInt("POINTS12"), 4200);
  EXPECT_EQ(p.getInt("UNLOCKED_LEVELS81"), 1);
  EXPECT_EQ(p.getInt("STARS1"), 0);  // "STARS1" is not a prefix match of "STARS12"
}

// The key's name says enabled, but the stored value means muted: 1 is silence. Reading it by its
// name would invert the setting of existing saves.
TEST_F(SavedProgressStore, SoundKeyStoresMuted) {
  SavedProgress::setSoundMuted(true);
  EXPECT_EQ(engine::Preferences::instance().getInt("SOUND_ENABLED"), 1);
  EXPECT_TRUE(SavedProgress::soundMuted());
  SavedProgress::setSoundMuted(false);
  EXPECT_EQ(engine::Preferences::instance().getInt("SOUND_ENABLED"), 0);
}

// Flags are tested against zero, not against 1, so 2, -1 and 7 count as set too.
TEST_F(SavedProgressStore, AnyNonZeroFlagOpensTheLevelAndMutes) {
  auto& p = engine::Preferences::instance();
  for (int v : {1, 2, -1, 7}) {
    p.setInt("UNLOCKED_LEVELS5", v);
    p.setInt("SOUND_ENABLED", v);
    EXPECT_TRUE(SavedProgress::levelUnlocked(5)) << v;
    EXPECT_TRUE(SavedProgress::soundMuted()) << v;
  }
  p.setInt("UNLOCKED_LEVELS5", 0);
  p.setInt("SOUND_ENABLED", 0);
  EXPECT_FALSE(SavedProgress::levelUnlocked(5));
  EXPECT_FALSE(SavedProgress::soundMuted());
}

// The lives come first and the level second, joined by a semicolon. A cleared state reads just
// like one that was never saved.
TEST_F(SavedProgressStore, PlayerStateRoundTripsAndEmpties) {
  SavedProgress::setPlayerState({3, 7});
  EXPECT_EQ(engine::Preferences::instance().getString("PLAYER_STATE"), "3;7");
  SavedProgress::clearPlayerState();
  EXPECT_EQ(SavedProgress::playerState(), "");
}

TEST(SavedProgressValues, PlayerStateParsesOnlyTwoIntegers) {
  struct Case {
    const char* text;
    bool ok;
    int lifes, level;
  };
  // Exactly two integers around one semicolon are accepted. A missing part, a third part, trailing
  // letters, a double sign or a number too large for an int rejects the whole text, with no
  // partial result; the numbers in rejected rows are not compared.
  const Case cases[] = {
      {"3;7", true, 3, 7},    {"1;80", true, 1, 80},
      {"", false, 0, 0},      {"3", false, 0, 0},
      {"3;", false, 0, 0},    {";7", false, 0, 0},
      {"a;7", false, 0, 0},   {"3;7;1", false, 0, 0},
      {"3;7x", false, 0, 0},  {"99999999999;1", false, 0, 0},
      {"+-3;7", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto s = SavedProgress::parsePlayerState(c.text);
    ASSERT_EQ(s.has_value(), c.ok) << c.text;
    if (s) {
      EXPECT_EQ(s->lifes, c.lifes) << c.text;
      EXPECT_EQ(s->level, c.level) << c.text;
    }
  }
}

// The integers of map properties (brick style, platform distance) and of saved values.
TEST(DecimalText, OnlyPlainDecimalIntegersParse) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Surrounding blanks are dropped and one sign directly before the digits is allowed. The int
  // range is exact: -2147483648 is its lowest value and parses, while 2147483648 is one above the
  // highest and gives nothing.
  const Case cases[] = {
      {"6", 6},
      {" 3\t", 3},
      {"+5", 5},
      {"-2", -2},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"++5", std::nullopt},
      {"-+5", std::nullopt},
      {"+ 5", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"3 4", std::nullopt},
      {"x2", std::nullopt},
  };
  // Comparing optionals keeps a failed parse distinct from a parsed 0.
  for (const Case& c : cases) EXPECT_EQ(game::parseDecimalInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(SavedProgressValues, StarsAtTheThresholds) {
  struct Case {
    int score, max, stars;
  };
  // Two stars begin at 60 % of the maximum and three at 75 %, the threshold itself included.
  // Anything lower still earns one star, and a score above the maximum stays at three.
  const Case cases[] = {
      {599, 1000, 1},
      {600, 1000, 2},
      {749, 1000, 2},
      {750, 1000, 3},
      {5000, 1000, 3},
      {0, 0, 3},  // no points to get: even 0 reaches the top
      {4, 7, 1},
      {5, 7, 2},  // 7 * 6 / 10 = 4.2, 7 * 7.5 / 10 = 5.25
      {6, 7, 3},
      // Single precision: 16777217 is 16777216 as a float, so 60 % is 10066329.6 -> 10066330, which
      // the score equals (2 stars); in double it would be 10066330.2 and give 1 star.
      {10066330, 16777217, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SavedProgress::starsForScore(c.score, c.max), c.stars) << c.score << " of " << c.max;
  }
}

// The results fit ((level - 1) / 20 + 1) * 20 + 1 in whole numbers. Level 20 still belongs to the
// first world and gives 21; level 37 gives (1 + 1) * 20 + 1 = 41.
TEST(SavedProgressValues, NextWorldStartsEveryTwentyLevels) {
  EXPECT_EQ(SavedProgress::firstLevelOfNextWorld(20), 21);
  EXPECT_EQ(SavedProgress::firstLevelOfNextWorld(37), 41);
  EXPECT_EQ(SavedProgress::firstLevelOfNextWorld(1), 21);
  EXPECT_EQ(SavedProgress::firstLevelOfNextWorld(61), 81);
}

}  // namespace
