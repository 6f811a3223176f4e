// The level objects in play, run as a user runs the program: a map of blocks, crumbling blocks, a
// trampoline and platforms with a scripted hero who opens the block above him; the report's events
// and objects, and a screenshot after the bump.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "program_support.h"

using programtest::fixture;
using programtest::run;
using programtest::scratch;

namespace {

TEST(ProgramObjects, AScriptedHeroOpensBlocksAndTheReportAndScreenshotShowThem) {
  auto dir = scratch("objects");
  const auto shot = dir / "objects.png";
  const auto report = dir / "report.json";
  // The intro ends at frame 119; the hero jumps into the coin block above him at 125.
  auto r =
      run(dir, {"--map", fixture("maps/objects_showcase.tmx"), "--input", fixture("maps/objects_showcase_input.txt"),
                "--frames", "150", "--screenshot", shot.string(), "--report", report.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(programtest::readFile(report), nullptr, false);
  ASSERT_FALSE(j.is_discarded());

  std::vector<std::string> seen;
  for (const auto& e : j["events"]) {
    // Platforms report their start as the camera comes near; here the blocks count.
    if (e["name"] == "object" && e["what"] != "started") {
      seen.push_back(e["kind"].get<std::string>() + " " + e["what"].get<std::string>());
    }
  }
  const std::vector<std::string> expected = {"bonusBlock opened", "coin released"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(j["score"], 50);
  EXPECT_EQ(j["coins"], 1);

  // Every object of the map is listed with its state: the used block, the untouched ones, the coin
  // popping out, and the platforms.
  std::map<std::string, int> kinds;
  int used = 0;
  for (const auto& o : j["objectStates"]) {
    ++kinds[o["kind"].get<std::string>()];
    if (o["kind"] == "bonusBlock" && o["active"] == false) ++used;
  }
  EXPECT_EQ(kinds["bonusBlock"], 3);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(kinds["hiddenBlock"], 1);
  EXPECT_EQ(kinds["brick"], 3);
  EXPECT_EQ(kinds["crumblingBlock"], 2);
  EXPECT_EQ(kinds["trampoline"], 1);
  EXPECT_EQ(kinds["coin"], 1);
  EXPECT_EQ(kinds["verticalPlatform"], 1);
  EXPECT_EQ(kinds["horizontalPlatform"], 1);
  EXPECT_EQ(kinds["gravityPlatform"], 1);

  // The used block's brown and the crumbling blocks' green are in the picture.
  auto png = engine::Texture::loadFile(shot.string());
  ASSERT_TRUE(png);
  int usedBrown = 0, crumbleGreen = 0;
  for (int y = 0; y < png->height(); ++y) {
    for (int x = 0; x < png->width(); ++x) {
      const auto p = png->pixel(x, y);
      usedBrown += p.r == 0xb0 && p.g == 0x7a && p.b == 0x45;
      crumbleGreen += p.r == 0x3f && p.g == 0xb0 && p.b == 0x8a;
    }
  }
  EXPECT_GT(usedBrown, 1000);  // a block is about 50 x 50 pixels at this size
  EXPECT_GT(crumbleGreen, 500);
}

}  // namespace
