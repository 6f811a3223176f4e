#pragma once
// Draws one sprite at its object's position, turned, scaled and mirrored with the object.

#include "engine/core/tintable.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_target.h"

namespace engine {

class SpriteRenderer : public Renderer2D, public Tintable, public SpriteTarget {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite sprite) : sprite_(std::move(sprite)) {}

  const Sprite& sprite() const override { return sprite_; }
  void setSprite(Sprite sprite) override { sprite_ = std::move(sprite); }

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // Mirrors the picture about the object's origin (the sprite's pivot).
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }

  // World box of the picture; an empty box at the object's position when there is no sprite.
  Rect bounds() const override;
  void draw(DrawContext& context) override;

  Color tintColor() const override { return color_; }
  void setTintColor(Color c) override { color_ = c; }

 private:
  // World corners of the picture: bottom-left, bottom-right, top-right, top-left of the source.
  Quad worldQuad() const;

  Sprite sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
