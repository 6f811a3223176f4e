#pragma once
// An interface picture: a sprite stretched over its rectangle (or a plain coloured box without one).

#include "engine/render/sprite.h"
#include "engine/render/sprite_target.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic, public SpriteTarget {
 public:
  Image() = default;
  explicit Image(Sprite sprite) : sprite_(std::move(sprite)) {}

  const Sprite& sprite() const override { return sprite_; }
  void setSprite(Sprite sprite) override { sprite_ = std::move(sprite); }
  // Shown instead of sprite() while set (a button's pressed picture).
  const Sprite& overrideSprite() const { return override_; }
  void setOverrideSprite(Sprite sprite) { override_ = std::move(sprite); }
  // Keeps the sprite's shape inside the rectangle, centred.
  bool preserveAspect = false;
  // Mirrors the picture left to right inside its rectangle.
  bool flipX = false;
  // Sets the rectangle's size to the sprite's size in pixels (one interface unit per art pixel,
  // times `scale`).
  void setNativeSize(float scale = 1.0f);

  void drawInterface(detail::InterfaceDrawContext& context) override;

 private:
  Sprite sprite_;
  Sprite override_;
};

}  // namespace engine
