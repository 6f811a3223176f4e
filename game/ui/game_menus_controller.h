#pragma once
// The level scene's HUD controller: the score, coin and time labels, the touch controls, and every
// panel shown over the running level (pause, time-out / game over, level finish, hurry-up banner,
// store, rate prompt, loading screen), plus the moves between scenes (restart, next level, menu).
//
// The game is frozen by the time scale: 0 while a panel covers the level, 1 while it plays. Opening
// a panel mutes the music, asks for an interstitial advert and hides the banner; closing the pause or
// store panel undoes that.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"

namespace engine {
class Text;
}

namespace game {

class GameMenusController : public engine::Component, public LevelHud {
 public:
  // --- panels (scene objects, set on the scene object) ---
  engine::Ref<engine::GameObject> GUIS;         // parent of every HUD panel
  engine::Ref<engine::GameObject> MainGUI;      // score, coins, time, pause and store buttons, controls
  engine::Ref<engine::GameObject> ControlsGUI;  // the touch controls inside MainGUI
  engine::Ref<engine::GameObject> LoadingGUI;
  engine::Ref<engine::GameObject> PauseGUI;
  engine::Ref<engine::GameObject> GetReadyGUI;  // carries AnimateStartGame
  engine::Ref<engine::GameObject> TimeoutGUI;   // time-out and game over
  engine::Ref<engine::GameObject> StoreGUI;
  engine::Ref<engine::GameObject> RateGUI;
  // Holds the children named "RestartButton", "MenuButton" and "NextLevelButton".
  engine::Ref<engine::GameObject> LevelFinishGUI;
  std::vector<engine::Ref<engine::GameObject>> LevelFinishStars;  // star images 0..2
  engine::Sprite StarEnabledSprite;
  engine::Ref<engine::GameObject> HurryUpGUI;

  // --- objects carrying one text label each ---
  engine::Ref<engine::GameObject> PauseText;
  engine::Ref<engine::GameObject> TimeoutText;
  engine::Ref<engine::GameObject> LevelCompleteText;
  engine::Ref<engine::GameObject> ScoreLevelFinishText;
  engine::Ref<engine::GameObject> HighscoreText;
  engine::Ref<engine::GameObject> ScoreText;
  engine::Ref<engine::GameObject> TimeText;
  engine::Ref<engine::GameObject> CoinsText;
  engine::Ref<engine::GameObject> HurryUpText;

  // The level-finish buttons, for layout.
  engine::Ref<engine::GameObject> levelCompleteRestartButton;
  engine::Ref<engine::GameObject> levelCompleteNextLevelButton;
  engine::Ref<engine::GameObject> levelCompleteMenuButton;

  // Cached labels of CoinsText, TimeText, ScoreText.
  engine::Ref<engine::Text> CoinsTextText;
  engine::Ref<engine::Text> TimeTextText;
  engine::Ref<engine::Text> ScoreTextText;

  // A panel covers the level (pause, store, time-out, game over, level finish).
  bool GUIActive = false;

  void onCreated() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void update() override;

  void InitTexts();
  void PauseGame();
  void ResumeGame();
  void ShowStoreGUI();
  void TimeoutShow() override;
  void GameOverShow() override;
  void LevelFinishShow(bool gameComplete) override;
  void ShowLevelFinishHighScoreText() override;
  void UpdateLevelFinishHighScoreText(std::string text) override;
  void UpdateLevelFinishStars(int star) override;
  void UpdateLevelFinishScoreText(int score) override;
  void EnableLevelFinishButtons() override;
  void ShowControlsGUI() override;
  void HideMainGUI() override;
  void HideGUIS();
  void ShowGUIS();
  // Adds value to the score (or sets it when reset) and shows the total.
  void UpdateScoreText(int value, bool reset) override;
  void UpdateCoinsText(int value, bool reset) override;
  void UpdateTimeText(int time) override;
  // Shows the hurry-up banner for 5 s of game time.
  void ShowHurryUpText() override;
  void attachOnScreenControls() override;
  void HideHurryUp();
  void StartGame();
  void RestartLevel();
  void LoadNextLevel();
  void GoToMenu();

  // Escape, the gamepad's Start and the pause button: pause while playing, resume while paused.
  void TogglePause();
  // No panel is up and the hero is neither dead nor finished: a pause or the store may open.
  bool canPause() const;

  // --- for the report and tests ---
  // The time the time label shows.
  int timeLeft() const { return timeLeft_; }
  // The panel covering the level: "pause", "store", "timeout", "gameover", "levelFinish", "rate", or
  // nothing while the level plays (or the intro runs).
  std::optional<std::string> shownPanel() const;

  BL_OPERATIONS_DECLARE();

 private:
  void openPanel(const char* name);
  void rateStep();
  int timeLeft_ = 0;
  bool gameOverShown_ = false;
};

// Names of the level-finish panel's buttons.
inline constexpr const char* kRestartButtonName = "RestartButton";
inline constexpr const char* kMenuButtonName = "MenuButton";
inline constexpr const char* kNextLevelButtonName = "NextLevelButton";

}  // namespace game
