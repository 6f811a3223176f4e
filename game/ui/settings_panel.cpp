/*
 * Builds and runs the settings panel: sliders, touch mode, fullscreen and key binding. A pointer
 * or key press reaches a slider or a handler, which writes to PlayerSettings or ControlSettings,
 * and refresh copies the stored values back into the controls. While the panel is open, update
 * either waits for a key to bind or steers the highlight, and lateUpdate fits the box to the
 * window. Two static values, the open panel and the frame of the last close, tell other code
 * whether input belongs to the panel. registerSettings adds a testbed scene and a report section.
 */
#include "game/ui/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/system_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/control_settings.h"
#include "game/controls/on_screen_controls.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/core/player_settings.h"
#include "game/ui/advert_panel.h"
#include "game/ui/keyboard_menu.h"
#include "game/ui/menu_widgets.h"

namespace game {

namespace {

using engine::Action;
using engine::GameObject;
using engine::Key;
using engine::TextAnchor;
using engine::Vec2;
using namespace menu;

constexpr Vec2 kBoxSize{640, 440};
constexpr float kMargin = 8.0f;
constexpr float kFont = 17.0f;
constexpr float kLeftX = -150.0f, kRightX = 150.0f;  // column centres
constexpr size_t kActions = static_cast<size_t>(Action::Count);
constexpr float kDim = 0.6f, kClearDim = 0.88f;  // the dimmer's alpha, and while the box is clear

// The open panel, or null when there is none. open sets it; close and onDestroy clear it, but just
// when it still points at the panel concerned. As a function's static it is set up at the first
// call, whatever the order in which files are initialised.
engine::Ref<SettingsPanel>& openRef() {
  static engine::Ref<SettingsPanel> panel;
  return panel;
}

uint64_t& closedFrame() {
  // The largest value stands for "no close yet": no real frame count reaches it, so takesInput is
  // not true by accident before the first close.
  static uint64_t frame = UINT64_MAX;
  return frame;
}

engine::Sprite art(const char* name) {
  return sheetSprite("settings", name);
}

GameObject& label(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                  float font = kFont, TextAnchor align = TextAnchor::MiddleLeft, engine::Color color = kCream) {
  GameObject& o = uiObject(parent, name, {0.5f, 0.5f}, pos, size);
  addText(o, text, font, align, color);
  return o;
}

// Takes an object that has a Text itself or, as buttons do, carries it in a child. The first
// direct child with a Text wins and deeper levels are not searched, so a second label added in
// front of a button's caption would get the text instead.
void setText(const engine::Ref<GameObject>& obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->getComponent<engine::Text>()) {
    t->setText(text);
    return;
  }
  for (engine::Transform* child : obj->transform().children()) {
    if (auto* t = child->gameObject().getComponent<engine::Text>()) {
      t->setText(text);
      return;
    }
  }
}

void playMusic(bool play) {
  LevelServices::sounds().MuteMusic(!play);
}

void playSample() {
  if (engine::SoundLibrary::has("coin")) engine::AudioSystem::playOneShot(engine::SoundLibrary::clip("coin"));
}

std::string percent(float v) {
  // Rounds before the cast, because steps in floating point can end just under a whole number:
  // 34.9999 gives 35%, where the cast alone would give 34%.
  return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

std::string touchModeLabel(TouchControlsMode mode) {
  switch (mode) {
    case TouchControlsMode::Always:
      return "总是显示";
    case TouchControlsMode::Never:
      return "不显示";
    case TouchControlsMode::Auto:
      // Auto shares the last return with a value outside the enum. Without a default label,
      // compilers can warn when a new mode is not handled here.
      break;
  }
  return "自动";
}

// The music heard now: the level's, else the menu's.
engine::AudioSource* currentMusic() {
  if (engine::AudioSource* music = LevelServices::sounds().musicSource()) return music;
  for (engine::AudioSource* s : engine::findObjectsOfType<engine::AudioSource>()) {
    if (s->group() == engine::AudioGroup::Music) return s;
  }
  return nullptr;
}

}  // namespace

// --------------------------------------------------------------------------------------- names

std::string keyLabel(Key key) {
  // Arrows and some common keys have their own labels; the others take the engine's name with each
  // word capitalised, so a name like "left shift" would read "Left Shift".
  switch (key) {
    case Key::Left:
      return "←";
    case Key::Right:
      return "→";
    case Key::Up:
      return "↑";
    case Key::Down:
      return "↓";
    case Key::Space:
      return "空格";
    case Key::Enter:
      return "回车";
    case Key::Escape:
      return "Esc";
    case Key::Unknown:
      return "-";
    default:
      break;
  }
  std::string name(engine::keyName(key));
  bool start = true;
  for (char& c : name) {
    if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A space makes the next character the start of a word. Only a to z are changed, so digits,
    // signs and capitals stay as they are.
    start = c == ' ';
  }
  return name;
}

std::string actionLabel(Action action) {
  switch (action) {
    case Action::Left:
      return "向左";
    case Action::Right:
      return "向右";
    case Action::Up:
      return "向上";
    case Action::Down:
      return "下蹲";
    case Action::Jump:
      return "跳跃";
    case Action::Run:
      return "奔跑/发射";
    case Action::Pause:
      return "暂停";
    case Action::Count:
      // Count is no real action and ends in the empty string.
      break;
  }
  return "";
}

// --------------------------------------------------------------------------------------- slider

void SettingsSlider::setValue(float value) {
  // NaN would pass through the clamp and the rounding and stay as the value, so such input leaves
  // the old one.
  if (!std::isfinite(value)) return;
  value = std::clamp(value, minValue, maxValue);
  // Steps are counted from minValue, not from zero. With a range of 0 to 1 and a step of 0.05,
  // 0.37 is 7.4 steps, rounds to 7 and becomes 0.35. A step of 0 leaves the value free.
  if (step > 0) value = minValue + std::round((value - minValue) / step) * step;
  // Needed a second time because rounding can go past the end when the range is no whole number of
  // steps: with 0 to 1 and a step of 0.35, 1 rounds to three steps, 1.05, and comes back to 1.
  value_ = std::clamp(value, minValue, maxValue);
  // Just the picture changes here and no callback runs, so refresh can load stored values without
  // writing them back.
  show();
}

// A key step is a whole move in itself, so it reports both the change and the release; the release
// handler is where the touch settings are saved. Both also run when the value is already at its
// end.
void SettingsSlider::stepBy(int steps) {
  setValue(value_ + step * static_cast<float>(steps));
  if (onChange) onChange(value_);
  if (onRelease) onRelease(value_);
}

void SettingsSlider::moveTo(const engine::PointerEventData& event) {
  const auto* rect = getComponent<engine::RectTransform>();
  Vec2 local;
  if (!rect || !engine::RectTransform::screenPointToLocalPointInRectangle(*rect, event.position, event.pressEventCamera,
                                                                          local)) {
    // A missing rectangle or a point that cannot be converted leaves the value alone.
    return;
  }
  const engine::Rect r = rect->rect();
  // Avoids dividing by a width of zero.
  if (r.width <= 0) return;
  // r.x is the left edge in local units. On the 96 wide track, which has its pivot in the middle,
  // that is -48, so a press at local x 24 gives 72 / 96 = 0.75. Beyond the ends the clamp holds it
  // at 0 or 1.
  const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  const float before = value_;
  setValue(minValue + t * (maxValue - minValue));
  // Compared after snapping, so a drag that stays within one step does not repeat the callback.
  if (value_ != before && onChange) onChange(value_);
}

void SettingsSlider::onPointerDown(const engine::PointerEventData& event) {
  // Set before the move; seeThrough also reads this state to keep the box clear for the whole
  // drag.
  held_ = true;
  moveTo(event);
}

void SettingsSlider::onDrag(const engine::PointerEventData& event) {
  if (held_) moveTo(event);
}

void SettingsSlider::onPointerUp(const engine::PointerEventData& event) {
  // A release without a press on this slider must not run the release handler, which saves or
  // plays a sample.
  if (!held_) return;
  // Takes the final position first, so that onRelease gets the value where the pointer was let go.
  moveTo(event);
  held_ = false;
  if (onRelease) onRelease(value_);
}

void SettingsSlider::show() {
  const float span = maxValue - minValue;
  // An empty range puts the knob at the start instead of dividing by zero.
  const float t = span > 0 ? (value_ - minValue) / span : 0;
  if (fill) {
    if (auto* r = fill->getComponent<engine::RectTransform>()) {
      // The anchors run from the left edge to the fraction t and the offsets are zero, so the fill
      // needs no width in pixels and follows the track: at t = 0.25 it covers 24 of 96.
      r->setAnchors({0, 0}, {t, 1});
      r->setOffsetMin({0, 0});
      r->setOffsetMax({0, 0});
    }
  }
  if (knob) {
    if (auto* r = knob->getComponent<engine::RectTransform>()) r->setAnchors({t, 0.5f}, {t, 0.5f});
  }
  if (valueLabel) setText(valueLabel, format ? format(value_) : percent(value_));
}

// --------------------------------------------------------------------------------------- panel

bool SettingsPanel::takesInput() {
  // Also true for the rest of the frame in which the panel closed, so the press that closed it is
  // not taken again by the menu behind. The engine is tested first because the frame count is read
  // from it.
  return openRef() || (engine::Engine::exists() && closedFrame() == engine::Time::frameCount());
}

SettingsPanel* SettingsPanel::openPanel() {
  return openRef().get();
}

bool SettingsPanel::isOpen() const {
  return gameObject().activeSelf();
}

void SettingsPanel::open() {
  if (isOpen()) return;
  gameObject().setActive(true);
  openRef() = this;
  // Has to be reset before refresh, which reads it to choose the key caps and the hint.
  capturing_ = -1;
  // update compares against this, so a key press that opened the panel does not steer it in the
  // same frame.
  openedFrame_ = engine::Time::frameCount();
  refresh();
  fitToCanvas();
  // Opened with a key or the gamepad: show where the highlight is.
  setFocus(0, MenuKeys::read().any());
  // Turns the music on so that its slider can be heard. The flag remembers that this was done
  // here; close mutes again just in that case and otherwise leaves the music as it found it.
  if (playMusicWhileOpen && LevelServices::sounds().musicSource()) {
    playMusic(true);
    musicUnmuted_ = true;
  }
  engine::Log::info("[settings] opened");
}

// The capture ends while the panel is still active, then the music and the saved settings are put
// in order before the object is switched off. onClosed comes last, when isOpen is false and the
// closing frame is noted, so the callback may open the panel again.
void SettingsPanel::close() {
  if (!isOpen()) return;
  cancelCapture();
  if (musicUnmuted_) playMusic(false);
  musicUnmuted_ = false;
  ControlSettings::save();
  gameObject().setActive(false);
  if (openRef().get() == this) openRef() = nullptr;
  closedFrame() = engine::Time::frameCount();
  engine::Log::info("[settings] closed");
  if (onClosed) onClosed();
}

void SettingsPanel::onDestroy() {
  // Destroyed without close, the panel must not stay registered as open. The comparison keeps the
  // entry if a different panel holds it.
  if (openRef().get() == this) openRef() = nullptr;
}

void SettingsPanel::startCapture(Action action) {
  if (capturing_ >= 0) cancelCapture();
  capturing_ = static_cast<int>(action);
  // Noted so that the Enter or other key that started the capture is not taken as the new binding
  // in the same frame.
  captureFrame_ = engine::Time::frameCount();
  refresh();
}

void SettingsPanel::cancelCapture() {
  // Does nothing without a capture, so the handlers can call it first without asking.
  if (capturing_ < 0) return;
  capturing_ = -1;
  refresh();
}

void SettingsPanel::refresh() {
  // The stores keep volumes as whole percent and the sliders work from 0 to 1, so 35 becomes 0.35
  // here and the slider handlers turn it back.
  if (musicSlider) musicSlider->setValue(static_cast<float>(PlayerSettings::musicVolume()) / 100.0f);
  if (effectsSlider) effectsSlider->setValue(static_cast<float>(PlayerSettings::effectsVolume()) / 100.0f);
  if (sizeSlider) sizeSlider->setValue(ControlSettings::size());
  if (opacitySlider) opacitySlider->setValue(ControlSettings::opacity());
  setText(touchChoice, touchModeLabel(ControlSettings::touchMode()));
  if (fullscreenButton) setText(fullscreenButton, PlayerSettings::fullscreen() ? "开" : "关");
  for (size_t i = 0; i < kActions; ++i) {
    GameObject* b = keyButtons[i].get();
    // An unset entry is skipped, so a panel without a button for some action still refreshes.
    if (!b) continue;
    const bool waiting = capturing_ == static_cast<int>(i);
    std::string text;
    if (waiting) {
      text = "请按键";
    } else {
      const std::vector<Key> keys = ControlSettings::keysOf(static_cast<Action>(i));
      // The cap has room for two keys, parted by a space; further bindings still exist but are not
      // shown.
      for (size_t k = 0; k < keys.size() && k < 2; ++k) text += (k ? " " : "") + keyLabel(keys[k]);
    }
    setText(keyButtons[i], text);
    if (auto* img = b->getComponent<engine::Image>()) img->setSprite(art(waiting ? "key_cap_waiting" : "key_cap"));
  }
  if (hint) {
    setText(hint, capturing_ >= 0 ? "请按下“" + actionLabel(static_cast<Action>(capturing_)) + "”的新按键，Esc 取消"
                                  : "拖动滑块调节，点按按键可以改键");
  }
  // Auto shows the preview as well, so size and opacity can be judged before the real controls
  // appear.
  if (preview) preview->setShown(ControlSettings::touchMode() != TouchControlsMode::Never);
}

void SettingsPanel::setFocus(int index, bool shown) {
  if (items.empty()) return;
  // An index out of range moves to the nearest end; wrapping round is left to steer.
  focus = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
  focusShown = shown;
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject* o = items[i].object.get();
    if (!o) continue;
    // Focus frames are made when first needed and then reused. The loop visits every item, so the
    // old highlight goes off in the same pass that lights the new one.
    GameObject* frame = focusFrameOf(*o);
    if (!frame) frame = &addFocusFrame(*o);
    frame->setActive(shown && static_cast<int>(i) == focus);
  }
}

void SettingsPanel::fitToCanvas() {
  if (!box) return;
  const Vec2 canvas = engine::Canvas::size();
  float s = 1.0f;
  if (canvas.x > 0 && canvas.y > 0) {
    // The tighter side decides, and 1 is the limit, so the box shrinks but does not grow. A canvas
    // of 480 x 320 gives 464 / 640 = 0.725 and 304 / 440 = 0.69, so 0.69 is used.
    s = std::min({1.0f, (canvas.x - 2 * kMargin) / kBoxSize.x, (canvas.y - 2 * kMargin) / kBoxSize.y});
  }
  // On a canvas smaller than the margins the formula gives zero or less, which would make the box
  // vanish or turn over.
  s = std::max(s, 0.1f);
  // Runs every frame while open, so the transform is touched just when the scale differs.
  if (box->transform().localScale().x != s) box->transform().setLocalScale({s, s, 1});
}

void SettingsPanel::seeThrough() {
  if (!box) return;
  // True while the slider is dragged, or while it carries a visible highlight and so may be moved
  // by keys. The index is checked before it is used, because the items can be empty.
  auto tuning = [this](const engine::Ref<SettingsSlider>& s) {
    if (!s) return false;
    if (s->held()) return true;
    return focusShown && focus >= 0 && focus < static_cast<int>(items.size()) &&
           items[static_cast<size_t>(focus)].slider.get() == s.get();
  };
  // The preview lies under the box, so the box turns faint while one of the two settings that
  // change the preview is being tuned.
  const bool clear = tuning(sizeSlider) || tuning(opacitySlider);
  if (auto* image = box->getComponent<engine::Image>()) image->setColor({1, 1, 1, clear ? 0.3f : 1.0f});
  // The layer under the controls darkens meanwhile, so what is behind the panel does not show too.
  if (auto* dim = getComponent<engine::Image>()) dim->setColor({0, 0, 0, clear ? kClearDim : kDim});
}

void SettingsPanel::lateUpdate() {
  fitToCanvas();  // follows the window's shape while open
  // After update, so it goes by the highlight as this frame's keys left it.
  seeThrough();
}

void SettingsPanel::update() {
  if (AdvertPanel::showing()) return;  // it covers the panel
  if (capturing_ >= 0) {
    if (engine::Time::frameCount() <= captureFrame_) return;  // the press that started it is no key
    // The first key found in enum order is taken if several go down in one frame.
    for (size_t k = 1; k < static_cast<size_t>(Key::Count); ++k) {
      const Key key = static_cast<Key>(k);
      if (!engine::Input::getKeyDown(key)) continue;
      // Escape ends the capture, so it cannot be bound to an action from here.
      if (key == Key::Escape) {
        cancelCapture();
        return;
      }
      if (key == Key::F11 || key == Key::F3) continue;  // the window's own keys
      const Action a = capturedAction();
      ControlSettings::rebind(a, key);
      ControlSettings::save();
      engine::Log::info("[settings] " + std::string(engine::actionName(a)) + " = " + std::string(engine::keyName(key)));
      capturing_ = -1;
      refresh();
      return;
    }
    const MenuKeys keys = MenuKeys::read();
    if (keys.back) cancelCapture();  // the gamepad's B
    // Steering stays off for the whole capture; otherwise an arrow meant as a binding would also
    // move the highlight.
    return;
  }
  if (engine::Time::frameCount() != openedFrame_) steer();  // the press that opened it is spent
}

void SettingsPanel::steer() {
  const MenuKeys keys = MenuKeys::read();
  if (!keys.any()) return;
  if (keys.back) {
    close();
    return;
  }
  if (!focusShown) {
    setFocus(focus, true);  // the first press shows the highlight
    // Confirm goes on and presses the item just highlighted, while a direction is used up by
    // showing the highlight.
    if (!keys.confirm) return;
  }
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  if (keys.up || keys.down) {
    // Adding n keeps the index from going negative, since % keeps the sign in C++: with five
    // items, up from 0 gives (-1 % 5 + 5) % 5 = 4. The order is the one in which the items were
    // added.
    setFocus(((focus + (keys.up ? -1 : 1)) % n + n) % n, true);
    return;
  }
  Item& item = items[static_cast<size_t>(focus)];
  if (keys.left || keys.right) {
    const int dir = keys.left ? -1 : 1;
    if (item.kind == ItemKind::Slider && item.slider) {
      // stepBy also runs the release handler, so a setting changed by keys is stored just like one
      // that was dragged.
      item.slider->stepBy(dir);
    } else if (item.adjust) {
      item.adjust(dir);
    } else {
      // A plain button: over to the other column, to the nearest row.
      const int other = 1 - item.column;
      const float y = item.object ? item.object->getComponent<engine::RectTransform>()->worldRect().y : 0;
      int best = -1;
      float bestDistance = 0;
      for (int i = 0; i < n; ++i) {
        const Item& it = items[static_cast<size_t>(i)];
        if (it.column != other || !it.object) continue;
        const float d = std::abs(it.object->getComponent<engine::RectTransform>()->worldRect().y - y);
        // Strictly less, so of two equally near rows the earlier item stays. From the done button
        // the key reset button is at distance 0, as both are 40 high and sit at y -150.
        if (best < 0 || d < bestDistance) best = i, bestDistance = d;
      }
      if (best >= 0) setFocus(best, true);
    }
    return;
  }
  // Sliders set no press action, so confirm does nothing on them.
  if (keys.confirm && item.press) item.press();
}

// --------------------------------------------------------------------------------------- building

namespace {

// Holds references to the panel and its box, so it is meant for use within the build function.
// slider also appends an Item, which makes the order of its calls part of the up and down order;
// the button functions leave that to the caller.
struct Builder {
  SettingsPanel& panel;
  GameObject& box;

  SettingsSlider& slider(const std::string& name, float y, const std::string& caption, float lo, float hi, float step) {
    label(box, name + "Label", {kLeftX - 78, y}, {124, 32}, caption);
    GameObject& track = uiObject(box, name, {0.5f, 0.5f}, {kLeftX + 38, y}, {96, 16});
    addImage(track, art("slider_track"));
    GameObject& fill = uiObject(track, "Fill", {0, 0}, {}, {0, 0});
    // Neither fill nor knob takes raycasts, so a press on them lands on the track, where the
    // SettingsSlider sits.
    addImage(fill, art("slider_fill")).raycastTarget = false;
    GameObject& knob = uiObject(track, "Knob", {0.5f, 0.5f}, {}, {24, 24});
    addImage(knob, art("slider_knob")).raycastTarget = false;
    GameObject& value = label(box, name + "Value", {kLeftX + 128, y}, {40, 32}, "", 15, TextAnchor::MiddleRight);
    auto& s = track.addComponent<SettingsSlider>();
    s.minValue = lo;
    s.maxValue = hi;
    s.step = step;
    // The parts are linked but nothing is shown yet: the first setValue, made by refresh when the
    // panel opens, places them and writes the number.
    s.fill = &fill;
    s.knob = &knob;
    s.valueLabel = &value;
    SettingsPanel::Item item;
    item.kind = SettingsPanel::ItemKind::Slider;
    item.object = &track;
    item.slider = &s;
    item.column = 0;
    panel.items.push_back(item);
    return s;
  }

  // A key cap with a caption that presses `onPress`; a click also ends a key capture.
  GameObject& capButton(const std::string& name, Vec2 pos, Vec2 size, std::function<void()> onPress) {
    GameObject& b = uiObject(box, name, {0.5f, 0.5f}, pos, size);
    addImage(b, art("key_cap"));
    // Empty for now; refresh writes the text through setText, which finds this child.
    addCaption(b, "", kFont, kInk);
    addButton(b, std::move(onPress));
    return b;
  }

  GameObject& plainButton(const std::string& name, Vec2 pos, Vec2 size, const std::string& caption,
                          std::function<void()> onPress) {
    GameObject& b = uiObject(box, name, {0.5f, 0.5f}, pos, size);
    addImage(b, sheetSprite("ui", "button_plain"));
    addCaption(b, caption, 19, engine::Color::white());
    addButton(b, std::move(onPress));
    return b;
  }
};

}  // namespace

SettingsPanel& buildSettingsPanel(GameObject& parent, const SettingsPanelOptions& options) {
  engine::CreationBatch batch;
  GameObject& root = fullObject(parent, "SettingsGUI");
  addImage(root, {}, {0, 0, 0, kDim});  // dims and blocks what is behind
  // Made before the box, so the sample touch controls lie above the dimming layer and below the
  // box.
  GameObject& previewLayer = fullObject(root, "TouchPreview");
  OnScreenControls& preview = buildOnScreenControlsPreview(previewLayer);
  GameObject& box = uiObject(root, "Box", {0.5f, 0.5f}, {}, kBoxSize);
  addImage(box, art("settings_panel"));

  auto& panel = root.addComponent<SettingsPanel>();
  panel.box = &box;
  panel.preview = &preview;
  panel.playMusicWhileOpen = options.playMusicWhileOpen;
  engine::Ref<SettingsPanel> self(&panel);
  // Wraps a function on the panel into a handler without arguments that first looks the panel up
  // through the Ref and does nothing if it is gone.
  auto withPanel = [self](std::function<void(SettingsPanel&)> fn) {
    return [self, fn = std::move(fn)] {
      if (SettingsPanel* p = self.get()) fn(*p);
    };
  };

  label(box, "Title", {0, 190}, {300, 40}, "设置", 30, TextAnchor::MiddleCenter, kGold);
  panel.hint = &label(box, "Hint", {0, 158}, {520, 22}, "", 14, TextAnchor::MiddleCenter, {0.8f, 0.85f, 0.95f, 1});
  GameObject& closeX = uiObject(box, "CloseButton", {0.5f, 0.5f}, {290, 190}, {40, 40});
  addImage(closeX, sheetSprite("store", "button_close"));
  addButton(closeX, withPanel([](SettingsPanel& p) { p.close(); }));

  Builder b{panel, box};
  // --- left column: sound, touch controls, display ---
  SettingsSlider& music = b.slider("MusicSlider", 128, "音乐", 0, 1, 0.05f);
  // lround brings the slider's fraction back to whole percent, for example 0.35 to 35. The
  // handlers for dragging and release differ in the added false.
  music.onChange = [](float v) { PlayerSettings::setMusicVolume(static_cast<int>(std::lround(v * 100)), false); };
  music.onRelease = [](float v) { PlayerSettings::setMusicVolume(static_cast<int>(std::lround(v * 100))); };
  panel.musicSlider = &music;
  SettingsSlider& effects = b.slider("EffectsSlider", 84, "音效", 0, 1, 0.05f);
  effects.onChange = [](float v) { PlayerSettings::setEffectsVolume(static_cast<int>(std::lround(v * 100)), false); };
  effects.onRelease = [](float v) {
    PlayerSettings::setEffectsVolume(static_cast<int>(std::lround(v * 100)));
    // Played on release and not during the drag, so the new loudness is heard once instead of at
    // each step.
    playSample();
  };
  panel.effectsSlider = &effects;
  SettingsSlider& size =
      b.slider("TouchSizeSlider", 40, "触屏按钮大小", ControlValues::kMinSize, ControlValues::kMaxSize, 0.1f);
  // Takes effect during the drag; writing the settings out waits for the release.
  size.onChange = [](float v) { ControlSettings::setSize(v); };
  size.onRelease = [](float v) {
    ControlSettings::setSize(v);
    ControlSettings::save();
  };
  panel.sizeSlider = &size;
  SettingsSlider& opacity = b.slider("TouchOpacitySlider", -4, "触屏按钮透明度", ControlValues::kMinOpacity,
                                     ControlValues::kMaxOpacity, 0.05f);
  opacity.onChange = [](float v) { ControlSettings::setOpacity(v); };
  opacity.onRelease = [](float v) {
    ControlSettings::setOpacity(v);
    ControlSettings::save();
  };
  panel.opacitySlider = &opacity;

  // Touch controls: auto / always / never.
  auto cycleTouch = [](int dir) {
    // Adding 3 keeps the sum from going below zero: from mode 0 one step back is (0 - 1 + 3) % 3 =
    // 2. This relies on the three modes being numbered 0 to 2.
    const int next = (static_cast<int>(ControlSettings::touchMode()) + dir + 3) % 3;
    ControlSettings::setTouchMode(static_cast<TouchControlsMode>(next));
    ControlSettings::save();
  };
  label(box, "TouchModeLabel", {kLeftX - 78, -48}, {124, 32}, "显示触屏按钮");
  GameObject& choice = uiObject(box, "TouchModeChoice", {0.5f, 0.5f}, {kLeftX + 62, -48}, {136, 34});
  addImage(choice, art("key_cap"));
  addCaption(choice, "", kFont, kInk);
  addButton(choice, withPanel([cycleTouch](SettingsPanel& p) {
              p.cancelCapture();
              cycleTouch(1);
              p.refresh();
            }));
  for (auto [name, x, dir] : {std::tuple{"Prev", -52.0f, -1}, std::tuple{"Next", 52.0f, 1}}) {
    GameObject& arrow = uiObject(choice, name, {0.5f, 0.5f}, {x, 0}, {18, 22});
    addImage(arrow, art(dir < 0 ? "choice_left" : "choice_right"));
    // dir = dir makes a plain copy, because C++17 does not let a lambda capture a structured
    // binding directly.
    addButton(arrow, withPanel([cycleTouch, dir = dir](SettingsPanel& p) {
                p.cancelCapture();
                cycleTouch(dir);
                p.refresh();
              }));
  }
  panel.touchChoice = &choice;
  {
    SettingsPanel::Item item;
    item.kind = SettingsPanel::ItemKind::Choice;
    item.object = &choice;
    item.column = 0;
    // No capture to cancel here: update does not reach steer while one is running.
    item.adjust = [cycleTouch, self](int dir) {
      cycleTouch(dir);
      if (SettingsPanel* p = self.get()) p->refresh();
    };
    // The lambda copies the item as it is now, so adjust has to be set before this line.
    item.press = [item]() { item.adjust(1); };
    panel.items.push_back(item);
  }

  // Fullscreen, where a desktop window can switch.
#if !defined(__ANDROID__)
  label(box, "FullscreenLabel", {kLeftX - 78, -92}, {124, 32}, "全屏");
  auto toggleFullscreen = withPanel([](SettingsPanel& p) {
    p.cancelCapture();
    PlayerSettings::setFullscreen(!PlayerSettings::fullscreen());
    p.refresh();
  });
  GameObject& full = b.capButton("FullscreenButton", {kLeftX + 62, -92}, {136, 34}, toggleFullscreen);
  // Blocks the pointer where the window cannot switch. The keyboard bypasses the Button, so the
  // item's press below asks for interactable itself.
  full.getComponent<engine::Button>()->setInteractable(engine::SystemServices::canSetFullscreen());
  panel.fullscreenButton = &full;
  {
    SettingsPanel::Item item;
    item.kind = SettingsPanel::ItemKind::Toggle;
    item.object = &full;
    item.column = 0;
    item.press = [full = engine::Ref<GameObject>(&full), toggleFullscreen] {
      if (full && full->getComponent<engine::Button>()->interactable()) toggleFullscreen();
    };
    // Both directions toggle. It copies press, which therefore has to be assigned first.
    item.adjust = [press = item.press](int) { press(); };
    panel.items.push_back(item);
  }
#endif

  GameObject& done =
      b.plainButton("DoneButton", {kLeftX, -150}, {170, 40}, "完成", withPanel([](SettingsPanel& p) { p.close(); }));
  {
    SettingsPanel::Item item;
    item.object = &done;
    item.column = 0;
    // With no adjust action, left and right move the highlight to the other column instead.
    item.press = withPanel([](SettingsPanel& p) { p.close(); });
    panel.items.push_back(item);
  }

  // --- right column: the keys ---
  for (size_t i = 0; i < kActions; ++i) {
    const Action a = static_cast<Action>(i);
    // Rows are 38 apart from 128 down, level with the music slider at the top; the third action
    // lies at 52.
    const float y = 128 - 38.0f * static_cast<float>(i);
    label(box, std::string("KeyLabel_") + std::string(engine::actionName(a)), {kRightX - 75, y}, {120, 32},
          actionLabel(a));
    auto press = withPanel([a](SettingsPanel& p) {
      // A second press on the waiting cap ends the capture; a press on another cap moves the
      // capture there.
      if (p.capturing() && p.capturedAction() == a) {
        p.cancelCapture();
      } else {
        p.startCapture(a);
      }
    });
    GameObject& key = b.capButton(std::string("KeyButton_") + std::string(engine::actionName(a)), {kRightX + 62, y},
                                  {136, 32}, press);
    // The index is the action's number, which refresh uses to look up the keys.
    panel.keyButtons[i] = &key;
    SettingsPanel::Item item;
    item.object = &key;
    item.column = 1;
    item.press = press;
    panel.items.push_back(item);
  }
  auto reset = withPanel([](SettingsPanel& p) {
    p.cancelCapture();
    ControlSettings::resetKeys();
    ControlSettings::save();
    p.refresh();
  });
  GameObject& resetButton = b.plainButton("ResetKeysButton", {kRightX, -150}, {200, 40}, "恢复默认按键", reset);
  {
    SettingsPanel::Item item;
    item.object = &resetButton;
    item.column = 1;
    item.press = reset;
    panel.items.push_back(item);
  }
  // Every other click ends a key capture first.
  for (auto* s : {&music, &effects, &size, &opacity}) {
    // Copied because the next statement replaces it. The loop has to follow the assignments above,
    // or they would overwrite the wrapped handlers.
    auto change = s->onChange;
    s->onChange = [self, change](float v) {
      if (SettingsPanel* p = self.get()) p->cancelCapture();
      if (change) change(v);
    };
  }
  // Built switched off; open turns it on and fills in the texts and values.
  root.setActive(false);
  return panel;
}

// --------------------------------------------------------------------------------------- report

namespace {

void buildSettingsTestbed(engine::Scene& scene) {
  // Without the library the sample after the effects slider would stay silent.
  if (!engine::SoundLibrary::has("coin")) engine::SoundLibrary::load();
  GameObject& canvas = scene.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  canvas.addComponent<engine::RectTransform>();
  GameObject& background = fullObject(canvas, "Background");
  addImage(background, sheetSprite("menu", "menu_background"));
  SettingsPanel& panel = buildSettingsPanel(canvas);
  panel.open();
}

}  // namespace

void registerSettings() {
  engine::SceneManager::registerScene(kSettingsTestbedScene, buildSettingsTestbed);
  // The lambda reads the settings when it is called, so the report shows their state then and not
  // the one at registration.
  LevelReport::setProvider("settings", [](nlohmann::ordered_json& r) {
    nlohmann::ordered_json s;
    s["musicVolume"] = PlayerSettings::musicVolume();
    s["effectsVolume"] = PlayerSettings::effectsVolume();
    s["muted"] = engine::AudioListener::volume() == 0;
    // Searching for audio sources needs a running engine, so without one there is no music to
    // report.
    engine::AudioSource* music = engine::Engine::exists() ? currentMusic() : nullptr;
    if (music && music->isPlaying()) {
      s["music"] = music->heardVolume();
    } else {
      // null means that no music is playing, which differs from a playing source heard at volume
      // 0.
      s["music"] = nullptr;
    }
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    for (size_t i = 0; i < kActions; ++i) {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      // Lists the full set of keys for an action, not just the two that fit on a cap.
      for (Key k : ControlSettings::keysOf(static_cast<Action>(i))) list.push_back(std::string(engine::keyName(k)));
      keys[std::string(engine::actionName(static_cast<Action>(i)))] = std::move(list);
    }
    s["keys"] = std::move(keys);
    s["touchControls"] = std::string(touchModeName(ControlSettings::touchMode()));
    s["touchSize"] = ControlSettings::size();
    s["touchOpacity"] = ControlSettings::opacity();
    s["touchShown"] = nullptr;
    if (engine::Engine::exists()) {
      for (OnScreenControls* c : engine::findObjectsOfType<OnScreenControls>()) {
        // The panel's own preview is left out. null remains when no other on-screen controls
        // exist, as opposed to false for controls that are hidden.
        if (!c->preview) s["touchShown"] = c->shown;
      }
    }
    s["fullscreen"] = PlayerSettings::fullscreen();
    s["panelOpen"] = SettingsPanel::openPanel() != nullptr;
    r["settings"] = std::move(s);
  });
}

}  // namespace game
