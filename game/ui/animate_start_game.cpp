/*
 * Runs the get-ready intro of a level and hands over to play. onCreated marks the intro as running
 * and schedules Begin, which stops game time and starts a real-time wait; when that ends, hide
 * restarts time, shows the controls, starts the hero's timer and picks the music. The introRunning
 * flag in GameManager is shared state: it is cleared by hide, or by onDestroy if hide never ran.
 */
#include "game/ui/animate_start_game.h"

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/core/static_strings.h"

namespace game {

BL_OPERATIONS(AnimateStartGame, engine::Component, BL_OP(AnimateStartGame, Begin), BL_OP(AnimateStartGame, hide))

namespace {
engine::Routine waitThenHide(AnimateStartGame* self, float seconds) {
  co_await engine::waitRealSeconds(seconds);
  self->hide();
}
}  // namespace

void AnimateStartGame::onCreated() {
  GameManager::Instance().introRunning = true;
  invoke("Begin", 0.4f);
  if (text) {
    if (auto* label = text->getComponent<engine::Text>()) {
      label->setText(std::string(StaticStrings::getReadyText) + " " +
                     std::to_string(GameManager::Instance().CurrentLevel));
    }
  }
}

void AnimateStartGame::Begin() {
  engine::Time::setTimeScale(0);
  if (loadingCanvas) loadingCanvas->setActive(false);
  // The banner swings in and out while game time stands still.
  if (text) {
    text->transform().setLocalScale({0.2f, 0.2f, 1});
    engine::TweenOptions o;
    // With the default 1.6 seconds the banner takes 0.48 to grow, leaving about 1.12 at full size
    // before hide.
    o.time = animationSeconds * 0.3f;
    o.ease = engine::EaseType::easeOutBack;
    o.ignoreTimeScale = true;
    engine::Tween::scaleTo(*text, {1, 1, 1}, o);
  }
  startRoutine(waitThenHide(this, animationSeconds));
}

void AnimateStartGame::onDestroy() {
  // An intro that goes before its end (the scene unloads) must not leave the controls waiting.
  if (!hidden) GameManager::Instance().introRunning = false;
}

void AnimateStartGame::hide() {
  gameObject().setActive(false);
  // Sets normal speed outright; no earlier time scale is remembered.
  engine::Time::setTimeScale(1);
  hidden = true;
  GameManager& gm = GameManager::Instance();
  gm.introRunning = false;
  LevelServices::hud().ShowControlsGUI();
  gm.gameStarted = true;
  LevelServices::hero().startTimer();
  LevelServices::hero().resumeHeldControls();
  LevelSounds& music = LevelServices::sounds();
  // A reached checkpoint with a clip outranks the level number: level 20 then plays that clip,
  // otherwise castle music, while level 21 falls to the main music.
  if (gm.checkpointReached && gm.audioClipCheckpoint) {
    music.PlayAudioClip(gm.audioClipCheckpoint);
  } else if (gm.CurrentLevel % 10 == 0) {
    music.PlayCastleMusic();
  } else {
    music.PlayMainMusic();
  }
  LevelReport::record("introEnd");
}

}  // namespace game
