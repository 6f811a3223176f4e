#pragma once
// The run's report: named events with their frame, and the JSON object a headless run writes at exit
// (`brickland --report FILE`). Any component records an event with one call:
//
//   LevelReport::record("pickup", {{"kind", "coin"}, {"x", pos.x}, {"y", pos.y}});
//
// Event names in use (add new ones freely; never rename one, tests and tools stop on them):
//   "introEnd"    the get-ready intro ended and play began
//   "pickup"      the hero took something       kind: "coin", "diamond", "mushroom", "flower", "star", ...
//   "kill"        an enemy died                 kind: the enemy's class or template; how: "stomp", "shot", ...
//   "hurt"        the hero lost a power level
//   "death"       the hero died                 cause: "enemy", "trap", "fall", "time", ...
//   "checkpoint"  a checkpoint was touched
//   "bonusEnter"  the hero went into a bonus area   type: "Underground", "Water", "Clouds"
//   "bonusExit"   the hero came back from it
//   "finish"      the level was finished (flag, boss)   level, score, stars, newHighScore, saved
//   "save"        saved progress was written     key, value
//   "saveFailed"  saved progress did not reach the disk   reason
//   "toast"       a message panel or menu toast showed    text
//   "panel"       a panel covered the level      panel: "pause", "store", "timeout", "gameover", "levelFinish", "rate"
//   "gameover", "timeout"  the time-out / game-over panel opened
//   "hurryUp"     the hurry-up banner appeared
// Fields are plain values (numbers, strings, booleans); the event's "name" and "frame" are added.
//
// Frames count from the first frame of the first level scene of the run (frame 0), which is also
// frame 0 of a scripted input (`--input`); they keep counting across restarts.
//
// Another subsystem adds members to the report without touching this code by registering a provider:
//
//   LevelReport::setProvider("hero", [](nlohmann::ordered_json& report) { report["hero"]["lifes"] = 2; });
//
// Providers run in the order they were first registered, after the base members (frames, gameTime,
// scene, level, timeScale) and before "events" and "saved". A provider registered again under the same
// name replaces the old one in its place. Members are added, never renamed.
//
// Main thread only, like the rest of the game.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

class ReportValue {
 public:
  ReportValue() = default;
  ReportValue(std::nullptr_t) {}
  ReportValue(bool v) : v_(v) {}
  ReportValue(int v) : v_(static_cast<int64_t>(v)) {}
  ReportValue(long v) : v_(static_cast<int64_t>(v)) {}
  ReportValue(long long v) : v_(static_cast<int64_t>(v)) {}
  ReportValue(unsigned v) : v_(static_cast<int64_t>(v)) {}
  ReportValue(unsigned long v) : v_(static_cast<int64_t>(v)) {}
  ReportValue(unsigned long long v) : v_(static_cast<int64_t>(v)) {}
  ReportValue(float v) : v_(static_cast<double>(v)) {}
  ReportValue(double v) : v_(v) {}
  ReportValue(const char* v) : v_(std::string(v ? v : "")) {}
  ReportValue(std::string_view v) : v_(std::string(v)) {}
  ReportValue(std::string v) : v_(std::move(v)) {}

  using Variant = std::variant<std::nullptr_t, bool, int64_t, double, std::string>;
  const Variant& value() const { return v_; }
  bool operator==(const ReportValue& o) const { return v_ == o.v_; }

 private:
  Variant v_{nullptr};
};

struct ReportField {
  std::string name;
  ReportValue value;
};

struct ReportEvent {
  std::string name;
  int64_t frame = 0;
  std::vector<ReportField> fields;
  // The field's value, or null when the event has none of that name.
  const ReportValue* field(std::string_view fieldName) const;
};

class LevelReport {
 public:
  // Records an event at the current frame and tells the listeners.
  static void record(std::string_view name, std::initializer_list<ReportField> fields = {});
  static void record(std::string_view name, std::vector<ReportField> fields);

  static const std::vector<ReportEvent>& events();
  // How many events of that name were recorded so far.
  static int count(std::string_view name);

  // The frame number events get now: frames since the first level scene of the run started.
  static int64_t frame();
  // Called by the level scene when it is built: the next frame is frame 0 unless a level came before.
  static void levelSceneBuilt();

  // Listeners hear every event as it is recorded (the program's `--until` stops on them).
  using Listener = std::function<void(const ReportEvent&)>;
  static int addListener(Listener listener);
  static void removeListener(int id);

  using Provider = std::function<void(nlohmann::ordered_json& report)>;
  static void setProvider(std::string name, Provider provider);
  static void removeProvider(std::string_view name);

  // The whole report as one JSON object.
  static void build(nlohmann::ordered_json& out);
  // The same, serialised (indent < 0: one line).
  static std::string toJson(int indent = 2);
  // Writes the report to `path`, or to standard output for "-". False (and an error line) when the
  // file cannot be written.
  // Files are written through a temporary file and a rename; `why` gets the reason of a failure.
  static bool write(const std::string& path, std::string* why = nullptr);

  // Forgets events, listeners' state stays; tests and a fresh run.
  static void clearEvents();
  // Forgets everything (events, listeners, providers, the frame origin). Tests.
  static void resetForTests();
};

}  // namespace game
