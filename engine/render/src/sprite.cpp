/*
 * Wraps a texture region, pivot and scale in one immutable shared block, so copies of a sprite can
 * share it; without a block the accessors return fallback values.
 */
#include "engine/render/sprite.h"

#include "engine/render/texture.h"

namespace engine {
namespace {
const std::string kEmptyName;
const std::shared_ptr<Texture> kNoTexture;
}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, std::string name)
    : data_(std::make_shared<const Data>(
          Data{std::move(name), std::move(texture), rect, pivot, pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit})) {}

Sprite Sprite::fromTexture(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) return {};
  const Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // Size and path are read before the pointer is moved away.
  std::string name = texture->path();
  return Sprite(std::move(texture), r, pivot, pixelsPerUnit, std::move(name));
}

const std::string& Sprite::name() const { return data_ ? data_->name : kEmptyName; }
Texture* Sprite::texture() const { return data_ ? data_->texture.get() : nullptr; }
const std::shared_ptr<Texture>& Sprite::sharedTexture() const { return data_ ? data_->texture : kNoTexture; }
Rect Sprite::rect() const { return data_ ? data_->rect : Rect{}; }
Vec2 Sprite::pivot() const { return data_ ? data_->pivot : Vec2{0.5f, 0.5f}; }
float Sprite::pixelsPerUnit() const { return data_ ? data_->pixelsPerUnit : kDefaultPixelsPerUnit; }

Vec2 Sprite::size() const {
  if (!data_) return {};
  // pixelsPerUnit can't be 0 here, as the constructor replaces values that aren't positive.
  return {data_->rect.width / data_->pixelsPerUnit, data_->rect.height / data_->pixelsPerUnit};
}

Rect Sprite::localBounds() const {
  const Vec2 s = size();
  const Vec2 p = pivot();
  // The pivot is the local origin: a size of 2 by 1 with pivot 0.5, 0.5 gives x -1, y -0.5.
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

}  // namespace engine
