// The main menu and the level select: buttons from saved progress, the opening page, sliding,
// the sound toggle, starting a level and the levels whose map is not there yet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/screen.h"
#include "engine/platform/system_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/ui/level_button.h"
#include "game/ui/level_select_world_view.h"
#include "game/ui/menu_scene.h"
#include "game/ui/menu_toast.h"
#include "game/ui/menu_widgets.h"
#include "game/ui/rate_gui_controller.h"
#include "game/ui/start_game.h"
#include "game/ui/toogle_helper.h"
#include "menu_test_support.h"

using game::GameManager;
using game::LevelButton;
using game::SavedProgress;
using game::StartGame;

namespace {

// Skips objects already marked as removed, so a caller can also use a null result to check that
// something has gone.
engine::GameObject* findAny(const std::string& name) {
  for (engine::GameObject* o : engine::allObjects())
    if (o->name() == name && !o->removed()) return o;
  return nullptr;
}

class Menu : public menutest::GameFixture {
 protected:
  // The game scene's builder only counts its loads, so tests can see that a level would start
  // without building one. It captures this fixture, so it may run only while the fixture lives;
  // each test registers its own.
  Menu() {
    engine::SceneManager::registerScene(game::kMenuSceneName, game::buildMenuScene);
    engine::SceneManager::registerScene(game::kGameSceneName, [this](engine::Scene&) { ++gameLoads; });
    LevelButton::levelHasMap = nullptr;
    LevelButton::unlockAllLevels = false;
  }
  // These settings are static and would leak into the next test; the volume is among them because
  // the sound toggle test ends muted.
  ~Menu() override {
    LevelButton::levelHasMap = nullptr;
    LevelButton::unlockAllLevels = false;
    engine::AudioListener::setVolume(1);
  }
  // Saved values have to be written before this call, since the tests expect the freshly opened
  // menu to show them. The extra frame lets the new scene run once before anything is checked.
  void openMenu() {
    engine::SceneManager::loadSceneNow(game::kMenuSceneName);
    frames(1);
  }
  // Needs a loaded menu, because the result is dereferenced without a check. Passing true also
  // finds objects that are switched off, as the level select is at first.
  StartGame& controller() { return *engine::findObjectOfType<StartGame>(true); }
  LevelButton& button(int level) {
    for (LevelButton* b : engine::findObjectsOfType<LevelButton>(true))
      if (b->lvl == level) return *b;
    // A missing button fails the test but does not stop it; the first button is returned only
    // because a reference has to refer to something.
    ADD_FAILURE() << "no button for level " << level;
    return *engine::findObjectsOfType<LevelButton>(true).front();
  }
  // The left offset of the strip that holds the pages: 0 on the first page and 800 less for each
  // page further, so page 2 is at -1600.
  float stripX() { return controller().ButtonsGUI->getComponent<engine::RectTransform>()->offsetMin().x; }
  // Looks at the object's own switch and not at its parents', so a button's parts can be checked
  // while the whole level select is hidden. An empty reference counts as not shown.
  static bool shows(engine::Ref<engine::GameObject> o) { return o && o->activeSelf(); }
  static const engine::Sprite& spriteOf(engine::GameObject& o) { return o.getComponent<engine::Image>()->sprite(); }

  int gameLoads = 0;
};

TEST_F(Menu, EmptyStoreOpensOnTheFirstWorldWithOnlyLevelOneOpen) {
  openMenu();
  // Four pages of 20 levels each.
  EXPECT_EQ(engine::findObjectsOfType<LevelButton>(true).size(), 80u);
  EXPECT_EQ(stripX(), 0.0f);
  LevelButton& one = button(1);
  EXPECT_FALSE(one.locked);
  EXPECT_EQ(one.text->text(), "1");
  EXPECT_FALSE(shows(one.stars));
  // An ordinary level, one that has a castle once open, the first level of the second page and the
  // last level of all.
  for (int n : {2, 10, 21, 80}) {
    LevelButton& b = button(n);
    EXPECT_TRUE(b.locked) << n;
    EXPECT_FALSE(shows(b.textObject)) << n;
    EXPECT_EQ(spriteOf(b.gameObject()), b.lockedSprite) << n;
  }
  // The first time the menu opens it shows the main menu only.
  EXPECT_TRUE(shows(controller().MenuGUI));
  EXPECT_FALSE(shows(controller().LevelSelectGUI));
  // Opening the menu clears this flag, and a later opening in the same run then goes straight to
  // the level select.
  EXPECT_FALSE(GameManager::Instance().firstStart);
}

// One row is the stored state of a level and what its button must show for it.
struct ButtonCase {
  int level;
  int unlocked;  // "UNLOCKED_LEVELS"+n
  int stars;     // "STARS"+n
  bool open;
  bool castle;
  int starPicture;  // 0 none, else 1..3
};

class MenuButtons : public Menu, public ::testing::WithParamInterface<ButtonCase> {};

// Writes the two keys of one level, opens the menu and compares each part of that level's button
// with the row.
TEST_P(MenuButtons, ShowNumberCastleLockAndStarsFromSavedProgress) {
  const ButtonCase c = GetParam();
  auto& prefs = engine::Preferences::instance();
  prefs.setInt(SavedProgress::levelKey("UNLOCKED_LEVELS", c.level), c.unlocked);
  prefs.setInt(SavedProgress::levelKey("STARS", c.level), c.stars);
  engine::LogCapture log;
  openMenu();
  LevelButton& b = button(c.level);
  EXPECT_EQ(b.locked, !c.open);
  EXPECT_EQ(shows(b.castleImage), c.castle);
  // An open castle level shows the picture in place of its number; a locked one shows neither.
  EXPECT_EQ(shows(b.textObject), c.open && !c.castle);
  if (c.open) EXPECT_EQ(b.text->text(), std::to_string(c.level));
  if (!c.open) EXPECT_EQ(spriteOf(b.gameObject()), b.lockedSprite);
  EXPECT_EQ(shows(b.stars), c.starPicture != 0);
  // The pictures are stored from index 0, so three stars use starsSprites[2].
  if (c.starPicture) EXPECT_EQ(spriteOf(*b.stars), b.starsSprites[static_cast<size_t>(c.starPicture - 1)]);
  // A count outside the range draws no stars and is logged, but only for an open level: 4 and -1
  // on level 7 both give the line.
  EXPECT_EQ(log.contains("outside 1..3"), c.open && (c.stars < 0 || c.stars > 3));
}

// The rows to keep in mind when changing the rules: level 1 is open even with flag 0, a locked
// level hides the 3 stars it has stored, and level 20 shows no castle while locked.
INSTANTIATE_TEST_SUITE_P(Cases, MenuButtons,
                         ::testing::Values(ButtonCase{5, 1, 0, true, false, 0}, ButtonCase{5, 1, 1, true, false, 1},
                                           ButtonCase{5, 1, 2, true, false, 2}, ButtonCase{5, 1, 3, true, false, 3},
                                           ButtonCase{5, 2, 2, true, false, 2},  // any non-zero flag opens
                                           ButtonCase{5, 0, 3, false, false, 0}, ButtonCase{10, 1, 3, true, true, 3},
                                           ButtonCase{20, 0, 0, false, false, 0}, ButtonCase{7, 1, 4, true, false, 0},
                                           ButtonCase{7, 1, -1, true, false, 0}, ButtonCase{1, 0, 2, true, false, 2}));

// The switch affects only what the buttons show. The player's saved progress must stay as it was,
// so no unlock key may appear in the store.
TEST_F(Menu, UnlockAllOpensEveryButtonWithoutWritingAnyKey) {
  LevelButton::unlockAllLevels = true;
  openMenu();
  for (LevelButton* b : engine::findObjectsOfType<LevelButton>(true)) EXPECT_FALSE(b->locked) << b->lvl;
  EXPECT_TRUE(shows(button(40).castleImage));
  EXPECT_FALSE(engine::Preferences::instance().hasKey("UNLOCKED_LEVELS2"));
}

// The stored highest unlocked level, the page it must open, and whether the log must complain
// about it.
struct PageCase {
  int maxUnlocked;
  int page;
  bool error;
};

class MenuOpeningPage : public Menu, public ::testing::WithParamInterface<PageCase> {};

// The expected page is (level - 1) / 20, held within 0 to 3: 20 gives 0, 21 gives 1 and 80 gives
// 3. Level 81 would give 4, so it opens page 3 and logs an error, while 0 and -7 open page 0
// without one.
TEST_P(MenuOpeningPage, OpensOnTheWorldOfTheHighestUnlockedLevel) {
  engine::Preferences::instance().setInt("MAX_UNLOCKED_LVL", GetParam().maxUnlocked);
  engine::LogCapture log;
  openMenu();
  EXPECT_EQ(StartGame::openingPage(), GetParam().page);
  EXPECT_EQ(stripX(), -800.0f * static_cast<float>(GetParam().page));
  EXPECT_EQ(log.contains("past the last world"), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuOpeningPage,
                         ::testing::Values(PageCase{0, 0, false}, PageCase{1, 0, false}, PageCase{20, 0, false},
                                           PageCase{21, 1, false}, PageCase{41, 2, false}, PageCase{80, 3, false},
                                           PageCase{81, 3, true}, PageCase{100000, 3, true}, PageCase{-7, 0, false}));

TEST_F(Menu, TwoPressesWithinASlideMoveOnePageAndTheEndPagesLackTheirArrow) {
  openMenu();
  auto pages = engine::findObjectsOfType<game::LevelSelectWorldView>(true);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_FALSE(shows(pages[0]->prevButton));
  EXPECT_TRUE(shows(pages[0]->nextButton));
  EXPECT_FALSE(shows(pages[3]->nextButton));
  EXPECT_TRUE(shows(pages[1]->prevButton));
  pages[0]->NextWorld();
  frames(3);
  EXPECT_FALSE(GameManager::Instance().canSlideWorlds);
  pages[0]->NextWorld();  // still sliding: ignored
  // 36 frames, enough for a slide to end. Had the second press been taken, the strip would rest at
  // -1600 instead of -800.
  seconds(0.6);
  EXPECT_FLOAT_EQ(stripX(), -800.0f);
  EXPECT_TRUE(GameManager::Instance().canSlideWorlds);
  pages[1]->PrevWorld();
  seconds(0.6);
  EXPECT_FLOAT_EQ(stripX(), 0.0f);
  // The right offset moves with the left one.
  auto* rt = controller().ButtonsGUI->getComponent<engine::RectTransform>();
  // Both offsets have to move by the same amount, or the strip would change its width while it
  // slides.
  EXPECT_FLOAT_EQ(rt->offsetMax().x, rt->offsetMin().x);
}

// What the level select draws at one window shape, on page `page`: every picture of the strip
// belongs to that page, the page's backgrounds cover the window from edge to edge, and the page's
// buttons and arrows are inside the window.
void expectOnlyPage(StartGame& c, int page, const std::string& shape) {
  const float width = engine::Canvas::size().x;
  std::vector<std::pair<float, float>> covered;
  for (engine::Image* img : c.ButtonsGUI->getComponentsInChildren<engine::Image>()) {
    if (!img->gameObject().activeInHierarchy() || !img->enabled()) continue;
    engine::Transform* t = &img->transform();
    game::LevelSelectWorldView* owner = nullptr;
    // Climbs from the picture towards the root until an object carries a page view; that page owns
    // the picture.
    for (; t && !owner; t = t->parent()) owner = t->gameObject().getComponent<game::LevelSelectWorldView>();
    ASSERT_NE(owner, nullptr) << shape;
    const engine::Rect r = img->rectTransform().worldRect();
    EXPECT_EQ(owner->world(), page) << shape << ": " << img->gameObject().name() << " of page " << owner->world()
                                    << " drawn at x " << r.x;
    const std::string& name = img->gameObject().name();
    // Backgrounds may reach past the window, so only the stretch they cover is noted here. Other
    // pictures must lie inside the window as soon as any part of them shows.
    if (name.rfind("Background", 0) == 0) {
      covered.emplace_back(r.x, r.x + r.width);
    } else if (r.x + r.width > 0 && r.x < width) {
      EXPECT_GE(r.x, -0.5f) << shape << ": " << name;
      EXPECT_LE(r.x + r.width, width + 0.5f) << shape << ": " << name;
    }
  }
  // Sorted by left edge, the stretches can be checked in one sweep. With 0 to 700 and 690 to 1300
  // in a window 1280 wide, the second starts before 700, so there is no gap, and the end reached
  // is 1300.
  std::sort(covered.begin(), covered.end());
  float reached = 0;
  for (const auto& [from, to] : covered) {
    EXPECT_LE(from, reached + 0.5f) << shape << ": a gap at x " << reached;
    // The larger value is kept because a stretch may lie wholly inside an earlier one and must not
    // pull the reached edge back.
    reached = std::max(reached, to);
  }
  EXPECT_GE(reached, width - 0.5f) << shape;
}

TEST_F(Menu, EachPageShowsOnlyItselfWithoutAGapAtEveryWindowShape) {
  struct Shape {
    int w, h;
  };
  // The shapes run from a square to more than three times as wide as high, since the visible part
  // of the strip depends on the window's proportions.
  for (Shape shape : {Shape{1280, 720}, Shape{960, 720}, Shape{720, 720}, Shape{1600, 720}, Shape{2560, 720},
                      Shape{3440, 1080}}) {
    const std::string name = std::to_string(shape.w) + " x " + std::to_string(shape.h);
    engine::Screen::setSize(shape.w, shape.h);
    // The menu is loaded again for each shape, because the round before it ended on the last page.
    openMenu();
    controller().ShowLevelSelectGUI();
    frames(1);
    auto pages = engine::findObjectsOfType<game::LevelSelectWorldView>(true);
    ASSERT_EQ(pages.size(), 4u);
    expectOnlyPage(controller(), 0, name);
    for (int p = 1; p < 4; ++p) {
      // Only the page now in view is told to go on; for p = 1 that is the view whose world is 0.
      for (auto* view : pages)
        if (view->world() == p - 1) view->NextWorld();
      seconds(0.6);
      expectOnlyPage(controller(), p, name);
    }
  }
  // The screen size is static, so it is set back for the tests that follow.
  engine::Screen::setSize(1280, 720);
}

TEST_F(Menu, AWindowResizedOnALaterPageKeepsThatPage) {
  // (45 - 1) / 20 = 2, so the menu opens on the third page, where the strip's offset is not 0 and
  // a wrong offset after resizing would show.
  engine::Preferences::instance().setInt("MAX_UNLOCKED_LVL", 45);
  openMenu();
  controller().ShowLevelSelectGUI();
  frames(1);
  expectOnlyPage(controller(), 2, "1280 x 720");
  engine::Screen::setSize(700, 720);
  // One frame has to be enough for the strip to fit the new window; there is no slide to wait for.
  frames(1);
  expectOnlyPage(controller(), 2, "700 x 720");
  engine::Screen::setSize(1280, 720);
  frames(1);
  expectOnlyPage(controller(), 2, "1280 x 720 again");
}

TEST_F(Menu, ALockedLevelShakesAndBuzzesAndStaysLocked) {
  openMenu();
  LevelButton& b = button(7);
  ASSERT_TRUE(b.locked);
  auto* rt = b.getComponent<engine::RectTransform>();
  const engine::Vec2 home = rt->anchoredPosition();
  b.LoadLevel();
  float widest = 0;
  // Half a second of frames, measured one by one, since the widest swing lies somewhere in the
  // middle and the button is home again at the end.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    widest = std::max(widest, std::fabs(rt->anchoredPosition().x - home.x));
  }
  EXPECT_GT(widest, 2.0f);  // it moved where the player can see it
  // Compared exactly: the shake must put back the stored position, as small errors would add up
  // over many presses.
  EXPECT_EQ(rt->anchoredPosition().x, home.x);
  EXPECT_EQ(rt->anchoredPosition().y, home.y);
  EXPECT_EQ(gameLoads, 0);
  EXPECT_TRUE(engine::SoundLibrary::has(LevelButton::kLockedSound));
  // Pressed again just before its page slides away: home again afterwards.
  b.LoadLevel();
  // Only three frames pass, so the shake is still under way when the slide begins.
  frames(3);
  engine::findObjectsOfType<game::LevelSelectWorldView>(true)[0]->NextWorld();
  seconds(0.6);
  EXPECT_EQ(rt->anchoredPosition().x, home.x);
}

TEST_F(Menu, TheRateButtonOpensTheStoresWebPageOnADesktop) {
  openMenu();
  std::string opened;
  // The opener stands in for the system's browser and returns true to report that the address was
  // opened.
  engine::SystemServices::setUrlOpener([&](const std::string& url) {
    opened = url;
    return true;
  });
  controller().RateButton();
  // The opener holds a reference to the local string, so it is taken out before the test ends.
  engine::SystemServices::reset();
  EXPECT_EQ(opened, std::string(game::RateGUIController::kStoreWebPrefix) +
                        engine::SystemServices::kDefaultApplicationId);
}

TEST_F(Menu, ALevelTappedDuringASlideLeavesTheArrowsWorkingNextTime) {
  engine::Preferences::instance().setInt("UNLOCKED_LEVELS2", 1);
  openMenu();
  engine::findObjectsOfType<game::LevelSelectWorldView>(true)[0]->NextWorld();
  // No frame has run since NextWorld, so the slide has not finished when the level is chosen.
  button(2).LoadLevel();
  frames(2);
  EXPECT_EQ(gameLoads, 1);
  // The menu went away in mid-slide, so nothing set the flag back, and GameManager outlives the
  // scene. Opening the menu has to set it, or the arrows would stay dead.
  EXPECT_FALSE(GameManager::Instance().canSlideWorlds);
  openMenu();
  EXPECT_TRUE(GameManager::Instance().canSlideWorlds);
  // Back from a level: the level select opens at once.
  EXPECT_TRUE(shows(controller().LevelSelectGUI));
}

TEST_F(Menu, SoundToggleStoresMutedAsOneAndHoldsTheListenerVolume) {
  // Despite the key's name, 1 means muted and 0 means audible, so this menu has to open silent and
  // with the second picture on its button.
  engine::Preferences::instance().setInt("SOUND_ENABLED", 1);
  openMenu();
  StartGame& c = controller();
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(spriteOf(*c.SoundButton), c.soundSprites[1]);
  c.MuteSounds();
  EXPECT_EQ(engine::Preferences::instance().getInt("SOUND_ENABLED"), 0);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(spriteOf(*c.SoundButton), c.soundSprites[0]);
  c.MuteSounds();
  EXPECT_EQ(engine::Preferences::instance().getInt("SOUND_ENABLED"), 1);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(Menu, StartingALevelStopsTheMusicShowsLoadingAndLoadsTheLevelScene) {
  engine::Preferences::instance().setInt("UNLOCKED_LEVELS3", 1);
  openMenu();
  button(4).LoadLevel();  // locked
  frames(1);
  EXPECT_EQ(gameLoads, 0);
  button(3).LoadLevel();
  // Checked before the next frame, while the menu is still there: the scene changes only in the
  // frame that follows.
  EXPECT_TRUE(shows(controller().LoadingGUI));
  frames(1);
  EXPECT_EQ(gameLoads, 1);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
}

TEST_F(Menu, ALevelWithoutAMapSaysSoAndTheMenuStays) {
  // Once set, this function decides which levels can start; here levels 1 to 5 have a map, so
  // level 6 is unlocked but cannot be played. While it is null, as in the other tests, levels
  // start without this question.
  LevelButton::levelHasMap = [](int level) { return level <= 5; };
  engine::Preferences::instance().setInt("UNLOCKED_LEVELS6", 1);
  openMenu();
  button(6).LoadLevel();
  frames(1);
  EXPECT_EQ(gameLoads, 0);
  engine::GameObject* toast = findAny(game::MenuToast::kObjectName);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->getComponentInChildren<engine::Text>()->text(), LevelButton::kNoMapText);
  seconds(2);
  EXPECT_EQ(findAny(game::MenuToast::kObjectName), nullptr);  // gone by itself
  // The refused level must not become the current one.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
}

TEST_F(Menu, NoMenuMusicObjectIsAnErrorLineNotACrash) {
  openMenu();
  engine::destroy(*findAny("MenuController"));
  // Lets the destruction take effect before the level is started.
  frames(1);
  engine::LogCapture log;
  button(1).LoadLevel();
  frames(1);
  EXPECT_TRUE(log.contains("no \"MenuController\""));
  // The missing music costs a log line only; the level still loads.
  EXPECT_EQ(gameLoads, 1);
}

TEST_F(Menu, TheLevelSelectOpensAndClosesWithAnInterstitial) {
  // Added before the menu opens, since adverts reach the recording channel through this manager.
  engine::SceneManager::activeScene().createObject("QgameManager").addComponent<game::QgameManager>();
  frames(1);
  openMenu();
  // Compared as a difference, so adverts shown before this point do not count.
  const int before = menutest::RecordingSdk::intersShown;
  controller().ShowLevelSelectGUI();
  EXPECT_TRUE(shows(controller().LevelSelectGUI));
  EXPECT_EQ(menutest::RecordingSdk::intersShown, before + 1);
  controller().ShowMainMenuGUI();
  EXPECT_FALSE(shows(controller().LevelSelectGUI));
}

}  // namespace

namespace {

TEST_F(Menu, TheCheckBoxFlipsItsTickAndTellsTheSdk) {
  auto& scene = engine::SceneManager::activeScene();
  engine::GameObject& box = scene.createObject("Toggle");
  engine::GameObject& claim = box.createChild("BtnClaim");
  engine::GameObject& toggle = box.createChild("BtnToggle");
  auto& button = toggle.addComponent<engine::Button>();
  std::vector<int> events;
  game::ToogleHelper::postClientEvent = [&](int e) { events.push_back(e); };
  // The lambda limits the life of the batch: both references are set while it is open, and it
  // closes when the lambda returns, before the first frame runs.
  auto& helper = [&]() -> game::ToogleHelper& {
    engine::CreationBatch batch;
    auto& h = box.addComponent<game::ToogleHelper>();
    h.BtnClaim = &claim;
    h.BtnToggle = &button;
    return h;
  }();
  frames(1);
  EXPECT_FALSE(claim.activeSelf());  // shown exactly while selected
  button.onClick().invoke();
  EXPECT_TRUE(helper.GetIsSelected());
  EXPECT_TRUE(claim.activeSelf());
  // Called directly this time, and it must do the same as the press: the first flip selects and
  // sends SelectVideo, the second clears and sends SelectNoVideo.
  helper.OnClickBtnToggle();
  EXPECT_FALSE(claim.activeSelf());
  EXPECT_EQ(events, (std::vector<int>{game::ToogleHelper::SelectVideo, game::ToogleHelper::SelectNoVideo}));
  // The callback is static and refers to the local vector, so it is cleared before the vector
  // goes.
  game::ToogleHelper::postClientEvent = nullptr;
}

}  // namespace

namespace {

TEST_F(Menu, TheBackKeyLeavesTheLevelSelect) {
  engine::Input::install(engine);
  openMenu();
  controller().ShowLevelSelectGUI();
  frames(1);
  engine::InputScript script;
  script.holdAction(0, engine::Action::Pause, 1);
  // The key press comes from a script played through the input system, so the whole way from key
  // to menu is tested and not just the controller's method.
  engine::Input::playScript(script);
  frames(3);
  EXPECT_FALSE(shows(controller().LevelSelectGUI));
  EXPECT_TRUE(shows(controller().MenuGUI));
}

}  // namespace
