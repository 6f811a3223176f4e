#pragma once
// Anything that shows one sprite at a time (a world sprite renderer, an interface image), so that an
// Animator can change the picture without knowing which of them it drives.

#include "engine/render/sprite.h"

namespace engine {

class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  virtual const Sprite& sprite() const = 0;
  virtual void setSprite(Sprite sprite) = 0;
};

}  // namespace engine
