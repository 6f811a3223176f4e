#pragma once
// ToastGUI: the SDK's own toast, a short text in the middle of the screen drawn with the engine's
// immediate overlay. One toast at a time; a new one replaces the one on screen. It counts real
// (unscaled) time, so it goes away on schedule while the game is paused or slowed.

#include <array>
#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/overlay.h"

namespace QGame {

class ToastGUI : public engine::Component {
 public:
  static constexpr std::array<int, 8> FontSizeOptions{118, 102, 96, 80, 64, 48, 32, 24};
  static constexpr const char* kObjectName = "QGAME_TOAST_GUI";
  static constexpr const char* kBackgroundPath = "QGameKilnTool/QGAME_KILN_TOAST_BACKGROUND";
  static constexpr int kDepth = 30000;

  struct LabelStyle {
    bool richText = true;
    int border = 2, padding = 2, margin = 2;  // pixels on every side
    engine::Overlay::Align alignment = engine::Overlay::Align::Center;
    engine::OverlayColor textColor{255, 255, 255, 255};
    int fontSize = 24;
  };

  int PopUpID = 0;
  engine::Rect RectBg;
  engine::Rect RectLabel;
  std::string TextureBg;  // resource path of the background picture; empty: a plain dark box
  bool IsPlaying = false;
  float PlayingTime = 0;
  float Duration = 0;
  std::string TxtContent;

  // The persistent object "QGAME_TOAST_GUI" with its ToastGUI, made on first use.
  static ToastGUI& Instance();
  static bool HasInstance() { return _instance != nullptr; }

  // Shows `content` for `duration` seconds of real time; returns the new popup id.
  int ShowToast(const std::string& content, float duration);

  const LabelStyle& labelStyle() const { return _labelStyle; }
  // Size of `text` (rich-text tags left out) in the label style at `fontSize` pixels, measured with
  // the interface font the overlay draws with (estimated when no font is installed).
  static engine::Vec2 MeasureText(const std::string& text, int fontSize, const LabelStyle& style);
  // The text without rich-text tags (<b>, <i>, <color=...>, <size=...> and their ends).
  static std::string PlainText(const std::string& text);

  void update() override;
  void lateUpdate() override;
  ~ToastGUI() override;

 private:
  void Init();
  void Layout();

  LabelStyle _labelStyle;
  static ToastGUI* _instance;
  static std::mutex _lock;
};

}  // namespace QGame
