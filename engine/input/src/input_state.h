#pragma once
// Private state of the input layer, shared by its implementation files. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace engine::detail {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
constexpr size_t kActionCount = static_cast<size_t>(Action::Count);

// Anything that can hold an action down: a key, a gamepad control, code. Encoded as
// kind << 56 | device << 8 | control, so that all sources of one gamepad can be found.
enum class SourceKind : uint64_t { Key = 1, Gamepad = 2, Code = 3 };
inline uint64_t makeSource(SourceKind kind, uint32_t device, uint8_t control) {
  return (static_cast<uint64_t>(kind) << 56) | (static_cast<uint64_t>(device) << 8) | control;
}

struct InputEvent {
  enum class Type : uint8_t { Key, Source, PointerDown, PointerMove, PointerUp, ReleaseAll, GamepadRemoved, TouchMouse };
  Type type = Type::Key;
  Key key = Key::Unknown;
  bool down = false;
  uint64_t source = 0;
  Action action = Action::Left;
  int pointerId = 0;
  Vec2 position;
  int32_t gamepad = 0;
};

struct GamepadState {
  int32_t instance = 0;
  void* controller = nullptr;     // SDL_GameController*, null for a pad only seen through events
  int8_t stickX = 0, stickY = 0;  // current stick direction, -1 / 0 / 1
};

struct ActionState {
  std::vector<uint64_t> sources;  // what holds it down now
  bool down = false, up = false;
};

struct InputState {
  std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
  std::array<ActionState, kActionCount> actions{};
  std::array<std::vector<Key>, kActionCount> bindings{};
  std::vector<Pointer> pointers;  // sorted by id
  bool touchMouseThisFrame = false;  // a mouse press SDL made from a touch came in this frame
  std::vector<InputEvent> queue;
  std::vector<std::pair<int64_t, int>> fingers;  // SDL finger id -> pointer id
  std::vector<GamepadState> gamepads;
  int windowWidth = 0, windowHeight = 0;
  bool windowSizeGiven = false;
  float deadZone = 0.3f;
  std::optional<InputScript> script;
  size_t scriptNext = 0;
  long scriptFrame = 0;
  std::set<std::string, std::less<>> unknownNamesLogged;
};

InputState& inputState();
void queueEvent(const InputEvent& e);
void setDefaultBindings(InputState& s);

// --- SDL side (input_sdl.cpp) ---
void closeGamepads(InputState& s);

}  // namespace engine::detail
