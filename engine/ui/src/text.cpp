#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/src/ui_draw.h"

namespace engine {
namespace {
int pixelSizeFor(float fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }
}  // namespace

const std::shared_ptr<Texture>& Text::rendered(int pixelSize) {
  const int align = horizontalOf(alignment);
  if (cacheSize_ != pixelSize || cacheText_ != text_ || cacheAlign_ != align || cacheSpacing_ != lineSpacing) {
    cache_ = Font::render(text_, pixelSize, align, lineSpacing);
    cacheText_ = text_;
    cacheSize_ = pixelSize;
    cacheAlign_ = align;
    cacheSpacing_ = lineSpacing;
  }
  return cache_;
}

float Text::preferredWidth() {
  int w = 0, h = 0;
  const float s = Canvas::scaleFactor();
  Font::measure(text_, pixelSizeFor(fontSize_, s), lineSpacing, w, h);
  return static_cast<float>(w) / s;
}

float Text::preferredHeight() {
  int w = 0, h = 0;
  const float s = Canvas::scaleFactor();
  Font::measure(text_, pixelSizeFor(fontSize_, s), lineSpacing, w, h);
  return static_cast<float>(h) / s;
}

void Text::drawInterface(detail::InterfaceDrawContext& context) {
  const Color c = drawColor();
  if (c.a <= 0 || text_.empty()) return;
  const RectTransform& rt = rectTransform();
  // The object's own and its parents' scale (a pop-in tween, a strip shrunk to fit).
  const Vec2 origin = rt.localToCanvas({0, 0});
  const float sx = std::fabs(rt.localToCanvas({1, 0}).x - origin.x);
  const float sy = std::fabs(rt.localToCanvas({0, 1}).y - origin.y);
  if (sx < 1e-4f || sy < 1e-4f) return;
  const auto& tex = rendered(pixelSizeFor(fontSize_, context.scale()));
  if (!tex) return;
  // Rendered at the unscaled pixel size, so glyphs are sharp at scale 1 and a scale tween does not
  // render (and open a font face for) a new size every frame; scaled copies are drawn stretched.
  const Rect box = context.toPixels(rt.worldRect());
  const float w = static_cast<float>(tex->width()) * sx, h = static_cast<float>(tex->height()) * sy;
  float x = box.x, y = box.y;
  switch (horizontalOf(alignment)) {
    case 1: x = box.x + (box.width - w) * 0.5f; break;
    case 2: x = box.x + box.width - w; break;
    default: break;
  }
  switch (verticalOf(alignment)) {
    case 1: y = box.y + (box.height - h) * 0.5f; break;
    case 2: y = box.y + box.height - h; break;
    default: break;
  }
  context.drawTexturePixels(*tex, Rect{std::round(x), std::round(y), w, h}, c);
}

}  // namespace engine
