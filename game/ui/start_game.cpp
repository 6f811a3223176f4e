/*
 * Runs the menu scene: on creation it restores normal time, applies the saved mute, chooses which
 * screens to show and builds a strip of level pages, 20 levels to a page, shifted so that the page
 * of the highest unlocked level opens first. The button methods then switch screens, toggle sound
 * or hand over to the ads, system and SDK services. GameManager carries the state shared between
 * menu openings, while the mute flag and the unlocked level come from SavedProgress. The frame
 * update refits the strip except while a slide is running.
 */
#include "game/ui/start_game.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/system_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/monetisation/ads_manager.h"
#include "game/ui/level_select_world_view.h"
#include "game/ui/menu_toast.h"
#include "game/ui/rate_gui_controller.h"
#include "sdk/qgame_sdk.h"

namespace game {

BL_OPERATIONS(StartGame, engine::Component, BL_OP(StartGame, MuteSounds), BL_OP(StartGame, ShowLevelSelectGUI),
              BL_OP(StartGame, ShowMainMenuGUI), BL_OP(StartGame, RateButton), BL_OP(StartGame, OnMoreGameButton),
              BL_OP(StartGame, InitWorldsGUI))

namespace {
// Rounds up, so a part-filled last page still counts: 40 levels give 59 / 20 = 2 pages, 41 give 60
// / 20 = 3.
int pageCount() {
  return (StaticStrings::LevelsCount + 19) / 20;
}
}  // namespace

void StartGame::onCreated() {
  GameManager& gm = GameManager::Instance();
  engine::Time::setTimeScale(1);
  // A slide cut short by leaving the menu never re-armed the arrows; every opening starts with them on.
  gm.canSlideWorlds = true;
  if (DialogGUI) DialogGUI->setActive(true);
  if (SavedProgress::soundMuted()) {
    setSoundPicture(1);
    engine::AudioListener::setVolume(0);
  }
  // The frame rate (StaticStrings::TargetFrameRate) is the app loop's: it runs at 60 already.
  if (gm.firstStart) {
    // Cleared here so that later menu openings take the other branch, which shows the level select
    // and asks for an ad.
    gm.firstStart = false;
    if (MenuGUI) MenuGUI->setActive(true);
    if (LevelSelectGUI) LevelSelectGUI->setActive(false);
  } else {
    if (MenuGUI) MenuGUI->setActive(true);
    if (LevelSelectGUI) LevelSelectGUI->setActive(true);
    AdsManager::Instance().showInter(Enums::AdLocation::GameStart);
  }
  gm.loadingGUIMenu = LoadingGUI;
  InitWorldsGUI();
  refreshMoreGames();
  engine::Log::info("[StartGame] menu opened");
  // The message is static, so it outlives the scene that set it; clearing it once shown keeps it
  // from appearing again on the next opening.
  if (!pendingToast.empty()) {
    MenuToast::Show(pendingToast);
    pendingToast.clear();
  }
}

void StartGame::update() {
  // The window may change shape at any time; a slide in progress keeps the scale it started with.
  if (ButtonsGUI && GameManager::Instance().canSlideWorlds) LevelSelectWorldView::fitStrip(*ButtonsGUI);
  if (LevelSelectGUI && LevelSelectGUI->activeSelf() && engine::Input::getActionDown(engine::Action::Pause)) {
    ShowMainMenuGUI();
  }
}

void StartGame::refreshMoreGames() {
  if (MoreGameButton) MoreGameButton->gameObject().setActive(QGame::QGameSdk::Instance().HasMoreGame());
}

void StartGame::setSoundPicture(int index) {
  // The index goes straight into the two-element soundSprites, so callers must pass 0 or 1.
  if (!SoundButton) return;
  if (auto* img = SoundButton->getComponent<engine::Image>()) img->setSprite(soundSprites[static_cast<size_t>(index)]);
}

void StartGame::MuteSounds() {
  if (SavedProgress::soundMuted()) {
    engine::AudioListener::setVolume(1);
    setSoundPicture(0);
    SavedProgress::setSoundMuted(false);
  } else {
    engine::AudioListener::setVolume(0);
    setSoundPicture(1);
    SavedProgress::setSoundMuted(true);
  }
}

void StartGame::ShowLevelSelectGUI() {
  if (LevelSelectGUI) LevelSelectGUI->setActive(true);
  AdsManager::Instance().showInter(Enums::AdLocation::GameStart);
}

void StartGame::ShowMainMenuGUI() {
  if (LevelSelectGUI) LevelSelectGUI->setActive(false);
}

void StartGame::RateButton() {
  const std::string url = RateGUIController::storePageUrl();
  engine::Log::info("[StartGame] open " + url);
  engine::SystemServices::openUrl(url);
}

void StartGame::OnMoreGameButton() {
  engine::Log::info("打开更多精彩");
  QGame::QGameSdk::Instance().OpenMoreGame();
}

// Levels count from 1, hence the minus one: level 20 gives 19 / 20 = page 0, level 21 gives page
// 1. The max turns a saved 0 into level 1.
int StartGame::openingPage() {
  const int m = SavedProgress::maxUnlockedLevel();
  const int p = (std::max(m, 1) - 1) / 20;
  if (p >= pageCount()) {
    engine::Log::error("[StartGame] saved MAX_UNLOCKED_LVL " + std::to_string(m) + " is past the last world; " +
                       "opening the last one");
    return pageCount() - 1;
  }
  return p;
}

void StartGame::InitWorldsGUI() {
  if (!ButtonsGUI || !levelSelectWorldView) {
    engine::Log::error("[StartGame] the level select has no strip or page template");
    return;
  }
  LevelSelectWorldView::fitStrip(*ButtonsGUI);
  auto* rt = ButtonsGUI->getComponent<engine::RectTransform>();
  const int p = openingPage();
  const float s = ButtonsGUI->transform().localScale().x;
  // Both horizontal offsets move by the same amount, so the strip goes left without changing
  // width. For page 2 at scale 0.5 the shift is one whole kPageWidth. It is relative to the
  // current offsets, not an absolute position.
  if (rt) {
    const float dx = -LevelSelectWorldView::kPageWidth * s * static_cast<float>(p);
    rt->setOffsetMin({rt->offsetMin().x + dx, rt->offsetMin().y});
    rt->setOffsetMax({rt->offsetMax().x + dx, rt->offsetMax().y});
  }
  for (int w = 0; w < pageCount(); ++w) {
    engine::GameObject& page =
        engine::instantiate(*levelSelectWorldView, {}, engine::Quat::identity(), &ButtonsGUI->transform());
    page.setName("World" + std::to_string(w + 1));
    if (auto* view = page.getComponent<LevelSelectWorldView>()) {
      view->strip = ButtonsGUI;
      view->Init(w);
    }
  }
  LevelSelectWorldView::layoutPages(*ButtonsGUI);
}

}  // namespace game
