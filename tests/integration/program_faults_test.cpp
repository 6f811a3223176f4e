// The program under faults, run as a user runs it: flags that name nothing usable, files that cannot
// be written (a full disk, /dev/full), input that is no regular file, scripts with any line ends, and
// saved progress on a disk that has filled up.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/preferences.h"
#include "engine/tmpfs_mount.h"
#include "game_assets_without.h"
#include "program_support.h"

using programtest::fixture;
using programtest::readFile;
using programtest::run;
using programtest::scratch;
namespace fs = std::filesystem;

namespace {

// The script has to finish level 1 within 3000 frames, because the line-end and full-save tests
// below both demand a finish from it.
const std::string kLevel1Script = std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level1.input.txt";

// Exit status separates two kinds of failure: 2 when the command line or its input file is refused
// before play, 1 when the flags were acceptable but the level could not be loaded. The message is
// looked for on standard error only.
TEST(ProgramFaults, FlagsThatNameNothingUsableAreClearErrors) {
  auto dir = scratch("faults-flags");
  fs::create_directories(dir / "a-folder");
  const std::string fifo = (dir / "fifo").string();
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // the program has to examine the file type before it opens the path.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string huge = (dir / "huge.txt").string();
  { std::ofstream(huge) << "0 key right down\n"; }
  // The file begins with a valid script line and has a regular type, so its 65 MiB size is what
  // the refusal has to be about.
  fs::resize_file(huge, 65u * 1024 * 1024);  // sparse: costs no disk
  // An asset folder like the game's (links to its files) without level 3's map.
  const int missing = 3;
  const fs::path assets =
      testassets::gameAssetsWithMaps(dir, [](const std::string& name) { return name != "level3.tmx"; });
  ::setenv("BRICKLAND_ASSETS", assets.c_str(), 1);
  // Unsets the variable on every way out of the test, including the early return of a failed
  // ASSERT. Otherwise later tests in this process would run with the folder that lacks level 3.
  struct GameAssetsAgain {
    ~GameAssetsAgain() { ::unsetenv("BRICKLAND_ASSETS"); }
  } again;
  const std::string noMap = std::to_string(missing);
  // Kept as a named string because the table below stores only its c_str() pointer, which must
  // stay valid until the loop has finished.
  const std::string noMapSays = "level " + noMap;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--level", noMap, "--frames", "5"}, 1, noMapSays.c_str()},  // no map for it
      {{"--level", "1", "--input", (dir / "a-folder").string(), "--frames", "5"}, 2, "directory"},
      {{"--level", "1", "--input", "/dev/zero", "--frames", "5"}, 2, "not a regular file"},
      {{"--level", "1", "--input", fifo, "--frames", "5"}, 2, "not a regular file"},  // and no waiting
      {{"--level", "1", "--input", huge, "--frames", "5"}, 2, "allowed"},
      {{"--level", "1", "--input", "", "--frames", "5"}, 2, "--input needs a value"},
      {{"--map", "", "--frames", "5"}, 2, "--map needs a value"},
      {{"--level", "1", "--report", "", "--frames", "5"}, 2, "--report needs a value"},
      {{"--level", "1", "--data-dir", "", "--frames", "5"}, 2, "--data-dir needs a value"},
      {{"--level", "1", "--record", "", "--frames", "5"}, 2, "--record needs a value"},
      {{"--level", "1", "--screenshot", "", "--frames", "5"}, 2, "--screenshot needs a value"},
  };
  for (const auto& c : cases) {
    const auto r = run(dir, c.args);
    std::string line;
    for (const auto& a : c.args) line += " '" + a + "'";
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << line << "\n" << r.err;
  }
  // A map whose tileset is a FIFO: an error, not a wait for a writer that never comes.
  fs::create_directories(dir / "fifo-map");
  // Only the map is copied. The tileset name it refers to is then taken by the FIFO created next
  // to it, so the map itself is good and loading fails at the tileset.
  fs::copy_file(fixture("maps/finish_line.tmx"), dir / "fifo-map" / "level.tmx");
  ASSERT_EQ(::mkfifo((dir / "fifo-map" / "tiles.tsx").c_str(), 0644), 0);
  const auto fifoMap = run(dir, {"--map", (dir / "fifo-map" / "level.tmx").string(), "--frames", "5"});
  EXPECT_EQ(fifoMap.status, 1) << fifoMap.err;
  EXPECT_NE(fifoMap.err.find("tiles.tsx: it is not a regular file"), std::string::npos) << fifoMap.err;
  // Nothing was saved in the working folder by an empty --data-dir.
  EXPECT_FALSE(fs::exists(fs::current_path() / "prefs.db"));
}

// /dev/full opens normally and fails on writing with "No space left on device", so these cases
// reach the write itself. The last case fails earlier, on a folder that does not exist, and is
// checked without a reason text.
TEST(ProgramFaults, WritesThatFailAreErrorsWithTheReason) {
  auto dir = scratch("faults-writes");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--record", "/dev/full"}, "could not write the recording /dev/full: No space left on device"},
      {{"--screenshot", "/dev/full"}, "could not save the screenshot /dev/full: No space left on device"},
      {{"--report", "/dev/full"}, "could not write the report /dev/full: No space left on device"},
      {{"--screenshot", (dir / "no/such/folder/shot.png").string()}, "could not save the screenshot"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--map", fixture("maps/finish_line.tmx"), "--frames", "30"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run(dir, args);
    EXPECT_EQ(r.status, 1) << c.args[0] << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A failed write must not also be announced as a success.
    EXPECT_EQ(r.err.find("[app] saved"), std::string::npos) << r.err;
  }
}

TEST(ProgramFaults, StandardOutputThatCannotBeWrittenIsAnError) {
  auto dir = scratch("faults-stdout");
  // The command is built by hand because standard output itself has to be /dev/full. Standard
  // error is discarded too, which leaves the exit status as the only evidence.
  const std::string program = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + BRICKLAND_PROGRAM +
                              " --data-dir " + programtest::quote((dir / "data").string());
  const std::string map = fixture("maps/finish_line.tmx");
  for (const std::string& args : {"--headless --map " + map + " --frames 5 --report -", "--dump-level " + map}) {
    const int raw = std::system((program + " " + args + " >/dev/full 2>/dev/null").c_str());
    // WIFEXITED comes first because WEXITSTATUS means something only after a normal exit.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << args;
  }
}

TEST(ProgramFaults, AFullDiskKeepsTheOldFileAndLeavesNoHalfFile) {
  auto dir = scratch("faults-fulldisk");
  testing_support::TmpfsMount disk(dir / "disk", 128 * 1024);
  if (!disk.mounted) GTEST_SKIP() << disk.why;
  const fs::path recording = disk.dir / "recording.txt";
  const fs::path shot = disk.dir / "shot.png";
  // Both targets need their old contents before the disk is filled; a program that truncated them
  // in place would leave them empty or cut short.
  std::ofstream(recording) << "# an older recording\n";
  std::ofstream(shot) << "an older picture";
  disk.fill();
  // One run writes both files, so the status and message prove only that at least one write
  // failed. The content checks below cover each file separately.
  const auto r = run(dir, {"--map", fixture("maps/finish_line.tmx"), "--frames", "30", "--record", recording.string(),
                           "--screenshot", shot.string()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(recording), "# an older recording\n");
  EXPECT_EQ(readFile(shot), "an older picture");
  // A leftover temporary file would show that a failed write was not cleaned up.
  for (const auto& e : fs::directory_iterator(disk.dir)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

// The same script with LF, CR LF and lone CR line ends plays the same run.
TEST(ProgramFaults, ScriptsReadTheSameWithAnyLineEnds) {
  auto dir = scratch("faults-lineends");
  const std::string lf = readFile(kLevel1Script);
  // Without a single LF the substitution below would change nothing, and the three runs would
  // agree without testing anything.
  ASSERT_NE(lf.find('\n'), std::string::npos);
  std::string events;
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string text;
    // With CR LF, for example, "a\nb" becomes "a\r\nb"; every other character is copied unchanged.
    for (char c : lf) text += c == '\n' ? std::string(end) : std::string(1, c);
    const fs::path script = dir / "script.txt";
    std::ofstream(script, std::ios::binary) << text;
    const auto r = run(
        dir, {"--level", "1", "--input", script.string(), "--until", "finish", "--frames", "3000", "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // end[1] is '\n' for CR LF and the terminating zero for a lone CR, which tells the two apart.
    EXPECT_EQ(j["finished"], true) << "line ends " << (end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF");
    // Progress saved by one run would otherwise be there at the start of the next and could change
    // its events.
    fs::remove_all(dir / "data");
    // The first pass stores its events as the reference. Dumped JSON is never an empty string, so
    // the later passes always compare.
    if (events.empty()) {
      events = j["events"].dump();
    } else {
      EXPECT_EQ(j["events"].dump(), events);
    }
  }
}

// The finish of level 1 on a data disk that is full: the earlier progress stays as it was, the report's
// "saved" shows what the disk holds, and the player sees one toast.
TEST(ProgramFaults, AFinishOnAFullDiskKeepsTheEarlierProgressAndShowsOneToast) {
  auto dir = scratch("faults-fullsave");
  // The small disk is mounted where the program keeps its data, so the values seeded here are the
  // ones it loads.
  testing_support::TmpfsMount disk(dir / "data", 512 * 1024);
  if (!disk.mounted) GTEST_SKIP() << disk.why;
  engine::Preferences::setPath(disk.dir / "prefs.db");
  engine::Preferences::instance().setInt("POINTS1", 100);
  engine::Preferences::instance().setInt("STARS1", 1);
  engine::Preferences::instance().setInt("COINS", 5);
  // The seeded values must be on the disk, and the store released, before the space is taken and
  // another process opens it.
  engine::Preferences::close();
  // Room to open the store (its shared-memory file), none for a commit.
  disk.fill(36 * 1024);
  const auto r =
      run(dir, {"--level", "1", "--input", kLevel1Script, "--until", "finish", "--frames", "3000", "--report", "-"});
  // A save that fails does not fail the run: the level was still finished.
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["finished"], true);
  EXPECT_EQ(j["saved"]["POINTS1"], 100) << j["saved"].dump();
  EXPECT_EQ(j["saved"]["STARS1"], 1);
  EXPECT_EQ(j["saved"]["COINS"], 5);
  // This key was not seeded, so its presence would mean that part of the finish had been saved.
  EXPECT_FALSE(j["saved"].contains("UNLOCKED_LEVELS2"));
  int failed = 0;
  std::vector<std::string> toasts;
  for (const auto& e : j["events"]) {
    if (e["name"] == "finish") EXPECT_EQ(e["saved"], false);
    // The comparison yields a bool, so each matching event adds one.
    failed += e["name"] == "saveFailed";
    if (e["name"] == "toast") toasts.push_back(e["text"].get<std::string>());
  }
  EXPECT_GE(failed, 1);
  // Several saves may fail, but comparing the whole list allows exactly one toast, with this text.
  EXPECT_EQ(toasts, std::vector<std::string>{"进度保存失败！"});
  // Space is freed before reopening, since opening the store needs some. Reading it directly
  // checks the disk independently of the program's report.
  disk.unfill();
  engine::Preferences::setPath(disk.dir / "prefs.db");
  EXPECT_EQ(engine::Preferences::instance().getInt("POINTS1"), 100);
  EXPECT_EQ(engine::Preferences::instance().getInt("COINS"), 5);
  // Closed while the disk still exists, so that no open store outlives it.
  engine::Preferences::close();
}

}  // namespace
