// The developer flags of the program, run the way a developer does: a testbed scene by name with a
// screenshot, a map dumped as JSON (and a broken one), saved progress kept in the given folder, and
// levels played in a row by their scripts.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "program_support.h"

namespace {

using programtest::fixture;
using programtest::run;
using programtest::scratch;

TEST(ProgramTools, SceneByNameDrawsItsScreenshotAfterThirtyFrames) {
  const auto dir = scratch("scene");
  const auto shot = dir / "testbed.png";
  const auto r = run(dir, {"--scene", "testbed.sprites", "--frames", "30", "--screenshot", shot.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto png = engine::Texture::loadFile(shot.string());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 1280);
  // Something was drawn: the picture is not one flat colour.
  const auto first = png->pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < png->height() && !varied; y += 7) {
    for (int x = 0; x < png->width() && !varied; x += 7) varied = !(png->pixel(x, y) == first);
  }
  EXPECT_TRUE(varied);

  const auto bad = run(dir, {"--scene", "no.such.scene", "--frames", "2"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("no scene named \"no.such.scene\""), std::string::npos) << bad.err;
}

TEST(ProgramTools, DumpLevelPrintsWhatTheBuilderMadeAndFailsOnABrokenMap) {
  const auto dir = scratch("dump");
  const auto r = run(dir, {"--dump-level", fixture("maps/objects_blocks.tmx")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  ASSERT_TRUE(j["objects"].is_array());
  EXPECT_GT(j["objects"].size(), 5u);
  EXPECT_TRUE(j.contains("maxScore"));

  const auto broken = run(dir, {"--dump-level", fixture("maps/bad_integer.tmx")});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("is not an integer"), std::string::npos) << broken.err;
}

TEST(ProgramTools, DataDirKeepsTheSavedProgress) {
  const auto dir = scratch("datadir");
  const auto r = run(dir, {"--level", "1", "--frames", "30"});
  ASSERT_EQ(r.status, 0) << r.err;
  bool store = false;
  for (const auto& e : std::filesystem::directory_iterator(dir / "data")) {
    store = store || e.path().filename().string().rfind("prefs", 0) == 0;
  }
  EXPECT_TRUE(store) << "the preferences store lives in the --data-dir folder";
}

#ifdef BRICKLAND_PYTHON
// scripts/play-in-a-row.py plays levels one after another in one data folder, each by its
// committed script, and says what each saved; it fails on levels it cannot play.
TEST(ProgramTools, PlayInARowCarriesTheSavedGameFromLevelToLevel) {
  const auto dir = programtest::scratch("play-in-a-row");
  const std::string tool = std::string(BRICKLAND_SOURCE_DIR) + "/scripts/play-in-a-row.py";
  struct Case {
    std::string args;
    int status;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"1 2", 0, {"level  1: ok", "UNLOCKED_LEVELS2=1", "level  2: ok", "STARS2=3", "UNLOCKED_LEVELS3=1"}},
      {"2 1", 2, {"FIRST <= LAST"}},
  };
  for (const Case& c : cases) {
    const std::string cmd = programtest::quote(BRICKLAND_PYTHON) + " " + programtest::quote(tool) + " " + c.args +
                            " --bin " + programtest::quote(BRICKLAND_PROGRAM) + " --data-dir " +
                            programtest::quote((dir / "data").string()) + " >" +
                            programtest::quote((dir / "out").string()) + " 2>&1";
    const int raw = std::system(cmd.c_str());
    const std::string out = programtest::readFile(dir / "out");
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.args << "\n" << out;
    for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << c.args << ": " << line << "\n" << out;
  }
}
#endif

}  // namespace
