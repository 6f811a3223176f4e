// libFuzzer target for the Tiled map reader: any bytes in, a map or one error line out, never a crash,
// a hang or an unbounded allocation.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/tmx/tmx_reader.h"

namespace {

// Serves one external tileset and says every picture exists, so both tileset paths are reached.
class FuzzFiles : public engine::tmx::FileSource {
 public:
  std::optional<std::string> resolve(std::string_view folder, std::string_view relative) const override {
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    return folder.empty() ? std::string(relative) : std::string(folder) + "/" + std::string(relative);
  }
  std::optional<std::string> read(std::string_view path) const override {
    if (path != "tiles.tsx") return std::nullopt;
    return std::string(
        "<tileset name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
        "<image source=\"tiles.png\" width=\"32\" height=\"32\"/></tileset>");
  }
  bool exists(std::string_view path) const override {
    return path.size() > 4 && path.substr(path.size() - 4) == ".png";
  }
  std::shared_ptr<engine::Texture> loadTexture(std::string_view) const override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzFiles files;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto map = engine::tmx::parseMap(text, "fuzz.tmx", "", &files, &error);
  if (map) {
    // Touch what the builder reads.
    for (const auto& layer : map->objectLayers) {
      for (const auto& o : layer.Objects) (void)o.GetPropertyAsString("1").size();
    }
    for (const auto& l : map->tileLayers) {
      for (uint32_t c : l.cells) (void)map->tilesetFor(c);
    }
    (void)map->description();
  } else if (error.empty() || error.find('\n') != std::string::npos) {
    __builtin_trap();  // a failure must always come with exactly one line
  }
  return 0;
}
