/*
 * Draws a sprite, or a plain coloured rectangle when there is none, into the object's rectangle.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/src/ui_draw.h"

namespace engine {

void Image::setNativeSize(float scale) {
  if (!sprite_) return;
  const Rect r = sprite_.rect();
  rectTransform().setSizeDelta({r.width * scale, r.height * scale});
}

void Image::drawInterface(detail::InterfaceDrawContext& context) {
  const Color c = drawColor();
  if (c.a <= 0) return;
  Rect box = rectTransform().worldRect();
  const Sprite& shown = override_ ? override_ : sprite_;
  if (!shown) {
    context.fillRect(box, c);
    return;
  }
  if (preserveAspect) {
    const Rect sr = shown.rect();
    // The smaller ratio makes the whole sprite fit. A 50x50 sprite in a 200x100 box gets k = 2, is
    // drawn at 100x100 and is centred with 50 units free on either side.
    const float k = std::min(box.width / sr.width, box.height / sr.height);
    const float w = sr.width * k, h = sr.height * k;
    box = {box.x + (box.width - w) * 0.5f, box.y + (box.height - h) * 0.5f, w, h};
  }
  context.drawSprite(shown, box, c, flipX);
}

}  // namespace engine
