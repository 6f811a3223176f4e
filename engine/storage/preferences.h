#pragma once
// The preferences store: integers and strings by key, kept in an SQLite file in the user data
// directory. Every write is its own committed transaction (WAL, synchronous FULL), so a kill or a
// power cut never loses a committed value. An absent key reads as 0 or "".
//
// The store opens once per process, on first use. A file that cannot be opened as a store is never
// wiped: it is moved aside (".corrupt-<time>" appended) with a log line and a fresh store is made.

#include <filesystem>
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

  int getInt(std::string_view key, int fallback = 0);
  void setInt(std::string_view key, int value);
  std::string getString(std::string_view key, std::string_view fallback = "");
  void setString(std::string_view key, std::string_view value);
  float getFloat(std::string_view key, float fallback = 0.0f);
  void setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key);
  enum class ValueKind { None, Int, String, Float };
  // How the key's value is stored (None when absent).
  ValueKind kindOf(std::string_view key);
  // Every stored key, sorted (reports and tools list what is saved).
  std::vector<std::string> keys();
  void deleteKey(std::string_view key);
  void deleteAll();

  // False when neither the file nor a fresh one could be opened; values then live in memory only.
  bool persistent() const;

  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  struct Impl;

 private:
  explicit Preferences(const std::filesystem::path& file);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
