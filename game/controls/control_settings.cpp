/*
 * Holds one process-wide set of control values, changes it through setters and moves it to and
 * from a text file. load() reads the file, parse() turns its text into a fresh ControlValues,
 * applyBindings() passes the keys to engine::Input, and changed() raises the revision that users
 * of the values compare; save() goes the other way through format(). The values, the revision, the
 * last logged text and the flags in applyBindings() are plain statics without a lock, so calls
 * must come from one thread.
 */
#include "game/controls/control_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/excerpt.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text_lines.h"
#include "engine/storage/user_data.h"
#include "game/core/static_strings.h"

namespace game {

namespace {

using engine::Action;
using engine::Key;

constexpr size_t kActions = static_cast<size_t>(Action::Count);

// A function-local static is built at the first call, so the constructor's read of
// StaticStrings::UI_Alpha is not tied to the start-up order of globals in different source files.
ControlValues& values() {
  static ControlValues v;
  return v;
}

// The text whose faults were last logged: reading the same file again (at start, then at each level)
// says nothing new.
std::string& loggedText() {
  static std::string text;
  return text;
}

uint64_t& revisionCounter() {
  static uint64_t r = 0;
  return r;
}

// Readers compare revisions for inequality, so a setter that stores an unchanged value still costs
// them one refresh.
void changed() {
  ++revisionCounter();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Accepts the text only as a whole and leaves `out` alone on failure. The copy gives strtof the
// terminating zero that a string_view lacks.
bool parseNumber(std::string_view text, float& out) {
  const std::string s(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // With "1.2x" strtof stops at the x, short of the end, so the text is refused. An empty text
  // would pass that test, hence its own check, and isfinite refuses "inf" and "nan", which strtof
  // accepts.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

constexpr std::array<std::pair<TouchControlsMode, std::string_view>, 3> kTouchModes{
    {{TouchControlsMode::Auto, "auto"}, {TouchControlsMode::Always, "always"}, {TouchControlsMode::Never, "never"}}};

}  // namespace

std::string_view touchModeName(TouchControlsMode mode) {
  for (const auto& [m, name] : kTouchModes) {
    if (m == mode) return name;
  }
  return "auto";
}

// The comparison is exact, so callers pass lower case. `out` is written only when a name matches.
bool touchModeFromName(std::string_view name, TouchControlsMode& out) {
  for (const auto& [m, n] : kTouchModes) {
    if (n == name) {
      out = m;
      return true;
    }
  }
  return false;
}

// The engine's default keys of each action, as Input binds them.
const std::vector<Key>& ControlSettings::defaultKeys(Action a) {
  // The position in this list is the Action's number. An action added to the enum needs its entry
  // at the same place; a missing one at the end would silently become an empty key list.
  static const std::array<std::vector<Key>, kActions> defaults = {
      std::vector<Key>{Key::Left}, {Key::Right}, {Key::Up}, {Key::Down}, {Key::Space}, {Key::Z}, {Key::Escape}};
  return defaults[static_cast<size_t>(a)];
}

ControlValues::ControlValues() : opacity(StaticStrings::UI_Alpha) {}

const ControlValues& ControlSettings::current() {
  return values();
}

void ControlSettings::setSize(float size) {
  // A NaN would pass through std::clamp unchanged, so it is refused first. Finite values are
  // pulled into range: 3 becomes 2.
  if (!std::isfinite(size)) return;
  values().size = std::clamp(size, ControlValues::kMinSize, ControlValues::kMaxSize);
  changed();
}

void ControlSettings::setOpacity(float opacity) {
  if (!std::isfinite(opacity)) return;
  values().opacity = std::clamp(opacity, ControlValues::kMinOpacity, ControlValues::kMaxOpacity);
  changed();
}

void ControlSettings::setTouchMode(TouchControlsMode mode) {
  values().touch = mode;
  changed();
}

// Does not look at the other actions, so a key they already use stays bound there too; rebind() is
// the one that swaps.
void ControlSettings::setKeys(Action action, std::vector<Key> keys) {
  values().keys[static_cast<size_t>(action)] = std::move(keys);
  applyBindings(values());
  changed();
}

std::vector<Key> ControlSettings::keysOf(Action action) {
  const std::vector<Key>& own = values().keys[static_cast<size_t>(action)];
  return own.empty() ? defaultKeys(action) : own;
}

// Works on the effective keys, defaults included, so that a swap also reaches actions that were
// never customised. With the defaults, giving Z to the action on Space finds Z at another action,
// puts Space there and leaves Z alone here.
void ControlSettings::rebind(Action action, Key key) {
  if (key == Key::Unknown) return;
  // A copy taken before the loop changes the stored lists; its first key is what the other action
  // receives.
  const std::vector<Key> old = keysOf(action);
  if (old.size() == 1 && old.front() == key) return;
  const Key given = old.empty() ? Key::Unknown : old.front();
  for (size_t i = 0; i < kActions; ++i) {
    const Action other = static_cast<Action>(i);
    if (other == action) continue;
    std::vector<Key> keys = keysOf(other);
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) continue;
    // The other action takes this one's old key where the new one was (once: no key twice).
    if (given != Key::Unknown && given != key && std::find(keys.begin(), keys.end(), given) == keys.end()) {
      *it = given;
    } else {
      // Reached when there is nothing to swap in: this action had no key, `key` was already its
      // first one, or the other action holds `given` already.
      keys.erase(it);
    }
    if (keys.empty()) keys = defaultKeys(other);
    values().keys[i] = std::move(keys);
  }
  values().keys[static_cast<size_t>(action)] = {key};
  applyBindings(values());
  changed();
}

void ControlSettings::resetKeys() {
  for (auto& keys : values().keys) keys.clear();
  applyBindings(values());
  changed();
}

uint64_t ControlSettings::revision() {
  return revisionCounter();
}

std::filesystem::path ControlSettings::filePath() {
  return engine::UserData::directory() / kFileName;
}

// Works on the text alone and does not touch the values in use. It starts from the defaults, so a
// setting the text does not mention ends at its default, and of two valid lines for one setting
// the later wins.
ControlValues ControlSettings::parse(std::string_view text, std::vector<std::string>& errors) {
  ControlValues v;
  engine::TextLines lines(text);
  std::string_view line;
  while (lines.next(line)) {
    // '#' starts a comment, also after a value ('#' is no key name).
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(lines.number()) + ": ";
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      errors.push_back(where + "expected \"name = value\"");
      continue;
    }
    const std::string name = lower(trim(line.substr(0, eq)));
    const std::string_view value = trim(line.substr(eq + 1));
    float number = 0;
    if (name == "size" || name == "opacity") {
      const float lo = name == "size" ? ControlValues::kMinSize : ControlValues::kMinOpacity;
      const float hi = name == "size" ? ControlValues::kMaxSize : ControlValues::kMaxOpacity;
      // Out of range is an error here, not clamped as in the setters: "size = 3" is reported and
      // not stored.
      if (!parseNumber(value, number) || number < lo || number > hi) {
        std::ostringstream range;
        range << lo << " to " << hi;
        errors.push_back(where + name + " must be a number from " + range.str());
        continue;
      }
      (name == "size" ? v.size : v.opacity) = number;
      continue;
    }
    if (name == "touch") {
      if (!touchModeFromName(lower(value), v.touch)) {
        errors.push_back(where + "touch must be auto, always or never");
        v.touch = TouchControlsMode::Auto;
      }
      continue;
    }
    Action action{};
    if (!engine::actionFromName(name, action)) {
      errors.push_back(where + "no setting or action named " + engine::excerpt(name));
      continue;
    }
    std::vector<Key> keys;
    bool bad = false;
    size_t start = 0;
    // The bound is <= so that the last piece is handled like the others. For "space, up" (9
    // characters) the comma at 5 moves start to 6, then the missing comma counts as 9 and start
    // becomes 10, which ends the loop.
    while (start <= value.size()) {
      size_t comma = value.find(',', start);
      if (comma == std::string_view::npos) comma = value.size();
      const std::string keyName = lower(trim(value.substr(start, comma - start)));
      // Must come before the continues below, or an empty or unknown name would be read again
      // forever.
      start = comma + 1;
      if (keyName.empty()) continue;
      const Key k = engine::keyFromName(keyName);
      if (k == Key::Unknown) {
        errors.push_back(where + "no key named " + engine::excerpt(keyName));
        bad = true;
        continue;
      }
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    if (keys.empty()) {
      // Unknown names were reported above, so this message is kept for a list with no names at
      // all, such as "jump =" or "jump = ,".
      if (!bad) errors.push_back(where + name + " needs at least one key");
      continue;  // keeps the defaults: an action is never left without a key
    }
    v.keys[static_cast<size_t>(action)] = std::move(keys);
  }
  return v;
}

// Numbers use the stream's default six significant digits, so 1.234567 is written as 1.23457.
std::string ControlSettings::format(const ControlValues& v) {
  std::ostringstream out;
  out << "# Brickland controls. Lines are \"name = value\"; '#' starts a comment.\n"
         "# size: the on-screen controls' scale, 0.5 to 2 (1 is normal); opacity: 0.1 to 1.\n"
      << "size = " << v.size << "\n"
      << "opacity = " << v.opacity << "\n"
      << "# touch: when the on-screen controls show: auto (from the first touch on), always, never.\n"
      << "touch = " << touchModeName(v.touch) << "\n"
      << "# The keys of each action, separated by commas (left, right, up, down, space, return,\n"
         "# escape, a .. z, 0 .. 9, f1 .. f12, tab, left shift, ...).\n";
  for (size_t i = 0; i < kActions; ++i) {
    const Action a = static_cast<Action>(i);
    // Defaults are written out in full, so the file shows the player what each action answers to.
    const std::vector<Key>& keys = v.keys[i].empty() ? defaultKeys(a) : v.keys[i];
    out << engine::actionName(a) << " =";
    for (size_t k = 0; k < keys.size(); ++k) out << (k ? ", " : " ") << engine::keyName(keys[k]);
    out << "\n";
  }
  return out.str();
}

void ControlSettings::applyBindings(const ControlValues& v) {
  // Only the actions the settings name (or named before) are rebound; keys others bound stay.
  static std::array<bool, kActions> rebound{};
  for (size_t i = 0; i < kActions; ++i) {
    const Action a = static_cast<Action>(i);
    // An empty list is skipped unless this function bound the action's own keys earlier. After a
    // reset the flag is still true, so the defaults are bound once more and the flag drops; the
    // next call skips the action.
    if (v.keys[i].empty() && !rebound[i]) continue;
    engine::Input::clearKeyBindings(a);
    for (Key k : v.keys[i].empty() ? defaultKeys(a) : v.keys[i]) engine::Input::bindKey(a, k);
    rebound[i] = !v.keys[i].empty();
  }
}

// Replaces the values in use as a whole, so changes made through the setters and not yet saved are
// lost.
void ControlSettings::load() {
  const std::filesystem::path path = filePath();
  std::error_code ec;
  // With an error code given, exists() returns false when the check itself fails, so that case is
  // treated like a missing file.
  if (!std::filesystem::exists(path, ec)) {
    values() = ControlValues();
    applyBindings(values());
    changed();
    return;
  }
  // Only a regular file of a sane size: a FIFO would block the level's start, /dev/zero never ends.
  std::string text, why;
  if (!engine::readRegularFile(path, engine::kMaxSettingsBytes, text, why)) {
    engine::Log::error("[controls] cannot read " + path.string() + ": " + why + "; using the default controls");
    values() = ControlValues();
    applyBindings(values());
    return;
  }
  std::vector<std::string> errors;
  values() = parse(text, errors);
  // Only a text with faults is remembered. An edited file that still has faults differs from it
  // and is logged again in full.
  if (!errors.empty() && loggedText() != text) {
    for (const std::string& e : errors) engine::Log::error("[controls] " + path.string() + " " + e);
    loggedText() = text;
  }
  applyBindings(values());
  changed();
}

bool ControlSettings::save() {
  const std::filesystem::path path = filePath();
  // The temporary file sits in the same directory, which keeps the rename within one file system.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // Binary mode keeps plain newlines on every platform. The enclosing braces close the stream
    // before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << format(values());
    if (!out.good()) {
      engine::Log::error("[controls] cannot write " + temp.string());
      return false;
    }
  }
  // Written aside first and moved in place, so a crash never leaves half a file.
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    engine::Log::error("[controls] cannot write " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

void ControlSettings::resetForTests() {
  values() = ControlValues();
  // Forgetting the text lets the next test see its faults logged even when it loads the same file.
  loggedText().clear();
  applyBindings(values());
  changed();
}

}  // namespace game
