#pragma once
// The floating number that shows the flag's bonus above the hero ("FinishScoreText"): a row of digit
// pictures under its object, centred on it, faded as one.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class FinishScoreLabel : public engine::Component {
 public:
  std::vector<engine::Sprite> digits;  // pictures of 0 .. 9
  float digitWidth = 0.5f;             // world units from one digit to the next

  void setValue(int value);
  int value() const { return value_; }
  void setAlpha(float alpha);

 private:
  std::vector<engine::SpriteRenderer*> shown_;
  int value_ = 0;
};

}  // namespace game
