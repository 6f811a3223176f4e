// The settings panel alone ("testbed.settings", drawn offscreen): its layout at several window
// shapes, the sliders heard at once and saved on release, key rebinding with swaps and Escape,
// keyboard and gamepad steering; and the sound settings' damaged values.

#include "game/ui/settings_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/system_services.h"
#include "engine/platform/window.h"
#include "engine/render/texture.h"
#include "engine/storage/preferences.h"
#include "engine/storage/user_data.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/control_settings.h"
#include "game/controls/on_screen_controls.h"
#include "game/core/player_settings.h"
#include "game/ui/advert_panel.h"
#include "game/ui/keyboard_menu.h"
#include "game/ui/menu_widgets.h"

using engine::Action;
using engine::GameObject;
using engine::InputScript;
using engine::Key;
using engine::Vec2;

namespace {

// Searches depth first and returns the first match, or null if there is none. A child is compared
// before its own descendants, and the root itself is not compared. With a repeated name, the order
// of the children decides which object is found.
GameObject* findBelow(GameObject& root, std::string_view name) {
  for (engine::Transform* child : root.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (GameObject* found = findBelow(child->gameObject(), name)) return found;
  }
  return nullptr;
}

// Drives the real panel through scripted pointer, key and action input, then checks three places:
// the settings in memory, what was saved, and what the panel shows. Settings, bindings and paths
// are static and outlive a test, so SetUp and TearDown both have to deal with them.
class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    dir = std::filesystem::temp_directory_path() / ("brickland-settings-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Both storage places must point at the temporary directory before the settings are loaded
    // below, or the test would read and write the user's own files.
    engine::Preferences::setPath(dir / "prefs.db");
    engine::UserData::setDirectory(dir);
    engine::Time::clock().fixedRealTime = true;
    quiet = std::make_unique<engine::LogCapture>();
    engine::AudioSystem::install(engine, true);
    engine::Input::install(engine);
    game::ControlSettings::resetForTests();
    game::PlayerSettings::load();
    game::registerSettings();
  }
  void TearDown() override {
    engine::AudioSystem::stopAll();
    // The volumes are static, so they go back to full for the next test.
    game::PlayerSettings::setMusicVolume(100, false);
    game::PlayerSettings::setEffectsVolume(100, false);
    game::ControlSettings::resetForTests();
    engine::Input::reset();
    quiet.reset();
    engine::Time::clock().fixedRealTime = false;
    engine::UserData::resetDirectory();
    // The preferences are closed before the directory that holds their file is deleted.
    engine::Preferences::close();
    std::filesystem::remove_all(dir);
  }

  // The backend must exist before the scene loads, because the canvas is laid out for its size.
  // Tests call this again to get a new scene at another size, so references to parts of the
  // earlier panel must not be used afterwards.
  void openAt(int width, int height) {
    display = engine::createOffscreenBackend(width, height);
    ASSERT_TRUE(display);
    engine::SceneManager::loadSceneNow(game::kSettingsTestbedScene);
    engine.runFrames(2);
    ASSERT_NE(game::SettingsPanel::openPanel(), nullptr);
  }
  game::SettingsPanel& panel() { return *engine::findObjectOfType<game::SettingsPanel>(true); }
  GameObject& part(std::string_view name) {
    // A missing part is reported as a failure, and the panel's own object stands in for it, so the
    // returned reference is valid and the test can go on to its other checks.
    GameObject* o = findBelow(panel().gameObject(), name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : panel().gameObject();
  }
  // Window pixels of a point of an object, relative to its rectangle's centre, in its own units.
  static Vec2 screenOf(GameObject& obj, Vec2 local = {}) {
    return engine::Canvas::canvasToScreen(obj.getComponent<engine::RectTransform>()->localToCanvas(local));
  }
  // The slider's point at a fraction of its track.
  Vec2 sliderAt(std::string_view name, float t) {
    // Local x runs from the track's centre, so a fraction t lies at (t - 0.5) times the width. On
    // a track 200 units wide, 0.9 gives +80 and 0.25 gives -50.
    GameObject& track = part(name);
    const float w = track.getComponent<engine::RectTransform>()->rect().width;
    return screenOf(track, {(t - 0.5f) * w, 0});
  }
  void click(GameObject& obj) {
    const Vec2 p = screenOf(obj);
    // The first number is the frame within the script: pressed in frame 0, released in frame 1.
    // Three frames let both happen and leave one more for the panel to show the result.
    engine::Input::playScript(InputScript().pointerDown(0, 0, p).pointerUp(1, 0, p));
    engine.runFrames(3);
  }
  void tap(Key key) {
    // Held for one frame only, so it counts as a single press. The remaining frames let the
    // release pass, which makes the next tap of the same key a new press.
    engine::Input::playScript(InputScript().holdKey(0, key, 1));
    engine.runFrames(3);
  }
  // A file that does not exist gives an empty string, so searches in it fail as expectations.
  std::string controlsFile() {
    std::ifstream in(game::ControlSettings::filePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  engine::Engine engine;
  // Declared after the engine and so destroyed before it. The fixture holds it because the frames
  // of the whole test draw into it.
  std::unique_ptr<engine::DisplayBackend> display;
  std::filesystem::path dir;
  std::unique_ptr<engine::LogCapture> quiet;
};

// At every window shape the whole box is on screen, nothing in it overlaps or overflows its place,
// and the panel is what is drawn there. BRICKLAND_SHOT_DIR keeps the pictures for a look.
TEST_F(SettingsPanelTest, FitsAndDrawsAtEveryWindowShape) {
  struct Shape {
    const char* name;
    int width, height;
  } shapes[] = {{"1280x720", 1280, 720}, {"narrow", 720, 720}, {"phone-tall", 600, 900}, {"wide", 2400, 720}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    openAt(shape.width, shape.height);
    engine.runFrames(2);
    // This is the size in canvas units, not window pixels. The rectangles compared below are in
    // the same units.
    const Vec2 canvas = engine::Canvas::size();
    GameObject& box = *panel().box;
    const engine::Rect b = box.getComponent<engine::RectTransform>()->worldRect();
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + b.width, canvas.x + 0.01f);
    EXPECT_LE(b.y + b.height, canvas.y + 0.01f);
    // The box must keep its 640 units, or the canvas width less 16 where that is smaller, with
    // half a unit of tolerance. A canvas 600 units wide would need at least 583.5.
    EXPECT_GE(b.width, std::min(640.0f, canvas.x - 16) - 0.5f) << "not shrunk more than it must";
    std::vector<std::pair<std::string, engine::Rect>> parts;
    for (engine::Transform* child : box.transform().children()) {
      GameObject& o = child->gameObject();
      // Hidden children may share a place with visible ones, so they take no part in the overlap
      // check.
      if (!o.activeSelf()) continue;
      const engine::Rect r = o.getComponent<engine::RectTransform>()->worldRect();
      // The rectangles are upright, so if two opposite corners lie in the box, the whole part
      // does.
      EXPECT_TRUE(b.contains({r.x, r.y}) && b.contains({r.x + r.width, r.y + r.height})) << o.name();
      // Compares a part only with those before it in the list, which covers each pair once and
      // never a part with itself.
      for (const auto& [name, other] : parts) EXPECT_FALSE(r.overlaps(other)) << o.name() << " on " << name;
      parts.emplace_back(o.name(), r);
      // Labels fit their places (they do not wrap by themselves).
      for (engine::Text* t : o.getComponentsInChildren<engine::Text>()) {
        // The label's own rectangle is measured, in the units of its preferred width, so scaling
        // of the box does not affect the comparison.
        const float room = t->gameObject().getComponent<engine::RectTransform>()->rect().width;
        EXPECT_LE(t->preferredWidth(), room + 0.5f) << t->text();
      }
    }
    const std::shared_ptr<engine::Texture> shot = display->capture();
    ASSERT_TRUE(shot);
    // Between the columns the frame's dark fill shows (0x2f3445), not the menu behind it.
    const GameObject& title = part("Title");
    // Takes the middle of the box, 45% of its height below the title's lower edge. With a box at x
    // 320, 640 wide and 500 high, and the title at y 600, that is the canvas point (640, 375),
    // which is then turned into window pixels. Moving the columns may put a control there and
    // break the colour check.
    const Vec2 gap = engine::Canvas::canvasToScreen(
        {b.x + b.width / 2, title.getComponent<engine::RectTransform>()->worldRect().y - b.height * 0.45f});
    const engine::Rgba8 px = shot->pixel(static_cast<int>(gap.x), static_cast<int>(gap.y));
    EXPECT_NEAR(px.r, 0x2f, 6);
    EXPECT_NEAR(px.g, 0x34, 6);
    EXPECT_NEAR(px.b, 0x45, 6);
    if (const char* keep = std::getenv("BRICKLAND_SHOT_DIR")) {
      shot->savePng((std::filesystem::path(keep) / (std::string("settings-") + shape.name + ".png")).string());
    }
  }
}

TEST_F(SettingsPanelTest, TheMusicSliderIsHeardWhileItMovesAndSavedWhenLetGo) {
  openAt(1280, 720);
  // Press in frame 0, drag in frame 2, release in frame 6. The first four frames therefore end
  // with the slider still held, and the next four include the release.
  engine::Input::playScript(InputScript()
                                .pointerDown(0, 0, sliderAt("MusicSlider", 0.9f))
                                .pointerMove(2, 0, sliderAt("MusicSlider", 0.62f))
                                .pointerUp(6, 0, sliderAt("MusicSlider", 0.4f)));
  engine.runFrames(4);
  // The volume moves in steps of 5%, so 62% of the track becomes 60%. The group volume has it
  // already, while the preferences have no entry yet.
  EXPECT_NEAR(engine::AudioSystem::groupVolume(engine::AudioGroup::Music), 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(engine::AudioSystem::groupVolume(engine::AudioGroup::Effects), 1.0f);
  EXPECT_FALSE(engine::Preferences::instance().hasKey(game::PlayerSettings::kMusicVolumeKey)) << "saved on release";
  engine.runFrames(4);
  // The point of release counts too: the pointer goes up at 40% without a move there first, and
  // that is the value kept.
  EXPECT_EQ(game::PlayerSettings::musicVolume(), 40);
  EXPECT_EQ(engine::Preferences::instance().getInt(game::PlayerSettings::kMusicVolumeKey), 40);
  EXPECT_EQ(part("MusicSliderValue").getComponent<engine::Text>()->text(), "40%");
  // The effects slider plays a sample when let go, at its new volume.
  const size_t voices = engine::AudioSystem::voiceCount();
  engine::Input::playScript(InputScript()
                                .pointerDown(0, 0, sliderAt("EffectsSlider", 0.5f))
                                .pointerUp(2, 0, sliderAt("EffectsSlider", 0.25f)));
  engine.runFrames(4);
  EXPECT_EQ(game::PlayerSettings::effectsVolume(), 25);
  EXPECT_GT(engine::AudioSystem::voiceCount(), voices);
  // The menu's mute (the listener) keeps both and gives them back.
  engine::AudioListener::setVolume(0);
  EXPECT_EQ(game::PlayerSettings::musicVolume(), 40);
  engine::AudioListener::setVolume(1);
  EXPECT_NEAR(engine::AudioSystem::groupVolume(engine::AudioGroup::Music), 0.4f, 1e-4f);
}

TEST_F(SettingsPanelTest, AKeyButtonTakesTheNextKeyAndSwapsAKeyBoundElsewhere) {
  openAt(1280, 720);
  // At the start jump has Space and run has Z. Giving Z to jump must therefore hand Space to run.
  click(part("KeyButton_jump"));
  ASSERT_TRUE(panel().capturing());
  EXPECT_EQ(part("KeyButton_jump").getComponentInChildren<engine::Text>()->text(), "请按键");
  tap(Key::Z);  // run's key
  EXPECT_FALSE(panel().capturing());
  EXPECT_EQ(game::ControlSettings::keysOf(Action::Jump), (std::vector<Key>{Key::Z}));
  EXPECT_EQ(game::ControlSettings::keysOf(Action::Run), (std::vector<Key>{Key::Space}));
  // The settings and the input system each hold the bindings, so both are checked; a change that
  // reached only the settings would not work in play.
  EXPECT_EQ(engine::Input::keyBindings(Action::Jump), (std::vector<Key>{Key::Z}));
  EXPECT_EQ(part("KeyButton_run").getComponentInChildren<engine::Text>()->text(), "空格");
  const std::string file = controlsFile();
  // The line end is part of the search, so a longer key name that begins with the same letter does
  // not match.
  EXPECT_NE(file.find("jump = z\n"), std::string::npos) << file;
  EXPECT_NE(file.find("run = space\n"), std::string::npos) << file;

  // Escape cancels, the panel stays open and run keeps its key.
  click(part("KeyButton_run"));
  ASSERT_TRUE(panel().capturing());
  tap(Key::Escape);
  EXPECT_FALSE(panel().capturing());
  EXPECT_TRUE(panel().isOpen());
  EXPECT_EQ(game::ControlSettings::keysOf(Action::Run), (std::vector<Key>{Key::Space}));
  // Pressing the same button again cancels too; another click ends the wait first.
  click(part("KeyButton_left"));
  click(part("KeyButton_left"));
  EXPECT_FALSE(panel().capturing());

  click(part("ResetKeysButton"));
  // Goes through the whole enum up to Count, so an action added before Count is covered here too.
  // This needs the values to run from 0 without gaps.
  for (int a = 0; a < static_cast<int>(Action::Count); ++a) {
    EXPECT_EQ(game::ControlSettings::keysOf(static_cast<Action>(a)),
              game::ControlSettings::defaultKeys(static_cast<Action>(a)));
  }
  EXPECT_NE(controlsFile().find("jump = space\n"), std::string::npos);
}

TEST_F(SettingsPanelTest, ArrowsEnterAndEscapeOrTheGamepadSteerIt) {
  openAt(1280, 720);
  game::SettingsPanel& p = panel();
  EXPECT_FALSE(p.focusShown) << "opened with the mouse: no highlight";
  tap(Key::Down);  // the first press shows the highlight where it is
  EXPECT_TRUE(p.focusShown);
  EXPECT_EQ(p.focus, 0);
  EXPECT_TRUE(game::focusFrameOf(*p.items[0].object)->activeSelf());
  tap(Key::Left);  // music 100 % -> 95 %
  EXPECT_EQ(game::PlayerSettings::musicVolume(), 95);
  // A step by key is saved at once; there is no release to wait for as there is with a drag.
  EXPECT_EQ(engine::Preferences::instance().getInt(game::PlayerSettings::kMusicVolumeKey), 95);
  // The gamepad's d-pad comes as actions without a key.
  engine::Input::playScript(InputScript().holdAction(0, Action::Down, 1));
  engine.runFrames(3);
  EXPECT_EQ(p.focus, 1);
  EXPECT_FALSE(game::focusFrameOf(*p.items[0].object)->activeSelf());
  // The touch choice: Right cycles auto -> always; Enter cycles on.
  while (p.items[static_cast<size_t>(p.focus)].object.get() != p.touchChoice.get()) tap(Key::Down);
  tap(Key::Right);
  EXPECT_EQ(game::ControlSettings::touchMode(), game::TouchControlsMode::Always);
  // The order is auto, always, never. Right made the first step and Enter makes the second, so
  // both inputs go the same way round.
  tap(Key::Enter);
  EXPECT_EQ(game::ControlSettings::touchMode(), game::TouchControlsMode::Never);
  EXPECT_FALSE(p.preview->shown) << "the live view follows the choice";
  EXPECT_NE(controlsFile().find("touch = never\n"), std::string::npos);
  // Right on a plain button goes over to the keys; Enter there waits for a key.
  while (p.items[static_cast<size_t>(p.focus)].object.get() != findBelow(p.gameObject(), "DoneButton")) tap(Key::Down);
  tap(Key::Right);
  ASSERT_EQ(p.items[static_cast<size_t>(p.focus)].object.get(), findBelow(p.gameObject(), "ResetKeysButton"));
  // Up from the reset button leads to the key button above it, which belongs to pause. A new
  // action placed last in that column would change the expected action below.
  tap(Key::Up);
  tap(Key::Enter);
  ASSERT_TRUE(p.capturing());
  EXPECT_EQ(p.capturedAction(), Action::Pause);
  tap(Key::Escape);  // cancels the wait, not the panel
  EXPECT_TRUE(p.isOpen());
  // The gamepad's B closes it; after that frame the keys are the menu's again.
  engine::Input::playScript(InputScript().holdAction(0, Action::Run, 1));
  // Steps one frame at a time here: the panel must be closed in the frame that sees the press, and
  // by the following frame it must have given up the input.
  engine.frame();
  EXPECT_FALSE(p.isOpen());
  engine.frame();
  EXPECT_FALSE(game::SettingsPanel::takesInput());
}

TEST_F(SettingsPanelTest, TheTouchSlidersMoveTheLiveViewAndClearTheBoxWhileHeld) {
  openAt(1280, 720);
  game::SettingsPanel& p = panel();
  ASSERT_TRUE(p.preview);
  // The release is set for frame 6, so the checks after three frames see the slider held and those
  // after six more see it let go. Pressing and releasing at the same point is enough to set a
  // value.
  engine::Input::playScript(InputScript()
                                .pointerDown(0, 0, sliderAt("TouchSizeSlider", 0.5f))
                                .pointerUp(6, 0, sliderAt("TouchSizeSlider", 0.5f)));
  engine.runFrames(3);
  EXPECT_FLOAT_EQ(game::ControlSettings::size(), 1.3f);  // 0.5 + 0.5 * 1.5, in steps of 0.1
  // The live view has to follow while the slider is held, before the release at which the test
  // looks for the saved size.
  EXPECT_FLOAT_EQ(p.preview->pad->transform().localScale().x, 1.3f);
  EXPECT_LT(p.box->getComponent<engine::Image>()->color().a, 0.5f) << "the controls show through";
  engine.runFrames(6);
  EXPECT_FLOAT_EQ(p.box->getComponent<engine::Image>()->color().a, 1.0f);
  EXPECT_NE(controlsFile().find("size = 1.3\n"), std::string::npos) << controlsFile();
}

TEST_F(SettingsPanelTest, FullscreenSwitchesTheWindowIsSavedAndComesBackAtTheNextStart) {
  bool full = false;
  // Records the requests in order, so an extra switch or a missing one shows up, which the final
  // state alone would not tell.
  std::vector<bool> asked;
  // The handler has to be in place before the panel opens, since the button can be pressed only
  // when there is something to switch. Its functions refer to local variables, so it must be
  // removed before this test ends.
  engine::SystemServices::setFullscreenHandler({[&] { return full; },
                                                [&](bool on) {
                                                  asked.push_back(on);
                                                  full = on;
                                                  return true;
                                                }});
  openAt(1280, 720);
  GameObject& button = part("FullscreenButton");
  ASSERT_TRUE(button.getComponent<engine::Button>()->interactable());
  click(button);
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_EQ(button.getComponentInChildren<engine::Text>()->text(), "开");
  EXPECT_EQ(engine::Preferences::instance().getInt(game::PlayerSettings::kFullscreenKey), 1);
  // A new start in a window: fullscreen again.
  full = false;
  game::PlayerSettings::load();
  EXPECT_EQ(asked, (std::vector<bool>{true, true}));
  engine::SystemServices::setFullscreenHandler({});
  // Without a window there is nothing to switch: the button stays but cannot be pressed.
  openAt(1280, 720);
  EXPECT_FALSE(part("FullscreenButton").getComponent<engine::Button>()->interactable());
}

// Builds a small menu of its own instead of opening the settings panel, so the only things that
// could press the button are the keyboard menu and the pointer, and no pointer input is scripted.
TEST_F(SettingsPanelTest, AMenuSteeredByKeysPressesNothingUnderAnAdvert) {
  display = engine::createOffscreenBackend(1280, 720);
  GameObject& canvas = engine::SceneManager::activeScene().createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  GameObject& panelObject = game::menu::fullObject(canvas, "Panel");
  GameObject& button = game::menu::uiObject(panelObject, "Button", {0.5f, 0.5f}, {}, {150, 50});
  game::menu::addImage(button, {});
  int clicks = 0;
  game::menu::addButton(button, [&] { ++clicks; });
  auto& keys = panelObject.addComponent<game::KeyboardMenu>();
  keys.buttons = {&button};
  engine.runFrames(1);
  // One second keeps the wait short: the 70 frames further down are about 1.17 s at 60 frames a
  // second, enough for the advert to end.
  game::AdvertPanel::setSeconds(1.0f);
  game::AdvertPanel::Show(game::AdvertPanel::Kind::Interstitial, nullptr);
  ASSERT_TRUE(game::AdvertPanel::showing());
  tap(Key::Down);
  tap(Key::Enter);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(keys.focusShown);
  engine.runFrames(70);
  ASSERT_FALSE(game::AdvertPanel::showing());
  tap(Key::Down);
  tap(Key::Enter);
  // Exactly one click also shows that the presses made under the advert were not kept and carried
  // out later.
  EXPECT_EQ(clicks, 1);
  // The duration is static, so it is put back for later tests.
  game::AdvertPanel::setSeconds(game::AdvertPanel::kDefaultSeconds);
}

// Stands outside the fixture and sets up its own preferences file, because the cases need to write
// raw values before the settings are loaded.
TEST(PlayerSettings, ADamagedValueFallsBackToItsDefaultWithOneLogLine) {
  engine::Engine engine;
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-playersettings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Preferences::setPath(dir / "prefs.db");
  engine::Preferences& prefs = engine::Preferences::instance();
  using game::PlayerSettings;
  // A case writes a stored value, then gives the volume expected after loading and the number of
  // error lines. A missing entry is normal and logs nothing; a wrong type or a number outside the
  // range gives 100 and one error.
  struct Case {
    const char* name;
    std::function<void()> store;
    int music;
    size_t errors;
  } cases[] = {
      {"absent", [&] { prefs.deleteKey(PlayerSettings::kMusicVolumeKey); }, 100, 0},
      {"in range", [&] { prefs.setInt(PlayerSettings::kMusicVolumeKey, 35); }, 35, 0},
      {"too loud", [&] { prefs.setInt(PlayerSettings::kMusicVolumeKey, 250); }, 100, 1},
      {"negative", [&] { prefs.setInt(PlayerSettings::kMusicVolumeKey, -3); }, 100, 1},
      {"text", [&] { prefs.setString(PlayerSettings::kMusicVolumeKey, "loud"); }, 100, 1},
      {"fraction", [&] { prefs.setFloat(PlayerSettings::kMusicVolumeKey, 0.5f); }, 100, 1},
  };
  // Stands for the rest of the saved game, which must survive the handling of a damaged setting.
  prefs.setInt("COINS", 77);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.store();
    // Created after the value is stored and anew for each case, so it counts only what this load
    // logs.
    engine::LogCapture log;
    PlayerSettings::load();
    EXPECT_EQ(PlayerSettings::musicVolume(), c.music);
    EXPECT_NEAR(engine::AudioSystem::groupVolume(engine::AudioGroup::Music), c.music / 100.0f, 1e-5f);
    EXPECT_EQ(log.count(engine::LogLevel::Error), c.errors);
    if (c.errors) {
      EXPECT_TRUE(log.contains("[settings] saved SETTINGS_MUSIC_VOLUME"));
    }
    EXPECT_EQ(prefs.getInt("COINS"), 77) << "nothing else of the saved game changes";
  }
  // The last case left a fraction under this key. It has to go, or its error would be counted
  // together with the one for fullscreen.
  prefs.deleteKey(PlayerSettings::kMusicVolumeKey);
  // Only 0 and 1 are written for fullscreen, so 2 is damaged: it must load as off, with one error
  // line.
  prefs.setInt(PlayerSettings::kFullscreenKey, 2);
  engine::LogCapture log;
  PlayerSettings::load();
  EXPECT_FALSE(PlayerSettings::fullscreen());
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  PlayerSettings::setMusicVolume(100, false);
  engine::Preferences::close();
  std::filesystem::remove_all(dir);
}

TEST(ControlSettingsRebind, AKeyTakenFromAnotherActionIsSwappedSoNoneIsLeftWithout) {
  engine::Engine engine;
  engine::Input::install(engine);
  using game::ControlSettings;
  // The keys in before are set on top of the defaults, and after names only the actions worth
  // checking. With run on Z and X, giving X to jump puts jump's old Space in X's place, so run has
  // Z and Space. With run on X and Space, X is simply dropped, because run must not hold Space
  // twice.
  struct Case {
    const char* name;
    std::vector<std::pair<Action, std::vector<Key>>> before;
    Action action;
    Key key;
    std::vector<std::pair<Action, std::vector<Key>>> after;
  } cases[] = {
      {"a free key", {}, Action::Jump, Key::X, {{Action::Jump, {Key::X}}, {Action::Run, {Key::Z}}}},
      {"run's key", {}, Action::Jump, Key::Z, {{Action::Jump, {Key::Z}}, {Action::Run, {Key::Space}}}},
      {"a key among two",
       {{Action::Run, {Key::Z, Key::X}}},
       Action::Jump,
       Key::X,
       {{Action::Jump, {Key::X}}, {Action::Run, {Key::Z, Key::Space}}}},
      {"the other has the old key too",
       {{Action::Run, {Key::X, Key::Space}}},
       Action::Jump,
       Key::X,
       {{Action::Jump, {Key::X}}, {Action::Run, {Key::Space}}}},
      {"its own key", {}, Action::Pause, Key::Escape, {{Action::Pause, {Key::Escape}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlSettings::resetForTests();
    for (const auto& [a, keys] : c.before) ControlSettings::setKeys(a, keys);
    // Read after the set-up, so only the rebinding itself can raise it.
    const uint64_t revision = ControlSettings::revision();
    // Must be worked out before the rebinding. For pause with Escape it is false: the key is the
    // one already bound, and the revision must stay as it was.
    const bool changes = ControlSettings::keysOf(c.action) != std::vector<Key>{c.key};
    ControlSettings::rebind(c.action, c.key);
    EXPECT_EQ(ControlSettings::revision() > revision, changes);
    for (const auto& [a, keys] : c.after) {
      EXPECT_EQ(ControlSettings::keysOf(a), keys) << engine::actionName(a);
      // The input system must have the same keys as the settings after the swap, including the
      // action that gave up its key.
      EXPECT_EQ(engine::Input::keyBindings(a), keys) << engine::actionName(a);
    }
  }
  ControlSettings::resetForTests();
  engine::Input::reset();
}

TEST(ControlSettingsFile, ADamagedLineIsLoggedOnceHoweverOftenTheFileIsRead) {
  engine::Engine engine;
  engine::Input::install(engine);
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-controls-once-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The file's path follows from the user data directory, so this comes before the file is written
  // or loaded.
  engine::UserData::setDirectory(dir);
  std::filesystem::create_directories(dir);
  game::ControlSettings::resetForTests();
  { std::ofstream(game::ControlSettings::filePath()) << "touch = sometimes\njump = x\n"; }
  // One capture spans both loads. With a capture for each, a line repeated by the second load
  // could not be told from the first.
  engine::LogCapture log;
  game::ControlSettings::load();  // at start
  game::ControlSettings::load();  // and when a level starts
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(game::ControlSettings::touchMode(), game::TouchControlsMode::Auto);
  // The damaged touch line comes first in the file, so reading has to go on after it to find the
  // jump line.
  EXPECT_EQ(game::ControlSettings::keysOf(Action::Jump), std::vector<Key>{Key::X}) << "the rest of the file counts";
  game::ControlSettings::resetForTests();
  engine::Input::reset();
  engine::UserData::resetDirectory();
  std::filesystem::remove_all(dir);
}

TEST(ControlSettingsFile, TheTouchChoiceIsOneLineOfItsOwn) {
  // An empty text means the default without an error, a capital letter is accepted, and an unknown
  // word gives auto with one error.
  struct Case {
    const char* text;
    game::TouchControlsMode mode;
    size_t errors;
  } cases[] = {
      {"", game::TouchControlsMode::Auto, 0},
      {"touch = always\n", game::TouchControlsMode::Always, 0},
      {"touch = Never\n", game::TouchControlsMode::Never, 0},
      {"touch = sometimes\n", game::TouchControlsMode::Auto, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The parser works on text alone and adds its complaints to this list, so these cases need no
    // file, engine or reset.
    std::vector<std::string> errors;
    const game::ControlValues v = game::ControlSettings::parse(c.text, errors);
    EXPECT_EQ(v.touch, c.mode);
    EXPECT_EQ(errors.size(), c.errors);
    // What is written reads back the same.
    std::vector<std::string> again;
    // For the damaged case this writes auto, the value used instead, and not the unknown word, so
    // the second reading has no errors.
    EXPECT_EQ(game::ControlSettings::parse(game::ControlSettings::format(v), again).touch, c.mode);
    EXPECT_TRUE(again.empty());
  }
}

}  // namespace
