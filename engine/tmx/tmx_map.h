#pragma once
// The in-memory model of a Tiled map (orthogonal TMX): tilesets, tile layers and object layers.
//
// The members the level builder reads keep the builder's names (Width, TileWidth, Objects, Bounds,
// GetObjectLayer, GetPropertyAsString); the rest follow the engine's casing.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine::tmx {

// Tiled's flip flags, kept in the top bits of a cell's global tile id.
inline constexpr uint32_t kFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kFlipVertical = 0x40000000u;
inline constexpr uint32_t kFlipDiagonal = 0x20000000u;
inline constexpr uint32_t kRotateHex120 = 0x10000000u;  // hexagonal maps only; stripped here
inline constexpr uint32_t kFlagMask = kFlipHorizontal | kFlipVertical | kFlipDiagonal | kRotateHex120;

// Custom properties, stored as strings. Names are matched without regard to letter case.
class Properties {
 public:
  // The value, or "" when there is no such property.
  const std::string& get(std::string_view name) const;
  bool has(std::string_view name) const;
  // Keeps the first of two properties whose names differ only in case.
  void set(std::string_view name, std::string value);
  size_t size() const { return items_.size(); }
  // (lower-cased name, value) in document order.
  const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

struct Tileset {
  uint32_t firstGid = 1;
  std::string name;
  std::string source;  // the .tsx resource path, "" when embedded in the map
  int tileWidth = 0;   // pixels
  int tileHeight = 0;
  int spacing = 0;
  int margin = 0;
  int tileCount = 0;
  int columns = 0;
  std::string image;   // resource path of the tileset picture, as resolved against the map
  int imageWidth = 0;  // pixels
  int imageHeight = 0;
  Properties properties;

  bool contains(uint32_t gid) const { return gid >= firstGid && gid < firstGid + static_cast<uint32_t>(tileCount); }
  // Pixel rectangle of a local tile id in the picture (y down from the picture's top).
  Rect sourceRect(int localId) const;
};

struct TileLayer {
  int id = 0;
  std::string name;
  int width = 0;  // tiles
  int height = 0;
  bool visible = true;
  float opacity = 1;
  Vec2 offset{};  // in tiles, x right, y down (Tiled's axes)
  Properties properties;
  // Row-major, top row first; each cell is a global tile id with the flip flags (0 = empty).
  std::vector<uint32_t> cells;

  uint32_t cell(int column, int row) const { return cells[static_cast<size_t>(row) * width + column]; }
};

struct MapObject {
  enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Text };
  int id = 0;
  std::string name;
  std::string type;
  // x, y, width, height in tiles: pixels divided by the map's tile size. x right, y down from the
  // map's top edge. Every object is taken as drawn: tile objects (gid) keep the y Tiled writes (their
  // bottom edge), as their tile id is not interpreted here.
  Rect Bounds{};
  float rotation = 0;  // degrees, clockwise
  uint32_t gid = 0;    // tile objects only; flip flags kept
  bool visible = true;
  Shape shape = Shape::Rectangle;
  std::vector<Vec2> points;  // polygon / polyline, in tiles relative to (x, y)
  Properties properties;

  // The value, or "" when absent; the name is matched without regard to case.
  const std::string& GetPropertyAsString(std::string_view name) const { return properties.get(name); }
};

struct ObjectLayer {
  int id = 0;
  std::string name;
  bool visible = true;
  Properties properties;
  std::vector<MapObject> Objects;  // in document order
};

// How the reader's collider and tile-object geometry would be computed. The level builder passes its
// values through; this reader draws tile layers and makes no colliders or meshes from objects, so the
// values are only kept on the map for callers that ask.
enum class ClipperJoinType { Square = 0, Round = 1, Miter = 2 };
enum class ClipperEndType { ClosedPolygon = 0, ClosedLine = 1, OpenButt = 2, OpenSquare = 3, OpenRound = 4 };
struct ReaderSettings {
  // Segments used to approximate an ellipse object as a polygon.
  int ellipsePrecision = 16;
  // Take a tile object's bounds from its tile size instead of the tile's collision shapes.
  bool simpleTileObjectCalculation = false;
  // Polygon offsetting of generated colliders: arc tolerance, miter limit, join and end type, and the
  // distance by which outlines grow (0 = as drawn).
  double clipperArcTolerance = 0.25;
  double clipperMiterLimit = 2.0;
  ClipperJoinType clipperJoinType = ClipperJoinType::Round;
  ClipperEndType clipperEndType = ClipperEndType::ClosedPolygon;
  float clipperDeltaOffset = 0;
};

struct Map {
  std::string fileName;  // what the map was read from (for messages)
  int Width = 0;         // tile columns
  int Height = 0;        // tile rows
  int TileWidth = 0;     // pixels
  int TileHeight = 0;
  std::string orientation = "orthogonal";
  Properties properties;
  std::vector<Tileset> tilesets;          // ascending firstGid
  std::vector<TileLayer> tileLayers;      // drawing order (first is bottom)
  std::vector<ObjectLayer> objectLayers;  // document order
  ReaderSettings settings;

  // The first object layer with exactly this name (case-sensitive), or null.
  const ObjectLayer* GetObjectLayer(std::string_view name) const;
  // The tileset a global id (flags allowed) belongs to, or null.
  const Tileset* tilesetFor(uint32_t gid) const;
  size_t objectCount() const;
  // One line for the log: size, tile size, layer and object counts.
  std::string description() const;
};

}  // namespace engine::tmx
