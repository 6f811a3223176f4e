/*
 * Builds the pad and the A and B buttons under a parent, lays them out by ControlSettings and
 * decides when they show. buildOnScreenControls() loads the settings, makes the pictures, attaches
 * the controllers and then sets the first layout and visibility; from there update() follows the
 * settings' revision, touches and keys. The preview shares the pictures and layout but has no
 * controllers and skips the visibility rules. Whether a touch was seen is a static flag, so it
 * outlives a single set of controls.
 */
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
// Measured from centre to centre: the buttons sit at -57.5 and +57.5, so at 100 units wide they
// leave 15 between them.
constexpr float kButtonGap = 115.0f;

#ifdef __ANDROID__
constexpr bool kTouchScreen = true;
#else
constexpr bool kTouchScreen = false;
#endif

bool& touchSeenFlag() {
  static bool seen = kTouchScreen;
  return seen;
}

// A missing atlas or picture gives an empty sprite, so the controls are still built.
engine::Sprite picture(const std::shared_ptr<engine::SpriteAtlas>& atlas, const char* name) {
  return atlas && atlas->has(name) ? atlas->get(name) : engine::Sprite{};
}

// One anchor serves as both corners, so the object keeps its given size, and `pos` is the offset
// of its centre from that anchor.
GameObject& placed(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().place(anchor, anchor, {0.5f, 0.5f}, pos, size);
  return o;
}

void tint(GameObject* obj, float alpha) {
  if (!obj) return;
  if (auto* image = obj->getComponent<engine::Image>()) image->setColor({1, 1, 1, alpha});
}

struct Parts {
  GameObject* pad = nullptr;
  GameObject* group = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

// The pictures, laid out at size 1 (applyLayout sets the player's size).
Parts buildParts(GameObject& parent, const std::shared_ptr<engine::SpriteAtlas>& atlas, bool catchPointers) {
  Parts p;
  p.pad = &placed(parent, "DPad", {0, 0}, kPadInset, {kPadSize, kPadSize});
  p.pad->addComponent<engine::Image>(picture(atlas, "ctl_pad")).raycastTarget = catchPointers;
  p.group = &placed(parent, "ABButtons", {1, 0}, {-kButtonsInset.x, kButtonsInset.y},
                    {2 * kButtonSize + kButtonGap, kButtonSize});
  p.b = &placed(*p.group, "B_Button", {0.5f, 0.5f}, {-kButtonGap / 2, 0}, {kButtonSize, kButtonSize});
  p.b->addComponent<engine::Image>(picture(atlas, "ctl_b")).raycastTarget = catchPointers;
  p.a = &placed(*p.group, "A_Button", {0.5f, 0.5f}, {kButtonGap / 2, 0}, {kButtonSize, kButtonSize});
  p.a->addComponent<engine::Image>(picture(atlas, "ctl_a")).raycastTarget = catchPointers;
  return p;
}

std::shared_ptr<engine::SpriteAtlas> controlsAtlas() {
  return engine::Resources::exists(kControlsAtlas) ? engine::SpriteAtlas::load(kControlsAtlas) : nullptr;
}

}  // namespace

bool OnScreenControls::touchSeen() {
  return touchSeenFlag();
}

void OnScreenControls::setTouchSeen(bool seen) {
  touchSeenFlag() = seen;
}

// Used for the first state after building. It does not know about stepping aside for keys, so in
// auto mode newly built controls show again once a touch has been seen.
bool OnScreenControls::shownByRule() const {
  switch (ControlSettings::touchMode()) {
    case TouchControlsMode::Always:
      return true;
    case TouchControlsMode::Never:
      return false;
    case TouchControlsMode::Auto:
      break;
  }
  return touchSeen();
}

void OnScreenControls::setShown(bool show) {
  // update() calls this every frame in most cases; without this return a hidden set would be reset
  // and switched off each time.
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

// Position and scale grow together, so the margins to the screen edge scale too: at size 1.2 the
// pad's centre moves from 135, 125 to 162, 150.
void OnScreenControls::applyLayout() {
  // Noted here so that update() does not repeat the layout until the settings change again.
  layoutRevision_ = ControlSettings::revision();
  const float size = ControlSettings::size();
  const float alpha = ControlSettings::opacity();
  if (GameObject* p = pad.get()) {
    if (auto* rect = p->getComponent<engine::RectTransform>()) rect->setAnchoredPosition(kPadInset * size);
    p->transform().setLocalScale({size, size, 1});
    tint(p, alpha);
  }
  if (GameObject* g = buttons.get()) {
    if (auto* rect = g->getComponent<engine::RectTransform>()) {
      rect->setAnchoredPosition({-kButtonsInset.x * size, kButtonsInset.y * size});
    }
    g->transform().setLocalScale({size, size, 1});
    // The group itself has no image; the colour belongs on the A and B buttons below it.
    for (engine::Transform* child : g->transform().children()) tint(&child->gameObject(), alpha);
  }
}

void OnScreenControls::update() {
  // Comes before the preview's return, so the preview follows size and opacity as they are
  // changed.
  if (layoutRevision_ != ControlSettings::revision()) applyLayout();
  if (preview) return;
  const TouchControlsMode mode = ControlSettings::touchMode();
  if (mode != TouchControlsMode::Auto) {
    setShown(mode == TouchControlsMode::Always);
    return;
  }
  // Touches only: a desktop's mouse click is none.
  if (engine::Input::touchedThisFrame()) {
    setTouchSeen(true);
    setShown(true);
    return;
  }
  if (!touchSeen()) {
    setShown(false);
    return;
  }
  // Keys and gamepads reach the game as actions; the on-screen controls call the hero directly.
  bool pressed = engine::Input::anyKeyDown();
  // Stops at the first action found, and is skipped when a key was already seen.
  for (int a = 0; a < static_cast<int>(engine::Action::Count) && !pressed; ++a) {
    pressed = engine::Input::getActionDown(static_cast<engine::Action>(a));
  }
  if (pressed) setShown(false);
}

OnScreenControls& buildOnScreenControls(GameObject& parent) {
  if (auto* existing = parent.getComponent<OnScreenControls>()) return *existing;
  // The controllers find their images and companions when created: hold that back until all is set.
  engine::CreationBatch batch;
  // Must precede the layout and the end of the batch, since both the layout and the pad's
  // onCreated() read the loaded opacity.
  ControlSettings::load();
  const std::shared_ptr<engine::SpriteAtlas> atlas = controlsAtlas();
  const Parts p = buildParts(parent, atlas, true);

  auto& dpad = p.pad->addComponent<DPadTouchController>();
  dpad.normalSprite = picture(atlas, "ctl_pad");
  dpad.leftArrow = picture(atlas, "ctl_pad_left");
  dpad.rightArrow = picture(atlas, "ctl_pad_right");
  dpad.downArrow = picture(atlas, "ctl_pad_down");

  auto& ab = p.group->addComponent<ABButtonsController>();
  ab.A_Button = p.a;
  ab.B_Button = p.b;
  ab.A_Sprites = {picture(atlas, "ctl_a"), picture(atlas, "ctl_a_pressed")};
  ab.B_Sprites = {picture(atlas, "ctl_b"), picture(atlas, "ctl_b_pressed")};
  for (GameObject* button : {p.a, p.b}) {
    auto& click = button->addComponent<AB_ButtonClick>();
    click.AButton = button == p.a;
    click.AB_ButtonMain = p.group;
  }

  auto& controls = parent.addComponent<OnScreenControls>();
  // The component sits on the parent while setShown() switches only the pad and the group, so
  // hiding them leaves this object active.
  controls.pad = p.pad;
  controls.buttons = p.group;
  controls.applyLayout();
  controls.setShown(controls.shownByRule());
  return controls;
}

// Does not call ControlSettings::load(), so values changed but not yet saved stay in use and are
// what the preview shows.
OnScreenControls& buildOnScreenControlsPreview(GameObject& parent) {
  const Parts p = buildParts(parent, controlsAtlas(), false);
  auto& controls = parent.addComponent<OnScreenControls>();
  controls.preview = true;
  controls.pad = p.pad;
  controls.buttons = p.group;
  controls.applyLayout();
  return controls;
}

}  // namespace game
