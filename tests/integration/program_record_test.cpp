// `brickland --record FILE`: what is played in a window (here SDL's invisible dummy window, paced by
// the clock) is written as an input script that replays the same run headless.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "program_support.h"

using programtest::fixture;
using programtest::readFile;
using programtest::run;
using programtest::scratch;

namespace {

// Two runs of one map are compared: the first plays a script in a window while recording, the
// second feeds that recording back as its --input without a window. Matching reports show that the
// recording holds all the input that mattered.
TEST(ProgramRecord, AWindowedRunRecordsItsActionsAndTheRecordingReplaysItHeadless) {
  auto dir = scratch("record");
  const auto played = dir / "played.txt";
  // The holds overlap on purpose: right lasts from 125 to 148, jump from 130 to 140 inside it, and
  // run goes down at 128 and is still held when the run ends at 150.
  std::ofstream(played) << "125 action right down\n128 action run down\n130 action jump down\n140 action jump up\n"
                           "148 action right up\n";
  const auto recording = (dir / "recording.txt").string();
  const auto first = (dir / "first.json").string();
  auto r = run(dir,
               {"--map", fixture("maps/finish_line.tmx"), "--input", played.string(), "--record", recording, "--frames",
                "150", "--report", first},
               /*headless=*/false);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = readFile(recording);
  // The recording uses the same line format as the input scripts and keeps the frame numbers of
  // the played one.
  EXPECT_NE(text.find("125 action right down\n"), std::string::npos) << text;
  EXPECT_NE(text.find("130 action jump down\n"), std::string::npos) << text;
  EXPECT_NE(text.find("148 action right up\n"), std::string::npos) << text;

  const auto second = (dir / "second.json").string();
  auto replay =
      run(dir, {"--map", fixture("maps/finish_line.tmx"), "--input", recording, "--frames", "150", "--report", second});
  ASSERT_EQ(replay.status, 0) << replay.err;
  const auto a = nlohmann::json::parse(readFile(first));
  const auto b = nlohmann::json::parse(readFile(second));
  // Fatal, because a is const and indexing a const object by a missing key is undefined.
  ASSERT_TRUE(a.contains("hero"));
  // Without this, two heroes that both stood still would also compare equal and the test would
  // prove nothing.
  EXPECT_GT(a["hero"]["x"].get<double>(), 4.0);  // it ran
  EXPECT_EQ(a["hero"], b["hero"]);
  // Times are compared exactly, without a tolerance, since the replay must match frame for frame
  // although the first run was paced by the clock.
  EXPECT_EQ(a["gameTime"], b["gameTime"]);
  EXPECT_EQ(a["events"], b["events"]);
}

TEST(ProgramRecord, ARecordedPauseAndResumeReplayToTheSameReport) {
  auto dir = scratch("record-pause");
  const auto played = dir / "played.txt";
  // Running right, paused for 40 frames (Escape), resumed, still running.
  std::ofstream(played) << "125 action right down\n140 key escape down\n142 key escape up\n"
                           "182 key escape down\n184 key escape up\n210 action right up\n";
  const auto recording = (dir / "recording.txt").string();
  const auto first = (dir / "first.json").string();
  auto r = run(dir,
               {"--map", fixture("maps/finish_line.tmx"), "--input", played.string(), "--record", recording, "--frames",
                "230", "--report", first},
               /*headless=*/false);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = readFile(recording);
  // The script pressed a key, but the recording names the action it triggered, so a replay does
  // not depend on which key is bound to pause.
  EXPECT_NE(text.find("140 action pause down\n"), std::string::npos) << text;
  EXPECT_NE(text.find("182 action pause down\n"), std::string::npos) << text;

  const auto second = (dir / "second.json").string();
  auto replay =
      run(dir, {"--map", fixture("maps/finish_line.tmx"), "--input", recording, "--frames", "230", "--report", second});
  ASSERT_EQ(replay.status, 0) << replay.err;
  const auto a = nlohmann::json::parse(readFile(first));
  const auto b = nlohmann::json::parse(readFile(second));
  // The recorded run paused and resumed; so did its replay, at the same frames.
  const std::string events = a["events"].dump();
  // The quotes belong to the search text, so only a whole JSON string matches, not a longer word
  // containing it.
  EXPECT_NE(events.find("\"pause\""), std::string::npos) << events;
  EXPECT_NE(events.find("\"resume\""), std::string::npos) << events;
  EXPECT_EQ(a["events"], b["events"]);
  EXPECT_EQ(a["hero"], b["hero"]);
  EXPECT_EQ(a["gameTime"], b["gameTime"]);
  EXPECT_EQ(a["timeScale"], 1);
}

TEST(ProgramRecord, AnUnwritableRecordingIsAnErrorAtExit) {
  auto dir = scratch("record-bad");
  // The test never creates these folders, so the recording has nowhere to go. The five frames
  // still play, and the failure shows in the exit status and on standard error.
  auto r = run(dir, {"--map", fixture("maps/finish_line.tmx"), "--record", (dir / "no/such/dir/r.txt").string(),
                     "--frames", "5"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("could not write the recording"), std::string::npos) << r.err;
}

}  // namespace
