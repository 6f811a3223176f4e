/*
 * Shows one text message at a time in the middle of the screen, for a given duration. Instance
 * creates the component on a scene object that survives scene changes; ShowToast stores the text
 * and computes the layout once, update counts the time, and lateUpdate draws while IsPlaying
 * holds. Measuring and drawing both strip rich-text tags in the same way, so the box fits the text
 * that appears.
 */
#include "sdk/services/toast_gui.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/resources.h"
#include "engine/ui/font.h"

namespace QGame {

ToastGUI* ToastGUI::_instance = nullptr;
std::mutex ToastGUI::_lock;

namespace {

// Decodes one UTF-8 code point at `i` and advances past it; a bad byte counts as one character.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
  ++i;
  for (; extra > 0 && i < s.size(); --extra, ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Stops without consuming the byte, so a character cut short does not swallow the next one:
    // after E4, an "A" is still read as "A".
    if ((b & 0xC0) != 0x80) break;
    cp = (cp << 6) | (b & 0x3F);
  }
  return cp;
}

bool fullWidth(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Accepts opening, closing and valued forms: "/color" and "color=red" both reduce to "color". The
// match is exact and case-sensitive, so other text in angle brackets stays visible.
bool isTag(const std::string& inner) {
  std::string name = inner;
  if (!name.empty() && name[0] == '/') name = name.substr(1);
  if (const auto eq = name.find('='); eq != std::string::npos) name = name.substr(0, eq);
  return name == "b" || name == "i" || name == "color" || name == "size";
}

}  // namespace

// Removes only known tags: "<b>Hi</b> 1<2" gives "Hi 1<2", because the last "<" has no closing
// bracket.
std::string ToastGUI::PlainText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string::npos && isTag(text.substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

engine::Vec2 ToastGUI::MeasureText(const std::string& text, int fontSize, const LabelStyle& style) {
  const std::string plain = style.richText ? PlainText(text) : text;
  const float pad = 2.0f * static_cast<float>(style.padding);
  int w = 0, h = 0;
  engine::Font::measure(plain, fontSize, 1.0f, w, h);
  // Zero width for text that is not empty is taken to mean that no font could measure it. The size
  // includes the padding on both sides.
  if (w > 0 || plain.empty()) return {static_cast<float>(w) + pad, static_cast<float>(h) + pad};
  // No font on this machine: estimate from character classes (full-width glyphs are one em wide,
  // Latin ones a little over half).
  float widest = 0, line = 0;
  int lines = 1;
  for (size_t i = 0; i < plain.size();) {
    const uint32_t cp = nextCodePoint(plain, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    line += fontSize * (fullWidth(cp) ? 1.0f : 0.55f);
  }
  // The last line has no newline to close it, so it is compared here.
  widest = std::max(widest, line);
  return {widest + pad, static_cast<float>(lines) * fontSize * 1.2f + pad};
}

ToastGUI& ToastGUI::Instance() {
  if (!_instance) {
    std::lock_guard<std::mutex> lock(_lock);
    if (!_instance) {
      engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
      _instance = &go.addComponent<ToastGUI>();
      _instance->Init();
    }
  }
  return *_instance;
}

ToastGUI::~ToastGUI() {
  // Lets the next Instance call build a new object; the check keeps another ToastGUI's destruction
  // from clearing the live one.
  if (_instance == this) _instance = nullptr;
}

void ToastGUI::Init() {
  engine::dontDestroyOnLoad(gameObject());
  const std::string picture = std::string(kBackgroundPath) + ".png";
  // An empty name tells lateUpdate to draw a plain rectangle instead of the picture.
  TextureBg = engine::Resources::exists(picture) ? picture : "";
}

// A new toast replaces the current one and restarts the clock. The returned number grows by one
// per call, so a caller can tell toasts apart.
int ToastGUI::ShowToast(const std::string& content, float duration) {
  TxtContent = content;
  Layout();
  IsPlaying = true;
  PlayingTime = 0;
  Duration = duration;
  PopUpID += 1;
  return PopUpID;
}

void ToastGUI::Layout() {
  const float screenW = static_cast<float>(engine::Overlay::screenWidth());
  const float screenH = static_cast<float>(engine::Overlay::screenHeight());
  RectBg = {0, 0, screenW, screenH};
  RectBg.width = std::clamp(screenW * 0.8f, 600.0f, 1920.0f);
  engine::Vec2 size;
  for (int option : FontSizeOptions) {
    _labelStyle.fontSize = option;
    size = MeasureText(TxtContent, option, _labelStyle);
    // Tries the sizes in their listed order and keeps the first whose text is narrower than 80% of
    // the box; if none is, the last one stays.
    if (size.x < 0.8f * RectBg.width) break;
  }
  // Both rectangles share the screen centre, so the extra 44 leaves 22 above and below the text.
  // On a 1000 x 500 screen, a 300 x 60 text gives a box 800 x 104 at (100, 198) and a label at
  // (350, 220).
  RectBg.height = size.y + 44;
  RectBg.x = screenW * 0.5f - RectBg.width * 0.5f;
  RectBg.y = screenH * 0.5f - RectBg.height * 0.5f;
  RectLabel = {screenW * 0.5f - size.x * 0.5f, screenH * 0.5f - size.y * 0.5f, size.x, size.y};
}

void ToastGUI::update() {
  if (!IsPlaying) return;
  // Unscaled time lets the toast run out even while the game's time scale is 0.
  PlayingTime += engine::Time::unscaledDeltaTime();
  if (PlayingTime > Duration) IsPlaying = false;
}

void ToastGUI::lateUpdate() {
  if (!IsPlaying) return;
  // Background, then text, both at the toast depth above everything else on screen.
  if (!TextureBg.empty()) {
    engine::Overlay::texture({TextureBg, RectBg.x, RectBg.y, RectBg.width, RectBg.height, {}, kDepth});
  } else {
    engine::Overlay::rect({RectBg.x, RectBg.y, RectBg.width, RectBg.height, {0, 0, 0, 190}, kDepth});
  }
  engine::Overlay::TextItem item;
  item.text = _labelStyle.richText ? PlainText(TxtContent) : TxtContent;
  // Label coordinates already include the padding: x is the label's middle, and y moves down by
  // the padding to where the text starts.
  item.x = RectLabel.x + RectLabel.width * 0.5f;
  item.y = RectLabel.y + static_cast<float>(_labelStyle.padding);
  item.size = static_cast<float>(_labelStyle.fontSize);
  item.color = _labelStyle.textColor;
  item.align = _labelStyle.alignment;
  item.depth = kDepth;
  engine::Overlay::text(std::move(item));
}

}  // namespace QGame
