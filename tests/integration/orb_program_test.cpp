// The program on the production channel as a developer runs it on a desktop: the second SDK's
// channel binds, start-up reaches the menu, and the missing Java side is no error.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "program_runner.h"

using menuprogram::DataDir;
using menuprogram::runProgram;

namespace {

TEST(OrbChannelProgram, ADesktopRunOfTheProductionChannelReachesTheMenuWithoutErrors) {
  DataDir data("orb");
  const auto r = runProgram("--headless --frames 300 --channel Orb " + data.flag());
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* line : {"[QGameSdk] Channel:Orb", "[OrbSdk] OnCreate Done!", "[OrbSDKManager] OrbSDK",
                           "SendMessageToAndroid 1 dropped: no Java runtime", "[StartGame] menu opened"}) {
    EXPECT_TRUE(r.has(line)) << line << "\n" << r.output;
  }
  // No error line from the second SDK, its channel or the activity bridges.
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("E ", 0) != 0) continue;
    EXPECT_EQ(line.find("Orb"), std::string::npos) << line;
    EXPECT_EQ(line.find("Android"), std::string::npos) << line;
  }
}

}  // namespace
