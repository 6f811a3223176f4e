/*
 * Turns map text into a parsed map and, given a parent, into scene objects that draw it. Parsing
 * comes first, then tileset pictures, and only then child objects, so either failure returns
 * before the parent is touched. The callback runs last.
 */
#include "engine/tmx/tmx_reader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/tmx/tile_layer_renderer.h"

namespace engine::tmx {

bool createMap(std::string_view text, std::string_view fileName, std::string_view folder, GameObject* parent,
               const Material* material, int sortingOrder, bool makeTilesUnique, const MapReady& onReady,
               const ReaderSettings& settings, const FileSource* files) {
  static const ResourceSource resources;
  if (!files) files = &resources;
  std::string error;
  std::shared_ptr<Map> map = parseMap(text, fileName, folder, files, &error);
  if (!map) {
    Log::error(error);
    return false;
  }
  map->settings = settings;
  if (makeTilesUnique) {
    Log::warning("[tmx] " + std::string(fileName) + ": unique tiles are not supported; layers are batched");
  }
  // Without a parent no picture is loaded, so a missing one cannot fail the call.
  if (parent && !map->tileLayers.empty()) {
    // Every picture first, so that a bad one leaves nothing half drawn.
    std::vector<std::shared_ptr<Texture>> textures;
    // Entry i belongs to map->tilesets[i], the order setLayer expects.
    textures.reserve(map->tilesets.size());
    for (const Tileset& ts : map->tilesets) {
      textures.push_back(files->loadTexture(ts.image));
      if (!textures.back()) {
        Log::error("[tmx] " + std::string(fileName) + ": tileset \"" + ts.name + "\": picture " + ts.image +
                   " cannot be loaded");
        return false;
      }
    }
    const Color base = material ? material->color : Color::white();
    for (const TileLayer& layer : map->tileLayers) {
      GameObject& child = parent->createChild(layer.name);
      // Layer offsets count y downwards: (2, 3) becomes (2, -3, 0).
      child.transform().setLocalPosition(Vec3{layer.offset.x, -layer.offset.y, 0});
      auto& r = child.addComponent<TileLayerRenderer>();
      r.setLayer(*map, layer, textures);
      // Material alpha 0.5 with layer opacity 0.5 gives 0.25.
      r.color = Color{base.r, base.g, base.b, base.a * layer.opacity};
      r.setSortingOrder(sortingOrder);
      // Hidden layers still get a child, with its renderer disabled.
      r.setEnabled(layer.visible);
    }
  }
  if (onReady) onReady(map);
  return true;
}

}  // namespace engine::tmx
