/*
 * Finds the text label behind a dialog object and breaks long text into lines before it is shown.
 * Reading and setting a label share one lookup, which tries the object itself and then its
 * children, so a bare label and a button are handled alike. Wrapping cuts the text into pieces
 * that stay whole, then packs them greedily into lines measured with the font.
 */
#include "game/ui/dialog_parts.h"

#include <algorithm>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace game {
namespace {
engine::Text* labelOf(const engine::Ref<engine::GameObject>& obj) {
  engine::GameObject* o = obj.get();
  if (!o) return nullptr;
  if (auto* t = o->getComponent<engine::Text>()) return t;
  return o->getComponentInChildren<engine::Text>(true);
}
}  // namespace

namespace {
size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A byte that starts no valid sequence counts as one, so the loop in wrapText moves forward on
  // malformed text too.
  return 1;
}
bool wordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

std::string wrapText(const std::string& text, float fontSize, float width) {
  const int px = std::max(1, static_cast<int>(fontSize));
  auto fits = [&](const std::string& line) {
    int w = 0, h = 0;
    engine::Font::measure(line, px, 1.0f, w, h);
    return static_cast<float>(w) <= width;
  };
  // Pieces: a Latin word or number, or one other character.
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8Length(static_cast<unsigned char>(text[i]));
    if (wordChar(text[i])) {
      n = 0;
      while (i + n < text.size() && wordChar(text[i + n])) ++n;
    }
    pieces.push_back(text.substr(i, n));
    i += n;
  }
  std::string out, line;
  for (const std::string& p : pieces) {
    if (p == "\n") {
      out += line + "\n";
      line.clear();
      continue;
    }
    if (!line.empty() && !fits(line + p)) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      // A space that would open the new line is dropped. A piece wider than the whole width still
      // gets placed, alone on its line.
      line = p == " " ? std::string() : p;
    } else {
      line += p;
    }
  }
  return out + line;
}

void setLabelOf(const engine::Ref<engine::GameObject>& obj, const std::string& text) {
  if (engine::Text* t = labelOf(obj)) t->setText(text);
}

std::string labelTextOf(const engine::Ref<engine::GameObject>& obj) {
  engine::Text* t = labelOf(obj);
  return t ? t->text() : std::string();
}

}  // namespace game
