// The level scene's HUD and level flow: texts at start, the intro, pause by focus loss and by key,
// panels with their texts, the rate prompt's counter, and the moves between scenes.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/system_services.h"
#include "engine/storage/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/game_music_manager.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/player/player_controller.h"
#include "game/ui/advert_panel.h"
#include "game/ui/level_button.h"
#include "game/ui/level_flow_hooks.h"
#include "game/ui/menu_toast.h"
#include "game/ui/start_game.h"
#include "game_assets_without.h"
#include "scene_test_support.h"

using game::GameManager;
using game::LevelReport;
using game::StaticStrings;

namespace {

// An empty reference and an object without a label both give a marker text, so a failed comparison
// names the problem instead of crashing. Labels on child objects are not looked at.
std::string textOf(const engine::Ref<engine::GameObject>& obj) {
  auto* t = obj ? obj->getComponent<engine::Text>() : nullptr;
  return t ? t->text() : std::string("<no label>");
}

// Counts an object as hidden when any of its parents is hidden, even if its own switch is on.
bool shown(const engine::Ref<engine::GameObject>& obj) {
  return obj && obj->activeInHierarchy();
}

// Adds nothing to the level fixture; it only gives these tests a suite name of their own.
class HudTest : public scenetest::LevelSceneTest {};

TEST_F(HudTest, StartShowsTheIntroOverAHiddenHudWithTheStartingTexts) {
  loadLevel(7);
  auto& m = menus();
  EXPECT_EQ(m.ScoreTextText->text(), "分数:\n0");
  EXPECT_EQ(m.TimeTextText->text(), "时间:\n400");
  EXPECT_EQ(m.CoinsTextText->text(), "金币:\n0");
  EXPECT_FALSE(shown(m.MainGUI));
  EXPECT_TRUE(shown(m.GetReadyGUI));
  EXPECT_TRUE(shown(m.LoadingGUI));
  EXPECT_EQ(GameManager::Instance().GameGUICanvas.get(), m.MainGUI.get());
  EXPECT_EQ(GameManager::Instance().gameCoinsObject.get(), m.CoinsText.get());
  EXPECT_EQ(textOf(m.PauseText), StaticStrings::pauseText);
  EXPECT_EQ(textOf(m.HurryUpText), StaticStrings::hurryUpText);
  EXPECT_FALSE(shown(m.HighscoreText));
  EXPECT_TRUE(engine::SystemServices::keepScreenOn());

  // The HUD texts above are in place straight after the load; the intro's label is read only after
  // one more frame.
  engine.frame();
  // The intro label names the level.
  bool found = false;
  // The intro may hold several labels, so one match among them is enough.
  for (engine::Text* t : m.GetReadyGUI->getComponentsInChildren<engine::Text>()) {
    found = found || t->text() == "做好准备!\n关卡 7";
  }
  EXPECT_TRUE(found);

  // Begin (0.4 s) freezes the game and drops the loading screen; the intro ends in real time.
  engine.runFrames(30);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(shown(m.LoadingGUI));
  EXPECT_FALSE(GameManager::Instance().gameStarted);
  playIntro();
  // Stops the test here if the intro did not end exactly once, as the checks below mean nothing
  // without it.
  ASSERT_EQ(LevelReport::count("introEnd"), 1);
  EXPECT_TRUE(GameManager::Instance().gameStarted);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(shown(m.MainGUI));
  EXPECT_FALSE(shown(m.GetReadyGUI));
}

TEST_F(HudTest, TheControlsWaitForTheIntrosEndAndThenTakeWhatIsHeld) {
  loadLevel(1, "hero_course.tmx");
  game::PlayerController* hero = GameManager::Instance().playerController.get();
  ASSERT_NE(hero, nullptr);
  // Right and run held from the level's first frame, through the whole intro.
  engine::Input::playScript(
      engine::InputScript().holdAction(0, engine::Action::Right, 600).holdAction(0, engine::Action::Run, 600));
  // 20 frames are a third of a second, short of the 0.4 s at which the level freezes. Time is
  // still running here, so the hero stands still because the controls are shut and not because the
  // clock is.
  engine.runFrames(20);  // before the intro freezes the game
  EXPECT_FALSE(hero->walkActivated);
  EXPECT_EQ(hero->GetXVelocity(), 0);
  const float x0 = hero->transform().position().x;
  playIntro();
  ASSERT_EQ(LevelReport::count("introEnd"), 1);
  // Compared exactly: not even a tiny step is allowed during the intro.
  EXPECT_EQ(hero->transform().position().x, x0);
  engine.runFrames(5);
  EXPECT_TRUE(hero->walkActivated);
  // The fast speed shows that the held run key was picked up along with the direction.
  EXPECT_EQ(hero->moveVelocity, hero->moveVelocityFast);
  EXPECT_GT(hero->transform().position().x, x0);
}

TEST_F(HudTest, IntroEndStartsTheTimerAndTheLevelsMusic) {
  struct Case {
    int level;
    bool checkpoint;
    const char* music;
  };
  // Levels 10 and 30 have the castle's music and level 31 is back to the main one. The last case
  // returns to a checkpoint, where the remembered clip wins over the level's own.
  for (const Case c : {Case{1, false, "main_music"}, Case{10, false, "castle_music"}, Case{30, false, "castle_music"},
                       Case{31, false, "main_music"}, Case{4, true, "water_music"}}) {
    SCOPED_TRACE(c.level);
    LevelReport::resetForTests();
    // Set before the load, as the state a restarted level would find. The clip is set in every
    // round but heard only in the round with the flag, so it is the flag that decides.
    GameManager::Instance().checkpointReached = c.checkpoint;
    GameManager::Instance().audioClipCheckpoint = engine::SoundLibrary::clip("water_music");
    loadLevel(c.level);
    // The hero joins before the intro runs. Its countdown must be off at first and on afterwards,
    // which shows that the intro's end starts it and not the hero's creation.
    game::PlayerController& hero = addHero();
    EXPECT_FALSE(hero.isInvoking("CountDown"));
    playIntro();
    EXPECT_TRUE(hero.isInvoking("CountDown"));
    auto* music = GameManager::Instance().MusicManager.get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->currentClip(), nullptr);
    EXPECT_EQ(music->currentClip()->name(), c.music);
    EXPECT_TRUE(music->audioSource->isPlaying());
  }
}

TEST_F(HudTest, ScoreCoinsAndTimeLabels) {
  loadLevel(1);
  auto& m = menus();
  // The second argument chooses between adding and replacing: 100 and 100 add up to 200, then true
  // sets the score to 100 outright. The coins work the same way: 41 is set, 1 is added, 42 is
  // shown.
  m.UpdateScoreText(100, false);
  m.UpdateScoreText(100, false);
  EXPECT_EQ(GameManager::Instance().score, 200);
  m.UpdateScoreText(100, true);
  EXPECT_EQ(GameManager::Instance().score, 100);
  EXPECT_EQ(m.ScoreTextText->text(), "分数:\n100");
  m.UpdateCoinsText(41, true);
  m.UpdateCoinsText(1, false);
  EXPECT_EQ(m.CoinsTextText->text(), "金币:\n42");
  EXPECT_EQ(GameManager::Instance().coins, 42);
  m.UpdateTimeText(399);
  EXPECT_EQ(m.TimeTextText->text(), "时间:\n399");
  EXPECT_EQ(m.timeLeft(), 399);
}

TEST_F(HudTest, HurryUpBannerHidesAfterFiveSecondsOrAtTheFinish) {
  loadLevel(1);
  playIntro();
  auto& m = menus();
  m.ShowHurryUpText();
  EXPECT_TRUE(shown(m.HurryUpGUI));
  // 297 frames are 4.95 s, with the banner still up; four more make 301, just over the five
  // seconds.
  engine.runFrames(60 * 5 - 3);
  EXPECT_TRUE(shown(m.HurryUpGUI));
  engine.runFrames(4);
  EXPECT_FALSE(shown(m.HurryUpGUI));

  // Shown afresh, so its five seconds have hardly begun and only the finish panel can be what
  // hides it.
  m.ShowHurryUpText();
  m.HideMainGUI();
  m.LevelFinishShow(false);
  EXPECT_FALSE(shown(m.HurryUpGUI));
  EXPECT_EQ(m.shownPanel().value_or(""), "levelFinish");
}

TEST_F(HudTest, FocusLossPausesOnlyWhilePlaying) {
  loadLevel(1);
  auto& m = menus();
  engine.runFrames(5);
  engine.applicationPause(true);  // during the intro
  EXPECT_FALSE(shown(m.PauseGUI));
  playIntro();
  auto* music = GameManager::Instance().MusicManager.get();
  // Kept to compare with after resuming. It must be above zero, or neither the silence during the
  // pause nor the return of the sound would prove anything.
  const float volume = music->audioSource->volume();
  ASSERT_GT(volume, 0.0f);
  engine.applicationPause(true);
  EXPECT_TRUE(shown(m.PauseGUI));
  EXPECT_FALSE(shown(m.MainGUI));
  EXPECT_TRUE(m.GUIActive);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(music->audioSource->volume(), 0.0f);
  // Getting the focus back does not resume by itself; the level waits for ResumeGame.
  engine.applicationPause(false);  // coming back changes nothing
  EXPECT_TRUE(shown(m.PauseGUI));
  m.ResumeGame();
  EXPECT_FALSE(shown(m.PauseGUI));
  EXPECT_TRUE(shown(m.MainGUI));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(music->audioSource->volume(), volume);

  m.TimeoutShow();  // a panel is open: focus loss leaves it alone
  engine.applicationPause(true);
  EXPECT_FALSE(shown(m.PauseGUI));
}

TEST_F(HudTest, EscapePausesAndResumesButNotAfterTheFinish) {
  loadLevel(1);
  playIntro();
  auto& m = menus();
  engine::InputScript script;
  // Two presses of one frame each, at frames 0 and 5. The first two frames run cover the pausing
  // press, the next five the resuming one, which has to be noticed while the time scale is 0.
  script.holdKey(0, engine::Key::Escape, 1).holdKey(5, engine::Key::Escape, 1);
  engine::Input::playScript(script);
  engine.runFrames(2);
  EXPECT_TRUE(shown(m.PauseGUI));
  engine.runFrames(5);
  EXPECT_FALSE(shown(m.PauseGUI));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // A finished level refuses the pause even when PauseGame is called directly, without the key.
  addHero().levelFinished = true;
  m.PauseGame();
  EXPECT_FALSE(shown(m.PauseGUI));
  EXPECT_FALSE(m.GUIActive);
}

// Every panel freezes the level before it asks for its advert: the advert keeps the time scale it
// finds and puts it back when it closes.
TEST_F(HudTest, EveryPanelIsFrozenWhenItAsksForItsAdvert) {
  struct Case {
    const char* panel;
    void (*open)(game::GameMenusController&);
  };
  // The level is loaded afresh for every panel, since the panel before has left it frozen; the
  // time scale of 1 is checked before each opening.
  for (const Case c : {Case{"pause", [](game::GameMenusController& m) { m.PauseGame(); }},
                       Case{"store", [](game::GameMenusController& m) { m.ShowStoreGUI(); }},
                       Case{"timeout", [](game::GameMenusController& m) { m.TimeoutShow(); }},
                       Case{"gameover", [](game::GameMenusController& m) { m.GameOverShow(); }},
                       Case{"levelFinish", [](game::GameMenusController& m) { m.LevelFinishShow(false); }}}) {
    SCOPED_TRACE(c.panel);
    loadLevel(1);
    playIntro();
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    std::vector<float> scaleAtAsk;
    // Replaces the advert with a recorder of the time scale at the moment of asking. The single
    // entry expected below also means that a panel asks once per opening.
    game::LevelFlowHooks::showInter() = [&](game::Enums::AdLocation) {
      scaleAtAsk.push_back(engine::Time::timeScale());
    };
    c.open(menus());
    ASSERT_EQ(scaleAtAsk.size(), 1u);
    EXPECT_EQ(scaleAtAsk[0], 0.0f);
    EXPECT_EQ(menus().shownPanel().value_or(""), c.panel);
    // The recorder refers to a vector that ends with this round, so it must not stay installed for
    // the next one.
    game::LevelFlowHooks::showInter() = nullptr;
  }
}

TEST_F(HudTest, NoPauseOrStoreWhileTheHeroIsDyingOrTheAdvertShows) {
  loadLevel(1);
  playIntro();
  auto& m = menus();
  game::PlayerController& hero = addHero();
  // A dying hero has to block all the ways in: the key, the pause button, the store and the loss
  // of focus. The time scale stays at 1, so the level runs on towards the game-over panel.
  hero.isDead = true;  // the game-over panel is on its way
  engine::InputScript script;
  script.holdKey(0, engine::Key::Escape, 1);
  engine::Input::playScript(script);
  engine.runFrames(2);
  EXPECT_FALSE(shown(m.PauseGUI));
  m.PauseGame();  // the HUD's button
  m.ShowStoreGUI();
  engine.applicationPause(true);
  EXPECT_FALSE(shown(m.PauseGUI));
  EXPECT_FALSE(shown(m.StoreGUI));
  EXPECT_FALSE(m.GUIActive);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Alive again: an advert over the pause panel holds the key back until it has gone.
  hero.isDead = false;
  game::AdvertPanel::setSeconds(1);
  // This time a real advert panel opens on top of the pause panel, cut to one second to keep the
  // test short.
  game::LevelFlowHooks::showInter() = [](game::Enums::AdLocation) {
    game::AdvertPanel::Show(game::AdvertPanel::Kind::Interstitial, nullptr);
  };
  m.PauseGame();
  ASSERT_TRUE(game::AdvertPanel::showing());
  engine::InputScript escape;
  escape.holdKey(0, engine::Key::Escape, 1);
  engine::Input::playScript(escape);
  // 80 frames are about 1.33 s, so the one-second advert is over by the end. The key pressed in
  // the first frame must be dropped, not kept and acted on once the advert closes.
  engine.runFrames(80);  // the key under the advert, then the advert's end
  EXPECT_FALSE(game::AdvertPanel::showing());
  EXPECT_TRUE(shown(m.PauseGUI)) << "the key pressed under the advert did not resume";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The same script again: with the advert gone, the same key now resumes the game.
  engine::Input::playScript(escape);
  engine.runFrames(2);
  EXPECT_FALSE(shown(m.PauseGUI));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  game::LevelFlowHooks::showInter() = nullptr;
  // The hook and the advert's length are shared settings, so both are put back for the tests that
  // follow.
  game::AdvertPanel::setSeconds(game::AdvertPanel::kDefaultSeconds);
}

TEST_F(HudTest, DeathPanelsSayWhy) {
  loadLevel(1);
  playIntro();
  auto& m = menus();
  m.GameOverShow();
  EXPECT_EQ(textOf(m.TimeoutText), "你输了！");
  EXPECT_EQ(m.shownPanel().value_or(""), "gameover");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Opened straight over the game-over panel. Both write their reason into the same label, so the
  // later one must replace the text.
  m.TimeoutShow();
  EXPECT_EQ(textOf(m.TimeoutText), "超时");
  EXPECT_EQ(m.shownPanel().value_or(""), "timeout");
  EXPECT_EQ(LevelReport::count("gameover"), 1);
  EXPECT_EQ(LevelReport::count("timeout"), 1);
  // Each opening is reported twice, under the panel's own name and under the common "panel", hence
  // two here.
  EXPECT_EQ(LevelReport::count("panel"), 2);
}

// The finish panel's buttons lie inside its frame (the panel picture's two outer art pixels of 32,
// stretched with the box) and apart from each other, in both of its layouts.
TEST_F(HudTest, TheFinishPanelsButtonsSitInsideItsFrame) {
  for (bool gameComplete : {false, true}) {
    loadLevel(gameComplete ? 80 : 3);
    playIntro();
    auto& m = menus();
    m.HideMainGUI();
    m.LevelFinishShow(gameComplete);
    engine.frame();
    // The frame is taken from the buttons' parent, whose rectangle is the panel's box.
    const auto* box =
        m.levelCompleteMenuButton->transform().parent()->gameObject().getComponent<engine::RectTransform>();
    ASSERT_NE(box, nullptr);
    const engine::Rect frame = box->worldRect();
    // Two of 32 art pixels are a sixteenth of each side: a box 320 wide would have a border of 20.
    const float ix = frame.width * 2 / 32, iy = frame.height * 2 / 32;
    std::vector<engine::Rect> placed;
    for (const auto& b : {m.levelCompleteRestartButton, m.levelCompleteNextLevelButton, m.levelCompleteMenuButton}) {
      // The next-level button is hidden when the game is complete. Skipping it cannot cover up a
      // missing button, because the number placed is checked at the end.
      if (!b->activeInHierarchy()) continue;
      const engine::Rect r = b->getComponent<engine::RectTransform>()->worldRect();
      const std::string what = b->name() + (gameComplete ? " (game complete)" : "");
      EXPECT_GE(r.x, frame.x + ix) << what;
      EXPECT_LE(r.x + r.width, frame.x + frame.width - ix) << what;
      EXPECT_GE(r.y, frame.y + iy) << what;
      for (const engine::Rect& o : placed) {
        // The buttons must stand side by side: one has to end before the other begins, and
        // touching edges are allowed. Comparing with the earlier ones only still covers each pair
        // once.
        EXPECT_TRUE(r.x >= o.x + o.width || o.x >= r.x + r.width) << what << " overlaps another button";
      }
      placed.push_back(r);
    }
    EXPECT_EQ(placed.size(), gameComplete ? 2u : 3u);
  }
}

TEST_F(HudTest, GameCompleteLaysOutTwoButtons) {
  loadLevel(80);
  playIntro();
  auto& m = menus();
  // Read before the finish panel opens, to show that the two-button layout moves the restart
  // button sideways only.
  const float restartY = m.levelCompleteRestartButton->getComponent<engine::RectTransform>()->anchoredPosition().y;
  m.HideMainGUI();
  m.LevelFinishShow(true);
  EXPECT_EQ(textOf(m.LevelCompleteText), "游戏结束");
  EXPECT_FALSE(shown(m.levelCompleteNextLevelButton));
  const auto restart = m.levelCompleteRestartButton->getComponent<engine::RectTransform>()->anchoredPosition();
  const auto menu = m.levelCompleteMenuButton->getComponent<engine::RectTransform>()->anchoredPosition();
  // With the middle button gone, the other two stand evenly at -60 and 60.
  EXPECT_EQ(restart.x, -60.0f);
  EXPECT_EQ(restart.y, restartY);
  EXPECT_EQ(menu.x, 60.0f);
  // The buttons work only once the count-up has enabled them.
  EXPECT_FALSE(m.levelCompleteMenuButton->getComponent<engine::Button>()->interactable());
  m.UpdateLevelFinishScoreText(1234);
  EXPECT_EQ(textOf(m.ScoreLevelFinishText), "分数:\n1234");
  // Showing the record line and writing its text are separate calls, and the line is visible only
  // after the first.
  m.ShowLevelFinishHighScoreText();
  m.UpdateLevelFinishHighScoreText(StaticStrings::newHighscoreText);
  EXPECT_TRUE(shown(m.HighscoreText));
  EXPECT_EQ(textOf(m.HighscoreText), "新纪录!!!");
  m.EnableLevelFinishButtons();
  EXPECT_TRUE(m.levelCompleteMenuButton->getComponent<engine::Button>()->interactable());
  EXPECT_TRUE(m.levelCompleteRestartButton->getComponent<engine::Button>()->interactable());
}

TEST_F(HudTest, RatePromptOpensEveryFifthFinishUntilDone) {
  loadLevel(1);
  auto& m = menus();
  std::vector<bool> opened;
  for (int i = 0; i < 10; ++i) {
    // Hidden before each finish, so that what is shown afterwards was opened by this very call.
    m.RateGUI->setActive(false);
    m.EnableLevelFinishButtons();
    opened.push_back(shown(m.RateGUI));
  }
  // The prompt opens on finishes 5 and 10, and the counter goes back to 0 each time it does.
  EXPECT_EQ(opened, (std::vector<bool>{false, false, false, false, true, false, false, false, false, true}));
  EXPECT_EQ(game::SavedProgress::rateDialogShowCount(), 0);

  // Any non-zero value means done (not only 1).
  engine::Preferences::instance().setInt(StaticStrings::PrefsRateWasDone, 2);
  // At 4 the next finish would be the fifth and open the prompt. Once the prompt is done it stays
  // shut and the count is not touched either.
  engine::Preferences::instance().setInt(StaticStrings::PrefsRateDialog, 4);
  m.RateGUI->setActive(false);
  m.EnableLevelFinishButtons();
  EXPECT_FALSE(shown(m.RateGUI));
  EXPECT_EQ(game::SavedProgress::rateDialogShowCount(), 4);
}

TEST_F(HudTest, RestartKeepsTheCheckpointAndWaitsForTheIntroAgain) {
  loadLevel(3);
  playIntro();
  GameManager& gm = GameManager::Instance();
  // Progress made after the intro: the restart has to carry the checkpoint and the level number
  // over into the new scene.
  gm.checkpointReached = true;
  gm.score = 500;
  menus().RestartLevel();
  // Cleared at once, before the load has happened, so nothing in the rest of this frame takes the
  // level as running.
  EXPECT_FALSE(gm.gameStarted);
  engine.frame();  // the load happens at the end of the frame
  EXPECT_EQ(engine::SceneManager::activeScene().name(), game::kGameSceneName);
  EXPECT_TRUE(gm.checkpointReached);
  EXPECT_EQ(gm.CurrentLevel, 3);
  engine.runFrames(3);
  engine.applicationPause(true);  // under the new intro: no pause panel
  EXPECT_FALSE(shown(menus().PauseGUI));
}

TEST_F(HudTest, NextLevelAndMenuClearTheLevelState) {
  loadLevel(4);
  // Values that a played level leaves behind. Going on to level 5 has to clear each of them, or
  // the new level would begin with the old score, left bound and checkpoint.
  GameManager& gm = GameManager::Instance();
  gm.checkpointReached = true;
  gm.score = 900;
  gm.mapBoundsMin = 33;
  menus().LoadNextLevel();
  engine.frame();
  EXPECT_EQ(gm.CurrentLevel, 5);
  EXPECT_EQ(gm.score, 0);
  EXPECT_EQ(gm.mapBoundsMin, 0.0f);
  EXPECT_FALSE(gm.checkpointReached);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), game::kGameSceneName);

  gm.score = 10;
  menus().GoToMenu();
  engine.frame();
  EXPECT_EQ(engine::SceneManager::activeScene().name(), game::kMenuSceneName);
  // Going to the menu clears the score but keeps the level number.
  EXPECT_EQ(gm.CurrentLevel, 5);
  EXPECT_EQ(gm.score, 0);
}

TEST_F(HudTest, NextLevelPastTheLastMapGoesToTheMenuWithTheNoMapToast) {
  // Level 3 has no map in this asset folder: after level 2 there is none to open.
  const int last = 2;
  // Points the resources at a folder with every map but the third, so the missing map is met
  // through the normal loading path.
  engine::Resources::setRoot(
      testassets::gameAssetsWithMaps(dir, [](const std::string& name) { return name != "level3.tmx"; }));
  // The destructor puts the usual folder back on every way out, including an ASSERT that leaves
  // the test early.
  struct GameAssetsAgain {
    ~GameAssetsAgain() { engine::Resources::resetRoot(); }
  } again;
  loadLevel(last);
  GameManager& gm = GameManager::Instance();
  gm.score = 900;
  menus().LoadNextLevel();
  engine.frame();
  EXPECT_EQ(engine::SceneManager::activeScene().name(), game::kMenuSceneName);
  EXPECT_EQ(gm.CurrentLevel, last);  // never raised to a level that cannot be built
  EXPECT_EQ(gm.score, 0);
  // The first frame brought up the menu scene; the toast is looked for after one more.
  engine.frame();
  engine::GameObject* toast = engine::findObjectByName(game::MenuToast::kObjectName);
  ASSERT_NE(toast, nullptr);
  bool said = false;
  for (engine::Text* t : toast->getComponentsInChildren<engine::Text>()) {
    said = said || t->text() == game::LevelButton::kNoMapText;
  }
  EXPECT_TRUE(said);
  // The message is used up once shown, so the next visit to the menu does not repeat it.
  EXPECT_TRUE(game::StartGame::pendingToast.empty());
}

TEST_F(HudTest, NextLevelAfterTheLastGoesToTheMenu) {
  // Here the limit is the game's number of levels and not a missing map; the level number must not
  // pass it.
  loadLevel(StaticStrings::LevelsCount);
  menus().LoadNextLevel();
  engine.frame();
  EXPECT_EQ(engine::SceneManager::activeScene().name(), game::kMenuSceneName);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, StaticStrings::LevelsCount);
}

}  // namespace

namespace {

// With the hero of a real map: the timer counts the label down, the hurry-up comes at 50 with its
// sound, and running out of time ends in the time-out panel.
class HudWithHeroTest : public scenetest::LevelSceneTest {};

TEST_F(HudWithHeroTest, TimerLabelHurryUpAndTimeOut) {
  loadLevel(1, "edge_cases.tmx");
  playIntro();
  auto* hero = GameManager::Instance().playerController.get();
  ASSERT_NE(hero, nullptr);
  auto& m = menus();
  // 61 frames are just over a second, one frame past the second tick: 400 goes down to 398.
  engine.runFrames(61);  // two ticks of half a second
  EXPECT_EQ(m.TimeTextText->text(), "时间:\n398");
  EXPECT_EQ(m.timeLeft(), 398);

  // Starts just above the limit: two more ticks take 51 to 49, passing 50 once, so the hurry-up
  // must be reported exactly once.
  hero->time = 51;
  engine.runFrames(60);
  EXPECT_EQ(m.timeLeft(), 49);
  EXPECT_TRUE(m.HurryUpGUI->activeSelf());
  EXPECT_EQ(LevelReport::count("hurryUp"), 1);
  bool runningSound = false;
  // The sound plays on a temporary object of its own, so all objects are searched for one with
  // that name and the running-time clip.
  for (engine::GameObject* o : engine::allObjects()) {
    if (auto* s = o->getComponent<engine::AudioSource>(); s && o->name() == game::kTemporaryAudioSourceName) {
      runningSound = runningSound || s->clip() == GameManager::Instance().MusicManager->runningTimeClip;
    }
  }
  EXPECT_TRUE(runningSound);

  hero->time = 2;
  // Two ticks need about a second; the ten seconds are only an upper limit, so a time-out that
  // never comes fails the check below instead of looping forever.
  for (int i = 0; i < 60 * 10 && !m.shownPanel(); ++i) engine.frame();
  EXPECT_EQ(m.shownPanel().value_or("none"), "timeout");
  EXPECT_EQ(textOf(m.TimeoutText), "超时");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(LevelReport::count("timeout"), 1);
}

}  // namespace
