// The preferences store: durability across reopening, absent keys, damaged files.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/fault_vfs.h"
#include "engine/storage/preferences.h"
#include "engine/tmpfs_mount.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a store file in a directory of its own. The store is reached through static
// calls and shared by the whole process, so the path is set before a test and the store closed
// after it. Setting the path does not open the file: the first instance() call does, which lets a
// test put a damaged file there beforehand.
class PreferencesStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test runs apart, the test name keeps tests within one run
    // apart.
    dir = fs::temp_directory_path() / ("brickland-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "prefs.db";
    Preferences::setPath(file);
  }
  void TearDown() override {
    // Closed before the directory goes, so no open connection is left on deleted files.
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
  // Closing makes the next instance() open the file again, so the checks below read what reached
  // the disk and not values kept in memory.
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
    // The inner scope closes the stream, so the whole text is in the file before the store opens
    // it.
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
    // rfind with position 0 is a "starts with" test; the fresh prefs.db beside the moved file does
    // not match.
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
  // The replacement store must be a real file too: the 5 written after the damage was found
  // survives a reopening.
  EXPECT_EQ(Preferences::instance().getInt("COINS"), 5);
}

TEST_F(PreferencesStore, CommittedValueSurvivesAKilledProcess) {
  // The parent has not opened the store yet, so no SQLite connection is carried across the fork,
  // which SQLite does not allow.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Preferences::instance().setInt("COINS", 77);
    ::kill(::getpid(), SIGKILL);  // no close, no destructors
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Proves the child died by the signal; reaching _exit(1) would make this false and the
  // durability check meaningless.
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
  // The stamp in the name counts whole seconds, so both this second and the next are occupied in
  // case the clock ticks before the store opens.
  const std::time_t now = std::time(nullptr);
  for (std::time_t t : {now, now + 1}) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    earlier.push_back(dir / ("prefs.db.corrupt-" + std::string(stamp)));
    std::ofstream(earlier.back(), std::ios::binary) << "earlier damage";
  }
  // The temporary stream is destroyed at the end of the statement, so the file is complete before
  // the next line opens it.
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
  // Exactly one file holds the new damage, under a name that differs from both occupied ones.
  EXPECT_EQ(withNewDamage, 1);
}

// Runs SQL on a store file directly, as another program (or a damaged copy) would leave it.
void rawSql(const fs::path& file, const std::string& sql) {
  // Opening creates the file if it is missing, which the test of foreign table shapes relies on.
  // Callers close the store first. A failed ASSERT here leaves only this helper, not the test that
  // called it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

int asideFiles(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().find(".corrupt-") != std::string::npos;
  return n;
}

TEST_F(PreferencesStore, ABatchWritesAllOrNothingAndReadsSeeItWhileOpen) {
  Preferences& p = Preferences::instance();
  // Written outside any batch, so 100 is already committed and is what the second connection
  // should find later.
  p.setInt("POINTS3", 100);
  {
    Preferences::Batch batch;
    p.setInt("POINTS3", 900);
    p.setInt("STARS3", 2);
    {
      Preferences::Batch inner;  // joins the outer one
      p.setString("PLAYER_STATE", "2;3");
      // Success here only means the inner batch has joined in; the second connection below still
      // reads 100 after it.
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(p.getInt("POINTS3"), 900);
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"PLAYER_STATE", "POINTS3", "STARS3"}));
    // Not on disk yet: a second connection still reads the old value.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT ival FROM prefs WHERE key='POINTS3'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 100);
    // The statement has to be finalized first, since sqlite3_close refuses a connection that still
    // has one.
    sqlite3_finalize(st);
    sqlite3_close(other);
    EXPECT_TRUE(batch.commit());
  }
  Preferences::close();
  Preferences& again = Preferences::instance();
  EXPECT_EQ(again.getInt("POINTS3"), 900);
  EXPECT_EQ(again.getInt("STARS3"), 2);
  EXPECT_EQ(again.getString("PLAYER_STATE"), "2;3");
}

TEST_F(PreferencesStore, SixtyFourBitValuesAreKeptAndReadClampedAsInt) {
  // 1 << 31 is 2147483648, one more than INT_MAX, so getInt gives 2147483647 while getInt64 gives
  // the stored number. -(1 << 40) clamps to INT_MIN in the same way, and -5 fits and comes back
  // unchanged.
  const struct {
    int64_t stored;
    int asInt;
  } cases[] = {{int64_t{1} << 31, INT_MAX}, {-(int64_t{1} << 40), INT_MIN}, {INT64_MAX, INT_MAX}, {-5, -5}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Preferences::instance().setInt("n", c.stored));
    Preferences::close();
    EXPECT_EQ(Preferences::instance().getInt64("n"), c.stored);
    EXPECT_EQ(Preferences::instance().getInt("n"), c.asInt) << c.stored;
  }
}

TEST_F(PreferencesStore, OddRowsAreReadDefensively) {
  Preferences::instance().setInt("COINS", 40);
  Preferences::close();
  // The setInt above has already made the prefs table, so these rows go into the right shape and
  // only their kind is odd. Such rows read as Unknown with default values, and the good COINS row
  // beside them stays readable.
  rawSql(file, "INSERT INTO prefs (key, kind, ival) VALUES ('K7', 7, 12), ('K-1', -1, 3);");
  Preferences& p = Preferences::instance();
  EXPECT_EQ(p.getInt("COINS"), 40);
  for (const char* key : {"K7", "K-1"}) {
    EXPECT_EQ(p.kindOf(key), Preferences::ValueKind::Unknown) << key;
    EXPECT_EQ(p.getInt(key), 0) << key;
    EXPECT_EQ(p.getString(key), "") << key;
  }
  EXPECT_EQ(asideFiles(dir), 0);
}

TEST_F(PreferencesStore, ATableOfAnotherShapeOrWithANullKeyIsSetAsideNotACrash) {
  // Each entry differs from the store's table in its own way: a key that may be NULL, other column
  // names, missing columns.
  const char* shapes[] = {
      // The right names, but a key that may be NULL, and a row that has one.
      "CREATE TABLE prefs (key TEXT, kind INTEGER, ival INTEGER, fval REAL, sval TEXT);"
      "INSERT INTO prefs VALUES (NULL, 0, 5, 0, NULL), ('COINS', 0, 9, 0, NULL);",
      "CREATE TABLE prefs (k TEXT PRIMARY KEY, v TEXT); INSERT INTO prefs VALUES ('COINS', '9');",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL);",
  };
  for (const char* sql : shapes) {
    Preferences::close();
    // Aside files of the previous shape must go as well, or the count of exactly one below would
    // grow with each round.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    rawSql(file, sql);
    LogCapture log;
    Preferences& p = Preferences::instance();
    EXPECT_TRUE(p.persistent()) << sql;
    EXPECT_FALSE(p.hasKey("COINS")) << sql;
    EXPECT_EQ(asideFiles(dir), 1) << sql;
    EXPECT_TRUE(log.contains("another shape")) << sql;
    EXPECT_TRUE(p.setInt("COINS", 3));
    Preferences::close();
    EXPECT_EQ(Preferences::instance().getInt("COINS"), 3) << sql;
  }
}

TEST_F(PreferencesStore, ALockedStoreIsWaitedForAndNeverSetAside) {
  Preferences::instance().setInt("COINS", 61);
  Preferences::close();
  // Against the 800 ms wait set below, 300 ms is a lock that goes away in time and 1800 ms one
  // that outlasts the wait.
  for (const int holdMs : {300, 1800}) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      // The lock is taken before the byte is written to the pipe, so once the parent's read
      // returns it is sure to meet a locked file.
      sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
      (void)!::write(ready[1], "x", 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      ::_exit(0);  // the lock goes with the process
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    Preferences::setLockWait(std::chrono::milliseconds(800));
    LogCapture log;
    Preferences& p = Preferences::instance();
    if (holdMs < 800) {
      EXPECT_TRUE(p.persistent());
      EXPECT_EQ(p.getInt("COINS"), 61);
    } else {
      // Still locked: left alone, and nothing claims to be saved.
      EXPECT_FALSE(p.persistent());
      EXPECT_TRUE(log.contains("locked by another program")) << holdMs;
      EXPECT_FALSE(p.setInt("COINS", 1));
      EXPECT_EQ(p.getInt("COINS"), 0);
    }
    EXPECT_EQ(asideFiles(dir), 0) << holdMs;
    // Waiting for the child's exit also waits for its lock to go, so the next round and the final
    // read find the file free.
    int status = 0;
    ::waitpid(child, &status, 0);
    Preferences::close();
    // The wait is set through a static call, so a longer one is put back before the last open and
    // the tests that follow.
    Preferences::setLockWait(std::chrono::milliseconds(5000));
  }
  // Still 61: the refused setInt of 1 never reached the file.
  EXPECT_EQ(Preferences::instance().getInt("COINS"), 61);
}

TEST_F(PreferencesStore, APassingReadErrorIsRetriedNotSetAside) {
  Preferences::instance().setInt("COINS", 12);
  Preferences::close();
  testing_support::FaultVfs::install();
  // Set only around the reopening: the value was written before the faults, and it is read after
  // the count is back at 0.
  testing_support::FaultVfs::failReads = 2;
  Preferences& p = Preferences::instance();
  testing_support::FaultVfs::failReads = 0;
  EXPECT_TRUE(p.persistent());
  EXPECT_EQ(p.getInt("COINS"), 12);
  EXPECT_EQ(asideFiles(dir), 0);
}

// On a tiny disk of its own: full, then read-only.
class PreferencesOnATinyDisk : public PreferencesStore {};

TEST_F(PreferencesOnATinyDisk, AFullDiskFailsTheWriteKeepsTheCacheAsOnDiskAndSaysSo) {
  testing_support::TmpfsMount disk(dir / "disk", 256 * 1024);
  // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
  if (!disk.mounted) GTEST_SKIP() << disk.why;
  Preferences::setPath(disk.dir / "prefs.db");
  std::vector<std::string> told;
  // The handler holds a reference to the local vector, so it is taken off again at the end of the
  // test.
  Preferences::setWriteFailureHandler([&](const std::string& why) { told.push_back(why); });
  Preferences& p = Preferences::instance();
  ASSERT_TRUE(p.setInt("COINS", 100));
  ASSERT_TRUE(p.setString("PLAYER_STATE", "2;4"));
  disk.fill();
  const std::string big(64 * 1024, 'x');  // more than any free page left
  EXPECT_FALSE(p.setString("PLAYER_STATE", big));
  {
    // The batch fails as a whole: COINS would be a small write, yet it stays at 100 because BIG
    // does not fit.
    Preferences::Batch batch;
    p.setInt("COINS", 250);
    p.setString("BIG", big);
    EXPECT_FALSE(batch.commit());
  }
  EXPECT_EQ(p.getInt("COINS"), 100);
  EXPECT_EQ(p.getString("PLAYER_STATE"), "2;4");
  EXPECT_FALSE(p.hasKey("BIG"));
  // One report for the single setString and one for the batch's commit; the two writes inside the
  // batch add none of their own.
  EXPECT_EQ(told.size(), 2u);
  Preferences::close();
  disk.unfill();
  Preferences& again = Preferences::instance();
  EXPECT_EQ(again.getInt("COINS"), 100);
  EXPECT_EQ(again.getString("PLAYER_STATE"), "2;4");
  EXPECT_EQ(asideFiles(disk.dir), 0);
  // The disk object is destroyed when the test body ends, before TearDown runs, so the store on it
  // is closed here.
  Preferences::close();
  Preferences::setWriteFailureHandler(nullptr);
}

TEST_F(PreferencesOnATinyDisk, AReadOnlyStoreIsOpenedForReadingWithAWarning) {
  testing_support::TmpfsMount disk(dir / "disk", 256 * 1024);
  if (!disk.mounted) GTEST_SKIP() << disk.why;
  Preferences::setPath(disk.dir / "prefs.db");
  Preferences::instance().setInt("COINS", 77);
  Preferences::instance().setInt("STARS1", 3);
  Preferences::close();
  // Only possible once the store is closed, because a file still open for writing keeps a file
  // system from being remounted read-only.
  ASSERT_TRUE(disk.remountReadOnly());
  LogCapture log;
  Preferences& p = Preferences::instance();
  EXPECT_TRUE(p.readOnly());
  EXPECT_EQ(p.getInt("COINS"), 77);
  EXPECT_EQ(p.getInt("STARS1"), 3);
  EXPECT_TRUE(log.contains("read-only")) << "a clear warning that progress is not saved";
  EXPECT_TRUE(log.contains("progress will not be saved"));
  EXPECT_FALSE(p.setInt("COINS", 80));
  // The refused write leaves the value in memory alone as well, so readers keep seeing what is on
  // disk.
  EXPECT_EQ(p.getInt("COINS"), 77);
  EXPECT_EQ(asideFiles(disk.dir), 0);
  Preferences::close();
}

}  // namespace
