// The program from its start scene: the SDK channel it binds (--channel), the start-up that never
// hangs on a channel this build lacks, and the menu it opens.

#include <gtest/gtest.h>

#include "program_runner.h"

using programtest::DataDir;
using programtest::runProgram;

namespace {

TEST(ChannelFlag, IsListedInTheHelp) {
  const auto r = runProgram("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.has("--channel NAME"));
}

TEST(ChannelFlag, AnUnknownNameIsRefusedWithTheNames) {
  const auto r = runProgram("--headless --frames 5 --channel Nope");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.has("--channel Nope is no channel"));
  EXPECT_TRUE(r.has("Orb, Google"));
}

TEST(ChannelFlag, DesktopRunsBindTheTestChannelAndReachTheMenu) {
  DataDir data("default");
  // The shipped configuration names the production channel; a desktop run binds the test one.
  const auto r = runProgram("--headless --frames 30 " + data.flag());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[QGameSdk] Channel:Test"));
  EXPECT_TRUE(r.has("QgameSdk初始化成功"));
  EXPECT_TRUE(r.has("登录成功"));
  EXPECT_TRUE(r.has("[StartGame] menu opened"));
  EXPECT_TRUE(r.has("IAP Initizalization complete!!"));
}

TEST(ChannelFlag, ANamedChannelIsBoundByNameOrNumber) {
  DataDir data("named");
  for (const char* name : {"test", "6"}) {
    const auto r = runProgram(std::string("--headless --frames 10 --channel ") + name + " " + data.flag());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.has("[QGameSdk] Channel:Test")) << name;
  }
}

TEST(ChannelFlag, AChannelThisBuildLacksRetriesInsteadOfHanging) {
  DataDir data("missing");
  // 400 frames are 6.7 s: the first try and two retries 3 s apart.
  const auto r = runProgram("--headless --frames 400 --channel WeChat " + data.flag());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[QGameSdk] Channel:WeChat"));
  EXPECT_EQ(r.count("the SDK has no channel bound (WeChat)"), 3u) << r.output;
  EXPECT_FALSE(r.has("[StartGame] menu opened"));
  EXPECT_TRUE(r.has("ran 400 frames"));
}

}  // namespace
