// The automated player run as a developer runs it: a search of a small fixture level with a short
// budget whose script the real game then replays to the finish; the difficulty measure with its share,
// its failure list and the level's picture; and the command line's refusals.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/texture.h"
#include "program_support.h"

namespace {

using programtest::fixture;
using programtest::quote;
using programtest::readFile;
using programtest::Run;
using programtest::scratch;

Run autoplay(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy cd " + quote(dir.string()) + " && " +
                    quote(BRICKLAND_AUTOPLAY);
  for (const auto& a : args) cmd += " " + quote(a);
  cmd = "(" + cmd + ") >" + quote((dir / "stdout.txt").string()) + " 2>" + quote((dir / "stderr.txt").string());
  Run r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(dir / "stdout.txt");
  r.err = readFile(dir / "stderr.txt");
  return r;
}

// The key=value pairs of the last line of standard output.
std::map<std::string, std::string> finalLine(const std::string& out) {
  std::istringstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  std::map<std::string, std::string> kv;
  std::istringstream words(last);
  for (std::string w; words >> w;)
    if (const size_t eq = w.find('='); eq != std::string::npos && eq > 0) kv[w.substr(0, eq)] = w.substr(eq + 1);
  return kv;
}

TEST(ProgramAutoplay, SearchesAFixtureLevelAndTheGameReplaysTheScriptToTheFinish) {
  const auto dir = scratch("autoplay-search");
  const std::string map = fixture("maps/finish_line.tmx");
  const auto r = autoplay(dir, {"--level", "1", "--map", map, "--budget", "120", "--jobs", "2", "--beam", "6", "--out",
                                "found.txt"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto kv = finalLine(r.out);
  EXPECT_EQ(kv.at("result"), "finished");
  EXPECT_EQ(kv.at("out"), "found.txt");
  EXPECT_GE(std::stoi(kv.at("stars")), 1);
  EXPECT_NE(r.err.find("best x"), std::string::npos) << "progress lines: " << r.err;
  EXPECT_NE(r.err.find("frontier"), std::string::npos);
  const std::string script = readFile(dir / "found.txt");
  EXPECT_NE(script.find("# stars " + kv.at("stars")), std::string::npos) << script;
  EXPECT_NE(script.find(" action right down"), std::string::npos) << script;

  // The real game, headless, finishes the level with the script, with the score the search saw.
  const auto replay = programtest::run(dir, {"--map", map, "--level", "1", "--input", (dir / "found.txt").string(),
                                             "--until", "finish", "--frames", "6000", "--report", "-"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  const auto report = nlohmann::json::parse(replay.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << replay.out;
  EXPECT_TRUE(report["finished"].get<bool>());
  EXPECT_EQ(report["score"].get<int>(), std::stoi(kv.at("score")));
  EXPECT_EQ(report["frames"].get<int>(), std::stoi(kv.at("frames")));
}

TEST(ProgramAutoplay, GivesUpWhenTheBudgetRunsOutAndSaysSoQuietly) {
  const auto dir = scratch("autoplay-budget");
  const auto r = autoplay(dir, {"--level", "5", "--budget", "1", "--jobs", "2", "--quiet", "--stars", "3"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const auto kv = finalLine(r.out);
  EXPECT_EQ(kv.at("result"), "timeout");
  EXPECT_EQ(kv.at("out"), "-");
  EXPECT_EQ(r.err.find("best x"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "level5.input.txt"));
}

TEST(ProgramAutoplay, DifficultyPrintsTheShareTheFailuresAndDrawsTheLevel) {
  const auto dir = scratch("autoplay-difficulty");
  const auto r = autoplay(dir, {"--difficulty", "1", "--runs", "16", "--jitter", "6", "--seed", "5", "--jobs", "2",
                                "--png", "level1.png"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto kv = finalLine(r.out);
  EXPECT_EQ(kv.at("runs"), "16");
  EXPECT_EQ(kv.at("jitter"), "6");
  EXPECT_EQ(kv.at("committed"), "finished");
  const double share = std::stod(kv.at("share"));
  EXPECT_GE(share, 0.0);
  EXPECT_LE(share, 1.0);
  EXPECT_NE(r.out.find("finished ("), std::string::npos) << r.out;
  // How far the runs got: every finish counts whole, so the mean is never below the share.
  const double reach = std::stod(kv.at("reach"));
  EXPECT_GE(reach, share);
  EXPECT_LE(reach, 1.0);
  if (share < 1.0) {
    EXPECT_GT(std::stod(kv.at("columns_per_failure")), 0.0) << r.out;
    EXPECT_NE(r.out.find("failed at x"), std::string::npos) << r.out;
  }
  // The same seed gives the same measure.
  const auto again = autoplay(dir, {"--difficulty", "1", "--runs", "16", "--jitter", "6", "--seed", "5", "--jobs", "2",
                                    "--png", "again.png"});
  EXPECT_EQ(finalLine(again.out).at("finished"), kv.at("finished"));

  // The whole map in one picture, 16 pixels a tile and 14 rows tall, with something drawn on it.
  auto png = engine::Texture::loadFile((dir / "level1.png").string());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->height(), 14 * 16);
  EXPECT_GT(png->width(), 90 * 16);
  std::map<uint32_t, int> colours;
  for (int y = 0; y < png->height(); y += 3)
    for (int x = 0; x < png->width(); x += 3) {
      const auto p = png->pixel(x, y);
      ++colours[(uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b];
    }
  EXPECT_GT(colours.size(), 8u) << "a blank picture";
}

TEST(ProgramAutoplay, DifficultyOfAScriptGivenOnAMapFile) {
  const auto dir = scratch("autoplay-difficulty-input");
  const std::string map = fixture("maps/finish_line.tmx");
  std::ofstream(dir / "walk.txt") << "130 action right down\n";
  const auto r = autoplay(dir, {"--difficulty", "1", "--map", map, "--input", (dir / "walk.txt").string(), "--runs",
                                "6", "--jitter", "0", "--jobs", "2"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto kv = finalLine(r.out);
  EXPECT_EQ(kv.at("png"), "level1-difficulty.png");
  EXPECT_TRUE(std::filesystem::exists(dir / "level1-difficulty.png"));
  // Without timing errors every run is the script itself.
  EXPECT_TRUE(kv.at("finished") == "6" || kv.at("finished") == "0") << r.out;
  EXPECT_EQ(kv.at("finished") == "6", kv.at("committed") == "finished");
  if (kv.at("finished") == "6") {
    EXPECT_EQ(kv.at("reach"), "1.000");
    EXPECT_EQ(kv.at("columns_per_failure"), "-") << "no failure to count";
  }

  // A script that stops short of the flag (at 30): every run fails a few columns along, never past
  // where the hero stopped.
  std::ofstream(dir / "short.txt") << "130 action right down\n160 action right up\n";
  const auto stop = autoplay(dir, {"--difficulty", "1", "--map", map, "--input", (dir / "short.txt").string(), "--runs",
                                   "4", "--jitter", "0", "--jobs", "2"});
  ASSERT_EQ(stop.status, 0) << stop.out << stop.err;
  const auto stopped = finalLine(stop.out);
  EXPECT_EQ(stopped.at("finished"), "0");
  const double reach = std::stod(stopped.at("reach"));
  EXPECT_GT(reach, 0.0) << stop.out;
  EXPECT_LT(reach, 0.5) << stop.out;
  // One failure per run: the columns per failure are the columns each run crossed.
  const double perFailure = std::stod(stopped.at("columns_per_failure"));
  EXPECT_GT(perFailure, 0.5);
  EXPECT_LT(perFailure, 15.0);
}

TEST(ProgramAutoplay, RefusesWhatItCannotDo) {
  const auto dir = scratch("autoplay-refusals");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"--help"}, 0, "--difficulty N"},
      {{}, 2, "say which level"},
      {{"--level", "1", "--stars", "4"}, 2, "--stars needs a whole number from 1 to 3"},
      {{"--level", "0"}, 2, "--level needs"},
      {{"--level", "1", "--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"--level", "1", "--map", fixture("maps/bad_integer.tmx"), "--budget", "5"}, 1, "could not be built"},
      {{"--difficulty", "1", "--input", "no-such-script.txt"}, 2, "no script to measure"},
  };
  for (const Case& c : cases) {
    const auto r = autoplay(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.says << "\n" << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.says << "\n" << r.out << r.err;
  }
}

}  // namespace
