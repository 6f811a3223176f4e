#pragma once
// A scripted input source: key, action and pointer events at frame numbers, fed through the same
// queue as device events. Frame 0 is the first frame after Input::playScript; headless runs use a
// fixed frame time, so a script replays identically.
//
// Text form, one event per line ('#' starts a comment):
//
//   <frame> key <name> down|up|tap|hold <frames>
//   <frame> action <name> down|up|tap|hold <frames>
//   <frame> pointer <id> down|move|up <x> <y>
//
// "tap" is "hold 1" (down in that frame, up in the next); "hold 0" presses and releases within one
// frame. Key names as in keyName(), action names as in actionName().

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

struct ScriptedInputEvent {
  enum class Kind : uint8_t { Key, Action, PointerDown, PointerMove, PointerUp };
  long frame = 0;
  Kind kind = Kind::Key;
  Key key = Key::Unknown;
  Action action = Action::Left;
  bool down = false;  // Key and Action
  int pointerId = 0;
  Vec2 position;
};

class InputScript {
 public:
  InputScript& key(long frame, Key key, bool down);
  InputScript& holdKey(long frame, Key key, long frames);
  InputScript& action(long frame, Action action, bool down);
  InputScript& holdAction(long frame, Action action, long frames);
  InputScript& pointerDown(long frame, int id, Vec2 position);
  InputScript& pointerMove(long frame, int id, Vec2 position);
  InputScript& pointerUp(long frame, int id, Vec2 position);

  // Parses the text form. On failure returns false and says which line and why in `error`.
  static bool parse(std::string_view text, InputScript& out, std::string* error = nullptr);
  // Reads and parses a file; errors are logged with the file name.
  static bool loadFile(const std::string& path, InputScript& out);

  // Sorted by frame; events of one frame keep the order they were added in.
  const std::vector<ScriptedInputEvent>& events() const { return events_; }
  // The frame of the last event (-1 when empty).
  long lastFrame() const;
  bool empty() const { return events_.empty(); }

 private:
  void add(ScriptedInputEvent e);
  std::vector<ScriptedInputEvent> events_;
  bool unsorted_ = false;  // while parse() collects events, sorted once at its end
};

}  // namespace engine
