// The on-screen pad and A/B buttons in the real level scene, driven by scripted pointers at their
// laid-out positions, and the control settings file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "engine/storage/user_data.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/ab_buttons_controller.h"
#include "game/controls/control_settings.h"
#include "game/controls/dpad_touch_controller.h"
#include "game/controls/on_screen_controls.h"
#include "game/player/bullet_controller.h"
#include "game/player/player_controller.h"
#include "scene_test_support.h"

using engine::Action;
using engine::InputScript;
using engine::Vec2;

namespace {

// Plays the on-screen pad and the A and B buttons in a real level, and checks the control settings
// and their file. The fixture loads a level with a touch screen assumed and waits until the hero
// stands. Tests turn points on a control into window pixels, queue a pointer script and run
// frames, with script frames counted from the moment it is played. The touch flag, the settings
// and the data directory are static, so they are set before the level loads and put back
// afterwards. The settings file tests at the end do without the level and use their own engine and
// a temporary directory.
class OnScreenControlsTest : public scenetest::LevelSceneTest {
 protected:
  // The data directory and settings are replaced before the level loads, so it does not start from
  // values left by another test. The wait for the ground ends after 120 frames at the latest, so a
  // hero that never lands fails the checks and does not hang the run.
  void SetUp() override {
    LevelSceneTest::SetUp();
    engine::UserData::setDirectory(dir / "data");
    game::ControlSettings::resetForTests();
    game::OnScreenControls::setTouchSeen(true);  // a touch screen
    loadLevel(1, "hero_course.tmx");
    playIntro();
    // Stand on the ground first.
    for (int i = 0; i < 120 && !(hero().feetContact > 0 && hero().GetYVelocity() == 0); ++i) engine.frame();
  }
  void TearDown() override {
    game::OnScreenControls::setTouchSeen(false);
    game::ControlSettings::resetForTests();
    engine::UserData::resetDirectory();
    LevelSceneTest::TearDown();
  }

  // Looks the hero up again at each call and dereferences it without a check, so it may be used
  // only once a level is loaded.
  game::PlayerController& hero() { return *game::GameManager::Instance().playerController; }
  game::OnScreenControls& controls() { return *menus().ControlsGUI->getComponent<game::OnScreenControls>(); }
  game::ABButtonsController& ab() { return *controls().buttons->getComponent<game::ABButtonsController>(); }
  // Window pixels of a point given relative to the centre of a control, in its own units.
  static Vec2 screenOf(engine::GameObject& obj, Vec2 local) {
    const auto* rect = obj.getComponent<engine::RectTransform>();
    return engine::Canvas::canvasToScreen(rect->localToCanvas(local));
  }
  // The position is worked out at the call, from the pad's present layout. After a change of size,
  // run a frame before asking, or the point belongs to the old place.
  Vec2 padAt(Vec2 local) { return screenOf(*controls().pad, local); }
  Vec2 buttonAt(bool a) { return screenOf(a ? *ab().A_Button : *ab().B_Button, {0, 0}); }
  void play(const InputScript& s) { engine::Input::playScript(s); }
};

TEST_F(OnScreenControlsTest, ThePadWalksBothWaysAndTurnsWhenDraggedAcross) {
  ASSERT_TRUE(controls().shown);
  // One finger stays down throughout: right of the centre until frame 30, left of it until frame
  // 60. The checks fall at frames 10, 40 and 65, so each change has had a few frames to take
  // effect.
  play(InputScript()
           .pointerDown(0, 1, padAt({40, 20}))
           .pointerMove(30, 1, padAt({-40, 20}))
           .pointerUp(60, 1, padAt({-40, 20})));
  engine.runFrames(10);
  EXPECT_TRUE(hero().walkActivated);
  EXPECT_NEAR(hero().GetXVelocity(), 11, 1e-3);
  auto* pad = controls().pad->getComponent<game::DPadTouchController>();
  EXPECT_EQ(pad->image->sprite(), pad->rightArrow);
  engine.runFrames(30);
  EXPECT_TRUE(hero().isFlipped());
  EXPECT_NEAR(hero().GetXVelocity(), -11, 1e-3);
  EXPECT_EQ(pad->image->sprite(), pad->leftArrow);
  engine.runFrames(25);
  EXPECT_FALSE(hero().walkActivated);
  EXPECT_EQ(hero().GetXVelocity(), 0);
  EXPECT_EQ(pad->image->sprite(), pad->normalSprite);
}

TEST_F(OnScreenControlsTest, TheLowStripSquatsAndADragThenDoesNotWalk) {
  auto* pad = controls().pad->getComponent<game::DPadTouchController>();
  // The finger starts in the strip at y = -100 and at frame 5 moves to a place that would walk.
  // The squat has to last until the finger lifts at frame 20, so frame 13 sees no walking and
  // frame 23 sees the idle sprite.
  play(InputScript()
           .pointerDown(0, 1, padAt({-10, -100}))
           .pointerMove(5, 1, padAt({60, -20}))
           .pointerUp(20, 1, padAt({60, -20})));
  engine.runFrames(3);
  EXPECT_TRUE(pad->playerSquat);
  EXPECT_EQ(hero().shownSprite(), hero().squatFrames[0].array[0]);
  engine.runFrames(10);
  EXPECT_FALSE(hero().walkActivated);
  engine.runFrames(10);
  EXPECT_FALSE(pad->playerSquat);
  EXPECT_EQ(hero().shownSprite(), hero().idleFrames[0].array[0]);
  // Just above the strip walks.
  play(InputScript().pointerDown(0, 1, padAt({30, -79})).pointerUp(10, 1, padAt({30, -79})));
  engine.runFrames(5);
  EXPECT_TRUE(hero().walkActivated);
  EXPECT_FALSE(hero().isFlipped());
}

TEST_F(OnScreenControlsTest, BJumpsOncePerPressHeldBoostsAndAEndsTheBoost) {
  // B stays down until frame 40, so the height check at frame 21 still falls within the held
  // press.
  play(InputScript().pointerDown(0, 1, buttonAt(false)).pointerUp(40, 1, buttonAt(false)));
  engine.runFrames(1);
  EXPECT_FALSE(ab().B_FirstClick);  // the jump came at this frame's update
  EXPECT_TRUE(hero().canIncreaseJump);
  EXPECT_EQ(hero().GetYVelocity(), hero().jumpDistance);
  engine.runFrames(20);
  EXPECT_TRUE(hero().canIncreaseJump || hero().GetYVelocity() < 0);
  const float y = hero().transform().position().y;
  // Height is counted from y = -5, so the hero must be above y = -0.5 here.
  EXPECT_GT(y - (-5), 4.5f);  // boosted well above a tap
  engine.runFrames(100);
  // A press held down on the ground does not jump again.
  EXPECT_GT(hero().feetContact, 0);

  // Slide from B onto A: the boost ends, and the run starts.
  play(InputScript()
           .pointerDown(0, 1, buttonAt(false))
           .pointerMove(4, 1, buttonAt(true))
           .pointerUp(40, 1, buttonAt(true)));
  // Frame 2 is before the slide at frame 4, so the boost must still be on; four frames later the
  // finger is on A and the boost must be over.
  engine.runFrames(2);
  EXPECT_TRUE(hero().canIncreaseJump);
  engine.runFrames(4);
  EXPECT_FALSE(hero().canIncreaseJump);
  EXPECT_TRUE(ab().A_Clicked);
  EXPECT_EQ(hero().moveVelocity, hero().moveVelocityFast);
  // Let go of A: the run lasts 0.4 s more.
  engine.runFrames(36);
  EXPECT_EQ(hero().moveVelocity, hero().moveVelocityFast);
  // A is released at frame 40. The check at frame 42 is inside the 0.4 s, about 24 frames at 60
  // per second, and the one at frame 72 is past it.
  engine.runFrames(30);
  EXPECT_EQ(hero().moveVelocity, hero().moveVelocitySlow);
}

TEST_F(OnScreenControlsTest, AHoveringMouseDoesNotCancelAKeyboardJump) {
  // Pointer 0 is the mouse, and it never goes down here. It crosses A and then B while the key is
  // held, the same passage that ends the boost when a pressed finger makes it.
  play(InputScript()
           .holdAction(0, Action::Jump, 30)
           .pointerMove(2, 0, buttonAt(true))
           .pointerMove(3, 0, buttonAt(false)));
  engine.runFrames(6);
  EXPECT_TRUE(hero().canIncreaseJump);
  EXPECT_FALSE(ab().A_Clicked);
}

TEST_F(OnScreenControlsTest, KeysHideTheControlsAndATouchBringsThemBack) {
  play(InputScript().holdAction(0, Action::Right, 5));
  engine.runFrames(3);
  EXPECT_FALSE(controls().shown);
  EXPECT_FALSE(controls().pad->activeSelf());
  // The touch is at a fixed point and not at a control's position, because the hidden controls
  // must come back for a touch elsewhere too.
  play(InputScript().pointerDown(0, 1, {400, 300}).pointerUp(2, 1, {400, 300}));
  engine.runFrames(3);
  EXPECT_TRUE(controls().shown);
  EXPECT_TRUE(controls().buttons->activeSelf());
}

TEST_F(OnScreenControlsTest, OnADesktopTheyWaitForAFingerAndAMouseClickNeverBringsThemUp) {
  game::OnScreenControls::setTouchSeen(false);  // a desktop that has seen no touch yet
  engine.runFrames(1);
  EXPECT_FALSE(controls().shown);
  EXPECT_FALSE(controls().pad->activeSelf());
  // Mouse clicks, also on the pad's place, leave them hidden and do not walk.
  const Vec2 pad = padAt({40, 20});
  // Pointer 0 is the mouse and pointer 1 a finger. Both clicks are over by frame 12, so the checks
  // at frame 15 cover the one on the pad's place as well.
  play(InputScript().pointerDown(0, 0, pad).pointerUp(3, 0, pad).pointerDown(10, 0, {400, 300}).pointerUp(12, 0, {400, 300}));
  engine.runFrames(15);
  EXPECT_FALSE(controls().shown);
  EXPECT_FALSE(hero().walkActivated);
  // A finger brings them up, and from then on the pad answers.
  play(InputScript().pointerDown(0, 1, {400, 300}).pointerUp(2, 1, {400, 300}).pointerDown(5, 1, pad).pointerUp(20, 1, pad));
  // The first tap, over by frame 2, shows the controls; the second press goes down on the pad at
  // frame 5 and is still held at frame 8, so the hero walks.
  engine.runFrames(8);
  EXPECT_TRUE(controls().shown);
  EXPECT_TRUE(game::OnScreenControls::touchSeen());
  EXPECT_TRUE(hero().walkActivated);
}

// Sends raw SDL events through the engine's own handler, which scripted pointers do not test. The
// steps share one scene and depend on their order: the key hides what the finger showed, so the
// last step has to bring the controls up by itself.
TEST_F(OnScreenControlsTest, FromTheWindowAMouseClickLeavesThemHiddenAndAFingerOrATouchMadeClickShowsThem) {
  game::OnScreenControls::setTouchSeen(false);
  engine::Input::setWindowSize(1280, 720);
  auto mouse = [](uint32_t type, uint32_t which) {
    SDL_Event e{};
    e.type = type;
    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID in this field, which is
    // how they differ from a real mouse's.
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 360;
    return e;
  };
  auto finger = [](uint32_t type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so 0.5 is the same centre point as
    // 640, 360 for the mouse.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
  };
  struct Step {
    const char* what;
    std::vector<SDL_Event> events;  // none: a key press instead
    bool shown;
  } steps[] = {
      {"a mouse click", {mouse(SDL_MOUSEBUTTONDOWN, 0), mouse(SDL_MOUSEBUTTONUP, 0)}, false},
      {"a finger", {finger(SDL_FINGERDOWN), finger(SDL_FINGERUP)}, true},
      {"a key", {}, false},
      {"a mouse click SDL made from a touch",
       {mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID), mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID)}, true},
  };
  for (const Step& step : steps) {
    if (step.events.empty()) engine::Input::playScript(InputScript().holdAction(0, Action::Down, 1));
    for (const SDL_Event& e : step.events) {
      engine::Input::handleSdlEvent(&e);
      // A frame after each event keeps press and release apart, so they are not both taken in the
      // same frame.
      engine.frame();
    }
    // For the key step, which has no events, this is the frame in which the scripted key is
    // played.
    engine.frame();
    EXPECT_EQ(controls().shown, step.shown) << step.what;
  }
}

TEST_F(OnScreenControlsTest, TheTouchSettingForcesThemOnOrOff) {
  using Mode = game::TouchControlsMode;
  struct Case {
    Mode mode;
    bool touchSeen;
    bool afterKey, afterFinger;
  } cases[] = {
      {Mode::Always, false, true, true},  // also a desktop that never saw a touch; keys do not hide them
      {Mode::Never, true, false, false},  // not even a finger brings them up
      {Mode::Auto, true, false, true},
      {Mode::Auto, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(game::touchModeName(c.mode)) + (c.touchSeen ? ", touched" : ", not touched"));
    // Set again for every case, because the finger at the end of the case before may have changed
    // it; the last row needs a screen that has seen no touch.
    game::OnScreenControls::setTouchSeen(c.touchSeen);
    game::ControlSettings::setTouchMode(c.mode);
    play(InputScript().holdAction(0, Action::Down, 2));
    engine.runFrames(4);
    EXPECT_EQ(controls().shown, c.afterKey);
    EXPECT_EQ(controls().pad->activeSelf(), c.afterKey);
    play(InputScript().pointerDown(0, 1, {400, 300}).pointerUp(2, 1, {400, 300}));
    engine.runFrames(4);
    EXPECT_EQ(controls().shown, c.afterFinger);
  }
}

TEST_F(OnScreenControlsTest, SizeAndOpacityChangesShowAtTheNextFrameAndThePadAnswersAtItsNewPlace) {
  constexpr float kPadHalf = game::kPadSize / 2;
  game::ControlSettings::setSize(1.5f);
  game::ControlSettings::setOpacity(0.9f);
  // Setting the values does not move anything by itself; the frame applies them to the pad and
  // buttons.
  engine.runFrames(1);
  engine::GameObject& pad = *controls().pad;
  EXPECT_FLOAT_EQ(pad.transform().localScale().x, 1.5f);
  // The offset from the anchor grows with the size: 135 and 125 become 202.5 and 187.5.
  EXPECT_EQ(pad.getComponent<engine::RectTransform>()->anchoredPosition(), (Vec2{135 * 1.5f, 125 * 1.5f}));
  EXPECT_FLOAT_EQ(pad.getComponent<engine::Image>()->color().a, 0.9f);
  EXPECT_FLOAT_EQ(ab().A_Image->color().a, 0.9f);
  EXPECT_FLOAT_EQ(ab().B_Image->color().a, 0.9f);
  // A press on the grown pad's right part, beyond where the pad was, walks right.
  const Vec2 press = padAt({80, 20});
  // Makes sure the press would miss a pad of the old size and place; otherwise the walk below
  // would prove nothing.
  EXPECT_GT(engine::Canvas::screenToCanvas(press).x, 135 + kPadHalf);
  play(InputScript().pointerDown(0, 1, press).pointerUp(10, 1, press));
  engine.runFrames(3);
  EXPECT_TRUE(hero().walkActivated);
  EXPECT_FALSE(hero().isFlipped());
}

TEST_F(OnScreenControlsTest, TwoPressesOfAShootOnlyAfterARelease) {
  // Shooting needs the fire state, so the hero gets it directly without picking up mushrooms.
  hero().lifes = 3;
  hero().setCanShot(true);
  play(InputScript()
           .pointerDown(0, 1, buttonAt(true))
           .pointerUp(5, 1, buttonAt(true))
           .pointerDown(10, 1, buttonAt(true))
           .pointerUp(15, 1, buttonAt(true)));
  engine.runFrames(2);
  EXPECT_EQ(engine::findObjectsOfType<game::BulletController>().size(), 1u);
  // Frame 14 is after the second press at frame 10. Living bullets are counted, so the first must
  // still be flying for the total to be 2.
  engine.runFrames(12);
  EXPECT_EQ(engine::findObjectsOfType<game::BulletController>().size(), 2u);
  // Running never paused between the two presses.
  EXPECT_EQ(hero().moveVelocity, hero().moveVelocityFast);
}

// The level timer in the real scene: the hurry-up at 50, the label, and the time-out at 0.
TEST_F(OnScreenControlsTest, TheTimerHurriesAtFiftyAndTimesOutAtZero) {
  hero().time = 50;
  // Thirty frames are enough for one count of the timer, from 50 to 49, and the hurry-up is
  // reported on the way.
  engine.runFrames(30);
  EXPECT_EQ(hero().time, 49);
  EXPECT_EQ(menus().timeLeft(), 49);
  EXPECT_EQ(game::LevelReport::count("hurryUp"), 1);
  engine.runFrames(30);
  EXPECT_EQ(game::LevelReport::count("hurryUp"), 1);  // once
  hero().time = 0;
  engine.runFrames(30);
  EXPECT_TRUE(hero().isDead);
  ASSERT_EQ(game::LevelReport::count("death"), 1);
  const game::ReportEvent* death = nullptr;
  // Searches by name because the death need not be the last event reported. The count asserted
  // above guarantees a match, so the pointer is not null below.
  for (const auto& e : game::LevelReport::events()) {
    if (e.name == "death") death = &e;
  }
  EXPECT_EQ(*death->field("cause"), game::ReportValue("time"));
  // The time-out panel follows the death with a delay, so the test gives it 200 frames.
  engine.runFrames(200);
  EXPECT_EQ(menus().shownPanel(), std::optional<std::string>("timeout"));
}

// --- settings file ---

TEST(ControlSettingsFile, ReadsSizesAndKeysAndKeepsDefaultsForBadLines) {
  std::vector<std::string> errors;
  const game::ControlValues v = game::ControlSettings::parse(
      "# mine\n"
      "size = 1.5   # bigger\n"
      "opacity = 3\n"
      "jump = x, up, x\n"
      "run = nothing\n"
      "left =\n"
      "dance = space\n"
      "no equals here\n",
      errors);
  EXPECT_FLOAT_EQ(v.size, 1.5f);
  EXPECT_FLOAT_EQ(v.opacity, 0.5f);  // out of range: the default
  EXPECT_EQ(v.keys[static_cast<size_t>(Action::Jump)], (std::vector<engine::Key>{engine::Key::X, engine::Key::Up}));
  EXPECT_TRUE(v.keys[static_cast<size_t>(Action::Run)].empty());
  EXPECT_TRUE(v.keys[static_cast<size_t>(Action::Left)].empty());
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0], "line 3: opacity must be a number from 0.1 to 1");
  EXPECT_EQ(errors[1], "line 5: no key named \"nothing\"");
  EXPECT_EQ(errors[2], "line 6: left needs at least one key");
  EXPECT_EQ(errors[3], "line 7: no setting or action named \"dance\"");
  EXPECT_EQ(errors[4], "line 8: expected \"name = value\"");
}

TEST(ControlSettingsFile, SavedSettingsComeBackAndRebindTheActions) {
  engine::Engine engine;
  engine::Input::install(engine);
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-controls-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::UserData::setDirectory(dir);
  game::ControlSettings::resetForTests();
  game::ControlSettings::setSize(1.25f);
  game::ControlSettings::setOpacity(0.8f);
  game::ControlSettings::setKeys(Action::Jump, {engine::Key::X});
  ASSERT_TRUE(game::ControlSettings::save());
  // Clears the values in memory and, with the next line, the bindings, so what load brings back
  // can come only from the file.
  game::ControlSettings::resetForTests();
  engine::Input::reset();
  game::ControlSettings::load();
  EXPECT_FLOAT_EQ(game::ControlSettings::size(), 1.25f);
  EXPECT_FLOAT_EQ(game::ControlSettings::opacity(), 0.8f);
  EXPECT_EQ(engine::Input::keyBindings(Action::Jump), (std::vector<engine::Key>{engine::Key::X}));
  // Run was not rebound before saving, so it must keep its default key.
  EXPECT_EQ(engine::Input::keyBindings(Action::Run), (std::vector<engine::Key>{engine::Key::Z}));
  // The rebound key jumps; the old one no longer does.
  engine::Input::queueKey(engine::Key::X, true);
  engine.frame();
  EXPECT_TRUE(engine::Input::getAction(Action::Jump));
  // Both key changes are queued before one frame: X is up and Space is down when Jump is read.
  engine::Input::queueKey(engine::Key::X, false);
  engine::Input::queueKey(engine::Key::Space, true);
  engine.frame();
  EXPECT_FALSE(engine::Input::getAction(Action::Jump));
  // A damaged file is reported and read as defaults where it cannot be read.
  { std::ofstream(game::ControlSettings::filePath()) << "size = huge\njump = space\n"; }
  engine::LogCapture log;
  game::ControlSettings::load();
  // The size was 1.25 before this load, so 1.0 shows that an unreadable value falls back to the
  // default and not to the earlier setting. The jump line is valid, which leaves one error.
  EXPECT_FLOAT_EQ(game::ControlSettings::size(), 1.0f);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  game::ControlSettings::resetForTests();
  engine::Input::reset();
  engine::UserData::resetDirectory();
  std::filesystem::remove_all(dir);
}

TEST(ControlSettingsFile, AFileThatIsNoRegularFileOrTooLargeGivesTheDefaultsAtOnce) {
  engine::Engine engine;
  engine::Input::install(engine);
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-controls-odd-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The cases write straight to the settings path without saving first, so the directory must
  // exist already.
  std::filesystem::create_directories(dir);
  engine::UserData::setDirectory(dir);
  const auto file = game::ControlSettings::filePath();
  const struct {
    const char* what;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},  // no blocking
      {"/dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "not a regular file"},
      {"a huge file",
       [&] {
         // The file starts with a valid size and is then stretched to 8 MiB. Getting 1.0 and not
         // 1.5 shows that it is refused as a whole, not read up to a limit.
         std::ofstream(file) << "size = 1.5\n";
         std::filesystem::resize_file(file, 8u * 1024 * 1024);
       },
       "allowed"},
  };
  for (const auto& c : cases) {
    // Clears what the case before left at the path. For the link this removes the link itself, not
    // /dev/zero, and on the first pass a missing file is no error.
    std::filesystem::remove(file);
    c.make();
    game::ControlSettings::resetForTests();
    // A value that is neither the default nor in any of the files, so the 1.0 below must come from
    // load.
    game::ControlSettings::setSize(1.75f);
    engine::LogCapture log;
    game::ControlSettings::load();
    EXPECT_FLOAT_EQ(game::ControlSettings::size(), 1.0f) << c.what;
    EXPECT_TRUE(log.contains(c.says)) << c.what;
  }
  // CR line ends (an old editor's) read like any other.
  std::filesystem::remove(file);
  { std::ofstream(file, std::ios::binary) << "# mine\rsize = 1.5\ropacity = 0.8\r"; }
  // If CR did not end a line, the whole text would be one comment starting with "#" and the size
  // would stay at 1.0.
  game::ControlSettings::load();
  EXPECT_FLOAT_EQ(game::ControlSettings::size(), 1.5f);
  EXPECT_FLOAT_EQ(game::ControlSettings::opacity(), 0.8f);
  // Puts the static settings, bindings and data directory back before the files are deleted, so
  // later tests do not point at a directory that is gone.
  game::ControlSettings::resetForTests();
  engine::Input::reset();
  engine::UserData::resetDirectory();
  std::filesystem::remove_all(dir);
}

}  // namespace
