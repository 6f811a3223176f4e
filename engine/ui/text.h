#pragma once
// An interface label: UTF-8 text, "\n" breaks lines, drawn with the interface font (a CJK-capable
// face, see Font). Text that does not fit runs over its rectangle's edges rather than vanish.

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Texture;

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string text) : Text() { text_ = std::move(text); }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // Line height in interface units.
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size; }
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Multiplies the font's own distance between lines.
  float lineSpacing = 1.0f;

  // Size the text takes, in interface units, at the current window scale.
  float preferredWidth();
  float preferredHeight();

  void drawInterface(detail::InterfaceDrawContext& context) override;

 private:
  // The white rendering of the text at the pixel size drawing needs now (kept until it changes).
  const std::shared_ptr<Texture>& rendered(int pixelSize);

  std::string text_;
  float fontSize_ = 24;
  std::shared_ptr<Texture> cache_;
  std::string cacheText_;
  int cacheSize_ = 0;
  int cacheAlign_ = -1;
  float cacheSpacing_ = 0;
};

}  // namespace engine
