#pragma once
// A picture in memory: RGBA pixels (8 bits each, rows top to bottom) loaded from a PNG resource or
// made in code. It works without any window; a drawing backend makes its own GPU copy on first use
// and drops it when the texture goes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(int width, int height);  // transparent black
  Texture(int width, int height, std::vector<uint8_t> rgba);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A PNG under the asset folder ("Sprites/hero.png"). Loaded once and shared; null and an error
  // line when it cannot be read.
  static std::shared_ptr<Texture> load(std::string_view resourcePath);
  // A PNG anywhere on disk (tools and tests).
  static std::shared_ptr<Texture> loadFile(const std::string& filePath);
  // Forgets the cache of load(); textures still held elsewhere stay valid.
  static void clearCache();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& path() const { return path_; }

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  Rgba8 pixel(int x, int y) const;  // (0, 0) is the top-left; outside reads transparent
  void setPixel(int x, int y, Rgba8 c);
  // Writes the texture as a PNG file, through a temporary file and a rename. False (an error line,
  // and the reason in `why`) on failure; an old file of that name is then untouched.
  bool savePng(const std::string& filePath, std::string* why = nullptr) const;
  // The texture as PNG bytes. False with the reason in `why`.
  bool encodePng(std::string& out, std::string& why) const;

  // Grows every time the pixels change; backends refresh their copy when it differs.
  uint64_t version() const { return version_; }
  void markChanged() { ++version_; }
  // Unique for the life of the process, never reused (backends key their copies on it).
  uint64_t id() const { return id_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  std::string path_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine
