// Names of keys and actions, as scripts, settings and Input::getKeyDown(name) spell them.

#include <array>
#include <string_view>

#include "engine/input/input.h"

namespace engine {
namespace {

// In the order of the Key enumerators.
// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "",
    "left", "right", "up", "down",
    "z", "x", "space", "return", "escape", "f3", "f11",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "y",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f12",
    "backspace", "tab", "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "home", "end", "page up", "page down", "insert", "delete",
};
// clang-format on

constexpr std::array<std::string_view, static_cast<size_t>(Action::Count)> kActionNames = {
    "left", "right", "up", "down", "jump", "run", "pause",
};

}  // namespace

// Gives an empty view for Key::Unknown, whose table entry is empty, and for values outside the
// table.
std::string_view keyName(Key key) {
  const size_t i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

Key keyFromName(std::string_view name) {
  if (name.empty()) return Key::Unknown;
  // These aliases work for lookup only: keyName() answers "return" and "escape".
  if (name == "enter") return Key::Enter;
  if (name == "esc") return Key::Escape;
  // Starts at 1 to skip the unnamed Key::Unknown. The match is exact, so "Left" is not found, and
  // the index is the key because the table follows the enumerators.
  for (size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

std::string_view actionName(Action action) {
  const size_t i = static_cast<size_t>(action);
  return i < kActionNames.size() ? kActionNames[i] : std::string_view{};
}

// Each action in the table has a real name, so failure is reported by the return value instead of
// a special action. out is then left unchanged.
bool actionFromName(std::string_view name, Action& out) {
  for (size_t i = 0; i < kActionNames.size(); ++i) {
    if (kActionNames[i] == name) {
      out = static_cast<Action>(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine
