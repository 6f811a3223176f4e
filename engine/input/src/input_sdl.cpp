// SDL events to input events: keyboard, mouse, touch, game controllers and window focus.
// Runs on the main thread as the window backend pumps; nothing here changes this frame's states.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/src/input_state.h"

namespace engine {
namespace detail {
namespace {

// The controller subsystem is started by us, once the window backend has SDL running; SDL then
// reports the pads already plugged in as "added" events.
bool g_controllersTried = false;
// True only when startControllers() brought the subsystem up itself, so that closeGamepads() does
// not shut down one that was already running.
bool g_controllersStartedHere = false;

// Works on keycodes, which follow the keyboard layout, not the physical position. Keys without a
// counterpart give Key::Unknown, which handleSdlEvent() drops.
Key keyFromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) {
    // A table is needed because the Key enumerators are not in alphabetical order. It is indexed
    // by distance from SDLK_a: SDLK_c gives 2, Key::C.
    static constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                         Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                         Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
    return kLetters[sym - SDLK_a];
  }
  // The digits are consecutive in both enumerations, so an offset is enough: SDLK_7 becomes Num0 +
  // 7.
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
  switch (sym) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // the phone's back button
    case SDLK_F1:
      return Key::F1;
    case SDLK_F2:
      return Key::F2;
    case SDLK_F3:
      return Key::F3;
    case SDLK_F4:
      return Key::F4;
    case SDLK_F5:
      return Key::F5;
    case SDLK_F6:
      return Key::F6;
    case SDLK_F7:
      return Key::F7;
    case SDLK_F8:
      return Key::F8;
    case SDLK_F9:
      return Key::F9;
    case SDLK_F10:
      return Key::F10;
    case SDLK_F11:
      return Key::F11;
    case SDLK_F12:
      return Key::F12;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_DELETE:
      return Key::Delete;
    default:
      return Key::Unknown;
  }
}

// Returns false for buttons without an action and leaves out untouched, so the caller must test
// the result before using it.
bool actionOfButton(uint8_t button, Action& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = Action::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = Action::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = Action::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = Action::Down;
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      out = Action::Jump;
      return true;
    // Two buttons share one action but are queued with their own control bytes, so they count as
    // separate sources.
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
      out = Action::Run;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = Action::Pause;
      return true;
    default:
      return false;
  }
}

// Stick directions get control bytes above every button number.
constexpr uint8_t kStickLeft = 0x80, kStickRight = 0x81, kStickUp = 0x82, kStickDown = 0x83;

// A press and its release must pass the same pad and control, as together they form the source id.
// Button 0 of pad 3 has 0x300 in the low bits. The unsigned cast keeps a negative pad number from
// spilling into the kind bits.
void queueSource(int32_t pad, uint8_t control, Action action, bool down) {
  InputEvent e;
  e.type = InputEvent::Type::Source;
  e.source = makeSource(SourceKind::Gamepad, static_cast<uint32_t>(pad), control);
  e.action = action;
  e.down = down;
  queueEvent(e);
}

// Adds an entry without a controller handle for a pad not seen before. The reference points into
// the vector, so it must not be kept across a call that may add or erase a pad.
GamepadState& gamepadEntry(InputState& s, int32_t instance) {
  for (GamepadState& g : s.gamepads) {
    if (g.instance == instance) return g;
  }
  GamepadState g;
  g.instance = instance;
  s.gamepads.push_back(g);
  return s.gamepads.back();
}

// -1, 0 or 1 for one stick axis, with a little hysteresis so a stick resting near the dead zone's
// edge does not chatter between pressed and released.
int8_t stickDirection(float value, float deadZone, int8_t previous) {
  const float mag = std::fabs(value);
  const int8_t sign = value < 0 ? -1 : 1;
  if (mag >= deadZone) return sign;
  // With a dead zone of 0.3 a direction starts at 0.3 and is kept down to 0.24. It is kept only on
  // the same side, so a stick at -0.25 that was pointing right reads as 0.
  if (mag >= deadZone * 0.8f && previous == sign) return previous;
  return 0;
}

// Turns analogue positions into presses and releases. The last direction is remembered per pad and
// axis, and nothing is queued while it stays the same.
void stickAxis(InputState& s, int32_t pad, bool xAxis, int16_t raw) {
  GamepadState& g = gamepadEntry(s, pad);
  // The raw range reaches -32768, which divides to slightly less than -1; the clamp evens that
  // out.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  int8_t& cur = xAxis ? g.stickX : g.stickY;
  const int8_t next = stickDirection(v, s.deadZone, cur);
  if (next == cur) return;
  // SDL's y axis points down: negative is up.
  const Action neg = xAxis ? Action::Left : Action::Up;
  const Action pos = xAxis ? Action::Right : Action::Down;
  const uint8_t negCtl = xAxis ? kStickLeft : kStickUp;
  const uint8_t posCtl = xAxis ? kStickRight : kStickDown;
  // Releases go out before presses: a flick from full left to full right, with no centre reading
  // between, queues left up, then right down.
  if (cur < 0) queueSource(pad, negCtl, neg, false);
  if (cur > 0) queueSource(pad, posCtl, pos, false);
  if (next < 0) queueSource(pad, negCtl, neg, true);
  if (next > 0) queueSource(pad, posCtl, pos, true);
  // Stored last, because the four tests above still need the old direction. cur is a reference, so
  // this updates the pad's entry.
  cur = next;
}

// The "added" event carries a device index, while later events of the pad carry its instance id.
// The pad has to be opened to get from one to the other, and it is stored under the instance id.
void gamepadAdded(InputState& s, int deviceIndex) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::warning(std::string("[input] cannot open gamepad: ") + SDL_GetError());
    return;
  }
  const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  GamepadState& g = gamepadEntry(s, instance);
  // The entry may already exist without a handle, if an axis event created it; only an entry with
  // a handle is a repeat.
  if (g.controller) {
    SDL_GameControllerClose(gc);  // SDL reports some pads twice; we hold one handle
    return;
  }
  g.controller = gc;
  // SDL may return null here, which must not reach the std::string concatenation.
  const char* name = SDL_GameControllerName(gc);
  Log::info(std::string("[input] gamepad connected: ") + (name ? name : "unnamed"));
}

// Forgets the pad at once but queues the removal as an event, even when no entry was found. The
// instance id it carries is also the device part of the pad's source ids.
void gamepadRemoved(InputState& s, int32_t instance) {
  for (auto it = s.gamepads.begin(); it != s.gamepads.end(); ++it) {
    if (it->instance != instance) continue;
    if (it->controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
      SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
      Log::info("[input] gamepad disconnected");
    }
    // Erasing invalidates the iterator, so the loop has to end here.
    s.gamepads.erase(it);
    break;
  }
  InputEvent e;
  e.type = InputEvent::Type::GamepadRemoved;
  e.gamepad = instance;
  queueEvent(e);
}

bool pointerIdInUse(const InputState& s, int id) {
  for (const auto& f : s.fingers) {
    if (f.second == id) return true;
  }
  // A lifted finger stays listed for a frame, and queued events may still name it: reusing its id
  // now would merge two fingers into one pointer.
  for (const Pointer& p : s.pointers) {
    if (p.id == id) return true;
  }
  // The type test matters because events of other types also have a pointerId, left at its default
  // of 0.
  for (const InputEvent& e : s.queue) {
    if (e.pointerId == id && (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
                              e.type == InputEvent::Type::PointerMove)) {
      return true;
    }
  }
  return false;
}

// SDL gives touch positions as fractions of the window: x = 0.5 in a window 800 wide becomes 400.
Vec2 touchPosition(const InputState& s, float x, float y) {
  static bool warned = false;
  if ((s.windowWidth <= 0 || s.windowHeight <= 0) && !warned) {
    warned = true;
    Log::warning("[input] touch before the window size is known; touches read as (0, 0)");
  }
  return {x * static_cast<float>(s.windowWidth), y * static_cast<float>(s.windowHeight)};
}

// Maps SDL's finger ids to small pointer ids for as long as a finger is down. Events that do not
// fit the list, such as a second down or a move of an unlisted finger, are dropped.
void fingerEvent(InputState& s, const SDL_TouchFingerEvent& f, uint32_t type) {
  if (f.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse copied as touch; the mouse itself counts
  const int64_t finger = static_cast<int64_t>(f.fingerId);
  auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const auto& p) { return p.first == finger; });
  InputEvent e;
  e.position = touchPosition(s, f.x, f.y);
  if (type == SDL_FINGERDOWN) {
    if (it != s.fingers.end()) return;
    // Id 0 belongs to the mouse, so fingers start at 1 and take the lowest free number: with 1 and
    // 3 in use, the next finger gets 2.
    int id = 1;
    while (pointerIdInUse(s, id)) ++id;
    s.fingers.emplace_back(finger, id);
    e.type = InputEvent::Type::PointerDown;
    e.pointerId = id;
  } else {
    // Happens for fingers still on the screen after a focus loss has cleared the list.
    if (it == s.fingers.end()) return;
    e.pointerId = it->second;
    if (type == SDL_FINGERUP) {
      e.type = InputEvent::Type::PointerUp;
      // The pointer id was copied into the event above, because it is invalid after this.
      s.fingers.erase(it);
    } else {
      e.type = InputEvent::Type::PointerMove;
    }
  }
  queueEvent(e);
}

// Called for each SDL event but makes one attempt only. While video is not up yet nothing is
// recorded, so a later event tries again.
void startControllers() {
  if (g_controllersTried || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  g_controllersTried = true;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    g_controllersStartedHere = true;
  } else {
    Log::warning(std::string("[input] no gamepad support: ") + SDL_GetError());
  }
}

}  // namespace

void closeGamepads(InputState& s) {
  // After SDL_Quit the handles are gone already; closing them then would touch freed memory.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (GamepadState& g : s.gamepads) {
      if (g.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(g.controller));
    }
    // Comes after the loop, since the handles have to be closed while the subsystem still runs.
    if (g_controllersStartedHere) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  s.gamepads.clear();
  g_controllersStartedHere = false;
  // Lets startControllers() try again if SDL events arrive after this.
  g_controllersTried = false;
}

}  // namespace detail

// sdlEvent must point to an SDL_Event; null is ignored. Input is queued for later, but finger ids,
// stick directions, the pad list and the window size change right away.
void Input::handleSdlEvent(const void* sdlEvent) {
  if (!sdlEvent) return;
  using detail::InputEvent;
  detail::startControllers();
  detail::InputState& s = detail::inputState();
  const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys make SDL send repeated downs; only the first one counts as a press.
      if (ev.key.repeat) break;
      const Key k = detail::keyFromSdl(ev.key.keysym.sym);
      if (k != Key::Unknown) queueKey(k, ev.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch copied as mouse; the finger counts
      queuePointerMove(0, {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID && ev.type == SDL_MOUSEBUTTONDOWN) {
        // No pointer of its own (the finger is one), but it says a touch happened.
        InputEvent touch;
        touch.type = InputEvent::Type::TouchMouse;
        detail::queueEvent(touch);
      }
      // Leaves real left clicks, which share pointer 0 with mouse motion.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      queuePointer(0, {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)},
                   ev.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      detail::fingerEvent(s, ev.tfinger, ev.type);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      detail::gamepadAdded(s, ev.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Here which is an instance id, not the device index it is for an added pad.
      detail::gamepadRemoved(s, ev.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Action a;
      if (detail::actionOfButton(ev.cbutton.button, a)) {
        detail::queueSource(ev.cbutton.which, ev.cbutton.button, a, ev.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Only the left stick steers; the right stick and the triggers are ignored.
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        detail::stickAxis(s, ev.caxis.which, ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX, ev.caxis.value);
      }
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases that happen while another window has focus never reach us.
        s.fingers.clear();
        // Without this, a stick held through the ReleaseAll would still match its stored direction
        // and queue no new press. Starting from 0, its next axis event presses again.
        for (detail::GamepadState& g : s.gamepads) g.stickX = g.stickY = 0;
        InputEvent e;
        e.type = InputEvent::Type::ReleaseAll;
        detail::queueEvent(e);
      } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !s.windowSizeGiven) {
        // touchPosition() scales by these. Once windowSizeGiven is set, SDL's size changes no
        // longer overwrite them.
        s.windowWidth = ev.window.data1;
        s.windowHeight = ev.window.data2;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: {
      // Same reset as on focus loss: lifted fingers and released sticks may go unreported while in
      // the background.
      s.fingers.clear();
      for (detail::GamepadState& g : s.gamepads) g.stickX = g.stickY = 0;
      InputEvent e;
      e.type = InputEvent::Type::ReleaseAll;
      detail::queueEvent(e);
      break;
    }
    default:
      break;
  }
}

// Counts open handles only, so a pad known merely from its axis events is left out.
int Input::connectedGamepads() {
  int n = 0;
  for (const auto& g : detail::inputState().gamepads) n += g.controller != nullptr;
  return n;
}

}  // namespace engine
