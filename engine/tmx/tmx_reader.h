#pragma once
// Reads Tiled maps (TMX, orthogonal) into the model of tmx_map.h and draws their tile layers.
//
// Supported: tile layers in XML, CSV and base64 (plain, zlib, gzip); embedded and external (.tsx)
// tilesets with one picture each; flip flags; layer groups (flattened); object layers with
// rectangles, ellipses, points, polygons, polylines, text and tile objects, and custom properties.
// Not supported (a clear error): other orientations, infinite maps, zstd data, image-collection
// tilesets. Object templates (.tx) and image layers are ignored.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/tmx/tmx_map.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace engine::tmx {

// Where a map and the files it names come from.
class FileSource {
 public:
  virtual ~FileSource() = default;
  // Joins a path written in a map (relative to `folder`) to a path of this source; nothing when it is
  // refused (absolute, or climbing out of what this source may read).
  virtual std::optional<std::string> resolve(std::string_view folder, std::string_view relative) const = 0;
  virtual std::optional<std::string> read(std::string_view path) const = 0;
  virtual bool exists(std::string_view path) const = 0;
  // The tileset picture at a path of this source; null (with an error line) when it cannot be loaded.
  virtual std::shared_ptr<Texture> loadTexture(std::string_view path) const = 0;
};

// Resource paths under the asset folder (engine::Resources). Paths that climb out of it are refused.
class ResourceSource : public FileSource {
 public:
  std::optional<std::string> resolve(std::string_view folder, std::string_view relative) const override;
  std::optional<std::string> read(std::string_view path) const override;
  bool exists(std::string_view path) const override;
  std::shared_ptr<Texture> loadTexture(std::string_view path) const override;
};

// Files under a directory on disk, for developer tools that read a map the user names. Relative
// references may climb out of the directory (a map beside its tileset folder); absolute ones are refused.
class DirectorySource : public FileSource {
 public:
  explicit DirectorySource(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::optional<std::string> resolve(std::string_view folder, std::string_view relative) const override;
  std::optional<std::string> read(std::string_view path) const override;
  bool exists(std::string_view path) const override;
  std::shared_ptr<Texture> loadTexture(std::string_view path) const override;

 private:
  std::filesystem::path dir_;
};

// Parses a map. `folder` is where the map's relative references (tileset files and pictures) are
// resolved; `files` reads external tilesets and checks that pictures exist (null: external tilesets
// cannot be read and pictures are not checked). On failure returns null and sets `error` to one line:
// "[tmx] <fileName>: <what>", naming the layer and object where there is one.
std::shared_ptr<Map> parseMap(std::string_view text, std::string_view fileName, std::string_view folder,
                              const FileSource* files, std::string* error);

// Base colour of the tiles; the tile pictures are multiplied by it.
struct Material {
  Color color = Color::white();
};

using MapReady = std::function<void(const std::shared_ptr<Map>&)>;

// Parses the map text and draws its tile layers under `parent`: one child object per tile layer,
// named after the layer, carrying one TileLayerRenderer at `sortingOrder` that draws the whole layer as
// one batch. The map's top-left corner is the parent's origin, one tile is one unit and rows go down
// (y grows upwards). Then calls `onReady` once with the map.
//
//   material         tile colour; null is plain white.
//   makeTilesUnique  false batches every layer; true is refused with a warning and batched too, since
//                    nothing here edits single tiles.
//   settings         kept on the map (Map::settings); this reader makes no colliders from them.
//   files            null reads from the asset folder.
//
// On failure logs one error line, creates nothing and never calls `onReady`; returns false.
bool createMap(std::string_view text, std::string_view fileName, std::string_view folder, GameObject* parent,
               const Material* material, int sortingOrder, bool makeTilesUnique, const MapReady& onReady,
               const ReaderSettings& settings, const FileSource* files = nullptr);

}  // namespace engine::tmx
