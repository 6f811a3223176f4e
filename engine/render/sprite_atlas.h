#pragma once
// A set of named sprites on one texture, read from an atlas description made by the art baker:
//
//   texture hero.png                  (beside the description)
//   sprite NAME X Y W H PIVOTX PIVOTY (pixels from the top-left; pivot as a fraction, y up)
//
// Blank lines and lines starting with '#' are skipped.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  // "Sprites/hero.atlas". Loaded once and shared; null and an error line when it cannot be read.
  static std::shared_ptr<SpriteAtlas> load(std::string_view resourcePath);
  static void clearCache();
  // From the text of a description and its texture (tests, tools).
  static std::shared_ptr<SpriteAtlas> parse(std::string_view description, std::shared_ptr<Texture> texture,
                                            std::string_view sourceName = "atlas");

  // The sprite of that name; an empty sprite and an error line when there is none.
  Sprite get(std::string_view name) const;
  bool has(std::string_view name) const;
  // Sprites whose names start with the prefix followed by a number, in number order ("walk" finds
  // walk0, walk1, ... walk10): the frames of an animation.
  std::vector<Sprite> frames(std::string_view prefix) const;
  const std::vector<std::string>& names() const { return names_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::string source_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites_;
  std::vector<std::string> names_;
  // frames() by prefix, as asked (an atlas does not change once parsed; a level asks for the same
  // coin and walk frames for every coin and enemy).
  mutable std::unordered_map<std::string, std::vector<Sprite>, NameHash, std::equal_to<>> framesByPrefix_;
};

// "Sprites/hero.atlas:hero_idle" style look-up through the atlas cache.
Sprite loadSprite(std::string_view atlasPath, std::string_view name);

}  // namespace engine
