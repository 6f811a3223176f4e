// Every level's committed finishing script (assets/Maps/levelN.input.txt, for each levelN.tmx found
// there) played headless through the forward model, as `brickland --level N --input FILE` plays it:
// each run must reach the finish, earn the stars its script's header promises ("# stars N"), go
// through the bonus area it names ("# bonus Underground"), and save the level's progress. Each level
// is its own test case, so CTest runs them in parallel.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/player/player_controller.h"
#include "game/sim/forward_model.h"

using game::GameManager;
using game::LevelReport;
using game::SavedProgress;

namespace {

struct Case {
  int level = 0;
  std::string script;  // the file
  int stars = 1;
  std::string bonusArea;  // the script goes through the level's bonus area ("" when it does not)
};

// The value of a "# name value" line of a script's header comment ("" when there is none).
std::string headerValue(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string hash, key, value, more;
    if (words >> hash >> key >> value && hash == "#" && key == name && !(words >> more)) return value;
  }
  return "";
}

// Every assets/Maps/levelN.tmx, in level order.
std::vector<Case> levels() {
  std::vector<Case> out;
  const std::filesystem::path maps = std::filesystem::path(BRICKLAND_SOURCE_DIR) / "assets/Maps";
  for (const auto& entry : std::filesystem::directory_iterator(maps)) {
    // levelN.tmx, N a number
    const std::string file = entry.path().filename().string();
    constexpr std::string_view kPrefix = "level", kSuffix = ".tmx";
    if (file.size() <= kPrefix.size() + kSuffix.size() || file.rfind(kPrefix, 0) != 0 ||
        file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    const std::string number = file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
    if (number.find_first_not_of("0123456789") != std::string::npos) continue;
    Case c;
    c.level = std::stoi(number);
    c.script = (maps / ("level" + std::to_string(c.level) + ".input.txt")).string();
    std::ifstream in(c.script);
    std::stringstream text;
    text << in.rdbuf();
    if (const std::string s = headerValue(text.str(), "stars"); !s.empty()) c.stars = std::stoi(s);
    c.bonusArea = headerValue(text.str(), "bonus");
    out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Case& a, const Case& b) { return a.level < b.level; });
  return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << "level " << c.level << ", " << c.stars << " stars"; }

class LevelPlay : public ::testing::TestWithParam<Case> {
 protected:
  engine::LogCapture quiet;
};

TEST_P(LevelPlay, TheLevelsScriptFinishesItWithItsStarsAndSavesTheProgress) {
  const Case& c = GetParam();
  engine::InputScript script;
  ASSERT_TRUE(engine::InputScript::loadFile(c.script, script)) << "every level needs its script: " << c.script;
  game::ForwardModel model({.level = c.level});
  ASSERT_TRUE(model.ok()) << model.error();
  model.play(script);  // frame 0 is the level's first frame, as with --input
  // 200 s of level time at most; the finish panel stops the game (its count-up runs in real time).
  for (int i = 0; i < 60 * 200 && LevelReport::count("finish") == 0; ++i) model.frame();
  ASSERT_EQ(LevelReport::count("finish"), 1) << "not finished; deaths: " << LevelReport::count("death")
                                              << "; hero at x " << model.state().hero.x;
  EXPECT_EQ(LevelReport::count("death"), 0);
  if (!c.bonusArea.empty()) {
    ASSERT_EQ(LevelReport::count("bonusEnter"), 1);
    for (const auto& e : LevelReport::events()) {
      if (e.name == "bonusEnter") {
        EXPECT_EQ(*e.field("type"), game::ReportValue(c.bonusArea));
      }
    }
    EXPECT_EQ(LevelReport::count("bonusExit"), 1);
  }
  const int score = GameManager::Instance().score;
  EXPECT_GT(score, 0);
  EXPECT_EQ(SavedProgress::starsForScore(score, GameManager::Instance().maxScore), c.stars)
      << "score " << score << " of " << GameManager::Instance().maxScore;
  EXPECT_EQ(model.state().stars(), c.stars);
  EXPECT_EQ(SavedProgress::points(c.level), score);
  EXPECT_EQ(SavedProgress::stars(c.level), c.stars);
  // The highest unlocked level stops at the last level (the model starts from an empty store).
  EXPECT_EQ(SavedProgress::maxUnlockedLevel(), c.level < game::StaticStrings::LevelsCount ? c.level + 1 : 0);
  EXPECT_TRUE(SavedProgress::levelUnlocked(c.level + 1));
  EXPECT_EQ(SavedProgress::coins(), GameManager::Instance().coins);
  const auto state = SavedProgress::parsePlayerState(SavedProgress::playerState());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->level, c.level);
  EXPECT_EQ(state->lifes, GameManager::Instance().playerController->lifes);
  // The count-up ends on the finish panel, in real time.
  for (int i = 0; i < 60 * 5 && !GameManager::Instance().playerController->countUpDone(); ++i) model.frame();
  EXPECT_TRUE(GameManager::Instance().playerController->countUpDone());
}

INSTANTIATE_TEST_SUITE_P(EveryMap, LevelPlay, ::testing::ValuesIn(levels()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

TEST(LevelScripts, TheFirstWorldAndTheCastleAreFound) {
  std::vector<int> found;
  for (const Case& c : levels()) found.push_back(c.level);
  for (int level : {1, 2, 3, 4, 5, 10})
    EXPECT_NE(std::find(found.begin(), found.end(), level), found.end()) << "level " << level;
}

}  // namespace
