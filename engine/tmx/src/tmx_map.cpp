/*
 * Answers questions about a parsed map: properties by name, picture rectangles by tile, layers by
 * name and tilesets by tile id. Property names are lowered once when stored, so a lookup folds
 * just the name it is given. The searches are linear and the first match wins.
 */
#include "engine/tmx/tmx_map.h"

#include <algorithm>

namespace engine::tmx {
namespace {
// Lets get() return a reference even when the name is absent; a missing property and an empty one
// look alike there, and has() tells them apart.
const std::string kEmpty;

// `lowered` must already be in lower case, since only `name` is folded. Bytes outside A-Z are
// compared as they are.
bool equalsIgnoreCase(std::string_view lowered, std::string_view name) {
  if (lowered.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lowered[i] != c) return false;
  }
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}
}  // namespace

const std::string& Properties::get(std::string_view name) const {
  for (const auto& [k, v] : items_) {
    if (equalsIgnoreCase(k, name)) return v;
  }
  return kEmpty;
}

bool Properties::has(std::string_view name) const {
  for (const auto& item : items_) {
    if (equalsIgnoreCase(item.first, name)) return true;
  }
  return false;
}

void Properties::set(std::string_view name, std::string value) {
  // The first value stays: setting "Speed" after "speed" changes nothing.
  if (has(name)) return;
  items_.emplace_back(lower(name), std::move(value));
}

// With margin 1, spacing 2, 16-pixel tiles and 8 columns, id 10 is column 2, row 1, so x = 1 + 2 *
// 18 = 37 and y = 19.
Rect Tileset::sourceRect(int localId) const {
  const int cols = std::max(columns, 1);
  const int col = localId % cols;
  const int row = localId / cols;
  return Rect{static_cast<float>(margin + col * (tileWidth + spacing)),
              static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
              static_cast<float>(tileHeight)};
}

const ObjectLayer* Map::GetObjectLayer(std::string_view name) const {
  for (const ObjectLayer& l : objectLayers) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

const Tileset* Map::tilesetFor(uint32_t gid) const {
  // Flip flags share the word with the id and would spoil the range test, so raw cell values may
  // be passed in.
  gid &= ~kFlagMask;
  if (gid == 0) return nullptr;
  for (const Tileset& t : tilesets) {
    if (t.contains(gid)) return &t;
  }
  return nullptr;
}

size_t Map::objectCount() const {
  size_t n = 0;
  for (const ObjectLayer& l : objectLayers) n += l.Objects.size();
  return n;
}

std::string Map::description() const {
  return "map " + fileName + ": " + std::to_string(Width) + " x " + std::to_string(Height) + " tiles of " +
         std::to_string(TileWidth) + " x " + std::to_string(TileHeight) + " px, " + std::to_string(tilesets.size()) +
         " tileset(s), " + std::to_string(tileLayers.size()) + " tile layer(s), " +
         std::to_string(objectLayers.size()) + " object layer(s), " + std::to_string(objectCount()) + " object(s)";
}

}  // namespace engine::tmx
