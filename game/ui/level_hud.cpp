/*
 * Creates the level interface in code: small helpers make positioned objects, labels, panels and
 * buttons, and buildLevelHud assembles them under one canvas. What the controller has to reach is
 * stored in its public fields, and the buttons call back into it through Refs that are checked at
 * press time. Creation order matters, because later siblings lie over earlier ones: the HUD comes
 * first, then the panels, toasts, get-ready intro, loading screen and settings.
 */
#include "game/ui/level_hud.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sounds_manager.h"
#include "game/core/static_strings.h"
#include "game/ui/animate_start_game.h"
#include "game/ui/fps_script.h"
#include "game/ui/game_menus_controller.h"
#include "game/ui/loading_canvas.h"
#include "game/ui/rate_gui_controller.h"
#include "game/ui/keyboard_menu.h"
#include "game/ui/menu_widgets.h"
#include "game/ui/settings_panel.h"
#include "game/ui/store_panel.h"
#include "game/ui/toast_mgr.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Shared inputs of the builders below. Without an atlas, sprite() returns an empty Sprite, so the
// interface is still built, only without those pictures.
struct Hud {
  std::shared_ptr<const engine::SpriteAtlas> ui;
  engine::Ref<SoundsManager> sounds;
  engine::Sprite sprite(const char* name) const { return ui ? ui->get(name) : engine::Sprite{}; }
};

// The one anchor serves as both minimum and maximum, so the size stays fixed and pos counts from
// that point of the parent, with y upwards. PauseButton, for example, uses anchor {1, 1}, pos
// {-40, -36} and size 48, so with the centre pivot it spans 64 to 16 units left of the window's
// right edge.
GameObject& rect(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 Vec2 pivot = {0.5f, 0.5f}) {
  GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().place(anchor, anchor, pivot, pos, size);
  return o;
}

GameObject& stretched(GameObject& parent, const std::string& name) {
  GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().stretch();
  return o;
}

engine::Text& label(GameObject& obj, const std::string& text, float size, engine::TextAnchor align,
                    Color color = Color::white()) {
  auto& t = obj.addComponent<engine::Text>(text);
  t.setFontSize(size);
  t.alignment = align;
  t.setColor(color);
  return t;
}

GameObject& textObject(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       const std::string& text, float fontSize, engine::TextAnchor align) {
  GameObject& o = rect(parent, name, anchor, pos, size);
  label(o, text, fontSize, align);
  return o;
}

// A full-window dimmer with a framed box in the middle; returns the box.
GameObject& panel(const Hud& hud, GameObject& parent, const std::string& name, Vec2 boxSize, GameObject** root) {
  // The root p is what callers store and switch, so dimmer and box vanish together, while the
  // contents go into the returned box. The panel is left active; hiding it is up to the caller.
  GameObject& p = stretched(parent, name);
  p.addComponent<engine::Image>().setColor({0, 0, 0, 0.55f});
  GameObject& box = rect(p, "Box", {0.5f, 0.5f}, {0, 0}, boxSize);
  auto& img = box.addComponent<engine::Image>(hud.sprite("panel"));
  img.setColor({1, 1, 1, 0.96f});
  *root = &p;
  return box;
}

GameObject& button(const Hud& hud, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                   const std::string& caption, std::function<void()> onClick, Vec2 size = {150, 50}) {
  GameObject& b = rect(parent, name, anchor, pos, size);
  b.addComponent<engine::Image>(hud.sprite("button_plain"));
  auto& btn = b.addComponent<engine::Button>();
  // The Button keeps this listener after the function returns, so the sound manager is captured as
  // a Ref and looked up on each press. onClick is called without a test, so callers must pass a
  // non-empty function.
  btn.onClick().addListener([sounds = hud.sounds, onClick = std::move(onClick)] {
    if (SoundsManager* s = sounds.get()) s->PlayButtonClick();
    onClick();
  });
  GameObject& c = stretched(b, "Text");
  label(c, caption, 22, engine::TextAnchor::MiddleCenter);
  return b;
}

GameObject& button(const Hud& hud, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                   const std::string& caption, engine::Ref<GameMenusController> menus,
                   void (GameMenusController::*op)()) {
  return button(hud, parent, name, anchor, pos, caption, [menus, op] {
    if (GameMenusController* m = menus.get()) (m->*op)();
  });
}

}  // namespace

GameMenusController& buildLevelHud(engine::Scene& scene, const LevelHudOptions& options) {
  Hud hud;
  hud.ui = engine::SpriteAtlas::load("Sprites/ui.atlas");

  GameObject& soundsObj = scene.createObject("SoundsManager");
  auto& click = soundsObj.addComponent<engine::AudioSource>(engine::SoundLibrary::clip("button_click"));
  auto& sounds = soundsObj.addComponent<SoundsManager>();
  sounds.ButtonClick = &click;
  // Has to be set before any button is built: button() copies this Ref into its listener, so a
  // button made earlier would keep an empty one and stay silent.
  hud.sounds = &sounds;

  GameObject& canvasObj = scene.createObject("GameGUI");
  canvasObj.addComponent<engine::Canvas>().sortingOrder = 10;
  canvasObj.addComponent<engine::RectTransform>();
  GameObject& guis = stretched(canvasObj, "GUIS");
  auto& menus = canvasObj.addComponent<GameMenusController>();
  engine::Ref<GameMenusController> menusRef(&menus);
  menus.GUIS = &guis;

  // --- the HUD proper ---
  GameObject& main = stretched(guis, "MainGUI");
  menus.MainGUI = &main;
  using TA = engine::TextAnchor;
  // Dark plates behind the numbers keep them readable over any sky.
  for (auto [anchor, x, w] : {std::tuple{Vec2{0, 1}, 84.0f, 150.0f}, std::tuple{Vec2{0.5f, 1}, -8.0f, 170.0f},
                              std::tuple{Vec2{1, 1}, -176.0f, 140.0f}}) {
    // Made before the texts so that it lies under them. The left plate, at 84 with width 150,
    // spans 9 to 159; ScoreText, at 94 with width 130, spans 29 to 159 and so keeps 20 units of
    // margin on its left.
    GameObject& plate = rect(main, "Plate", anchor, {x, -36}, {w, 58});
    plate.addComponent<engine::Image>(hud.sprite("panel")).setColor({1, 1, 1, 0.7f});
  }
  // Caption and number share one Text with a line break between them, so whoever updates the
  // number must write the caption again too.
  menus.ScoreText = &textObject(main, "ScoreText", {0, 1}, {94, -36}, {130, 56},
                                std::string(StaticStrings::scoreText) + "\n0", 22, TA::MiddleLeft);
  GameObject& coinIcon = rect(main, "CoinIcon", {0.5f, 1}, {-70, -36}, {24, 24});
  coinIcon.addComponent<engine::Image>(hud.sprite("icon_coin"));
  menus.CoinsText = &textObject(main, "CoinsText", {0.5f, 1}, {10, -36}, {130, 60},
                                std::string(StaticStrings::coinsText) + "\n0", 22, TA::MiddleLeft);
  menus.TimeText = &textObject(
      main, "TimeText", {1, 1}, {-170, -36}, {130, 60},
      std::string(StaticStrings::timeText) + "\n" + std::to_string(StaticStrings::TimeForLevel), 22, TA::MiddleLeft);
  GameObject& pause = rect(main, "PauseButton", {1, 1}, {-40, -36}, {48, 48});
  pause.addComponent<engine::Image>(hud.sprite("pause"));
  pause.addComponent<engine::Button>().onClick().addListener([menusRef] {
    if (GameMenusController* m = menusRef.get()) m->PauseGame();
  });
  GameObject& store = rect(main, "StoreButton", {0, 1}, {210, -36}, {48, 48});
  store.addComponent<engine::Image>(hud.sprite("icon_store"));
  store.addComponent<engine::Button>().onClick().addListener([menusRef] {
    if (GameMenusController* m = menusRef.get()) m->ShowStoreGUI();
  });
  GameObject& controls = stretched(main, "ControlsGUI");
  menus.ControlsGUI = &controls;

  // --- hurry-up banner ---
  GameObject& hurry = rect(guis, "HurryUpGUI", {0.5f, 0.5f}, {0, 120}, {320, 70});
  hurry.addComponent<engine::Image>().setColor({0.75f, 0.1f, 0.1f, 0.85f});
  menus.HurryUpGUI = &hurry;
  GameObject& hurryText = stretched(hurry, "HurryUpText");
  label(hurryText, StaticStrings::hurryUpText, 36, TA::MiddleCenter, {1, 0.95f, 0.4f, 1});
  menus.HurryUpText = &hurryText;

  // --- pause ---
  GameObject* pauseRoot = nullptr;
  GameObject& pauseBox = panel(hud, guis, "PauseGUI", {360, 260}, &pauseRoot);
  menus.PauseGUI = pauseRoot;
  menus.PauseText = &textObject(pauseBox, "PauseText", {0.5f, 1}, {0, -50}, {300, 50}, StaticStrings::pauseText, 38,
                                TA::MiddleCenter);
  GameObject& resumeB =
      button(hud, pauseBox, "ResumeButton", {0.5f, 0.5f}, {0, 0}, "继续", menusRef, &GameMenusController::ResumeGame);
  // The box reaches 180 to either side of its centre. Buttons 150 wide at -80 and 80 span 5 to 155
  // on each side, leaving 10 between them and 25 to the box edge.
  GameObject& pauseRestartB = button(hud, pauseBox, "RestartButton", {0.5f, 0}, {-80, 50}, "重来", menusRef,
                                     &GameMenusController::RestartLevel);
  GameObject& pauseMenuB =
      button(hud, pauseBox, "MenuButton", {0.5f, 0}, {80, 50}, "菜单", menusRef, &GameMenusController::GoToMenu);
  // The settings gear in the box's corner; the panel itself is built last, over everything.
  auto settingsRef = std::make_shared<engine::Ref<SettingsPanel>>();
  GameObject& settingsB = rect(pauseBox, "SettingsButton", {1, 1}, {-34, -34}, {44, 44});
  settingsB.addComponent<engine::Image>(menu::sheetSprite("settings", "gear"));
  // The settings panel does not exist yet, so the listener holds a shared pointer to a Ref that is
  // still empty. Assigning through the same pointer near the end of the build fills it for this
  // listener too; a plain Ref captured by value here would stay empty.
  settingsB.addComponent<engine::Button>().onClick().addListener([sounds = hud.sounds, settingsRef] {
    if (SoundsManager* s = sounds.get()) s->PlayButtonClick();
    if (SettingsPanel* p = settingsRef->get()) p->open();
  });
  auto& pauseKeys = pauseRoot->addComponent<KeyboardMenu>();
  pauseKeys.buttons = {&resumeB, &pauseRestartB, &pauseMenuB, &settingsB};
  pauseRoot->setActive(false);

  // --- time-out / game over ---
  GameObject* timeoutRoot = nullptr;
  GameObject& timeoutBox = panel(hud, guis, "TimeoutGUI", {360, 220}, &timeoutRoot);
  menus.TimeoutGUI = timeoutRoot;
  menus.TimeoutText = &textObject(timeoutBox, "TimeoutText", {0.5f, 1}, {0, -60}, {300, 60}, StaticStrings::timeoutText,
                                  40, TA::MiddleCenter);
  button(hud, timeoutBox, "RestartButton", {0.5f, 0}, {-80, 50}, "重来", menusRef, &GameMenusController::RestartLevel);
  button(hud, timeoutBox, "MenuButton", {0.5f, 0}, {80, 50}, "菜单", menusRef, &GameMenusController::GoToMenu);
  timeoutRoot->setActive(false);

  // --- level finish ---
  GameObject* finishRoot = nullptr;
  // The buttons sit inside the panel's frame (the panel picture's two outer art pixels, stretched)
  // and clear of each other also where the finished game moves two of them to x -60 and 60.
  constexpr Vec2 kFinishButton{112, 48};
  // At 112 wide, buttons at -146, 0 and 146 span -202 to -90, -56 to 56 and 90 to 202, inside the
  // box's half width of 240. Moved to -60 and 60, two of them span -116 to -4 and 4 to 116, still
  // 8 apart.
  constexpr float kFinishButtonX = 146, kFinishButtonY = 56;
  GameObject& finishBox = panel(hud, guis, "LevelFinishGUI", {480, 340}, &finishRoot);
  menus.LevelFinishGUI = finishRoot;
  menus.LevelCompleteText = &textObject(finishBox, "LevelCompleteText", {0.5f, 1}, {0, -40}, {400, 50},
                                        StaticStrings::levelCompleteText, 36, TA::MiddleCenter);
  for (int i = 0; i < 3; ++i) {
    GameObject& star = rect(finishBox, "Star" + std::to_string(i), {0.5f, 1}, {-70.0f + 70.0f * i, -105}, {56, 56});
    // The first star is built lit and the other two dark. LevelFinishStars is filled from left to
    // right, at x -70, 0 and 70, so its index is also the star's place.
    star.addComponent<engine::Image>(hud.sprite(i == 0 ? "star_on" : "star_off"));
    menus.LevelFinishStars.emplace_back(&star);
  }
  menus.StarEnabledSprite = hud.sprite("star_on");
  menus.ScoreLevelFinishText = &textObject(finishBox, "ScoreLevelFinishText", {0.5f, 0.5f}, {0, -10}, {300, 60},
                                           StaticStrings::scoreLevelCompleteText, 24, TA::MiddleCenter);
  menus.HighscoreText = &textObject(finishBox, "HighscoreText", {0.5f, 0.5f}, {0, -55}, {300, 30},
                                    StaticStrings::highscoreText, 20, TA::MiddleCenter);
  // Wraps the method in a lambda because the button() overload that takes a method has no size
  // parameter, and these buttons need kFinishButton.
  auto finishButton = [&](const char* name, float x, const char* caption, void (GameMenusController::*op)()) -> GameObject& {
    return button(hud, finishBox, name, {0.5f, 0}, {x, kFinishButtonY}, caption,
                  [menusRef, op] {
                    if (GameMenusController* m = menusRef.get()) (m->*op)();
                  },
                  kFinishButton);
  };
  GameObject& restartB = finishButton(kRestartButtonName, -kFinishButtonX, "重来", &GameMenusController::RestartLevel);
  GameObject& nextB = finishButton(kNextLevelButtonName, 0, "下一关", &GameMenusController::LoadNextLevel);
  GameObject& menuB = finishButton(kMenuButtonName, kFinishButtonX, "菜单", &GameMenusController::GoToMenu);
  // All three start out unable to take a press. The controller receives them just below, and they
  // must be made interactable before the player can leave the panel through them.
  for (GameObject* b : {&restartB, &nextB, &menuB}) b->getComponent<engine::Button>()->setInteractable(false);
  menus.levelCompleteRestartButton = &restartB;
  menus.levelCompleteNextLevelButton = &nextB;
  menus.levelCompleteMenuButton = &menuB;
  finishRoot->setActive(false);

  // --- store ---
  GameObject& storeRoot = stretched(guis, "StoreGUI");
  buildStorePanel(storeRoot, [menusRef] {
    if (GameMenusController* m = menusRef.get()) m->ResumeGame();
  });
  menus.StoreGUI = &storeRoot;

  // --- rate prompt (its content comes with the dialogs) ---
  GameObject* rateRoot = nullptr;
  GameObject& rateBox = panel(hud, guis, "RateGUI", {460, 250}, &rateRoot);
  menus.RateGUI = rateRoot;
  auto& rate = rateRoot->addComponent<RateGUIController>();
  engine::Ref<RateGUIController> rateRef(&rate);
  rate.gui = rateRoot;
  rate.text = &textObject(rateBox, "Text", {0.5f, 1}, {0, -70}, {420, 90}, "", 22, TA::MiddleCenter);
  // Turns a RateGUIController method into a listener. The inner lambda holds its own copies of
  // rateRef and op, so it does not depend on this function's locals once the build is over.
  auto rateOp = [rateRef](void (RateGUIController::*op)()) {
    return [rateRef, op] {
      if (RateGUIController* r = rateRef.get()) (r->*op)();
    };
  };
  // The prompt's text and captions start empty. At 120 wide, the buttons at -140, 0 and 140 stand
  // 20 apart and end at 200, within the box's half width of 230.
  rate.okButton =
      &button(hud, rateBox, "OkButton", {0.5f, 0}, {-140, 50}, "", rateOp(&RateGUIController::OpenStore), {120, 48});
  rate.laterButton =
      &button(hud, rateBox, "LaterButton", {0.5f, 0}, {0, 50}, "", rateOp(&RateGUIController::LaterShow), {120, 48});
  rate.neverButton =
      &button(hud, rateBox, "NeverButton", {0.5f, 0}, {140, 50}, "", rateOp(&RateGUIController::NeverShow), {120, 48});

  // --- toasts (messages from the store and the SDK) ---
  GameObject& toastPanel = rect(guis, "ToastPanel", {0.5f, 0}, {0, 120}, {420, 56});
  toastPanel.addComponent<engine::Image>(hud.sprite("panel")).setColor({1, 1, 1, 0.9f});
  GameObject& toastLabel = stretched(toastPanel, "Text");
  auto& toastText = label(toastLabel, "", 22, TA::MiddleCenter);
  // The manager sits on the canvas rather than on the panel, so switching the panel off does not
  // switch off the object that carries the manager.
  auto& toasts = canvasObj.addComponent<ToastMgr>();
  toasts.panel = &toastPanel;
  toasts.toastText = &toastText;

  // --- frame rate (development builds with a window) ---
  if (options.showFrameRate) {
    GameObject& fps = rect(canvasObj, "FPS", {0, 0}, {70, 16}, {140, 24});
    label(fps, "", 16, TA::MiddleLeft);
    fps.addComponent<FPSScript>();
  }

  // --- get-ready intro ---
  GameObject& ready = stretched(guis, "GetReadyGUI");
  ready.addComponent<engine::Image>().setColor({0.05f, 0.05f, 0.12f, 0.85f});
  menus.GetReadyGUI = &ready;
  GameObject& readyText = rect(ready, "Text", {0.5f, 0.5f}, {0, 0}, {500, 140});
  label(readyText, StaticStrings::getReadyText, 44, TA::MiddleCenter, {1, 0.9f, 0.3f, 1});

  // --- loading screen ---
  GameObject& loading = stretched(guis, "LoadingGUI");
  // Opaque and made after the get-ready screen, so it covers that screen as long as it is active.
  loading.addComponent<engine::Image>().setColor({0.02f, 0.02f, 0.05f, 1});
  GameObject& loadingPicture = stretched(loading, "Background");
  loadingPicture.addComponent<engine::Image>().setColor({0.55f, 0.55f, 0.6f, 1});
  GameObject& loadingText = rect(loading, "Text", {0.5f, 0}, {0, 60}, {400, 50});
  label(loadingText, "", 28, TA::MiddleCenter);
  menus.LoadingGUI = &loading;
  // LoadingCanvas::onCreated reads background, text and backgrounds, so all three must be filled
  // before it runs.
  auto& loadingCanvas = loading.addComponent<LoadingCanvas>();
  loadingCanvas.background = &loadingPicture;
  loadingCanvas.text = &loadingText;
  if (auto backs = engine::SpriteAtlas::load("Sprites/backgrounds.atlas")) {
    // The order must follow the worlds, because the picture is chosen by an index worked out from
    // the level number: level 21 takes element 1. If the atlas does not load, the list stays empty
    // and LoadingCanvas leaves the image unchanged.
    for (const char* w : {"world1_far", "world2_far", "world3_far", "world4_far"}) {
      loadingCanvas.backgrounds.push_back(backs->get(w));
    }
  }

  // --- settings (from the pause panel), over everything ---
  SettingsPanelOptions settingsOptions;
  settingsOptions.playMusicWhileOpen = true;
  *settingsRef = &buildSettingsPanel(guis, settingsOptions);

  // Added this late because it needs the loading screen, which is built after the get-ready screen
  // so as to lie over it.
  auto& intro = ready.addComponent<AnimateStartGame>();
  intro.loadingCanvas = &loading;
  intro.GUI = &guis;
  intro.text = &readyText;
  return menus;
}

}  // namespace game
