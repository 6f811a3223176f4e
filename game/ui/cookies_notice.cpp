/*
 * Builds the data-use notice under a canvas: a dimmed full-size backdrop, a framed box, a title, a
 * message and two buttons. The backdrop object carries the CookiesGUIController, whose references
 * are filled in as the parts are made, and which each button calls through a Ref. That controller
 * is returned to the caller.
 */
#include "game/ui/cookies_notice.h"

#include "engine/core/engine.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/cookies_gui_controller.h"

namespace game {
namespace {

// Both anchors are the same point, so the box keeps its fixed size, and pos places its centre
// relative to that point of the parent.
engine::GameObject& box(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                        engine::Vec2 size) {
  engine::GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().place(anchor, anchor, {0.5f, 0.5f}, pos, size);
  return o;
}

engine::GameObject& labelIn(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                            engine::Vec2 size, float fontSize) {
  engine::GameObject& o = box(parent, name, anchor, pos, size);
  auto& t = o.addComponent<engine::Text>();
  t.setFontSize(fontSize);
  t.alignment = engine::TextAnchor::MiddleCenter;
  return o;
}

}  // namespace

CookiesGUIController& buildCookiesNotice(engine::GameObject& canvas) {
  // Built in one batch: the controller sets its texts once every label exists.
  engine::CreationBatch batch;
  engine::GameObject& gui = canvas.createChild("CookiesGUI");
  gui.addComponent<engine::RectTransform>().stretch();
  gui.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  engine::GameObject& frame = box(gui, "Box", {0.5f, 0.5f}, {0, 0}, {560, 300});
  auto ui = engine::SpriteAtlas::load("Sprites/ui.atlas");
  // If the atlas fails to load, an empty sprite is used and the notice is still built.
  frame.addComponent<engine::Image>(ui ? ui->get("panel") : engine::Sprite{}).setColor({1, 1, 1, 0.97f});
  auto& c = gui.addComponent<CookiesGUIController>();
  engine::Ref<CookiesGUIController> ref(&c);
  c.gui = &gui;
  c.TitleText = &labelIn(frame, "TitleText", {0.5f, 1}, {0, -34}, {500, 40}, 30);
  // The width of 500 and font size of 18 also decide where the controller breaks the message into
  // lines.
  c.messageText = &labelIn(frame, "MessageText", {0.5f, 0.5f}, {0, 20}, {500, 140}, 18);
  c.messageText->getComponent<engine::Text>()->alignment = engine::TextAnchor::UpperLeft;
  // The listener copies ref and op because it outlives this call. At x of -100 and 100 with a
  // width of 160, the buttons span -180 to -20 and 20 to 180, leaving a gap of 40 in the middle of
  // the box.
  auto button = [&](const char* name, float x, void (CookiesGUIController::*op)()) -> engine::GameObject& {
    engine::GameObject& b = box(frame, name, {0.5f, 0}, {x, 44}, {160, 48});
    b.addComponent<engine::Image>(ui ? ui->get("button_plain") : engine::Sprite{});
    b.addComponent<engine::Button>().onClick().addListener([ref, op] {
      if (CookiesGUIController* g = ref.get()) (g->*op)();
    });
    labelIn(b, "Text", {0.5f, 0.5f}, {0, 0}, {160, 48}, 22);
    return b;
  };
  c.okButton = &button("OkButton", -100, &CookiesGUIController::CloseDialog);
  c.readmoreButton = &button("ReadMoreButton", 100, &CookiesGUIController::OpenBrowserAndReadMore);
  return c;
}

}  // namespace game
