#include "game/ui/level_button.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/ui/menu_scene.h"
#include "game/ui/menu_toast.h"

namespace game {

std::function<bool(int)> LevelButton::levelHasMap;

BL_OPERATIONS(LevelButton, engine::Component, BL_OP(LevelButton, LoadLevel))

void LevelButton::InitButton(int level, float x, float y) {
  lvl = level;
  if (textObject && !text) text = textObject->getComponent<engine::Text>();
  if (auto* rt = getComponent<engine::RectTransform>()) rt->setAnchoredPosition({x, y});

  const int k = SavedProgress::stars(lvl);
  const bool open = lvl < 2 || SavedProgress::levelUnlocked(lvl) || unlockAllLevels;
  if (open) {
    if (lvl % 10 == 0) {
      if (textObject) textObject->setActive(false);
      if (castleImage) castleImage->setActive(true);
    }
    if (text) text->setText(std::to_string(lvl));
    locked = false;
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
  if (locked) return;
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
  gm.CurrentLevel = lvl;
  engine::SceneManager::loadScene(kGameSceneName);
}

}  // namespace game
