#include "engine/tmx/tile_layer_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/texture.h"
#include "engine/tmx/tmx_map.h"

namespace engine::tmx {

void TileLayerRenderer::setLayer(const Map& map, const TileLayer& layer,
                                 std::vector<std::shared_ptr<Texture>> textures) {
  textures_ = std::move(textures);
  tiles_.clear();
  columns_ = layer.width;
  rows_ = layer.height;
  columnStart_.assign(static_cast<size_t>(columns_) + 1, 0);
  maxTileWidth_ = maxTileHeight_ = 1;
  color.a = layer.opacity;
  for (int c = 0; c < layer.width; ++c) {
    columnStart_[c] = static_cast<uint32_t>(tiles_.size());
    for (int r = 0; r < layer.height; ++r) {
      const uint32_t raw = layer.cell(c, r);
      const uint32_t gid = raw & ~kFlagMask;
      if (gid == 0) continue;
      for (size_t t = 0; t < map.tilesets.size(); ++t) {
        const Tileset& ts = map.tilesets[t];
        if (!ts.contains(gid)) continue;
        if (t >= textures_.size() || !textures_[t]) break;
        Tile tile;
        tile.texture = static_cast<uint16_t>(t);
        tile.flags = static_cast<uint8_t>(((raw & kFlipHorizontal) ? 1 : 0) | ((raw & kFlipVertical) ? 2 : 0) |
                                          ((raw & kFlipDiagonal) ? 4 : 0));
        tile.column = c;
        tile.row = r;
        tile.src = ts.sourceRect(static_cast<int>(gid - ts.firstGid));
        tile.size = {static_cast<float>(ts.tileWidth) / map.TileWidth,
                     static_cast<float>(ts.tileHeight) / map.TileHeight};
        maxTileWidth_ = std::max(maxTileWidth_, tile.size.x);
        maxTileHeight_ = std::max(maxTileHeight_, tile.size.y);
        tiles_.push_back(tile);
        break;
      }
    }
  }
  columnStart_[columns_] = static_cast<uint32_t>(tiles_.size());
}

Rect TileLayerRenderer::bounds() const {
  const Vec3 p = transform().position();
  const Vec3 s = transform().lossyScale();
  const float w = (columns_ + maxTileWidth_ - 1) * std::fabs(s.x);
  const float h = (rows_ + maxTileHeight_ - 1) * std::fabs(s.y);
  return Rect{p.x, p.y - rows_ * std::fabs(s.y), w, h};
}

void TileLayerRenderer::draw(DrawContext& context) {
  if (tiles_.empty()) return;
  const Vec3 p = transform().position();
  const Vec3 s = transform().lossyScale();
  if (s.x == 0 || s.y == 0) return;
  // Only the columns the view can see; a tile wider than a cell may reach in from the left.
  const Rect view = context.viewRect();
  float a = (view.x - p.x) / s.x;
  float b = (view.x + view.width - p.x) / s.x;
  if (a > b) std::swap(a, b);
  int first = static_cast<int>(std::floor(a - (maxTileWidth_ - 1)));
  int last = static_cast<int>(std::ceil(b));
  first = std::clamp(first, 0, columns_);
  last = std::clamp(last, 0, columns_);
  if (first >= last) return;
  for (uint32_t i = columnStart_[first]; i < columnStart_[last]; ++i) {
    const Tile& t = tiles_[i];
    const Texture& tex = *textures_[t.texture];
    // Tiles sit on the bottom-left corner of their cell, as the editor draws them.
    const float x0 = p.x + t.column * s.x;
    const float y0 = p.y - (t.row + 1) * s.y;
    const Rect dst{x0, y0, t.size.x * s.x, t.size.y * s.y};
    if (!(t.flags & 4)) {
      context.drawQuad(tex, t.src, dst, color, (t.flags & 1) != 0, (t.flags & 2) != 0);
      continue;
    }
    // Diagonal flip: the picture is mirrored about its top-left to bottom-right diagonal, then the
    // horizontal and vertical flips apply. Corners are given as bottom-left, bottom-right, top-right,
    // top-left of the picture.
    Vec2 bl{dst.x, dst.y}, br{dst.x + dst.width, dst.y}, tr{dst.x + dst.width, dst.y + dst.height},
        tl{dst.x, dst.y + dst.height};
    Quad q{{tr, br, bl, tl}};  // the transpose: picture's bottom-left lands top-right, and so on
    for (Vec2& v : q.corners) {
      if (t.flags & 1) v.x = 2 * dst.x + dst.width - v.x;
      if (t.flags & 2) v.y = 2 * dst.y + dst.height - v.y;
    }
    context.drawQuad(tex, t.src, q, color);
  }
}

}  // namespace engine::tmx
