/*
 * Puts together a simple menu from a camera, a canvas, a title and a play button, and adds the
 * cookies notice when StaticStrings asks for it. The notice is built from the box and labelIn
 * helpers, and its controller is handed the parts it works on. Clicks on the notice's buttons go
 * back to that controller through member function pointers.
 */
#include "game/scenes/menu_scene_placeholder.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/static_strings.h"
#include "game/ui/cookies_gui_controller.h"
#include "game/ui/game_menus_controller.h"

namespace game {
namespace {

// The same anchor is given twice, so the box keeps its fixed size whatever the parent's size. With
// the pivot in the middle, pos is the offset of the box's centre from that anchor.
engine::GameObject& box(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                        engine::Vec2 size) {
  engine::GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().place(anchor, anchor, {0.5f, 0.5f}, pos, size);
  return o;
}

// Sets only the size and the alignment; the label has no string when it is returned.
engine::GameObject& labelIn(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                            engine::Vec2 size, float fontSize) {
  engine::GameObject& o = box(parent, name, anchor, pos, size);
  auto& t = o.addComponent<engine::Text>();
  t.setFontSize(fontSize);
  t.alignment = engine::TextAnchor::MiddleCenter;
  return o;
}

}  // namespace

void buildCookiesNotice(engine::GameObject& canvas) {
  engine::GameObject& gui = canvas.createChild("CookiesGUI");
  gui.addComponent<engine::RectTransform>().stretch();
  // A black sheet of 60 % opacity over the whole canvas, which dims the menu around the box.
  gui.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  engine::GameObject& frame = box(gui, "Box", {0.5f, 0.5f}, {0, 0}, {560, 300});
  frame.addComponent<engine::Image>().setColor({0.18f, 0.2f, 0.26f, 0.97f});
  auto& c = gui.addComponent<CookiesGUIController>();
  // The click listeners keep this reference instead of a plain pointer and test it at each click,
  // so a click without a controller does nothing.
  engine::Ref<CookiesGUIController> ref(&c);
  c.gui = &gui;
  c.TitleText = &labelIn(frame, "TitleText", {0.5f, 1}, {0, -34}, {500, 40}, 30);
  c.messageText = &labelIn(frame, "MessageText", {0.5f, 0.5f}, {0, 20}, {500, 140}, 18);
  // labelIn centres its text; the longer message reads from the top left instead.
  c.messageText->getComponent<engine::Text>()->alignment = engine::TextAnchor::UpperLeft;
  // Buttons hang from the bottom centre of the frame. With a width of 160, centres at -100 and 100
  // cover -180 to -20 and 20 to 180, which leaves a gap of 40 and stays inside the 560 wide frame.
  auto button = [&](const char* name, float x, void (CookiesGUIController::*op)()) -> engine::GameObject& {
    engine::GameObject& b = box(frame, name, {0.5f, 0}, {x, 44}, {160, 48});
    b.addComponent<engine::Image>().setColor({0.23f, 0.48f, 0.88f, 1});
    b.addComponent<engine::Button>().onClick().addListener([ref, op] {
      if (CookiesGUIController* g = ref.get()) (g->*op)();
    });
    labelIn(b, "Text", {0.5f, 0.5f}, {0, 0}, {160, 48}, 22);
    return b;
  };
  c.okButton = &button("OkButton", -100, &CookiesGUIController::CloseDialog);
  c.readmoreButton = &button("ReadMoreButton", 100, &CookiesGUIController::OpenBrowserAndReadMore);
}

void buildMenuScenePlaceholder(engine::Scene& scene) {
  engine::CreationBatch batch;
  engine::GameObject& cam = scene.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<engine::Camera>().backgroundColor = engine::Color{0.16f, 0.22f, 0.42f, 1};

  engine::GameObject& canvas = scene.createObject("MenuGUI");
  canvas.addComponent<engine::Canvas>();
  canvas.addComponent<engine::RectTransform>();
  engine::GameObject& title = canvas.createChild("Title");
  title.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {500, 80});
  auto& t = title.addComponent<engine::Text>("砖块世界");
  t.setFontSize(56);
  t.alignment = engine::TextAnchor::MiddleCenter;
  engine::GameObject& play = canvas.createChild("PlayButton");
  play.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {180, 56});
  play.addComponent<engine::Image>().setColor({0.95f, 0.62f, 0.15f, 1});
  play.addComponent<engine::Button>().onClick().addListener([] { engine::SceneManager::loadScene(kGameSceneName); });
  engine::GameObject& caption = play.createChild("Text");
  caption.addComponent<engine::RectTransform>().stretch();
  auto& c = caption.addComponent<engine::Text>("开始");
  c.setFontSize(28);
  c.alignment = engine::TextAnchor::MiddleCenter;

  if (StaticStrings::showCookiesDialog) buildCookiesNotice(canvas);
}

}  // namespace game
