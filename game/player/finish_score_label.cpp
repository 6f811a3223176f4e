/*
 * Draws a number as a centred row of digit sprites, reusing child objects between values. The row
 * grows when a longer number arrives and never shrinks; spare digits are switched off.
 */
#include "game/player/finish_score_label.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void FinishScoreLabel::setValue(int value) {
  value_ = value;
  // A negative value shows as 0, which keeps the minus sign out of the digit lookup, while value()
  // still returns it unchanged.
  const std::string text = std::to_string(value < 0 ? 0 : value);
  while (shown_.size() < text.size()) {
    engine::GameObject& d = gameObject().createChild("Digit" + std::to_string(shown_.size()));
    auto& r = d.addComponent<engine::SpriteRenderer>();
    r.setSortingOrder(20);
    shown_.push_back(&r);
  }
  // For "5000" at width 0.5 this is -0.75, giving digits at -0.75, -0.25, 0.25 and 0.75. The text
  // has at least one character, so size() - 1 cannot wrap.
  const float left = -digitWidth * static_cast<float>(text.size() - 1) / 2;
  for (size_t i = 0; i < shown_.size(); ++i) {
    engine::SpriteRenderer* r = shown_[i];
    const bool used = i < text.size();
    r->gameObject().setActive(used);
    if (!used) continue;
    const int digit = text[i] - '0';
    if (digit >= 0 && digit < static_cast<int>(digits.size())) r->setSprite(digits[digit]);
    r->transform().setLocalPosition({left + digitWidth * static_cast<float>(i), 0, 0});
  }
  // Undoes an earlier fade, on reused digits too.
  setAlpha(1);
}

void FinishScoreLabel::setAlpha(float alpha) {
  for (engine::SpriteRenderer* r : shown_) {
    engine::Color c = r->color();
    c.a = alpha;
    r->setColor(c);
  }
}

}  // namespace game
