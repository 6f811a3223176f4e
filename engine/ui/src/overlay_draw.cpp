// Drawing the overlay queue: rectangles, textures and texts by depth, above everything else.

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/time.h"
#include "engine/render/src/render_target.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/overlay.h"
#include "engine/ui/src/ui_draw.h"

namespace engine::detail {
namespace {

// One cached rendering and the frame that last drew it. The texture may be null, which keeps a
// text that cannot be rendered from being tried again every frame.
struct CachedText {
  std::shared_ptr<Texture> texture;
  uint64_t lastFrame = 0;
};
// Overlay texts repeat frame after frame (frame-rate counters, debug lines): keep their renderings
// while they are in use.
std::map<std::tuple<std::string, int, int>, CachedText> g_texts;

Color colorOf(OverlayColor c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// The key holds text, pixel size and alignment but no colour, since colour is applied when
// drawing.
std::shared_ptr<Texture> textTexture(const Overlay::TextItem& item, int align, uint64_t frame) {
  // Rounds to the nearest pixel size, at least 1: 12.5 becomes 13.
  const int px = std::max(1, static_cast<int>(item.size + 0.5f));
  auto key = std::make_tuple(item.text, px, align);
  auto it = g_texts.find(key);
  if (it == g_texts.end()) it = g_texts.emplace(key, CachedText{Font::render(item.text, px, align), frame}).first;
  it->second.lastFrame = frame;
  return it->second.texture;
}

}  // namespace

// Only reads the queue; emptying it is left to the caller's side.
void drawOverlay(RenderTarget& target) {
  const Overlay::Frame& f = Overlay::current();
  const uint64_t frame = Time::frameCount() + 1;  // never 0, so fresh entries are "used"
  struct Item {
    int depth;
    // 0 is a rectangle, 1 a texture, 2 a text. It selects the list that index refers to and also
    // orders items of equal depth, so texts end up on top.
    int kind;
    size_t index;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < f.rects.size(); ++i) items.push_back({f.rects[i].depth, 0, i});
  for (size_t i = 0; i < f.textures.size(); ++i) items.push_back({f.textures[i].depth, 1, i});
  for (size_t i = 0; i < f.texts.size(); ++i) items.push_back({f.texts[i].depth, 2, i});
  // Being stable, the sort keeps queue order among items of the same depth and kind.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.kind < b.kind;
  });
  for (const Item& it : items) {
    if (it.kind == 0) {
      const auto& r = f.rects[it.index];
      target.fillRect({r.x, r.y, r.w, r.h}, colorOf(r.color));
    } else if (it.kind == 1) {
      const auto& t = f.textures[it.index];
      if (auto tex = Texture::load(t.texturePath)) {
        const Rect src{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        target.drawTexture(*tex, src, {t.x, t.y, t.w, t.h}, colorOf(t.tint), false, false);
      }
    } else {
      const auto& t = f.texts[it.index];
      const int align = t.align == Overlay::Align::Center ? 1 : t.align == Overlay::Align::Right ? 2 : 0;
      auto tex = textTexture(t, align, frame);
      if (!tex) continue;
      const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
      // The item's x is the text's left edge, centre or right edge depending on alignment. An 80
      // pixel wide text at x = 100 starts at 100, 60 or 20.
      const float x = align == 1 ? t.x - w * 0.5f : align == 2 ? t.x - w : t.x;
      if (t.background.a > 0) {
        const float pad = std::max(2.0f, t.size * 0.2f);
        target.fillRect({x - pad, t.y - pad, w + 2 * pad, h + 2 * pad}, colorOf(t.background));
      }
      const Rect src{0, 0, w, h};
      // Whole-pixel positions keep the glyphs from being blurred by resampling.
      target.drawTexture(*tex, src, {std::round(x), std::round(t.y), w, h}, colorOf(t.color), false, false);
    }
  }
  // Drops texts not drawn in this frame or the one before: in frame 10, entries last used in 9
  // stay and those from 8 go.
  std::erase_if(g_texts, [frame](const auto& e) { return e.second.lastFrame + 1 < frame; });
}

}  // namespace engine::detail
