// The hero as a player drives it through the program: a scripted walk and jump on the hero's test
// course (--map, --input, --report), and the controls file in the data folder rebinding a key.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "program_support.h"

using programtest::fixture;
using programtest::run;
using programtest::scratch;

namespace {

nlohmann::json report(const std::filesystem::path& dir, const std::string& script, int frames,
                      const std::string& controls = "") {
  std::ofstream(dir / "input.txt") << script;
  if (!controls.empty()) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "controls.txt") << controls;
  }
  auto r = run(dir, {"--map", fixture("maps/hero_course.tmx"), "--input", (dir / "input.txt").string(), "--frames",
                     std::to_string(frames), "--report", (dir / "report.json").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(programtest::readFile(dir / "report.json"), nullptr, false);
  EXPECT_FALSE(j.is_discarded());
  return j;
}

// The get-ready intro of the course ends before this frame; scripted play starts there.
constexpr int kPlayFrom = 150;

int introEnd(const nlohmann::json& j) {
  for (const auto& e : j["events"]) {
    if (e["name"] == "introEnd") return e["frame"];
  }
  ADD_FAILURE() << "no intro end";
  return 0;
}

TEST(ProgramHero, HoldingRightForTwoSecondsAfterTheIntroWalksTwentyTwoTiles) {
  auto dir = scratch("hero-walk");
  auto j = report(dir, std::to_string(kPlayFrom) + " action right hold 120\n", kPlayFrom + 150);
  EXPECT_LT(introEnd(j), kPlayFrom);
  const double x = j["hero"]["x"];
  EXPECT_NEAR(x - 2.5, 22.0, 0.4);  // the hero starts at x 2.5 and walks 11 tiles a second
  EXPECT_EQ(j["hero"]["vx"], 0.0);
}

TEST(ProgramHero, AReboundJumpKeyJumps) {
  auto dir = scratch("hero-keys");
  // Mid-jump 12 frames after pressing the key the controls file gives the jump.
  auto j = report(dir, std::to_string(kPlayFrom) + " key x hold 3\n", kPlayFrom + 12, "jump = x\n");
  EXPECT_LT(introEnd(j), kPlayFrom);
  EXPECT_GT(static_cast<double>(j["hero"]["y"]) - (-5.0), 1.5);  // the ground's top is at y -5
  EXPECT_GT(static_cast<double>(j["hero"]["vy"]), 0.0);
}

}  // namespace
