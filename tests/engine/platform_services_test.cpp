// Device services: opening an address and keeping the screen awake log one line each use and reach
// the handler a backend installed (none without a window, so nothing opens in tests); the package id
// is a setting.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/system_services.h"

using engine::SystemServices;

namespace {

class SystemServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { SystemServices::reset(); }
  void TearDown() override { SystemServices::reset(); }
};

TEST_F(SystemServicesTest, OpeningAnAddressLogsAndGoesToTheOpener) {
  engine::LogCapture log;
  EXPECT_FALSE(SystemServices::openUrl("https://brickland.example/privacy"));  // no opener: only the line
  std::vector<std::string> opened;
  SystemServices::setUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  EXPECT_TRUE(SystemServices::openUrl("market://details?id=x"));
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=x"}));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.containsExact("[platform] open URL https://brickland.example/privacy"));
  EXPECT_TRUE(log.containsExact("[platform] open URL market://details?id=x"));
}

TEST_F(SystemServicesTest, KeepAwakeLogsOnlyChanges) {
  engine::LogCapture log;
  std::vector<bool> calls;
  SystemServices::setKeepAwakeHandler([&](bool on) { calls.push_back(on); });
  SystemServices::setKeepScreenOn(true);
  SystemServices::setKeepScreenOn(true);
  SystemServices::setKeepScreenOn(false);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.containsExact("[platform] keep screen awake on"));
  EXPECT_TRUE(log.containsExact("[platform] keep screen awake off"));
  EXPECT_FALSE(SystemServices::keepScreenOn());
}

TEST_F(SystemServicesTest, PackageIdIsASetting) {
  EXPECT_EQ(SystemServices::applicationId(), "com.brickland.game");
  SystemServices::setApplicationId("org.example.other");
  EXPECT_EQ(SystemServices::applicationId(), "org.example.other");
}

}  // namespace
