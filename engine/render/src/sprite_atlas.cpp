/*
 * Reads a text description that cuts one texture into named sprites, and hands them out singly or
 * as numbered frame sequences. load takes the text from Resources, finds the texture line, loads
 * that picture and passes both to parse, which goes through the sprite lines; successful results
 * stay in g_atlases, so later loads of the same path share one atlas. Lines that parse can't use
 * are logged and skipped, and the rest still count.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/storage/resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> g_atlases;

// Trailing decimal number of `name` after `prefix`, or -1.
long frameNumber(std::string_view name, std::string_view prefix) {
  // A name equal to the prefix has no digits left and gives -1. With prefix "walk_", "walk_02"
  // gives 2 and "walk_2b" gives -1.
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
  const std::string_view digits = name.substr(prefix.size());
  long n = -1;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || p != digits.data() + digits.size()) return -1;
  return n;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::load(std::string_view resourcePath) {
  // Failures aren't cached, so a later call tries again.
  if (auto it = g_atlases.find(resourcePath); it != g_atlases.end()) return it->second;
  auto text = Resources::readText(resourcePath);
  if (!text) return nullptr;
  // The texture line names a file beside the description.
  std::string textureName;
  {
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      std::string word;
      if (ls >> word && word == "texture") {
        ls >> textureName;
        break;
      }
    }
  }
  if (textureName.empty()) {
    Log::error("[render] atlas " + std::string(resourcePath) + " names no texture");
    return nullptr;
  }
  const std::string dir = std::filesystem::path(resourcePath).parent_path().generic_string();
  // Atlas "art/hero.txt" with texture "hero.png" loads "art/hero.png".
  auto texture = Texture::load(dir.empty() ? textureName : dir + "/" + textureName);
  if (!texture) return nullptr;
  auto atlas = parse(*text, std::move(texture), resourcePath);
  if (atlas) g_atlases.emplace(std::string(resourcePath), atlas);
  return atlas;
}

// Atlases that callers still hold live on; the next load of their path builds a new one.
void SpriteAtlas::clearCache() { g_atlases.clear(); }

std::shared_ptr<SpriteAtlas> SpriteAtlas::parse(std::string_view description, std::shared_ptr<Texture> texture,
                                                std::string_view sourceName) {
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->texture_ = texture;
  atlas->source_ = std::string(sourceName);
  std::istringstream in{std::string(description)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string word;
    if (!(ls >> word) || word[0] == '#' || word == "texture") continue;
    if (word != "sprite") {
      Log::warning("[render] " + atlas->source_ + ":" + std::to_string(lineNo) + ": unknown entry " + word);
      continue;
    }
    std::string name;
    float x, y, w, h, px, py;
    if (!(ls >> name >> x >> y >> w >> h >> px >> py) || w <= 0 || h <= 0) {
      Log::error("[render] " + atlas->source_ + ":" + std::to_string(lineNo) + ": bad sprite line");
      continue;
    }
    // Touching the edge is allowed: in a 64 wide texture, x 48 with w 16 passes. Without a texture
    // there is nothing to check against.
    if (texture && (x < 0 || y < 0 || x + w > texture->width() || y + h > texture->height())) {
      Log::error("[render] " + atlas->source_ + ": sprite " + name + " lies outside its texture");
      continue;
    }
    // A repeated name keeps its first place in names_ while the later line replaces the sprite.
    if (!atlas->sprites_.count(name)) atlas->names_.push_back(name);
    atlas->sprites_[name] = Sprite(texture, Rect{x, y, w, h}, Vec2{px, py}, Sprite::kDefaultPixelsPerUnit, name);
  }
  return atlas;
}

Sprite SpriteAtlas::get(std::string_view name) const {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  Log::error("[render] atlas " + source_ + " has no sprite " + std::string(name));
  return {};
}

bool SpriteAtlas::has(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

std::vector<Sprite> SpriteAtlas::frames(std::string_view prefix) const {
  // Results are kept per prefix, empty ones included.
  if (auto it = framesByPrefix_.find(prefix); it != framesByPrefix_.end()) return it->second;
  std::vector<std::pair<long, Sprite>> found;
  for (const auto& [name, sprite] : sprites_) {
    if (const long n = frameNumber(name, prefix); n >= 0) found.emplace_back(n, sprite);
  }
  // Sorting by number puts "walk_2" before "walk_10", which sorting by text would not.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Sprite> out;
  for (auto& f : found) out.push_back(f.second);
  framesByPrefix_.emplace(std::string(prefix), out);
  return out;
}

Sprite loadSprite(std::string_view atlasPath, std::string_view name) {
  auto atlas = SpriteAtlas::load(atlasPath);
  return atlas ? atlas->get(name) : Sprite{};
}

}  // namespace engine
