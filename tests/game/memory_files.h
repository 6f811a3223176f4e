#pragma once
// Maps and the files they name, held in memory: lets a test write a small map inline.

#include <map>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/tmx/tmx_reader.h"

namespace testing_maps {

class MemoryFiles : public engine::tmx::FileSource {
 public:
  void add(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }

  std::optional<std::string> resolve(std::string_view folder, std::string_view relative) const override {
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    std::string p = folder.empty() ? std::string(relative) : std::string(folder) + "/" + std::string(relative);
    return p;
  }
  std::optional<std::string> read(std::string_view path) const override {
    auto it = files_.find(std::string(path));
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  bool exists(std::string_view path) const override { return files_.count(std::string(path)) != 0; }
  // Every picture is a 32 x 32 texture of 2 x 2 tiles of 16 pixels.
  std::shared_ptr<engine::Texture> loadTexture(std::string_view path) const override {
    if (!exists(path)) return nullptr;
    return std::make_shared<engine::Texture>(32, 32);
  }

 private:
  std::map<std::string, std::string> files_;
};

// A map of `w` x `h` tiles of 16 px with the 2 x 2 tileset "tiles.png" and the given layers.
inline std::string mapText(int w, int h, const std::string& layers, int tileSize = 16) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" + std::to_string(tileSize) +
         "\" tileheight=\"" + std::to_string(tileSize) +
         "\" infinite=\"0\">\n"
         " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">\n"
         "  <image source=\"tiles.png\" width=\"32\" height=\"32\"/>\n </tileset>\n" +
         layers + "</map>\n";
}

}  // namespace testing_maps
