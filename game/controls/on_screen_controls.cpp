#include "game/controls/on_screen_controls.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite_atlas.h"
#include "engine/storage/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/ab_button_click.h"
#include "game/controls/ab_buttons_controller.h"
#include "game/controls/control_settings.h"
#include "game/controls/dpad_touch_controller.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr const char* kControlsAtlas = "Sprites/controls.atlas";
// Distance of the controls' centres from the bottom corners, at size 1.
constexpr Vec2 kPadInset{135, 125};
constexpr Vec2 kButtonsInset{150, 85};
constexpr float kButtonGap = 115.0f;

engine::Sprite picture(const std::shared_ptr<engine::SpriteAtlas>& atlas, const char* name) {
  return atlas && atlas->has(name) ? atlas->get(name) : engine::Sprite{};
}

GameObject& placed(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().place(anchor, anchor, {0.5f, 0.5f}, pos, size);
  return o;
}

}  // namespace

void OnScreenControls::setShown(bool show) {
  if (shown == show) return;
  shown = show;
  // Hidden mid-press, they forget the press: the keys or the pad now steer.
  if (!show) {
    if (pad) {
      if (auto* d = pad->getComponent<DPadTouchController>()) d->resetPad();
    }
    if (buttons) {
      if (auto* b = buttons->getComponent<ABButtonsController>()) b->resetButtons();
    }
  }
  if (pad) pad->setActive(show);
  if (buttons) buttons->setActive(show);
}

void OnScreenControls::update() {
  bool touched = false;
  for (const engine::Pointer& p : engine::Input::pointers()) {
    if (p.pressedThisFrame) touched = true;
  }
  if (touched) {
    setShown(true);
    return;
  }
  // Keys and gamepads reach the game as actions; the on-screen controls call the hero directly.
  bool pressed = engine::Input::anyKeyDown();
  for (int a = 0; a < static_cast<int>(engine::Action::Count) && !pressed; ++a) {
    pressed = engine::Input::getActionDown(static_cast<engine::Action>(a));
  }
  if (pressed) setShown(false);
}

OnScreenControls& buildOnScreenControls(GameObject& parent) {
  if (auto* existing = parent.getComponent<OnScreenControls>()) return *existing;
  // The controllers find their images and companions when created: hold that back until all is set.
  engine::CreationBatch batch;
  ControlSettings::load();
  const float size = ControlSettings::size();
  std::shared_ptr<engine::SpriteAtlas> atlas;
  if (engine::Resources::exists(kControlsAtlas)) atlas = engine::SpriteAtlas::load(kControlsAtlas);

  GameObject& pad = placed(parent, "DPad", {0, 0}, kPadInset * size, {kPadSize, kPadSize});
  pad.transform().setLocalScale({size, size, 1});
  pad.addComponent<engine::Image>(picture(atlas, "ctl_pad"));
  auto& dpad = pad.addComponent<DPadTouchController>();
  dpad.normalSprite = picture(atlas, "ctl_pad");
  dpad.leftArrow = picture(atlas, "ctl_pad_left");
  dpad.rightArrow = picture(atlas, "ctl_pad_right");
  dpad.downArrow = picture(atlas, "ctl_pad_down");

  GameObject& group = placed(parent, "ABButtons", {1, 0}, {-kButtonsInset.x * size, kButtonsInset.y * size},
                             {2 * kButtonSize + kButtonGap, kButtonSize});
  group.transform().setLocalScale({size, size, 1});
  GameObject& b = placed(group, "B_Button", {0.5f, 0.5f}, {-kButtonGap / 2, 0}, {kButtonSize, kButtonSize});
  b.addComponent<engine::Image>(picture(atlas, "ctl_b"));
  GameObject& a = placed(group, "A_Button", {0.5f, 0.5f}, {kButtonGap / 2, 0}, {kButtonSize, kButtonSize});
  a.addComponent<engine::Image>(picture(atlas, "ctl_a"));
  auto& ab = group.addComponent<ABButtonsController>();
  ab.A_Button = &a;
  ab.B_Button = &b;
  ab.A_Sprites = {picture(atlas, "ctl_a"), picture(atlas, "ctl_a_pressed")};
  ab.B_Sprites = {picture(atlas, "ctl_b"), picture(atlas, "ctl_b_pressed")};
  for (GameObject* button : {&a, &b}) {
    auto& click = button->addComponent<AB_ButtonClick>();
    click.AButton = button == &a;
    click.AB_ButtonMain = &group;
  }

  auto& controls = parent.addComponent<OnScreenControls>();
  controls.pad = &pad;
  controls.buttons = &group;
  return controls;
}

}  // namespace game
