#pragma once
// Anything drawn with a colour (sprites, images, texts) implements this, so that fades and colour
// tweens can reach it without knowing the drawing layer.

#include "engine/core/math.h"

namespace engine {

class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color tintColor() const = 0;
  virtual void setTintColor(Color c) = 0;
};

}  // namespace engine
