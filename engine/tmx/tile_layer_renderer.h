#pragma once
// Draws one whole tile layer of a map as a single drawable: every tile of the layer is one textured
// quad issued from this component, so a 220 x 14 layer is one object, not 3,080.
//
// Local space: the map's top-left corner is the origin, one tile is one unit, x right and rows going
// down (tile row r covers y in [-r - 1, -r]). The owning object's position and scale apply.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer_2d.h"

namespace engine {
class Texture;
}

namespace engine::tmx {

struct Map;
struct TileLayer;

class TileLayerRenderer : public Renderer2D {
 public:
  // One tileset picture per tileset of the map, in the map's tileset order (null: its tiles are skipped).
  void setLayer(const Map& map, const TileLayer& layer, std::vector<std::shared_ptr<Texture>> textures);

  Color color = Color::white();  // multiplies every tile (the layer's opacity is already in its alpha)

  Rect bounds() const override;
  void draw(DrawContext& context) override;

  size_t tileCount() const { return tiles_.size(); }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  struct Tile {
    uint16_t texture;  // index into textures_
    uint8_t flags;     // bit 0 flip x, bit 1 flip y, bit 2 diagonal
    int column, row;
    Rect src;   // texture pixels
    Vec2 size;  // world units (tiles larger than the grid stick out upwards and right)
  };
  std::vector<std::shared_ptr<Texture>> textures_;
  std::vector<Tile> tiles_;            // ordered by column, then row: a view draws one run of it
  std::vector<uint32_t> columnStart_;  // first tile of each column (+1 entry at the end)
  int columns_ = 0;
  int rows_ = 0;
  float maxTileWidth_ = 1;  // widest tile, in grid cells: how far left of the view a tile may start
  float maxTileHeight_ = 1;
};

}  // namespace engine::tmx
