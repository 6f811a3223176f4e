#pragma once
// Keyboard, pointer/touch and gamepad state for the current frame, plus actions mapped from keys and
// gamepads. Devices (and scripts) only queue events; the input stage of each frame turns the queue
// into this frame's states, so every reader in the frame sees the same picture.
//
// "Down this frame" is true for exactly one frame: the frame in whose input stage the press was seen.
// A press and a release that arrive in the same frame read as both down and up in that frame, and
// not held afterwards.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Engine;
class InputScript;

// clang-format off
enum class Key : uint8_t {
  Unknown,
  Left, Right, Up, Down,
  Z, X, Space, Enter, Escape, F3, F11,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, Y,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F4, F5, F6, F7, F8, F9, F10, F12,
  Backspace, Tab, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Home, End, PageUp, PageDown, Insert, Delete,
  Count
};
// clang-format on

// What the game asks for; keys and gamepad controls are bound to these.
enum class Action : uint8_t { Left, Right, Up, Down, Jump, Run, Pause, Count };

// Lower-case names: "left", "right", "up", "down", "z", "x", "space", "escape", "return" (also
// "enter"), "a".."y", "0".."9", "f1".."f12", "backspace", "tab", "left shift", ...
std::string_view keyName(Key key);
Key keyFromName(std::string_view name);  // Key::Unknown when there is no such name
// "left", "right", "up", "down", "jump", "run", "pause".
std::string_view actionName(Action action);
bool actionFromName(std::string_view name, Action& out);

// One pointer: the mouse (id 0) or a finger (ids 1, 2, ... in the order fingers come down; an id is
// reused once its finger has lifted). Window pixel coordinates, origin top-left.
struct Pointer {
  int id = 0;
  Vec2 position;
  bool held = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  // Let go by focus loss or going to the background rather than lifted: the interface ends the
  // press without a click.
  bool cancelledThisFrame = false;
  // Movement seen in this frame's input stage (a drag when held).
  Vec2 delta;
  bool movedThisFrame = false;
};

class Input {
 public:
  // Puts the input stage first in engine.hooks().input and clears all state. Call once per Engine.
  static void install(Engine& engine);
  // Forgets every held key, pointer, gamepad, binding change, queued event and script.
  static void reset();

  static bool getKey(Key key);
  static bool getKeyDown(Key key);
  static bool getKeyUp(Key key);
  // By name (see keyName); an unknown name reads false and is logged once.
  static bool getKey(std::string_view name);
  static bool getKeyDown(std::string_view name);
  static bool getKeyUp(std::string_view name);
  static bool anyKeyDown();

  static bool getAction(Action action);
  static bool getActionDown(Action action);
  static bool getActionUp(Action action);

  // Mouse first (once it has been seen), then fingers by id. A finger stays listed for the frame
  // in which it lifted (releasedThisFrame), then goes.
  static const std::vector<Pointer>& pointers();
  // A touch came down this frame: a finger's press, or a mouse press SDL made from a touch (which
  // gives no pointer of its own). A real mouse's press is no touch.
  static bool touchedThisFrame();
  static const Pointer* pointer(int id);

  // --- devices ---
  // Every SDL_Event the window backend pumps (keyboard, mouse, touch, game controller, window focus).
  static void handleSdlEvent(const void* sdlEvent);
  // The window's size in the pixels mouse events use; touch coordinates (0..1) are scaled by it.
  static void setWindowSize(int width, int height);
  static int connectedGamepads();
  // Stick deflection (0..1) below which the left stick counts as centred.
  static void setStickDeadZone(float deadZone);
  static float stickDeadZone();

  // --- bindings ---
  // Defaults: arrows to the directions, Space to Jump, Z to Run, Escape to Pause.
  static void bindKey(Action action, Key key);
  static void clearKeyBindings(Action action);
  static std::vector<Key> keyBindings(Action action);

  // --- events from code: tests, the automated player, on-screen controls ---
  // Queued like device events and seen in the next input stage, in the order queued.
  static void queueKey(Key key, bool down);
  static void queueAction(Action action, bool down);
  static void queuePointer(int id, Vec2 position, bool down);
  static void queuePointerMove(int id, Vec2 position);
  // Plays a script from the next frame on (its frame 0); replaces a running one.
  static void playScript(const InputScript& script);
  static void stopScript();
  static bool scriptRunning();

  // The frame's input stage (what install() hooks in); public for harnesses that run it by hand.
  static void update();
};

}  // namespace engine
