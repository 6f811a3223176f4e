#pragma once
// The player's control settings, kept in a small text file beside the saved game
// (<data directory>/controls.txt): the on-screen controls' size and opacity and the keys of each
// action. A missing file means the defaults; a line that cannot be read is logged and leaves its
// setting at the default, so a damaged file never locks the player out.
//
//   # a comment             ('#' also ends a line's value)
//   size = 1.2              on-screen controls' scale, 0.5 .. 2 (1: normal)
//   opacity = 0.5           0.1 .. 1
//   touch = auto            when the on-screen controls show: auto (after a touch), always, never
//   jump = space, up        an action and its keys (key names as Input's keyName)
//
// Actions: left, right, up, down, jump, run, pause. Gamepads keep their own buttons.
// Every change through the setters counts in revision(), so what shows the controls can follow at once.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace game {

// When the on-screen controls show: Auto from the first touch of the run on (at once on a phone),
// stepping aside for keys and gamepads; Always; Never.
enum class TouchControlsMode : uint8_t { Auto, Always, Never };
std::string_view touchModeName(TouchControlsMode mode);  // "auto", "always", "never"
bool touchModeFromName(std::string_view name, TouchControlsMode& out);

struct ControlValues {
  static constexpr float kMinSize = 0.5f, kMaxSize = 2.0f;
  static constexpr float kMinOpacity = 0.1f, kMaxOpacity = 1.0f;

  float size = 1.0f;
  float opacity;  // StaticStrings::UI_Alpha unless set
  TouchControlsMode touch = TouchControlsMode::Auto;
  // Keys per action, by the Action's number; empty: the engine's defaults.
  std::array<std::vector<engine::Key>, static_cast<size_t>(engine::Action::Count)> keys;

  ControlValues();
};

class ControlSettings {
 public:
  static constexpr const char* kFileName = "controls.txt";

  // The values in use (the defaults until load()).
  static const ControlValues& current();
  static float size() { return current().size; }
  static float opacity() { return current().opacity; }
  static void setSize(float size);
  static void setOpacity(float opacity);
  static TouchControlsMode touchMode() { return current().touch; }
  static void setTouchMode(TouchControlsMode mode);
  // Binds `keys` to the action instead of its defaults (empty: back to the defaults).
  static void setKeys(engine::Action action, std::vector<engine::Key> keys);
  // The keys the action answers to: its own, or the defaults.
  static std::vector<engine::Key> keysOf(engine::Action action);
  static const std::vector<engine::Key>& defaultKeys(engine::Action action);
  // Binds `key` alone to the action. An action that had `key` gets this action's first key in its
  // place, so the two swap and none is left without a key.
  static void rebind(engine::Action action, engine::Key key);
  // Every action back to its default keys (size, opacity and the touch choice stay).
  static void resetKeys();
  // Counts the changes made through the setters, load() and the resets.
  static uint64_t revision();

  // Reads the file from the user data directory (missing: defaults) and binds the keys. The faults of
  // a file are logged once, not again each time the same text is read.
  static void load();
  // Writes the values in use to the file; false and an error line when it cannot be written.
  static bool save();
  static std::filesystem::path filePath();

  // Reads the text form; every line it cannot use is one entry of `errors` ("line 3: ...").
  static ControlValues parse(std::string_view text, std::vector<std::string>& errors);
  static std::string format(const ControlValues& values);
  // Binds the keys of `values`; an action without keys keeps what it has, or gets its defaults back
  // when the settings had rebound it.
  static void applyBindings(const ControlValues& values);

  // Back to the defaults without touching the file (tests).
  static void resetForTests();
};

}  // namespace game
