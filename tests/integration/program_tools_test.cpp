// The developer flags of the program, run the way a developer does: a testbed scene by name with a
// screenshot, a map dumped as JSON (and a broken one), and saved progress kept in the given folder.

#include <gtest/gtest.h>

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

}  // namespace
