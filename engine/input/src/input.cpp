// Input state and the frame's input stage: queued device and script events become this frame's
// key, action and pointer states.

#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/src/input_state.h"

namespace engine {
namespace detail {

InputState& inputState() {
  // Built by a lambda so that the default bindings are in place on first use, even before
  // install() or reset() has run.
  static InputState s = [] {
    InputState init;
    setDefaultBindings(init);
    return init;
  }();
  return s;
}

void queueEvent(const InputEvent& e) {
  inputState().queue.push_back(e);
}

void setDefaultBindings(InputState& s) {
  for (auto& b : s.bindings) b.clear();
  auto bind = [&](Action a, Key k) { s.bindings[static_cast<size_t>(a)].push_back(k); };
  bind(Action::Left, Key::Left);
  bind(Action::Right, Key::Right);
  bind(Action::Up, Key::Up);
  bind(Action::Down, Key::Down);
  bind(Action::Jump, Key::Space);
  bind(Action::Run, Key::Z);
  bind(Action::Pause, Key::Escape);
}

namespace {

size_t idx(Key k) {
  return static_cast<size_t>(k);
}
size_t idx(Action a) {
  return static_cast<size_t>(a);
}

// An action is held while at least one source (a key, a gamepad control, code) holds it. Only the
// first source to arrive marks it down and only the last to leave marks it up: with Jump held by
// Space, a second source pressing and letting go again causes neither edge.
void sourceDown(InputState& s, Action a, uint64_t source) {
  ActionState& st = s.actions[idx(a)];
  if (std::find(st.sources.begin(), st.sources.end(), source) != st.sources.end()) return;
  if (st.sources.empty()) st.down = true;
  st.sources.push_back(source);
}

void sourceUp(InputState& s, Action a, uint64_t source) {
  ActionState& st = s.actions[idx(a)];
  auto it = std::find(st.sources.begin(), st.sources.end(), source);
  // A release from a source that isn't holding the action is ignored, so callers may send one
  // without checking first.
  if (it == st.sources.end()) return;
  st.sources.erase(it);
  if (st.sources.empty()) st.up = true;
}

void keyEvent(InputState& s, Key key, bool down) {
  const size_t i = idx(key);
  if (key == Key::Unknown || i >= kKeyCount) return;
  if (s.keyHeld[i] == down) return;  // auto-repeat, or a release we never saw pressed
  s.keyHeld[i] = down;
  (down ? s.keyDown : s.keyUp)[i] = true;
  // clearKeyBindings() builds the same source value for a key; the two must stay alike or its
  // release would find nothing to remove.
  const uint64_t source = makeSource(SourceKind::Key, 0, static_cast<uint8_t>(key));
  for (size_t a = 0; a < kActionCount; ++a) {
    const auto& keys = s.bindings[a];
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    if (down) {
      sourceDown(s, static_cast<Action>(a), source);
    } else {
      sourceUp(s, static_cast<Action>(a), source);
    }
  }
}

Pointer& pointerEntry(InputState& s, int id, Vec2 position) {
  // Keeps the list sorted by id, which is what puts the mouse (0) ahead of the fingers: with 0, 1
  // and 3 listed, 2 goes in before 3. An insertion can move the entries, so don't hold a Pointer
  // reference across one.
  auto it =
      std::lower_bound(s.pointers.begin(), s.pointers.end(), id, [](const Pointer& p, int v) { return p.id < v; });
  if (it != s.pointers.end() && it->id == id) return *it;
  Pointer p;
  p.id = id;
  p.position = position;
  return *s.pointers.insert(it, p);
}

Pointer* findPointer(InputState& s, int id) {
  for (Pointer& p : s.pointers) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void movePointer(Pointer& p, Vec2 position) {
  if (position == p.position) return;
  // Adds up over the batch: moves of 3 and then 4 pixels to the right in one stage leave a delta
  // of 7.
  p.delta += position - p.position;
  p.movedThisFrame = true;
  p.position = position;
}

void releaseAll(InputState& s) {
  // Keys go first, through keyEvent(), so that they get their own up flag and take their sources
  // out of the actions. The loop after this one ends what other sources still hold. Slot 0 is
  // Key::Unknown, which keyEvent() refuses.
  for (size_t k = 1; k < kKeyCount; ++k) {
    if (s.keyHeld[k]) keyEvent(s, static_cast<Key>(k), false);
  }
  for (size_t a = 0; a < kActionCount; ++a) {
    ActionState& st = s.actions[a];
    if (st.sources.empty()) continue;
    st.sources.clear();
    st.up = true;
  }
  for (Pointer& p : s.pointers) {
    if (!p.held) continue;
    p.held = false;
    p.releasedThisFrame = true;
    p.cancelledThisFrame = true;
  }
}

void apply(InputState& s, const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::TouchMouse:
      s.touchMouseThisFrame = true;
      break;
    case T::Key:
      keyEvent(s, e.key, e.down);
      break;
    case T::Source:
      if (e.down) {
        sourceDown(s, e.action, e.source);
      } else {
        sourceUp(s, e.action, e.source);
      }
      break;
    case T::PointerDown: {
      Pointer& p = pointerEntry(s, e.pointerId, e.position);
      // A new entry already sits at this position, so this adds no movement; a mouse that was
      // hovering elsewhere gets the jump counted in its delta.
      movePointer(p, e.position);
      if (!p.held) {
        p.held = true;
        p.pressedThisFrame = true;
      }
      break;
    }
    case T::PointerMove: {
      Pointer* p = findPointer(s, e.pointerId);
      // The mouse is listed from its first movement (hovering); a finger only while down.
      if (!p && e.pointerId == 0) p = &pointerEntry(s, 0, e.position);
      if (p) movePointer(*p, e.position);
      break;
    }
    case T::PointerUp: {
      Pointer* p = findPointer(s, e.pointerId);
      if (!p) break;
      movePointer(*p, e.position);
      if (p->held) {
        p->held = false;
        p->releasedThisFrame = true;
        // Within one batch a pointer may be cancelled, pressed again and then lifted; the lift
        // wins, so the frame reads as an ordinary release.
        p->cancelledThisFrame = false;
      }
      break;
    }
    case T::ReleaseAll:
      releaseAll(s);
      break;
    case T::GamepadRemoved: {
      // Every control of that pad: same kind and device, any control byte.
      const uint64_t pad = makeSource(SourceKind::Gamepad, static_cast<uint32_t>(e.gamepad), 0) >> 8;
      for (size_t a = 0; a < kActionCount; ++a) {
        // Collected first because sourceUp() erases from the very list being walked.
        std::vector<uint64_t> gone;
        for (uint64_t src : s.actions[a].sources) {
          if ((src >> 8) == pad) gone.push_back(src);
        }
        for (uint64_t src : gone) sourceUp(s, static_cast<Action>(a), src);
      }
      break;
    }
  }
}

// A named function rather than a lambda, so that install() can recognise it by its address.
void stageHook() {
  Input::update();
}

}  // namespace
}  // namespace detail

using detail::InputState;

void Input::install(Engine& engine) {
  reset();
  auto& hooks = engine.hooks().input;
  for (const auto& f : hooks) {
    // Already hooked into this engine: a second entry would run update() twice in a frame, and the
    // second run would wipe the down and up flags set by the first.
    if (auto* fn = f.target<void (*)()>(); fn && *fn == &detail::stageHook) return;
  }
  // First in the stage, whoever installed before: the interface reads this frame's pointers.
  hooks.insert(hooks.begin(), &detail::stageHook);
}

void Input::reset() {
  InputState& s = detail::inputState();
  // Must come before the assignment below, which throws away the state that this call works on.
  detail::closeGamepads(s);
  const int w = s.windowWidth, h = s.windowHeight;
  const bool given = s.windowSizeGiven;
  s = InputState{};
  detail::setDefaultBindings(s);
  // The window outlives tests' engines; keep what its backend told us.
  s.windowWidth = w;
  s.windowHeight = h;
  s.windowSizeGiven = given;
}

// The order matters: clear last frame's edges, drop lifted fingers, queue the script's events for
// this frame, then apply the queue. Clearing before applying is what makes a down or up flag last
// from one stage to the next.
void Input::update() {
  InputState& s = detail::inputState();
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  for (auto& a : s.actions) a.down = a.up = false;
  s.touchMouseThisFrame = false;
  // A finger that lifted in the previous stage has been listed for its one frame and goes now. The
  // mouse stays, held or not.
  std::erase_if(s.pointers, [](const Pointer& p) { return p.id != 0 && !p.held; });
  for (Pointer& p : s.pointers) {
    p.pressedThisFrame = p.releasedThisFrame = p.cancelledThisFrame = p.movedThisFrame = false;
    p.delta = {};
  }

  if (s.script) {
    const auto& events = s.script->events();
    // Relies on the events being sorted by frame. They join the queue behind device events that
    // are already waiting, and are applied in this same stage.
    while (s.scriptNext < events.size() && events[s.scriptNext].frame <= s.scriptFrame) {
      const ScriptedInputEvent& e = events[s.scriptNext++];
      using K = ScriptedInputEvent::Kind;
      switch (e.kind) {
        case K::Key:
          queueKey(e.key, e.down);
          break;
        case K::Action:
          queueAction(e.action, e.down);
          break;
        case K::PointerDown:
          queuePointer(e.pointerId, e.position, true);
          break;
        case K::PointerMove:
          queuePointerMove(e.pointerId, e.position);
          break;
        case K::PointerUp:
          queuePointer(e.pointerId, e.position, false);
          break;
      }
    }
    ++s.scriptFrame;
    // The script ends as soon as its last event is queued, so scriptRunning() is already false in
    // the frame that plays it. An empty script ends in its first stage. The local events reference
    // points into the script and must not be used after this.
    if (s.scriptNext >= events.size()) s.script.reset();
  }

  // Handlers may queue more (they run later in the frame); those wait for the next stage.
  std::vector<detail::InputEvent> batch;
  // Swapping empties the queue before anything is applied, so an event queued from here on lands
  // in the next batch.
  batch.swap(s.queue);
  for (const detail::InputEvent& e : batch) detail::apply(s, e);
}

bool Input::getKey(Key key) {
  const size_t i = static_cast<size_t>(key);
  // The range check covers Key::Count and beyond. Key::Unknown reads slot 0, which keyEvent()
  // leaves false.
  return i < detail::kKeyCount && detail::inputState().keyHeld[i];
}
bool Input::getKeyDown(Key key) {
  const size_t i = static_cast<size_t>(key);
  return i < detail::kKeyCount && detail::inputState().keyDown[i];
}
bool Input::getKeyUp(Key key) {
  const size_t i = static_cast<size_t>(key);
  return i < detail::kKeyCount && detail::inputState().keyUp[i];
}

namespace {
Key namedKey(std::string_view name) {
  const Key k = keyFromName(name);
  if (k == Key::Unknown) {
    auto& logged = detail::inputState().unknownNamesLogged;
    // Logs a name once, since a game may poll it every frame. reset() replaces the state and with
    // it this set, so the name can be logged again afterwards.
    if (logged.find(name) == logged.end()) {
      logged.emplace(name);
      Log::error("[input] no key named \"" + std::string(name) + "\"");
    }
  }
  return k;
}
}  // namespace

bool Input::getKey(std::string_view name) {
  return getKey(namedKey(name));
}
bool Input::getKeyDown(std::string_view name) {
  return getKeyDown(namedKey(name));
}
bool Input::getKeyUp(std::string_view name) {
  return getKeyUp(namedKey(name));
}

bool Input::touchedThisFrame() {
  const InputState& s = detail::inputState();
  if (s.touchMouseThisFrame) return true;
  for (const Pointer& p : s.pointers) {
    if (p.id > 0 && p.pressedThisFrame) return true;
  }
  return false;
}

bool Input::anyKeyDown() {
  const auto& d = detail::inputState().keyDown;
  return std::find(d.begin(), d.end(), true) != d.end();
}

bool Input::getAction(Action action) {
  const size_t i = static_cast<size_t>(action);
  // Held means that some source remains. After a press and release within one stage this is false
  // while getActionDown() and getActionUp() are both true.
  return i < detail::kActionCount && !detail::inputState().actions[i].sources.empty();
}
bool Input::getActionDown(Action action) {
  const size_t i = static_cast<size_t>(action);
  return i < detail::kActionCount && detail::inputState().actions[i].down;
}
bool Input::getActionUp(Action action) {
  const size_t i = static_cast<size_t>(action);
  return i < detail::kActionCount && detail::inputState().actions[i].up;
}

// Refers to the live list, which the next update() changes; copy what has to outlast the frame.
const std::vector<Pointer>& Input::pointers() {
  return detail::inputState().pointers;
}

const Pointer* Input::pointer(int id) {
  for (const Pointer& p : detail::inputState().pointers) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void Input::setWindowSize(int width, int height) {
  InputState& s = detail::inputState();
  s.windowWidth = std::max(width, 0);
  s.windowHeight = std::max(height, 0);
  s.windowSizeGiven = true;
}

void Input::setStickDeadZone(float deadZone) {
  // Keeps the threshold off both ends: 0 becomes 0.01 and 1 becomes 0.95.
  detail::inputState().deadZone = std::clamp(deadZone, 0.01f, 0.95f);
}
float Input::stickDeadZone() {
  return detail::inputState().deadZone;
}

void Input::bindKey(Action action, Key key) {
  const size_t a = static_cast<size_t>(action);
  if (a >= detail::kActionCount || key == Key::Unknown || key == Key::Count) return;
  auto& keys = detail::inputState().bindings[a];
  // A key is bound to an action at most once. If it is already held, the action stays up until the
  // key's next press, because keyEvent() looks at the bindings only when a key changes.
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void Input::clearKeyBindings(Action action) {
  const size_t a = static_cast<size_t>(action);
  if (a >= detail::kActionCount) return;
  InputState& s = detail::inputState();
  // A key held now must not keep the action down after it is unbound.
  for (Key k : s.bindings[a]) {
    detail::InputEvent e;
    // A source event rather than a key event: the key itself stays held, and so do other actions
    // bound to it. The bindings go at once, but the action is let go in the next input stage. For
    // a key that isn't held, sourceUp() ignores the event.
    e.type = detail::InputEvent::Type::Source;
    e.action = action;
    e.down = false;
    e.source = detail::makeSource(detail::SourceKind::Key, 0, static_cast<uint8_t>(k));
    detail::queueEvent(e);
  }
  s.bindings[a].clear();
}

std::vector<Key> Input::keyBindings(Action action) {
  const size_t a = static_cast<size_t>(action);
  return a < detail::kActionCount ? detail::inputState().bindings[a] : std::vector<Key>{};
}

void Input::queueKey(Key key, bool down) {
  detail::InputEvent e;
  e.type = detail::InputEvent::Type::Key;
  e.key = key;
  e.down = down;
  detail::queueEvent(e);
}

void Input::queueAction(Action action, bool down) {
  detail::InputEvent e;
  e.type = detail::InputEvent::Type::Source;
  e.action = action;
  e.down = down;
  // Code has one source per action, separate from keys and gamepads. Two downs in a row count as
  // one and a single up ends them, while an up from here doesn't release an action that a key
  // still holds.
  e.source = detail::makeSource(detail::SourceKind::Code, 0, static_cast<uint8_t>(action));
  detail::queueEvent(e);
}

void Input::queuePointer(int id, Vec2 position, bool down) {
  detail::InputEvent e;
  e.type = down ? detail::InputEvent::Type::PointerDown : detail::InputEvent::Type::PointerUp;
  e.pointerId = id;
  e.position = position;
  detail::queueEvent(e);
}

void Input::queuePointerMove(int id, Vec2 position) {
  detail::InputEvent e;
  e.type = detail::InputEvent::Type::PointerMove;
  e.pointerId = id;
  e.position = position;
  detail::queueEvent(e);
}

void Input::playScript(const InputScript& script) {
  InputState& s = detail::inputState();
  // Keeps its own copy, so the caller's script may change or go away while this one plays.
  s.script = script;
  s.scriptNext = 0;
  s.scriptFrame = 0;
}

void Input::stopScript() {
  // Only stops the feed: events already queued are still applied, and no releases are queued for
  // what the script holds down.
  detail::inputState().script.reset();
}
bool Input::scriptRunning() {
  return detail::inputState().script.has_value();
}

}  // namespace engine
