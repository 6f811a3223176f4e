#pragma once
// The preferences store: integers and strings by key, kept in an SQLite file in the user data
// directory. Every write is a committed transaction (WAL, synchronous FULL), so a kill or a power
// cut never loses a committed value. An absent key reads as 0 or "".
//
// Values that belong together are written in one transaction with a Batch: while a Batch is open,
// every set and delete is held back (reads already see it) and its commit writes them all or none.
//
//   Preferences::Batch batch;
//   prefs.setInt("POINTS3", 900);
//   prefs.setInt("STARS3", 2);
//   if (!batch.commit()) ...;  // neither key was written
//
// A write that fails (a full disk, a read-only store) changes nothing: the values read afterwards are
// the ones on disk, the call returns false and the write-failure handler hears the reason.
//
// The store opens once per process, on first use. Only a damaged file (not a database, a failed
// integrity check, a table of another shape) is set aside (".corrupt-<time>" appended) with a log line
// and a fresh store made; it is never wiped. A store locked by another program is waited for a few
// seconds; a read-only one is opened for reading with a warning; a store that still cannot be opened
// is left as it is and the run keeps no progress (every write then fails).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // The process-wide store, opened at `path()` on first use.
  static Preferences& instance();
  // Points the store at another file (tests, --data-dir); closes the open one. The next use opens it.
  static void setPath(const std::filesystem::path& file);
  static std::filesystem::path path();
  // Closes the store; the next use reopens it (tests use this to check durability).
  static void close();
  // How long opening waits for a store another program holds locked (default 5 s).
  static void setLockWait(std::chrono::milliseconds wait);

  // Told the reason of every write that did not reach the disk (main thread, after the failure).
  using WriteFailureHandler = std::function<void(const std::string& why)>;
  static void setWriteFailureHandler(WriteFailureHandler handler);

  // Integers are kept as 64-bit values. getInt gives the value clamped to the int range.
  int getInt(std::string_view key, int fallback = 0);
  int64_t getInt64(std::string_view key, int64_t fallback = 0);
  bool setInt(std::string_view key, int64_t value);
  std::string getString(std::string_view key, std::string_view fallback = "");
  bool setString(std::string_view key, std::string_view value);
  float getFloat(std::string_view key, float fallback = 0.0f);
  bool setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key);
  // Unknown: stored with a kind this program does not know (read as absent by the getters).
  enum class ValueKind { None, Int, String, Float, Unknown };
  // How the key's value is stored (None when absent).
  ValueKind kindOf(std::string_view key);
  // Every stored key, sorted (reports and tools list what is saved).
  std::vector<std::string> keys();
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // False when no store file could be opened; nothing is then saved.
  bool persistent() const;
  // True when the store was opened for reading only; nothing is then saved.
  bool readOnly() const;

  // True while a Batch is open: writes are held back until its commit.
  bool inBatch() const;

  // One transaction for several writes. Batches nest: an inner one joins the outer, and only the
  // outermost commit writes. A batch still open at its end is committed then.
  class Batch {
   public:
    Batch();
    ~Batch();
    // Writes everything set since the batch began, all or nothing. False when it did not reach the
    // disk (and nothing of it is kept). Inner batches return true: the outer one decides.
    bool commit();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    bool open_ = true;
    uint64_t generation_ = 0;
  };

  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  struct Impl;

 private:
  explicit Preferences(const std::filesystem::path& file);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
