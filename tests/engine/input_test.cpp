// Keys, actions, pointers and gamepads as the frame's input stage sees them, fed by scripts, code
// and synthetic SDL events.

#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"

using namespace engine;

namespace {

// Feeds input through three ways in, the queue calls, synthetic SDL events and scripts, and then
// checks what Input reports. Nothing fed in is read until engine.frame() runs the input stage, so
// the tests alternate between feeding, stepping one frame and reading. Down and up flags belong to
// the frame that has just run, while held state lasts until a release. The InputScriptParse tests
// need no engine: they check how script text becomes a sorted list of events and how bad text is
// reported.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::install(engine); }
  // Input is reached through static calls, so state left by one test could show up in the next.
  // This runs while the engine member still exists.
  void TearDown() override { Input::reset(); }
  Engine engine;
};

// What one key reads in one frame. The defaulted comparison lets whole traces be compared as
// vectors.
struct KeyTrace {
  bool held, down, up;
  bool operator==(const KeyTrace&) const = default;
};

// Steps before it samples, so entry i is what the game sees in the i-th frame from the call.
std::vector<KeyTrace> traceKey(Engine& engine, Key key, int frames) {
  std::vector<KeyTrace> out;
  for (int i = 0; i < frames; ++i) {
    engine.frame();
    out.push_back({Input::getKey(key), Input::getKeyDown(key), Input::getKeyUp(key)});
  }
  return out;
}

// Starts from a zeroed event, so fields not set here read as 0.
SDL_Event keyEvent(uint32_t type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The pad number is what ties events together: presses, releases and the unplugging of one pad
// must carry the same one.
SDL_Event padButton(int32_t pad, uint8_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = button;
  return e;
}

// The value is SDL's raw 16-bit reading, from -32768 to 32767.
SDL_Event padAxis(int32_t pad, uint8_t axis, int16_t value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// x and y are fractions of the window, from 0 to 1. The touch device is 1, an ordinary one, so the
// event is not taken for SDL's touch copy of the mouse.
SDL_Event finger(uint32_t type, int64_t id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

}  // namespace

TEST_F(InputTest, ScriptedPressReadsDownForExactlyOneFrameAndHeldUntilRelease) {
  InputScript script;
  // Pressed at frame 1 and released at 4: down reads true at index 1 only, held at 1 to 3, and up
  // at 4.
  script.key(1, Key::Z, true).key(4, Key::Z, false);
  Input::playScript(script);
  const std::vector<KeyTrace> want = {
      {false, false, false},                                              // frame 0 of the script
      {true, true, false},                                                // pressed
      {true, false, false},  {true, false, false}, {false, false, true},  // released
      {false, false, false},
  };
  EXPECT_EQ(traceKey(engine, Key::Z, 6), want);
  // The last event was at frame 4, and six frames have run.
  EXPECT_FALSE(Input::scriptRunning());
}

TEST_F(InputTest, PressAndReleaseInOneFrameReadBothThenNotHeld) {
  Input::queueKey(Key::Space, true);
  // Both events arrive before a single frame, so a stage that looked only at the final state would
  // miss the tap.
  Input::queueKey(Key::Space, false);
  const std::vector<KeyTrace> want = {{false, true, true}, {false, false, false}};
  EXPECT_EQ(traceKey(engine, Key::Space, 2), want);
  // The bound action follows the same rule.
  Input::queueKey(Key::Space, true);
  // Space is bound to Jump, so the action must report the same quick tap.
  Input::queueKey(Key::Space, false);
  engine.frame();
  EXPECT_TRUE(Input::getActionDown(Action::Jump));
  EXPECT_TRUE(Input::getActionUp(Action::Jump));
  EXPECT_FALSE(Input::getAction(Action::Jump));
}

TEST_F(InputTest, KeysByNameMatchTheKeys) {
  const std::vector<std::pair<std::string, Key>> table = {
      {"left", Key::Left},    {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},
      {"z", Key::Z},          {"x", Key::X},         {"space", Key::Space}, {"escape", Key::Escape},
      {"return", Key::Enter}, {"enter", Key::Enter}, {"f3", Key::F3},       {"left shift", Key::LeftShift},
  };
  // "return" and "enter" name one key. Each row releases its key before the next begins, or the
  // second of the two would see no new press.
  for (const auto& [name, key] : table) {
    EXPECT_EQ(keyFromName(name), key) << name;
    Input::queueKey(key, true);
    engine.frame();
    EXPECT_TRUE(Input::getKeyDown(name)) << name;
    EXPECT_TRUE(Input::getKey(name)) << name;
    Input::queueKey(key, false);
    engine.frame();
    EXPECT_TRUE(Input::getKeyUp(name)) << name;
  }
  LogCapture log;
  EXPECT_FALSE(Input::getKeyDown("jump-key"));
  // The same unknown name a second time, which must not add a second error.
  EXPECT_FALSE(Input::getKeyDown("jump-key"));
  EXPECT_EQ(log.count(LogLevel::Error), 1u);  // logged once, not every frame
}

TEST_F(InputTest, SdlKeyEventsIgnoreRepeatsAndMapPhoneBackToEscape) {
  SDL_Event down = keyEvent(SDL_KEYDOWN, SDLK_LEFT);
  Input::handleSdlEvent(&down);
  engine.frame();
  EXPECT_TRUE(Input::getKeyDown(Key::Left));
  EXPECT_TRUE(Input::getActionDown(Action::Left));
  // SDL reports auto-repeat as further key-down events with the repeat field set. Taken as a
  // press, this would read as down again while the key is merely held.
  SDL_Event repeat = keyEvent(SDL_KEYDOWN, SDLK_LEFT, true);
  Input::handleSdlEvent(&repeat);
  engine.frame();
  EXPECT_FALSE(Input::getKeyDown(Key::Left));
  EXPECT_TRUE(Input::getKey(Key::Left));
  // The phone's back button arrives as a key of its own, and it must pause just as Escape does.
  SDL_Event back = keyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
  Input::handleSdlEvent(&back);
  engine.frame();
  EXPECT_TRUE(Input::getActionDown(Action::Pause));
}

TEST_F(InputTest, ActionHeldByKeyAndPadTogetherPressesOnceAndReleasesWithTheLast) {
  Input::queueKey(Key::Left, true);
  engine.frame();
  EXPECT_TRUE(Input::getActionDown(Action::Left));
  // A second source for an action that is already on. The action has to remember both, so that
  // letting go of one does not end it.
  SDL_Event dpad = padButton(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Input::handleSdlEvent(&dpad);
  engine.frame();
  EXPECT_FALSE(Input::getActionDown(Action::Left));  // already held by the key
  Input::queueKey(Key::Left, false);
  engine.frame();
  EXPECT_FALSE(Input::getActionUp(Action::Left));
  EXPECT_TRUE(Input::getAction(Action::Left));  // the pad still holds it
  SDL_Event dpadUp = padButton(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  // The pad was the last to hold Left, so only now does the action report its release.
  Input::handleSdlEvent(&dpadUp);
  engine.frame();
  EXPECT_TRUE(Input::getActionUp(Action::Left));
  EXPECT_FALSE(Input::getAction(Action::Left));
}

TEST_F(InputTest, GamepadButtonsMapToTheKeyboardsActions) {
  const std::vector<std::pair<uint8_t, Action>> table = {
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::Right},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Action::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::Down},
      {SDL_CONTROLLER_BUTTON_A, Action::Jump},
      {SDL_CONTROLLER_BUTTON_B, Action::Run},
      {SDL_CONTROLLER_BUTTON_X, Action::Run},
      {SDL_CONTROLLER_BUTTON_START, Action::Pause},
  };
  // B and X both mean Run, so each button is released before the next row; otherwise the second
  // would find Run already held and report no press.
  for (const auto& [button, action] : table) {
    SDL_Event d = padButton(3, button, true);
    Input::handleSdlEvent(&d);
    engine.frame();
    EXPECT_TRUE(Input::getActionDown(action)) << int(button);
    SDL_Event u = padButton(3, button, false);
    Input::handleSdlEvent(&u);
    engine.frame();
    EXPECT_TRUE(Input::getActionUp(action)) << int(button);
  }
}

TEST_F(InputTest, LeftStickHasADeadZoneAndReversesCleanly) {
  Input::setStickDeadZone(0.3f);
  // Runs one frame per stick value, so every reading is judged against the one before it.
  auto stickX = [&](int16_t v) {
    SDL_Event e = padAxis(2, SDL_CONTROLLER_AXIS_LEFTX, v);
    Input::handleSdlEvent(&e);
    engine.frame();
  };
  stickX(6000);  // about 0.18: inside the dead zone
  EXPECT_FALSE(Input::getAction(Action::Right));
  stickX(16000);  // about 0.49
  EXPECT_TRUE(Input::getActionDown(Action::Right));
  // Letting go needs a lower value than pressing does. A stick resting near 0.3 would otherwise
  // switch the action on and off from frame to frame.
  stickX(9000);  // about 0.27: just inside, but not far enough back to count as released
  EXPECT_TRUE(Input::getAction(Action::Right));
  // One event crosses the centre, so the release of Right and the press of Left must both show in
  // the same frame.
  stickX(-20000);  // straight over to the left
  EXPECT_TRUE(Input::getActionUp(Action::Right));
  EXPECT_TRUE(Input::getActionDown(Action::Left));
  stickX(0);
  EXPECT_TRUE(Input::getActionUp(Action::Left));
  // The lowest 16-bit value, the stick pushed fully up.
  SDL_Event up = padAxis(2, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Input::handleSdlEvent(&up);
  engine.frame();
  EXPECT_TRUE(Input::getActionDown(Action::Up));  // SDL's y axis points down
}

TEST_F(InputTest, UnpluggedGamepadReleasesWhatItHeld) {
  SDL_Event a = padButton(5, SDL_CONTROLLER_BUTTON_A, true);
  SDL_Event stick = padAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  Input::handleSdlEvent(&a);
  Input::handleSdlEvent(&stick);
  engine.frame();
  ASSERT_TRUE(Input::getAction(Action::Jump));
  ASSERT_TRUE(Input::getAction(Action::Right));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal, SDL gives the pad's instance id here, the same number its button and axis
  // events carried.
  removed.cdevice.which = 5;
  Input::handleSdlEvent(&removed);
  // No button-up or centred stick was sent, so the releases checked below come from the removal
  // alone.
  engine.frame();
  EXPECT_TRUE(Input::getActionUp(Action::Jump));
  EXPECT_TRUE(Input::getActionUp(Action::Right));
  EXPECT_FALSE(Input::getAction(Action::Jump));
}

TEST_F(InputTest, FocusLossReleasesHeldKeysAndActions) {
  Input::queueKey(Key::Right, true);
  // Held directly as an action with no key behind it, so releasing the keys alone would leave Run
  // on.
  Input::queueAction(Action::Run, true);
  engine.frame();
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up is sent to this test, as may happen when a window loses focus; without a release
  // here, Right would stay held.
  Input::handleSdlEvent(&lost);
  engine.frame();
  EXPECT_TRUE(Input::getKeyUp(Key::Right));
  EXPECT_FALSE(Input::getKey(Key::Right));
  EXPECT_FALSE(Input::getAction(Action::Right));
  EXPECT_FALSE(Input::getAction(Action::Run));
}

TEST_F(InputTest, TouchesBecomeNumberedPointersInWindowPixels) {
  // Turns finger fractions into pixels: 0.25 * 800 = 200 and 0.5 * 480 = 240.
  Input::setWindowSize(800, 480);
  SDL_Event f1 = finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  // The finger ids are large and out of order on purpose: pointers are numbered 1 and 2 by
  // arrival, not by SDL's id.
  SDL_Event f2 = finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f);
  Input::handleSdlEvent(&f1);
  Input::handleSdlEvent(&f2);
  engine.frame();
  ASSERT_EQ(Input::pointers().size(), 2u);
  const Pointer* p1 = Input::pointer(1);
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->position, Vec2(200, 240));
  EXPECT_TRUE(p1->pressedThisFrame && p1->held);
  EXPECT_EQ(Input::pointer(2)->position, Vec2(600, 240));

  // 0.3125 * 800 = 250, which is 50 pixels to the right of where the finger went down.
  SDL_Event drag = finger(SDL_FINGERMOTION, 9001, 0.3125f, 0.5f);
  SDL_Event lift = finger(SDL_FINGERUP, 42, 0.75f, 0.5f);
  Input::handleSdlEvent(&drag);
  Input::handleSdlEvent(&lift);
  engine.frame();
  EXPECT_TRUE(Input::pointer(1)->movedThisFrame);
  EXPECT_EQ(Input::pointer(1)->delta, Vec2(50, 0));
  EXPECT_FALSE(Input::pointer(1)->pressedThisFrame);
  ASSERT_TRUE(Input::pointer(2));  // listed for the frame it lifted in
  EXPECT_TRUE(Input::pointer(2)->releasedThisFrame);
  EXPECT_FALSE(Input::pointer(2)->held);

  // A new finger while 2 is still listed does not take its id.
  SDL_Event f3 = finger(SDL_FINGERDOWN, 77, 0.5f, 0.1f);
  // Fed after the frame in which 2 lifted. Its number is still taken, so the new finger becomes 3,
  // and 2 leaves the list in this same frame.
  Input::handleSdlEvent(&f3);
  engine.frame();
  EXPECT_TRUE(Input::pointer(3) && Input::pointer(3)->pressedThisFrame);
  EXPECT_FALSE(Input::pointer(2));
  SDL_Event f4 = finger(SDL_FINGERDOWN, 78, 0.5f, 0.1f);
  // Pointers 1 and 3 are still down, so the lowest free number is 2.
  Input::handleSdlEvent(&f4);
  engine.frame();
  EXPECT_TRUE(Input::pointer(2) && Input::pointer(2)->pressedThisFrame);  // free again now
}

TEST_F(InputTest, MouseIsPointerZeroAndCopiesBetweenMouseAndTouchAreDropped) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 20;
  Input::handleSdlEvent(&move);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  // Differs from the motion's x of 10, so the position checked below must come from the press.
  press.button.x = 12;
  press.button.y = 20;
  Input::handleSdlEvent(&press);
  SDL_Event copied = press;  // SDL's mouse copy of a touch
  copied.button.which = SDL_TOUCH_MOUSEID;
  // Far from the real press, so a copy that got through would show in the position.
  copied.button.x = 500;
  Input::handleSdlEvent(&copied);
  SDL_Event touchCopy = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);  // SDL's touch copy of the mouse
  touchCopy.tfinger.touchId = SDL_MOUSE_TOUCHID;
  Input::handleSdlEvent(&touchCopy);
  engine.frame();
  // Both copies are gone: neither a second pointer nor a moved mouse is left.
  ASSERT_EQ(Input::pointers().size(), 1u);
  const Pointer& m = Input::pointers()[0];
  EXPECT_EQ(m.id, 0);
  EXPECT_EQ(m.position, Vec2(12, 20));
  EXPECT_TRUE(m.pressedThisFrame);

  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  Input::handleSdlEvent(&release);
  engine.frame();
  EXPECT_TRUE(Input::pointer(0)->releasedThisFrame);
  // A frame later a lifted finger would be off the list; the mouse must not be.
  engine.frame();
  ASSERT_TRUE(Input::pointer(0));  // the mouse stays listed, hovering
  EXPECT_FALSE(Input::pointer(0)->held);
}

TEST_F(InputTest, StageRunsFirstAndOnlyOnce) {
  // Removes the stage that SetUp installed, so the list starts empty.
  Engine::current().hooks().input.clear();
  std::vector<bool> seen;
  // Added before Input is installed. If the stage were merely appended, this hook would run first
  // and miss the press.
  engine.hooks().input.push_back([&] { seen.push_back(Input::getKeyDown(Key::X)); });
  Input::install(engine);
  Input::install(engine);
  // One stage plus the hook above, although install() was called twice.
  EXPECT_EQ(engine.hooks().input.size(), 2u);
  Input::queueKey(Key::X, true);
  engine.frame();
  EXPECT_EQ(seen, std::vector<bool>{true});  // the later hook saw this frame's press
}

TEST_F(InputTest, ScriptTextDrivesKeysActionsAndPointers) {
  InputScript script;
  std::string error;
  // "hold 3" from frame 0 releases at frame 3, and a tap at frame 1 releases at frame 2.
  ASSERT_TRUE(
      InputScript::parse("# a short run\n"
                         "0 key right hold 3\n"
                         "1 action jump tap   # one frame\n"
                         "2 pointer 1 down 100 200\n"
                         "3 pointer 1 move 110.5 200\n"
                         "4 pointer 1 up 110.5 200\n"
                         "4 key left_shift down\n",
                         script, &error))
      << error;
  EXPECT_EQ(script.lastFrame(), 4);
  Input::playScript(script);
  // Script frames count from playScript(), so this first step is frame 0 of the script.
  engine.frame();  // 0
  EXPECT_TRUE(Input::getKeyDown(Key::Right));
  engine.frame();  // 1
  EXPECT_TRUE(Input::getActionDown(Action::Jump));
  engine.frame();  // 2
  EXPECT_TRUE(Input::getActionUp(Action::Jump));
  EXPECT_TRUE(Input::pointer(1) && Input::pointer(1)->pressedThisFrame);
  engine.frame();  // 3
  // The release that "hold 3" made, in the same frame as the pointer's move.
  EXPECT_TRUE(Input::getKeyUp(Key::Right));
  EXPECT_EQ(Input::pointer(1)->position, Vec2(110.5f, 200));
  engine.frame();  // 4
  EXPECT_TRUE(Input::pointer(1)->releasedThisFrame);
  EXPECT_TRUE(Input::getKeyDown(Key::LeftShift));
}

TEST(InputScriptParse, BadLinesAreRejectedWithTheirLineNumber) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"0 key right", "line 1: expected"},
      {"\n-1 key right down", "line 2: bad frame number"},
      {"x key right down", "line 1: bad frame number"},
      {"0 key jump down", "line 1: no key named \"jump\""},
      {"0 action fly down", "line 1: no action named"},
      {"0 key z press", "line 1: expected down, up, tap or hold"},
      {"0 key z hold", "line 1: \"hold\" needs"},
      {"0 key z hold -2", "line 1: \"hold\" needs"},
      {"0 key z down now", "line 1: unexpected words"},
      {"0 pointer 1 down 5", "line 1: pointer events need"},
      {"0 pointer 1 down 5 nan", "line 1: pointer events need"},
      {"0 pointer -1 down 5 5", "line 1: bad pointer id"},
      {"0 mouse 1 down 5 5", "line 1: expected key, action or pointer"},
  };
  for (const auto& [text, want] : table) {
    InputScript s;
    // One event put in beforehand, so that a failed parse which cleared or extended the script
    // would be noticed.
    s.key(0, Key::Z, true);
    std::string error;
    EXPECT_FALSE(InputScript::parse(text, s, &error)) << text;
    EXPECT_NE(error.find(want), std::string::npos) << text << " -> " << error;
    EXPECT_EQ(s.events().size(), 1u) << "a failed parse leaves the script as it was";
  }
}

TEST(InputScriptParse, LinesMayEndWithLfCrLfOrALoneCr) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    // Two line ends in a row make an empty line, which must be skipped. With a lone CR the comment
    // must end there too, or it would swallow the whole script.
    const std::string text = std::string("# walk, then jump") + end + "0 key right down" + end + end + "5 key z tap" +
                             end + "9 key right up";
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::parse(text, s, &error)) << error;
    // Three lines make four events, because a tap adds a press and a release. For a one-character
    // line end, end[1] is the terminating zero.
    ASSERT_EQ(s.events().size(), 4u) << "line end " << static_cast<int>(end[0]) << static_cast<int>(end[1]);
    EXPECT_EQ(s.lastFrame(), 9);
    // Line numbers count the same whatever the line end.
    EXPECT_FALSE(InputScript::parse(std::string("0 key z down") + end + "1 key z fly", s, &error));
    EXPECT_NE(error.find("line 2:"), std::string::npos) << error;
  }
}

TEST(InputScriptParse, AScriptWrittenBackwardsIsSortedKeepingEachFramesOrder) {
  // Frames from 3 down to 0, two events per frame: within a frame, the order of the lines holds.
  std::string text;
  for (int f = 3; f >= 0; --f) {
    text += std::to_string(f) + " key a down\n";
    text += std::to_string(f) + " pointer " + std::to_string(f) + " move 1 2\n";
  }
  // Written last of all but belongs to frame 2, so it must come after that frame's two earlier
  // events and before frame 3.
  text += "2 key b down\n";
  InputScript s;
  ASSERT_TRUE(InputScript::parse(text, s));
  std::vector<std::string> got;
  for (const auto& e : s.events()) {
    // Labels each event with its frame and its key or "move", so one list shows both the sorting
    // and the order within a frame.
    got.push_back(std::to_string(e.frame) +
                  (e.kind == ScriptedInputEvent::Kind::Key ? std::string(keyName(e.key)) : std::string("move")));
  }
  // A sort that did not keep equal frames in order could swap "2a", "2move" and "2b".
  EXPECT_EQ(got, (std::vector<std::string>{"0a", "0move", "1a", "1move", "2a", "2move", "2b", "3a", "3move"}));
}

TEST(InputScriptParse, ErrorsQuoteAShortEscapedExcerptOfTheInput) {
  std::string text = "0 key ";
  // A single word of 10 * 1024 * 1024 = 10485760 bytes; the message gives that size instead of the
  // whole word.
  text += std::string(10 * 1024 * 1024, 'q');
  text += " down";
  InputScript s;
  std::string error;
  EXPECT_FALSE(InputScript::parse(text, s, &error));
  EXPECT_LT(error.size(), 200u);
  EXPECT_NE(error.find("(10485760 bytes)"), std::string::npos) << error;
  // The length is given because the text holds a zero byte, at which a plain C string would end
  // after "0 k". All 13 bytes must reach the parser.
  EXPECT_FALSE(InputScript::parse(std::string("0 k\0y\x01 z down", 13), s, &error));
  // The control bytes must appear in the message as readable escapes, not as raw bytes.
  EXPECT_NE(error.find("\"k\\x00y\\x01\""), std::string::npos) << error;
}
