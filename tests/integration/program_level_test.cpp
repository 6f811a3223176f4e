// The program's level flags, run as a user runs them: --level, --map, --input, --until, --report,
// and a screenshot of level play after 30 frames.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "program_support.h"

using programtest::fixture;
using programtest::run;
using programtest::scratch;

namespace {

// With exceptions turned off in the parser, malformed text comes back as a discarded value instead
// of a throw. The check is non-fatal, so the failure prints the raw text and the caller still gets
// the value.
nlohmann::json parseReport(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << text;
  return j;
}

TEST(ProgramLevel, HelpListsTheLevelFlags) {
  auto dir = scratch("help");
  // Passing false leaves out the --headless flag that run() otherwise adds; --data-dir is still on
  // the command line.
  auto r = run(dir, {"--help"}, false);
  EXPECT_EQ(r.status, 0);
  for (const char* flag :
       {"--level N", "--map FILE.tmx", "--input FILE", "--until EVENT", "--report FILE", "--screenshot"}) {
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
  }
}

TEST(ProgramLevel, ReportOnStandardOutputDescribesTheLevel) {
  auto dir = scratch("report");
  // A report file of "-" means standard output. The whole of r.out is then parsed as JSON, so one
  // stray log line printed there would fail the test.
  auto r = run(dir, {"--level", "2", "--frames", "20", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = parseReport(r.out);
  EXPECT_EQ(j["frames"], 20);
  EXPECT_EQ(j["scene"], "GameScene");
  EXPECT_EQ(j["level"], 2);
  EXPECT_EQ(j["score"], 0);
  EXPECT_EQ(j["timeLeft"], 400);
  EXPECT_TRUE(j["panel"].is_null());
  EXPECT_EQ(j["finished"], false);
  ASSERT_TRUE(j["texts"].is_array());
  // The intro covers the HUD: its banner names the level.
  bool banner = false;
  // The search accepts the banner at any position, since only its presence matters while the intro
  // is up.
  for (const auto& t : j["texts"]) banner = banner || t == "做好准备!\n关卡 2";
  EXPECT_TRUE(banner) << j["texts"].dump();
  // contains() tests for presence without side effects; operator[] on this non-const value would
  // insert a null member for a missing name.
  for (const char* member : {"gameTime", "timeScale", "coins", "hero", "objects", "events", "saved"}) {
    EXPECT_TRUE(j.contains(member)) << member;
  }
}

TEST(ProgramLevel, ReportToAFileAfterTheIntro) {
  auto dir = scratch("reportfile");
  const auto file = (dir / "report.json").string();
  auto r = run(dir, {"--level", "1", "--frames", "200", "--report", file});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = parseReport(programtest::readFile(file));
  bool introEnd = false;
  for (const auto& e : j["events"]) introEnd = introEnd || e["name"] == "introEnd";
  EXPECT_TRUE(introEnd);
  EXPECT_EQ(j["timeScale"], 1.0);
  std::vector<std::string> texts;
  // Copying into strings lets the comparison below check the exact texts, their number and their
  // order at once.
  for (const auto& t : j["texts"]) texts.push_back(t);
  // Level 1 has its map and hero: the timer has been running since the intro ended.
  const std::string time = "时间:\n" + std::to_string(j["timeLeft"].get<int>());
  // The expected label is built from the report's own timeLeft, so the test needs no exact second,
  // only that the countdown has dropped below its starting 400.
  EXPECT_LT(j["timeLeft"].get<int>(), 400);
  EXPECT_EQ(texts, (std::vector<std::string>{"分数:\n0", "金币:\n0", time}));
}

TEST(ProgramLevel, ScreenshotAfterThirtyFrames) {
  auto dir = scratch("shot");
  const auto file = dir / "level.png";
  auto r = run(dir, {"--level", "1", "--frames", "30", "--screenshot", file.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = programtest::readFile(file);
  // This must be fatal: substr(1, 3) throws on an empty string, which is what readFile gives when
  // no screenshot was written.
  ASSERT_GT(png.size(), 1000u);
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(ProgramLevel, MapFromDiskAndBrokenMaps) {
  auto dir = scratch("map");
  // With both flags given, the file supplies the map while --level still sets the number that the
  // report shows.
  auto ok = run(dir, {"--map", fixture("maps/edge_cases.tmx"), "--level", "3", "--frames", "5", "--report", "-"});
  ASSERT_EQ(ok.status, 0) << ok.err;
  auto j = parseReport(ok.out);
  EXPECT_EQ(j["level"], 3);
  EXPECT_EQ(j["scene"], "GameScene");
  EXPECT_GT(j["objects"].size(), 1u);  // the map's objects are there
  const auto& hero = j["hero"];
  // The object check comes before the member checks because a null hero has no members to index.
  ASSERT_TRUE(hero.is_object()) << j.dump();
  for (const char* member : {"x", "y", "vx", "vy"}) EXPECT_TRUE(hero[member].is_number()) << member;
  EXPECT_EQ(hero["lifes"], 1);
  EXPECT_EQ(hero["alive"], true);
  EXPECT_EQ(hero["protected"], false);
  EXPECT_EQ(hero["swimming"], false);

  // A map that exists but cannot be built ends with status 1 and an error naming the file and the
  // object at fault. A map file that is not there, below, gives the same status.
  auto broken = run(dir, {"--map", fixture("maps/bad_integer.tmx"), "--frames", "5"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("[level] bad_integer.tmx: object 3"), std::string::npos) << broken.err;

  auto missing = run(dir, {"--map", (dir / "nothing.tmx").string(), "--frames", "5"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nothing.tmx"), std::string::npos);
}

TEST(ProgramLevel, BadFlagValuesAreClearErrors) {
  auto dir = scratch("badflags");
  std::ofstream(dir / "bad.txt") << "0 key left down\n12 key nosuchkey down\n";
  auto script = run(dir, {"--level", "1", "--input", (dir / "bad.txt").string(), "--frames", "5"});
  EXPECT_EQ(script.status, 2);
  EXPECT_NE(script.err.find("line 2"), std::string::npos) << script.err;
  // Bad flag values end with status 2, apart from the 1 used for maps that fail to load. Numbers
  // are tried at both ends, 0 and 81.
  EXPECT_EQ(run(dir, {"--level", "0"}).status, 2);
  EXPECT_EQ(run(dir, {"--level", "81"}).status, 2);
  EXPECT_EQ(run(dir, {"--level", "1", "--until", "lunch"}).status, 2);
  // An absent input script counts as a bad flag value and gives 2, whereas an absent map gives 1.
  EXPECT_EQ(run(dir, {"--level", "1", "--input", (dir / "absent.txt").string()}).status, 2);
}

TEST(ProgramLevel, ScriptedEscapeStopsAtThePausePanel) {
  auto dir = scratch("until");
  std::ofstream(dir / "pause.txt") << "# pause once the intro is over\n150 key escape tap\n";
  // --frames 600 is only the upper limit here. Escape comes at frame 150, so a total below 200
  // shows that --until ended the run.
  auto r = run(dir, {"--level", "2", "--input", (dir / "pause.txt").string(), "--until", "panel", "--frames", "600",
                     "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = parseReport(r.out);
  EXPECT_EQ(j["panel"], "pause");
  EXPECT_EQ(j["timeScale"], 0.0);
  EXPECT_LT(j["frames"].get<int>(), 200);
  const auto& last = j["events"].back();
  EXPECT_EQ(last["name"], "panel");
  // The event's name says that a panel opened and its "panel" member says which one; value() falls
  // back to an empty string if that member is absent.
  EXPECT_EQ(last.value("panel", ""), "pause");
  // The panel opens on the very frame of the key press, so the event carries the script's own 150.
  EXPECT_EQ(last["frame"], 150);
}

}  // namespace

namespace {

// The hero walks off a ledge (tests/fixtures/maps/scene_pit.tmx): --until stops at the death, or
// later at the game-over panel.
std::vector<std::string> pitRun(const std::filesystem::path& dir, const char* until) {
  // Writing the script is a side effect of building the arguments, and the file is closed before
  // run() gets the list. Right is held from frame 140 to about 740, well inside the 1500 frame
  // limit.
  std::ofstream(dir / "walk.txt") << "140 action right hold 600\n";
  return {"--map",    fixture("maps/scene_pit.tmx"),
          "--input",  (dir / "walk.txt").string(),
          "--frames", "1500",
          "--report", "-",
          "--until",  until};
}

TEST(ProgramLevel, UntilDeathStopsThere) {
  auto dir = scratch("pit-death");
  auto death = run(dir, pitRun(dir, "death"));
  ASSERT_EQ(death.status, 0) << death.err;
  auto d = parseReport(death.out);
  EXPECT_EQ(d["events"].back()["name"], "death");
  EXPECT_EQ(d["hero"]["alive"], false);
  // Death comes before the game-over panel, so stopping at the event must leave no panel open.
  EXPECT_TRUE(d["panel"].is_null());
  EXPECT_LT(d["frames"].get<int>(), 400);
}

TEST(ProgramLevel, UntilGameOverStopsAtItsPanel) {
  auto dir = scratch("pit-over");
  // The same walk as in the death test, allowed to run on until the panel appears.
  auto over = run(dir, pitRun(dir, "gameover"));
  ASSERT_EQ(over.status, 0) << over.err;
  auto g = parseReport(over.out);
  EXPECT_EQ(g["panel"], "gameover");
  EXPECT_EQ(g["events"].back()["name"], "panel");
  std::vector<std::string> texts;
  for (const auto& t : g["texts"]) texts.push_back(t);
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "你输了！");
}

}  // namespace

namespace {

// Level 1's own finishing script, stopped at the finish.
TEST(ProgramLevel, UntilFinishWithTheLevelsScript) {
  auto dir = scratch("finish");
  // The script is read from the source tree, so a change to level 1 or to its script can break
  // this test.
  auto r = run(dir, {"--level", "1", "--input", std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level1.input.txt",
                     "--until", "finish", "--frames", "12000", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = parseReport(r.out);
  EXPECT_EQ(j["finished"], true);
  EXPECT_EQ(j["panel"], "levelFinish");
  // The finish event is still the last one although the panel is already levelFinish, so no
  // separate panel event may follow it in this report.
  EXPECT_EQ(j["events"].back()["name"], "finish");
  // Staying below the limit shows that the finish, not the frame count, ended the run.
  EXPECT_LT(j["frames"].get<int>(), 12000);
}

}  // namespace
