// The preferences store: durability across reopening, absent keys, damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <ctime>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PreferencesStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("brickland-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "prefs.db";
    Preferences::setPath(file);
  }
  void TearDown() override {
    Preferences::close();
    fs::remove_all(dir);
  }
  fs::path dir, file;
};

TEST_F(PreferencesStore, ValuesSurviveReopeningAndAbsentKeysReadEmpty) {
  Preferences& p = Preferences::instance();
  EXPECT_EQ(p.getInt("COINS"), 0);
  EXPECT_EQ(p.getString("PLAYER_STATE"), "");
  p.setInt("COINS", 1250);
  p.setString("PLAYER_STATE", "3;7");
  p.setString("名字", "草莓");
  p.setInt("COINS", 1300);
  Preferences::close();
  Preferences& again = Preferences::instance();
  EXPECT_TRUE(again.persistent());
  EXPECT_EQ(again.getInt("COINS"), 1300);
  EXPECT_EQ(again.getString("PLAYER_STATE"), "3;7");
  EXPECT_EQ(again.getString("名字"), "草莓");
  EXPECT_TRUE(again.hasKey("COINS"));
  again.deleteKey("COINS");
  Preferences::close();
  EXPECT_FALSE(Preferences::instance().hasKey("COINS"));
}

TEST_F(PreferencesStore, DamagedFileIsMovedAsideNotWiped) {
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, but somebody's data all the same";
  }
  LogCapture log;
  Preferences& p = Preferences::instance();
  EXPECT_TRUE(p.persistent());
  EXPECT_EQ(p.getInt("COINS"), 0);
  p.setInt("COINS", 5);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) {
      ++aside;
      std::ifstream in(e.path());
      std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(content, "this is not a database, but somebody's data all the same");
    }
  }
  EXPECT_EQ(aside, 1);
  EXPECT_TRUE(log.contains("moved it to"));
  Preferences::close();
  EXPECT_EQ(Preferences::instance().getInt("COINS"), 5);
}

TEST_F(PreferencesStore, CommittedValueSurvivesAKilledProcess) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Preferences::instance().setInt("COINS", 77);
    ::kill(::getpid(), SIGKILL);  // no close, no destructors
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  Preferences::close();
  EXPECT_EQ(Preferences::instance().getInt("COINS"), 77);
}

TEST_F(PreferencesStore, TypesDoNotLeakIntoEachOther) {
  Preferences& p = Preferences::instance();
  p.setString("k", "12");
  EXPECT_EQ(p.getInt("k"), 0);  // a string is not silently parsed as a number
  p.setFloat("f", 2.5f);
  EXPECT_FLOAT_EQ(p.getFloat("f"), 2.5f);
  EXPECT_EQ(p.getString("f"), "");
}

TEST_F(PreferencesStore, DamagedFileNeverReplacesAnEarlierAsideFile) {
  // Aside files already there under the names this second and the next would give.
  std::vector<fs::path> earlier;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t : {now, now + 1}) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    earlier.push_back(dir / ("prefs.db.corrupt-" + std::string(stamp)));
    std::ofstream(earlier.back(), std::ios::binary) << "earlier damage";
  }
  std::ofstream(file, std::ios::binary) << "new damage";
  EXPECT_TRUE(Preferences::instance().persistent());
  for (const fs::path& p : earlier) {
    std::ifstream in(p);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier damage") << p;
  }
  int withNewDamage = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) != 0) continue;
    std::ifstream in(e.path());
    withNewDamage += std::string(std::istreambuf_iterator<char>(in), {}) == "new damage";
  }
  EXPECT_EQ(withNewDamage, 1);
}

}  // namespace
