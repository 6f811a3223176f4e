/*
 * Sets up one level button of the menu and handles a press on it. InitButton reads the saved stars
 * and unlock state and settles how the button looks and whether it is locked. LoadLevel then
 * relies on that flag: a locked button shakes, a level without a map shows a toast, and otherwise
 * the menu music stops and the game scene loads with the chosen level in GameManager.
 */
#include "game/ui/level_button.h"

#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/ui/menu_scene.h"
#include "game/ui/menu_toast.h"

namespace game {

// While this is unset no map check is made and each unlocked level can be opened.
std::function<bool(int)> LevelButton::levelHasMap;

BL_OPERATIONS(LevelButton, engine::Component, BL_OP(LevelButton, LoadLevel))

void LevelButton::InitButton(int level, float x, float y) {
  lvl = level;
  if (textObject && !text) text = textObject->getComponent<engine::Text>();
  if (auto* rt = getComponent<engine::RectTransform>()) rt->setAnchoredPosition({x, y});

  const int k = SavedProgress::stars(lvl);
  // Levels below 2 are open whatever the save says, so a new player has somewhere to start.
  const bool open = lvl < 2 || SavedProgress::levelUnlocked(lvl) || unlockAllLevels;
  if (open) {
    // Every tenth level (10, 20 and so on) shows the castle instead of its number once it is open.
    if (lvl % 10 == 0) {
      if (textObject) textObject->setActive(false);
      if (castleImage) castleImage->setActive(true);
    }
    if (text) text->setText(std::to_string(lvl));
    locked = false;
    // One to three stars pick sprites 0 to 2, and the early return keeps the stars object from
    // being hidden at the end.
    if (k >= 1 && k <= 3) {
      if (stars) {
        if (auto* img = stars->getComponent<engine::Image>()) img->setSprite(starsSprites[static_cast<size_t>(k - 1)]);
      }
      return;
    }
    if (k != 0) {
      engine::Log::error("[LevelButton] level " + std::to_string(lvl) + ": saved stars " + std::to_string(k) +
                         " are outside 1..3; none shown");
    }
  } else {
    if (textObject) textObject->setActive(false);
    if (auto* img = getComponent<engine::Image>()) img->setSprite(lockedSprite);
    locked = true;
  }
  if (stars) stars->setActive(false);
}

void LevelButton::LoadLevel() {
  if (locked) {
    LockedFeedback();
    return;
  }
  if (levelHasMap && !levelHasMap(lvl)) {
    engine::Log::warning("[LevelButton] level " + std::to_string(lvl) + " has no map in this build");
    MenuToast::Show(kNoMapText);
    return;
  }
  if (engine::GameObject* music = engine::findObjectByName("MenuController")) {
    if (auto* source = music->getComponent<engine::AudioSource>()) source->stop();
  } else {
    engine::Log::error("[LevelButton] no \"MenuController\" object with the menu music to stop");
  }
  GameManager& gm = GameManager::Instance();
  if (gm.loadingGUIMenu) gm.loadingGUIMenu->setActive(true);
  // Must be set before the scene loads, as GameManager is what carries the choice out of the menu.
  gm.CurrentLevel = lvl;
  engine::SceneManager::loadScene(kGameSceneName);
}

void LevelButton::LockedFeedback() {
  if (engine::SoundLibrary::has(kLockedSound)) engine::AudioSystem::playOneShot(engine::SoundLibrary::clip(kLockedSound));
  auto* rt = getComponent<engine::RectTransform>();
  // A press during a shake must not start another: it would take a displaced position as home and
  // leave the button off its place.
  if (!rt || shaking_) return;
  shaking_ = true;
  home_ = rt->anchoredPosition();
  const engine::Vec2 home = home_;
  engine::Ref<LevelButton> self(this);
  engine::TweenOptions o;
  o.time = kShakeSeconds;
  o.ignoreTimeScale = true;
  // Three swings either way, dying out, then back home.
  o.onUpdateValue = [self, home](float t) {
    if (!self) return;
    // The offset fades with t: at t = 1/12 the sine is 1 and the offset is 11/12 of kShakeUnits,
    // and at t = 1 it is 0.
    const float dx = kShakeUnits * std::sin(t * 6.0f * std::numbers::pi_v<float>) * (1 - t);
    if (auto* r = self->getComponent<engine::RectTransform>()) r->setAnchoredPosition({home.x + dx, home.y});
  };
  o.onCompleteCall = [self, home] {
    if (!self) return;
    if (auto* r = self->getComponent<engine::RectTransform>()) r->setAnchoredPosition(home);
    self->shaking_ = false;
  };
  engine::Tween::valueTo(gameObject(), 0, 1, o);
}

void LevelButton::onDisable() {
  if (!shaking_) return;
  // The shake is cut short here, so the position and the flag are restored by hand; otherwise the
  // button could stay displaced and refuse later shakes.
  engine::Tween::stop(gameObject());
  if (auto* rt = getComponent<engine::RectTransform>()) rt->setAnchoredPosition(home_);
  shaking_ = false;
}

}  // namespace game
