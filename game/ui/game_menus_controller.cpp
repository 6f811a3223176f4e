/*
 * Runs the HUD and panels of a level and the scene changes out of it. onCreated registers the
 * controller with GameManager and LevelServices, caches the three HUD labels and puts the panels
 * in their starting state. The methods that open a covering panel set GUIActive and stop the time
 * scale together, and canPause reads that flag so that a key press or an app pause does not open a
 * second panel. Going to the next level or the menu first resets shared state in GameManager, then
 * shows the loading panel and loads the scene.
 */
#include "game/ui/game_menus_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/system_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/on_screen_controls.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/ui/advert_panel.h"
#include "game/ui/level_button.h"
#include "game/ui/level_flow_hooks.h"
#include "game/ui/settings_panel.h"
#include "game/ui/start_game.h"

namespace game {

BL_OPERATIONS(GameMenusController, engine::Component, BL_OP(GameMenusController, PauseGame),
              BL_OP(GameMenusController, ResumeGame), BL_OP(GameMenusController, ShowStoreGUI),
              BL_OP(GameMenusController, RestartLevel), BL_OP(GameMenusController, LoadNextLevel),
              BL_OP(GameMenusController, GoToMenu), BL_OP(GameMenusController, StartGame),
              BL_OP(GameMenusController, HideGUIS), BL_OP(GameMenusController, ShowGUIS),
              BL_OP(GameMenusController, HideHurryUp), BL_OP(GameMenusController, TogglePause),
              BL_OP(GameMenusController, ShowHurryUpText), BL_OP(GameMenusController, EnableLevelFinishButtons))

namespace {

void setActive(const engine::Ref<engine::GameObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

bool isActive(const engine::Ref<engine::GameObject>& obj) {
  return obj && obj->activeSelf();
}

// Looks on the object itself and not below it, so a label field must point at the very object that
// carries the Text.
engine::Text* labelOf(const engine::Ref<engine::GameObject>& obj) {
  return obj ? obj->getComponent<engine::Text>() : nullptr;
}

void setLabel(const engine::Ref<engine::GameObject>& obj, std::string text) {
  if (engine::Text* t = labelOf(obj)) t->setText(std::move(text));
}

void muteMusic(bool mute) {
  LevelServices::sounds().MuteMusic(mute);
}

void showInter(Enums::AdLocation where) {
  // An unset hook is skipped, so the panels also work where no advert code has been installed.
  if (auto& hook = LevelFlowHooks::showInter()) hook(where);
}
void showBanner() {
  if (auto& hook = LevelFlowHooks::showBanner()) hook();
}
void hideBanner() {
  if (auto& hook = LevelFlowHooks::hideBanner()) hook();
}

// The panel's layout may nest its buttons in frames: look below every level.
engine::GameObject* findDescendant(engine::GameObject& root, std::string_view name) {
  // Depth-first: a matching child wins over its own descendants, and a whole branch is searched
  // before the next sibling. The root itself is not tested.
  for (engine::Transform* child : root.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (engine::GameObject* found = findDescendant(child->gameObject(), name)) return found;
  }
  return nullptr;
}

void loadScene(const char* name) {
  engine::SceneManager::loadScene(name);
}

// The four resets the next-level and menu actions share.
void resetLevelState() {
  // The coins are not touched here, while the score goes back to 0. Clearing gameStarted keeps an
  // app pause from opening the pause panel until the next level has really begun.
  GameManager& gm = GameManager::Instance();
  gm.gameStarted = false;
  gm.mapBoundsMin = 0;
  gm.score = 0;
  gm.checkpointReached = false;
}

}  // namespace

void GameMenusController::attachOnScreenControls() {
  if (ControlsGUI) buildOnScreenControls(*ControlsGUI);
}

void GameMenusController::onCreated() {
  engine::SystemServices::setKeepScreenOn(true);
  GameManager& gm = GameManager::Instance();
  gm.gameMenusController = this;
  LevelServices::provide(*this, this);
  // RestartLevel and GoToMenu leave the time scale as they find it, which is 0 when they are
  // pressed on a panel, so a freshly loaded level has to set it running itself.
  engine::Time::setTimeScale(1);
  setActive(MainGUI, false);
  setActive(GetReadyGUI, true);
  gm.GameGUICanvas = MainGUI;
  setActive(LoadingGUI, true);
  setActive(StoreGUI, false);
  setActive(HurryUpGUI, false);
  setActive(RateGUI, false);
  // The labels must be cached before the first texts are written below. A missing one stays null,
  // and each later use checks for that, so a HUD without it still runs.
  CoinsTextText = labelOf(CoinsText);
  ScoreTextText = labelOf(ScoreText);
  TimeTextText = labelOf(TimeText);
  gm.gameCoinsObject = CoinsText;
  timeLeft_ = StaticStrings::TimeForLevel;
  if (TimeTextText) TimeTextText->setText(std::string(StaticStrings::timeText) + "\n" + std::to_string(timeLeft_));
  if (ScoreTextText) ScoreTextText->setText(std::string(StaticStrings::scoreText) + "\n" + std::to_string(gm.score));
  if (CoinsTextText) CoinsTextText->setText(std::string(StaticStrings::coinsText) + "\n" + std::to_string(gm.coins));
  InitTexts();
  showBanner();
}

void GameMenusController::onDestroy() {
  // Undoes the setting made in onCreated, so it does not outlast the level scene.
  engine::SystemServices::setKeepScreenOn(false);
}

void GameMenusController::onApplicationPause(bool paused) {
  // Handles only the way out of the app: coming back does not resume, so the panel stays up until
  // the player closes it. gameStarted keeps it from opening over the intro.
  if (paused && canPause() && GameManager::Instance().gameStarted) PauseGame();
}

void GameMenusController::update() {
  if (SettingsPanel::takesInput()) return;  // its Escape closes it, not the pause panel
  // An advert covers the level and holds it still; it puts back the state it found when it closes,
  // so a pause or resume pressed under it would be undone (or leave the level frozen without a
  // panel). The key is ignored until the advert has gone.
  if (AdvertPanel::showing()) return;
  if (engine::Input::getActionDown(engine::Action::Pause)) TogglePause();
}

bool GameMenusController::canPause() const {
  if (GUIActive) return false;
  // A hero who has finished, or who is dying with the game-over or time-out panel on its way, is
  // past pausing: a resume would bring back the HUD over a scene that is about to be covered.
  if (const LevelHero& hero = LevelServices::hero(); hero.heroLevelFinished() || hero.heroIsDead()) return false;
  return true;
}

void GameMenusController::TogglePause() {
  // The panels are tested before canPause because GUIActive is set while either is up: canPause
  // would refuse, and the key could never resume the game.
  if (isActive(PauseGUI) || isActive(StoreGUI)) {
    ResumeGame();
    return;
  }
  if (canPause() && GameManager::Instance().gameStarted) PauseGame();
}

void GameMenusController::InitTexts() {
  setLabel(PauseText, StaticStrings::pauseText);
  setLabel(TimeoutText, StaticStrings::timeoutText);
  setLabel(LevelCompleteText, StaticStrings::levelCompleteText);
  setLabel(ScoreLevelFinishText, StaticStrings::scoreLevelCompleteText);
  // Hidden until ShowLevelFinishHighScoreText is called. Its text can be set while it is inactive.
  setActive(HighscoreText, false);
  setLabel(HighscoreText, StaticStrings::highscoreText);
  setLabel(HurryUpText, StaticStrings::hurryUpText);
}

void GameMenusController::openPanel(const char* name) {
  // Only writes the report entry; the caller has already activated the panel.
  LevelReport::record("panel", {{"panel", name}});
}

void GameMenusController::PauseGame() {
  // Repeats the hero part of canPause, because this method is also registered as an operation and
  // can be run without going through TogglePause.
  if (const LevelHero& hero = LevelServices::hero(); hero.heroLevelFinished() || hero.heroIsDead()) return;
  muteMusic(true);
  GUIActive = true;
  engine::Time::setTimeScale(0);
  setActive(MainGUI, false);
  setActive(PauseGUI, true);
  showInter(Enums::AdLocation::Pause);
  hideBanner();
  openPanel("pause");
}

void GameMenusController::ResumeGame() {
  muteMusic(false);
  GUIActive = false;
  engine::Time::setTimeScale(1);
  // Goes through ShowControlsGUI instead of activating MainGUI directly, so the touch controls
  // stay hidden when they are switched off. Both panels are hidden below because this method
  // closes whichever of the two was open.
  ShowControlsGUI();
  setActive(PauseGUI, false);
  setActive(StoreGUI, false);
  showBanner();
  LevelReport::record("resume");
}

void GameMenusController::ShowStoreGUI() {
  // The full canPause test keeps the store from opening on top of another panel or over a hero who
  // is dead or has finished.
  if (!canPause()) return;
  muteMusic(true);
  setActive(MainGUI, false);
  engine::Time::setTimeScale(0);
  GUIActive = true;
  setActive(StoreGUI, true);
  showInter(Enums::AdLocation::Pause);
  hideBanner();
  openPanel("store");
}

void GameMenusController::TimeoutShow() {
  muteMusic(true);
  GUIActive = true;
  engine::Time::setTimeScale(0);
  // TimeoutGUI and this label are shared with GameOverShow, so each of the two writes its own text
  // every time. gameOverShown_ records which one was last, and shownPanel reads it to tell them
  // apart.
  setLabel(TimeoutText, StaticStrings::timeoutText);
  gameOverShown_ = false;
  setActive(MainGUI, false);
  setActive(TimeoutGUI, true);
  showInter(Enums::AdLocation::Pause);
  hideBanner();
  LevelReport::record("timeout");
  openPanel("timeout");
}

void GameMenusController::GameOverShow() {
  // Frozen before the advert is asked for, as every other panel is: the advert keeps the time scale
  // it finds and puts it back when it closes, so asking first would set the level running behind
  // the game-over panel.
  muteMusic(true);
  GUIActive = true;
  engine::Time::setTimeScale(0);
  setLabel(TimeoutText, StaticStrings::gameOverText);
  gameOverShown_ = true;
  setActive(MainGUI, false);
  setActive(TimeoutGUI, true);
  showInter(Enums::AdLocation::GameOver);
  hideBanner();
  LevelReport::record("gameover");
  openPanel("gameover");
}

void GameMenusController::LevelFinishShow(bool gameComplete) {
  // The hurry-up banner is taken down at once and its delayed hide dropped. That call waits on
  // game time, which stops a few lines below, so it would otherwise stay pending behind the panel.
  setActive(HurryUpGUI, false);
  cancelInvoke("HideHurryUp");
  muteMusic(true);
  GUIActive = true;
  engine::Time::setTimeScale(0);
  setActive(LevelFinishGUI, true);
  if (gameComplete) {
    setLabel(LevelCompleteText, StaticStrings::gameFinishedText);
    // After the last level there is nothing to go on to, so the next-level button goes and the
    // other two move to x -60 and 60, evenly spaced about their anchor if they share one. Their
    // heights are kept.
    setActive(levelCompleteNextLevelButton, false);
    auto moveX = [](const engine::Ref<engine::GameObject>& obj, float x) {
      if (!obj) return;
      if (auto* rt = obj->getComponent<engine::RectTransform>()) {
        rt->setAnchoredPosition({x, rt->anchoredPosition().y});
      }
    };
    moveX(levelCompleteRestartButton, -60);
    moveX(levelCompleteMenuButton, 60);
  }
  showInter(Enums::AdLocation::LevelComplete);
  hideBanner();
  openPanel("levelFinish");
}

void GameMenusController::ShowLevelFinishHighScoreText() {
  setActive(HighscoreText, true);
}

void GameMenusController::UpdateLevelFinishHighScoreText(std::string text) {
  setLabel(HighscoreText, std::move(text));
}

void GameMenusController::UpdateLevelFinishStars(int star) {
  // The index counts from 0: with three images, 0 to 2 each light one star and anything else is
  // ignored. One call lights one star, so a three-star result takes three calls.
  if (star < 0 || star >= static_cast<int>(LevelFinishStars.size())) return;
  if (const auto& obj = LevelFinishStars[static_cast<size_t>(star)]) {
    if (auto* img = obj->getComponent<engine::Image>()) img->setSprite(StarEnabledSprite);
  }
}

void GameMenusController::UpdateLevelFinishScoreText(int score) {
  setLabel(ScoreLevelFinishText, std::string(StaticStrings::scoreLevelCompleteText) + "\n" + std::to_string(score));
}

void GameMenusController::EnableLevelFinishButtons() {
  if (LevelFinishGUI) {
    // The buttons are looked up by name, so renaming one in the layout without changing its
    // constant leaves it as it was, with no message.
    for (const char* name : {kRestartButtonName, kMenuButtonName, kNextLevelButtonName}) {
      if (engine::GameObject* o = findDescendant(*LevelFinishGUI, name)) {
        if (auto* b = o->getComponent<engine::Button>()) b->setInteractable(true);
      }
    }
  }
  // The rate prompt is counted here, so its counter moves once for each call that enables the
  // buttons.
  rateStep();
}

void GameMenusController::rateStep() {
  if (SavedProgress::rateWasDone()) return;
  if (!StaticStrings::EnableRateDialog) return;
  // With ShowRateDialogEvery at 3 the saved count runs 0, 1, 2; the call that finds 2 opens the
  // prompt and wraps the count to 0. The setting must not be 0, as the count is taken modulo it.
  // Once rating is done or the dialog is switched off, the count stands still.
  const int c = SavedProgress::rateDialogShowCount();
  if (c == StaticStrings::ShowRateDialogEvery - 1) {
    setActive(RateGUI, true);
    openPanel("rate");
  }
  SavedProgress::setRateDialogShowCount((c + 1) % StaticStrings::ShowRateDialogEvery);
}

void GameMenusController::ShowControlsGUI() {
  setActive(MainGUI, true);
  // The touch controls sit inside MainGUI and would come back with it, so they are switched off
  // again after it is shown.
  if (!StaticStrings::EnableOnScreenControls) setActive(ControlsGUI, false);
}

void GameMenusController::HideMainGUI() {
  setActive(MainGUI, false);
}
void GameMenusController::HideGUIS() {
  setActive(GUIS, false);
}
void GameMenusController::ShowGUIS() {
  setActive(GUIS, true);
}

void GameMenusController::UpdateScoreText(int value, bool reset) {
  GameManager& gm = GameManager::Instance();
  // A reset stores value as it is. Otherwise the new total is whatever SavedProgress::addScore
  // returns, and that result is both kept and shown, so the label cannot differ from the stored
  // score.
  gm.score = reset ? value : SavedProgress::addScore(gm.score, value);
  if (ScoreTextText) ScoreTextText->setText(std::string(StaticStrings::scoreText) + "\n" + std::to_string(gm.score));
}

void GameMenusController::UpdateCoinsText(int value, bool reset) {
  GameManager& gm = GameManager::Instance();
  gm.coins = reset ? value : SavedProgress::addCoins(gm.coins, value);
  if (CoinsTextText) CoinsTextText->setText(std::string(StaticStrings::coinsText) + "\n" + std::to_string(gm.coins));
}

void GameMenusController::UpdateTimeText(int time) {
  // Stored before the label is checked, so timeLeft() answers correctly in a scene without a time
  // label.
  timeLeft_ = time;
  if (TimeTextText) TimeTextText->setText(std::string(StaticStrings::timeText) + "\n" + std::to_string(time));
}

void GameMenusController::ShowHurryUpText() {
  setActive(HurryUpGUI, true);
  invoke("HideHurryUp", 5.0f);
  LevelReport::record("hurryUp");
}

void GameMenusController::HideHurryUp() {
  setActive(HurryUpGUI, false);
}

void GameMenusController::StartGame() {
  engine::Time::setTimeScale(1);
  LevelServices::hud().ShowControlsGUI();
  LevelServices::hero().startTimer();
}

void GameMenusController::RestartLevel() {
  // A checkpoint stays active; but the reloaded level must wait for its own intro again, or the
  // background pause would fire under the loading screen.
  GameManager::Instance().gameStarted = false;
  setActive(LoadingGUI, true);
  loadScene(kGameSceneName);
}

void GameMenusController::LoadNextLevel() {
  GameManager& gm = GameManager::Instance();
  if (gm.CurrentLevel >= StaticStrings::LevelsCount) {
    // There is no level after the last one: back to the menu instead of a level without a map.
    GoToMenu();
    return;
  }
  const int next = gm.CurrentLevel + 1;
  // An unset levelHasMap means no check is made and the next level is opened as it is.
  if (LevelButton::levelHasMap && !LevelButton::levelHasMap(next)) {
    // Never open a level whose map cannot be read: the menu says so, as its level buttons do.
    engine::Log::warning("[GameMenusController] level " + std::to_string(next) + " has no map in this build");
    // The message is left in a static because this scene is about to be replaced; the text has to
    // be set before the menu loads.
    StartGame::pendingToast = LevelButton::kNoMapText;
    GoToMenu();
    return;
  }
  // Raised only after both checks, so a refused move leaves CurrentLevel at the level just played.
  gm.CurrentLevel += 1;
  resetLevelState();
  setActive(LoadingGUI, true);
  loadScene(kGameSceneName);
}

void GameMenusController::GoToMenu() {
  resetLevelState();
  setActive(LoadingGUI, true);
  loadScene(kMenuSceneName);
}

std::optional<std::string> GameMenusController::shownPanel() const {
  // The order matters: the rate prompt opens while the level-finish panel is still active beneath
  // it, so the upper one must be asked about first. The loading, get-ready and hurry-up objects
  // are not reported as panels.
  if (isActive(RateGUI)) return "rate";
  if (isActive(LevelFinishGUI)) return "levelFinish";
  if (isActive(TimeoutGUI)) return gameOverShown_ ? "gameover" : "timeout";
  if (isActive(StoreGUI)) return "store";
  if (isActive(PauseGUI)) return "pause";
  return std::nullopt;
}

}  // namespace game
