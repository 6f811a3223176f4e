// Sound as it runs: a window run on SDL's dummy devices opens the mixer, makes its clips on the
// worker while the level plays, and ends cleanly; soundcheck measures the library and mixes busy
// moments the way a developer runs it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "program_support.h"

namespace {

using programtest::quote;
using programtest::readFile;
using programtest::run;
using programtest::scratch;

TEST(ProgramSound, AWindowRunHearsTheLevelThroughTheMixerAndEndsCleanly) {
  const auto dir = scratch("sound_window");
  const auto r = run(dir, {"--level", "1", "--frames", "90"}, false);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string all = r.out + r.err;
  if (all.find("SDL_mixer, 44100 Hz mono") == std::string::npos) GTEST_SKIP() << "no dummy sound driver";
  EXPECT_EQ(all.find("clips:"), std::string::npos) << all;
  EXPECT_EQ(all.find("[audio] cannot"), std::string::npos) << all;
  EXPECT_EQ(all.find("[audio] every mixer channel"), std::string::npos) << all;
}

TEST(ProgramSound, SoundcheckPrintsEveryClipAndMixesBusyMomentsWithoutClipping) {
  const auto dir = scratch("soundcheck");
  const auto out = dir / "out.txt";
  const std::string cmd = quote(BRICKLAND_SOUNDCHECK) + " --moments 20 --wav " + quote((dir / "wav").string()) +
                          " >" + quote(out.string()) + " 2>&1";
  const int raw = std::system(cmd.c_str());
  const std::string text = readFile(out);
  ASSERT_TRUE(WIFEXITED(raw)) << text;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << text;
  for (const char* row : {"main_music ", "boss_loop ", "hit_block ", "coin "}) {
    EXPECT_NE(text.find(std::string("\n") + row), std::string::npos) << row;
  }
  EXPECT_NE(text.find("0 samples past full scale"), std::string::npos) << text;
  EXPECT_NE(text.find("20 random busy moments (the same effects within 400 ms): 0 clip"), std::string::npos) << text;
  EXPECT_NE(text.find("all clips in band"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(dir / "wav" / "main_music.wav"));

  const int bad = std::system((quote(BRICKLAND_SOUNDCHECK) + " --frobnicate >/dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(bad), 2);
}

}  // namespace
