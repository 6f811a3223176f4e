/*
 * Draws the interface canvases in window pixels. installInterfacePasses registers two screen
 * passes; the interface one ends in drawInterface, which builds a draw context, gathers the
 * graphics of each root canvas into a list and lets each graphic draw itself through that context.
 * The context turns canvas rectangles into pixels before handing them to the render target, except
 * in drawTexturePixels, whose rectangle is in pixels already.
 */
#include "engine/ui/src/ui_draw.h"

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/src/render_target.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/overlay.h"

namespace engine::detail {

InterfaceDrawContext::InterfaceDrawContext(RenderTarget& target)
    : target_(target), scale_(Canvas::scaleFactor()), screenHeight_(static_cast<float>(Screen::height())) {}

Rect InterfaceDrawContext::toPixels(const Rect& r) const {
  // The y axis flips, so the rectangle's top edge, y + height, gives the pixel y. At scale 2 in a
  // window 600 high, {10, 20, 30, 40} becomes {20, 480, 60, 80}.
  return {r.x * scale_, screenHeight_ - (r.y + r.height) * scale_, r.width * scale_, r.height * scale_};
}

void InterfaceDrawContext::drawSprite(const Sprite& sprite, const Rect& canvasRect, Color color, bool flipX) {
  if (const Texture* tex = sprite.texture()) target_.drawTexture(*tex, sprite.rect(), toPixels(canvasRect), color, flipX, false);
}

void InterfaceDrawContext::fillRect(const Rect& canvasRect, Color color) { target_.fillRect(toPixels(canvasRect), color); }

void InterfaceDrawContext::drawTexturePixels(const Texture& texture, const Rect& px, Color color) {
  const Rect src{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
  target_.drawTexture(texture, src, px, color, false, false);
}

namespace {
void collect(GameObject& obj, std::vector<Graphic*>& out) {
  // An inactive or removed object drops its whole subtree. Otherwise its own graphics go in before
  // its children's, so children draw on top.
  if (!obj.activeInHierarchy() || obj.removed()) return;
  for (const auto& c : obj.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->engineState().created && !g->engineState().removed && g->enabled()) {
      out.push_back(g);
    }
  }
  for (Transform* child : obj.transform().children()) collect(child->gameObject(), out);
}
}  // namespace

void collectGraphics(Canvas& canvas, std::vector<Graphic*>& out) { collect(canvas.gameObject(), out); }

void installInterfacePasses() {
  static bool added = false;
  if (!added) {
    added = true;
    Graphics::addScreenPass(100, "ui.interface", [](RenderTarget* target) {
      if (target) drawInterface(*target);
    });
    Graphics::addScreenPass(200, "ui.overlay", [](RenderTarget* target) {
      if (target) drawOverlay(*target);
      Overlay::clear();  // drawn or not, the queue lasts one frame
    });
  }
  // Outside the guard: repeated calls still ask for this, though the passes are added just once.
  Graphics::ensureInstalled();
}

void drawInterface(RenderTarget& target) {
  InterfaceDrawContext ctx(target);
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : Canvas::rootCanvases()) {
    graphics.clear();
    collectGraphics(*canvas, graphics);
    for (Graphic* g : graphics) g->drawInterface(ctx);
  }
}

}  // namespace engine::detail
