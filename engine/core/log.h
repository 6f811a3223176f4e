#pragma once
// Logging: info, warning and error lines to stderr, with a level switch and a capture hook for tests.
//
// Subsystems put their own tag in front ("[physics] ...", "[BaseSdk] ..."). Every line goes through
// LogRedactor before it is printed or handed to a sink: secrets never leave the process in a log line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Lines below this level are neither printed nor captured.
  static void setLevel(LogLevel level);
  static LogLevel level();

  // While a capture sink is installed, stderr still gets the lines unless `echo` is false.
  static void setSink(Sink sink, bool echo = true);
  static void clearSink();
};

// Records every line written while it lives; restores the previous state on destruction.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  bool containsExact(std::string_view line) const;
  size_t count(LogLevel level) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace engine
