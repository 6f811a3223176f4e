#pragma once
// The settings panel, reached from the main menu and from the pause panel: music and effects volume,
// the keys of every action, the on-screen controls' size, opacity and when they show, and fullscreen
// on a desktop. Every change is heard or seen at once and saved at once (PlayerSettings,
// ControlSettings); the level goes on with it without a restart.
//
// Mouse: drag a slider (an effects sample plays on release), press a key button and then the new key
// (a key another action had is swapped; Escape cancels). Keyboard and gamepad: Up / Down (d-pad) move
// the highlight, Left / Right change a slider or a choice, Enter or Space (A) presses, Escape (B)
// closes.
//
// While it is open, or in the frame it closed, it takes the menu keys: the pause key does not
// resume the level under it and the panel behind does not press its buttons (takesInput()).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Scene;
}

namespace game {

class OnScreenControls;

// A horizontal slider on its track: press or drag to set, release to commit.
class SettingsSlider : public engine::Component, public engine::PointerHandler {
 public:
  float minValue = 0, maxValue = 1;
  float step = 0.05f;  // values snap to it; one key press moves one step
  engine::Ref<engine::GameObject> fill;  // stretched from the left end to the value
  engine::Ref<engine::GameObject> knob;
  engine::Ref<engine::GameObject> valueLabel;
  std::function<std::string(float)> format;
  std::function<void(float)> onChange;   // while it moves
  std::function<void(float)> onRelease;  // let go, or a key step

  float value() const { return value_; }
  bool held() const { return held_; }
  // Snapped and clamped; listeners hear nothing.
  void setValue(float value);
  // One step up or down, committed at once (keyboard and gamepad).
  void stepBy(int steps);

  void onPointerDown(const engine::PointerEventData& event) override;
  void onDrag(const engine::PointerEventData& event) override;
  void onPointerUp(const engine::PointerEventData& event) override;

 private:
  void moveTo(const engine::PointerEventData& event);
  void show();
  float value_ = 0;
  bool held_ = false;
};

struct SettingsPanelOptions {
  // Opened over a paused level, whose music the pause has muted: play it while the panel is open,
  // so the music slider is heard.
  bool playMusicWhileOpen = false;
};

class SettingsPanel : public engine::Component {
 public:
  enum class ItemKind { Slider, Choice, Toggle, Button };
  struct Item {
    ItemKind kind = ItemKind::Button;
    engine::Ref<engine::GameObject> object;  // what the highlight frames
    engine::Ref<SettingsSlider> slider;
    std::function<void()> press;       // Enter, A
    std::function<void(int)> adjust;   // Left / Right on a choice or a toggle
    int column = 0;
  };

  engine::Ref<engine::GameObject> box;
  engine::Ref<engine::GameObject> hint;  // the line under the title
  engine::Ref<OnScreenControls> preview;
  std::vector<Item> items;
  std::array<engine::Ref<engine::GameObject>, static_cast<size_t>(engine::Action::Count)> keyButtons;
  engine::Ref<SettingsSlider> musicSlider, effectsSlider, sizeSlider, opacitySlider;
  engine::Ref<engine::GameObject> touchChoice;
  engine::Ref<engine::GameObject> fullscreenButton;  // null where there is no window to switch
  bool playMusicWhileOpen = false;
  int focus = 0;
  bool focusShown = false;
  std::function<void()> onClosed;

  void open();
  void close();
  bool isOpen() const;
  // Waits for the action's new key from the next frame on.
  void startCapture(engine::Action action);
  void cancelCapture();
  bool capturing() const { return capturing_ >= 0; }
  engine::Action capturedAction() const { return static_cast<engine::Action>(capturing_); }
  // Every label, slider and choice from the settings in use.
  void refresh();
  void setFocus(int index, bool shown);

  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

  // A settings panel is open, or one closed in this frame.
  static bool takesInput();
  // The open panel, or null.
  static SettingsPanel* openPanel();

 private:
  void steer();
  void fitToCanvas();
  // While the touch controls' size or opacity is being set, the box lets them show through.
  void seeThrough();
  int capturing_ = -1;
  uint64_t captureFrame_ = 0;
  uint64_t openedFrame_ = 0;
  bool musicUnmuted_ = false;
};

// Builds the panel (hidden) as the last child of `parent`, a full-window layer of an interface
// canvas, so it draws over everything beside it.
SettingsPanel& buildSettingsPanel(engine::GameObject& parent, const SettingsPanelOptions& options = {});

// How the panel names a key ("←", "空格", "X", "F5", ...) and an action ("跳跃", ...).
std::string keyLabel(engine::Key key);
std::string actionLabel(engine::Action action);

// The report's "settings" member and the "testbed.settings" scene (the panel alone, open).
inline constexpr const char* kSettingsTestbedScene = "testbed.settings";
void registerSettings();

}  // namespace game
