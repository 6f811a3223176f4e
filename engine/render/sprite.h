#pragma once
// A sprite: a rectangle of a texture with a pivot, drawn at 16 texture pixels per world unit unless
// told otherwise. A cheap handle: copies share one description, and two sprites are equal when they
// are the same description (the same atlas entry).

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Texture;

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 16.0f;

  Sprite() = default;
  // `rect` in texture pixels (origin top-left); `pivot` as a fraction of the rect, (0, 0) its
  // bottom-left corner and (0.5, 0.5) its centre.
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});
  // The whole texture.
  static Sprite fromTexture(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = kDefaultPixelsPerUnit);

  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const Sprite& o) const { return data_ == o.data_; }

  const std::string& name() const;
  Texture* texture() const;
  const std::shared_ptr<Texture>& sharedTexture() const;
  Rect rect() const;
  Vec2 pivot() const;
  float pixelsPerUnit() const;
  // Size in world units.
  Vec2 size() const;
  // The picture's box relative to its pivot, in world units (what a renderer at the origin covers).
  Rect localBounds() const;

 private:
  struct Data {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vec2 pivot;
    float pixelsPerUnit;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
