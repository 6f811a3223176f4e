/*
 * Builds the start scene, the menu scene and a store testbed in code, out of the small helpers in
 * menu_widgets. Level buttons and world pages are described by template builders, whose addresses
 * go to the StartGame controller together with the screens it switches. In the menu scene the
 * screens come first and the controller after them, because its fields point at finished objects;
 * the click handlers that call it are attached last. Handlers hold a Ref to their target and test
 * it at the click.
 */
#include "game/ui/menu_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/game_setting.h"
#include "game/core/static_strings.h"
#include "game/monetisation/ads_controller.h"
#include "game/monetisation/iap_controller.h"
#include "game/monetisation/qgame_manager.h"
#include "game/ui/keyboard_menu.h"
#include "game/ui/level_button.h"
#include "game/ui/level_select_world_view.h"
#include "game/ui/menu_effect.h"
#include "game/ui/menu_widgets.h"
#include "game/ui/settings_panel.h"
#include "game/ui/start_game.h"
#include "game/ui/store_panel.h"

namespace game {
namespace {

using namespace menu;

engine::Sprite menuSprite(const char* name) {
  return sheetSprite("menu", name);
}

// The purchase and advert controllers live for the whole run; a scene that makes them again keeps the
// first ones (the copies remove themselves).
void addMonetisation(engine::Scene& scene) {
  scene.createObject("IAPController").addComponent<IAPController>();
  scene.createObject("AdsController").addComponent<AdsController>();
}

// The scenes here pass order 0, while MenuToast gives its own canvas 800, so a toast sorts above
// whatever is built on these.
engine::GameObject& makeCanvas(engine::Scene& scene, const char* name, int order) {
  engine::GameObject& c = scene.createObject(name);
  c.addComponent<engine::Canvas>().sortingOrder = order;
  c.addComponent<engine::RectTransform>();
  return c;
}

engine::GameObject& makeLoading(engine::GameObject& parent) {
  engine::GameObject& loading = fullObject(parent, "LoadingGUI");
  addImage(loading, menuSprite("loading"));
  engine::GameObject& label = uiObject(loading, "Text", {0.5f, 0}, {0, 150}, {400, 48});
  addText(label, StaticStrings::loadingText, 32, engine::TextAnchor::MiddleCenter, kCream);
  return loading;
}

// The builder stores its children in the LevelButton fields, so the component can change them
// later without searching by name. The label starts empty and the castle hidden. worldPageTemplate
// and StartGame keep the address of the returned template, not a copy.
const engine::Template& levelButtonTemplate() {
  return engine::Templates::add("levelButton", [](engine::GameObject& b) {
    b.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {72, 72});
    addImage(b, menuSprite("level_open"));
    engine::GameObject& label = fullObject(b, "Text");
    label.getComponent<engine::RectTransform>()->stretch({0, 8}, {0, 0});
    engine::Text& text = addText(label, "", 30, engine::TextAnchor::MiddleCenter, kInk);
    engine::GameObject& castle = uiObject(b, "Castle", {0.5f, 0.5f}, {0, 6}, {48, 48});
    // The castle, like the stars below, takes no raycasts, so a press on it reaches the button
    // picture underneath.
    addImage(castle, menuSprite("level_castle")).raycastTarget = false;
    castle.setActive(false);
    engine::GameObject& stars = uiObject(b, "Stars", {0.5f, 0}, {0, 6}, {60, 20});
    addImage(stars, menuSprite("stars_1")).raycastTarget = false;
    auto& button = b.addComponent<LevelButton>();
    button.textObject = &label;
    button.text = &text;
    button.castleImage = &castle;
    button.stars = &stars;
    button.lockedSprite = menuSprite("level_locked");
    button.starsSprites = {menuSprite("stars_1"), menuSprite("stars_2"), menuSprite("stars_3")};
    // The handler keeps a Ref rather than the plain reference, so that it can test whether the
    // button is still there when the click comes.
    engine::Ref<LevelButton> self(&button);
    addButton(b, [self] {
      if (self) self->LoadLevel();
    });
  });
}

// The lambda keeps the button template's address by value because it can run after this function
// has returned; the button template therefore has to outlive the page template.
const engine::Template& worldPageTemplate(const engine::Template& buttonTemplate) {
  const engine::Template* buttons = &buttonTemplate;
  return engine::Templates::add("levelSelectWorldView", [buttons](engine::GameObject& page) {
    page.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                                     {LevelSelectWorldView::kPageWidth, 480});
    // Exactly the page; beyond its sides the picture goes on mirrored while no other page is there
    // (LevelSelectWorldView::layoutPages), so a wide window shows neither a gap nor the next page.
    const float w = LevelSelectWorldView::kPageWidth;
    // The wings are made before the background, yet the view that needs them comes after it, so
    // they are kept here meanwhile. Each is as wide as the page and centred one page width to the
    // side: the left one covers -1.5w to -0.5w and so meets the page's edge exactly.
    engine::Ref<engine::GameObject> wings[2];
    for (int side = 0; side < 2; ++side) {
      engine::GameObject& wing = uiObject(page, side == 0 ? "BackgroundLeft" : "BackgroundRight", {0.5f, 0.5f},
                                          {side == 0 ? -w : w, 0}, {w, 480});
      engine::Image& img = addImage(wing, menuSprite("world_1"));
      img.raycastTarget = false;
      // Mirrored, the wing starts with the same picture column the page ends with, so the seam
      // shows no hard cut.
      img.flipX = true;
      wings[side] = &wing;
    }
    engine::GameObject& background = uiObject(page, "Background", {0.5f, 0.5f}, {}, {w, 480});
    addImage(background, menuSprite("world_1")).raycastTarget = false;
    // The title sits on a dark plate: the snowy and sandy pages would swallow cream letters.
    engine::GameObject& titlePlate = uiObject(page, "WorldTitlePlate", {0.5f, 0}, {0, 44}, {200, 40});
    // Made before the title and with the same anchor and offset, so the text lies centred over it.
    // It has no sprite, just the ink colour at alpha 0.72.
    addImage(titlePlate, {}, {kInk.r, kInk.g, kInk.b, 0.72f}).raycastTarget = false;
    engine::GameObject& title = uiObject(page, "WorldTitle", {0.5f, 0}, {0, 44}, {300, 40});
    addText(title, "", 26, engine::TextAnchor::MiddleCenter, kCream);
    engine::GameObject& prev = uiObject(page, "PrevButton", {0.5f, 0.5f}, {-330, -10}, {64, 64});
    addImage(prev, menuSprite("arrow_left"));
    engine::GameObject& next = uiObject(page, "NextButton", {0.5f, 0.5f}, {330, -10}, {64, 64});
    addImage(next, menuSprite("arrow_right"));
    // The fields are filled after addComponent returns, so code that runs during the adding cannot
    // count on them.
    auto& view = page.addComponent<LevelSelectWorldView>();
    view.buttonPrefab = buttons;
    // The first entry is the same picture the background and the wings are built with, so an
    // untouched page already matches world 1.
    view.backgroundSprites = {menuSprite("world_1"), menuSprite("world_2"), menuSprite("world_3"),
                              menuSprite("world_4")};
    view.BackgroundObject = &background;
    view.BackgroundLeft = wings[0];
    view.BackgroundRight = wings[1];
    view.prevButton = &prev;
    view.nextButton = &next;
    engine::Ref<LevelSelectWorldView> self(&view);
    addButton(prev, [self] {
      if (self) self->PrevWorld();
    });
    addButton(next, [self] {
      if (self) self->NextWorld();
    });
  });
}

// The anchor is the middle of the parent's top edge, so a negative y goes down: {-250, -70} is 250
// left of the middle and 70 below the top.
engine::GameObject& makeEffect(engine::GameObject& parent, const std::string& name, engine::Vec2 pos) {
  engine::GameObject& e = uiObject(parent, name, {0.5f, 1}, pos, {32, 32});
  addImage(e, menuSprite("sparkle0")).raycastTarget = false;
  auto& animator = e.addComponent<engine::Animator>();
  engine::AnimationClip clip;
  clip.name = MenuEffect::kStateName;
  // Without the atlas the clip stays empty, but the state is still added, so the name that
  // MenuEffect plays exists either way.
  if (auto atlas = engine::SpriteAtlas::load("Sprites/menu.atlas")) clip.frames = atlas->frames("sparkle");
  // MenuEffect runs the animator at a speed from 0.1 to 0.3, so these 30 frames a second come out
  // as about 3 to 9.
  clip.frameRate = 30;
  clip.loop = true;
  animator.addState(std::move(clip));
  // Added after the image and the animator, because MenuEffect looks both up on its own object,
  // the image already in onCreated.
  e.addComponent<MenuEffect>();
  return e;
}

void addMenuMusic(engine::Scene& scene) {
  engine::GameObject& music = scene.createObject("MenuController");
  // The check spares a second load when the library already holds the clip, as on a return to the
  // menu. It has to come before clip() below, and the same load serves the click sound of
  // addButton.
  if (!engine::SoundLibrary::has("menu_music")) engine::SoundLibrary::load();
  auto& source = music.addComponent<engine::AudioSource>(engine::SoundLibrary::clip("menu_music"));
  source.setLoop(true);
  // The group matters beyond volume: the settings report finds the menu's music by looking for a
  // source in it.
  source.setGroup(engine::AudioGroup::Music);
  source.setPlayOnAwake(true);
}

}  // namespace

// The status line takes its object name from QgameManager, and that manager is added last, when
// the line, the setting object and the controllers already exist.
void buildStartScene(engine::Scene& scene) {
  engine::GameObject& canvas = makeCanvas(scene, "StartCanvas", 0);
  engine::GameObject& loading = makeLoading(canvas);
  engine::GameObject& status = uiObject(loading, QgameManager::kStatusObjectName, {0.5f, 0}, {0, 112}, {500, 32});
  addText(status, QgameManager::kConnectingText, 20, engine::TextAnchor::MiddleCenter, kCream);
  // The build's channel type, for the whole run (the second SDK asks it); Android and no analytics.
  engine::GameObject& setting = scene.createObject("GameSetting");
  setting.addComponent<GameSetting>();
  engine::dontDestroyOnLoad(setting);
  addMonetisation(scene);
  scene.createObject("QgameManager").addComponent<QgameManager>();
}

// The order of the canvas children is also their order in depth: background, main menu, level
// select, dialogs, loading picture, settings panel. A screen that must cover another has to be
// created after it.
void buildMenuScene(engine::Scene& scene) {
  addMonetisation(scene);
  addMenuMusic(scene);
  // Both templates are needed before the controller is filled in, and the page template needs the
  // button template.
  const engine::Template& buttonTemplate = levelButtonTemplate();
  const engine::Template& pageTemplate = worldPageTemplate(buttonTemplate);

  engine::GameObject& canvas = makeCanvas(scene, "MenuCanvas", 0);
  engine::GameObject& background = fullObject(canvas, "Background");
  addImage(background, menuSprite("menu_background"));

  // --- the main menu ---
  engine::GameObject& menuGui = fullObject(canvas, "MenuGUI");
  engine::GameObject& title = uiObject(menuGui, "Title", {0.5f, 1}, {0, -120}, {480, 144});
  addImage(title, menuSprite("title")).raycastTarget = false;
  engine::GameObject& titleText = uiObject(title, "Text", {0.5f, 0.5f}, {0, 6}, {440, 80});
  addText(titleText, "砖块世界", 60, engine::TextAnchor::MiddleCenter, kGold);
  makeEffect(menuGui, "Effect1", {-250, -70});
  makeEffect(menuGui, "Effect2", {240, -60});
  makeEffect(menuGui, "Effect3", {-200, -180});
  makeEffect(menuGui, "Effect4", {215, -175});
  engine::GameObject& play = uiObject(menuGui, "PlayButton", {0.5f, 0.5f}, {0, -50}, {224, 88});
  addImage(play, menuSprite("button_play"));
  addCaption(play, "开始游戏", 34, kCream).gameObject().getComponent<engine::RectTransform>()->stretch({48, 0}, {0, 0});
  engine::GameObject& sound = uiObject(menuGui, "SoundButton", {0, 0}, {64, 64}, {72, 72});
  addImage(sound, menuSprite("sound_on"));
  engine::GameObject& rate = uiObject(menuGui, "RateButton", {1, 0}, {-64, 64}, {72, 72});
  addImage(rate, menuSprite("button_rate"));
  engine::GameObject& more = uiObject(menuGui, "MoreGameButton", {1, 0}, {-150, 64}, {72, 72});
  addImage(more, menuSprite("button_more"));
  // No handler yet, because StartGame does not exist at this point; its listener is added at the
  // end. Until then the button has just the click sound. The reference is kept because the
  // controller wants the Button itself, not its object.
  engine::Button& moreButton = addButton(more, nullptr);

  // --- the level select ---
  engine::GameObject& levelSelect = fullObject(canvas, "LevelSelectGUI");
  addImage(levelSelect, {}, {kInk.r, kInk.g, kInk.b, 1});  // blocks the main menu behind it
  // Made before the header and the back button, so those two stay on top of what is put into the
  // strip.
  engine::GameObject& strip = fullObject(levelSelect, "ButtonsGUI");
  engine::GameObject& header = uiObject(levelSelect, "Header", {0.5f, 1}, {0, -34}, {400, 48});
  addText(header, "选择关卡", 34, engine::TextAnchor::MiddleCenter, kGold);
  engine::GameObject& back = uiObject(levelSelect, "BackButton", {0, 1}, {52, -40}, {64, 64});
  addImage(back, menuSprite("button_back"));

  engine::GameObject& dialog = fullObject(canvas, "DialogGUI");
  engine::GameObject& loading = makeLoading(canvas);
  loading.setActive(false);

  // --- settings: the gear beside the sound button, the panel over everything ---
  SettingsPanel& settings = buildSettingsPanel(canvas);
  // Although made after the panel, this is a child of the main menu and so still lies under the
  // panel. Its centre at x 150 and width of 72 give 114 to 186, which leaves a gap of 14 after the
  // sound button's 28 to 100.
  engine::GameObject& settingsButton = uiObject(menuGui, "SettingsButton", {0, 0}, {150, 64}, {72, 72});
  addImage(settingsButton, sheetSprite("settings", "button_settings"));
  engine::Ref<SettingsPanel> settingsRef(&settings);
  addButton(settingsButton, [settingsRef] {
    if (settingsRef) settingsRef->open();
  });
  auto& keys = menuGui.addComponent<KeyboardMenu>();
  keys.buttons = {&play, &settingsButton, &sound, &more, &rate};
  // These three can lie over the main menu, so its keyboard handling is told about them and need
  // not act on buttons that are covered.
  keys.blockers = {&levelSelect, &loading, &settings.gameObject()};

  auto& controller = scene.createObject("StartGame").addComponent<StartGame>();
  controller.LoadingGUI = &loading;
  controller.MenuGUI = &menuGui;
  controller.LevelSelectGUI = &levelSelect;
  controller.ButtonsGUI = &strip;
  controller.DialogGUI = &dialog;
  controller.buttonPrefab = &buttonTemplate;
  controller.levelSelectWorldView = &pageTemplate;
  controller.SoundButton = &sound;
  // The order counts: the sound-on picture is first, the sound-off picture second.
  controller.soundSprites = {menuSprite("sound_on"), menuSprite("sound_off")};
  controller.MoreGameButton = &moreButton;
  engine::Ref<StartGame> self(&controller);
  // Turns a StartGame method into a click handler. For example call(&StartGame::RateButton) yields
  // a function without arguments that tests the Ref and then runs RateButton on the controller.
  // The Ref and the method pointer are copied into it, so it does not depend on this function's
  // locals.
  auto call = [self](void (StartGame::*op)()) {
    return [self, op] {
      if (self) (self.get()->*op)();
    };
  };
  addButton(play, call(&StartGame::ShowLevelSelectGUI));
  addButton(sound, call(&StartGame::MuteSounds));
  addButton(rate, call(&StartGame::RateButton));
  // Added to the button made earlier; calling addButton again would put a second Button on the
  // object.
  moreButton.onClick().addListener(call(&StartGame::OnMoreGameButton));
  addButton(back, call(&StartGame::ShowMainMenuGUI));
}

// Fills the shared GameManager with coins, a back picture and a coin label before the store panel
// is built, so the panel finds them in place from the start.
void buildStoreTestbed(engine::Scene& scene) {
  addMonetisation(scene);
  GameManager::Instance().coins = 450;
  GameManager::Instance().menusBackSprite = menuSprite("world_1");
  engine::GameObject& canvas = makeCanvas(scene, "Canvas", 0);
  engine::GameObject& hudCoins = uiObject(canvas, "CoinsText", {0, 1}, {80, -40}, {140, 60});
  addText(hudCoins, "", 20, engine::TextAnchor::MiddleCenter, kCream);
  GameManager::Instance().gameCoinsObject = &hudCoins;
  engine::GameObject& store = fullObject(canvas, "StoreGUI");
  // There is no menu to go back to here, so closing just leaves a line in the log.
  buildStorePanel(store, [] { engine::Log::info("[testbed] store closed"); });
}

}  // namespace game
