#include "game/ui/level_select_world_view.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/static_strings.h"
#include "game/ui/level_button.h"

namespace game {

BL_OPERATIONS(LevelSelectWorldView, engine::Component, BL_OP(LevelSelectWorldView, NextWorld),
              BL_OP(LevelSelectWorldView, PrevWorld), BL_OP(LevelSelectWorldView, ApplySlide),
              BL_OP(LevelSelectWorldView, enableCanSlideWorlds))

void LevelSelectWorldView::Init(int world) {
  if (!backgroundSprites.empty() && BackgroundObject) {
    const size_t i = std::min(static_cast<size_t>(std::max(world, 0)), backgroundSprites.size() - 1);
    if (auto* img = BackgroundObject->getComponent<engine::Image>()) img->setSprite(backgroundSprites[i]);
  }
  if (auto* rt = getComponent<engine::RectTransform>()) rt->setAnchoredPosition({kPageWidth * world, 0});
  for (engine::Transform* t : transform().children()) {
    if (t->gameObject().name() != "WorldTitle") continue;
    if (auto* label = t->gameObject().getComponent<engine::Text>())
      label->setText("世界 " + std::to_string(world + 1) + " / " + std::to_string(StaticStrings::LevelsCount / 20));
  }
  InitButtons(world);
  if (world == 0 && prevButton) prevButton->setActive(false);
  if (world == StaticStrings::LevelsCount / 20 - 1 && nextButton) nextButton->setActive(false);
}

void LevelSelectWorldView::InitButtons(int world) {
  if (!buttonPrefab) {
    engine::Log::error("[LevelSelectWorldView] no button template");
    return;
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      const int n = 20 * world + 5 * r + c + 1;
      if (n > StaticStrings::LevelsCount) return;
      engine::GameObject& b = engine::instantiate(*buttonPrefab, {}, engine::Quat::identity(), &transform());
      if (auto* button = b.getComponent<LevelButton>()) {
        button->InitButton(n, -170.0f + 85.0f * static_cast<float>(c), 127.5f - 85.0f * static_cast<float>(r));
      }
    }
  }
}

void LevelSelectWorldView::NextWorld() {
  slide(-1);
}
void LevelSelectWorldView::PrevWorld() {
  slide(+1);
}

void LevelSelectWorldView::slide(float direction) {
  GameManager& gm = GameManager::Instance();
  if (!gm.canSlideWorlds) return;
  if (!strip) return;
  auto* rt = strip->getComponent<engine::RectTransform>();
  if (!rt) return;
  gm.canSlideWorlds = false;
  const float x0 = rt->offsetMin().x;
  const float s = strip->transform().localScale().x;
  engine::Ref<LevelSelectWorldView> self(this);
  engine::TweenOptions o;
  o.time = kSlideSeconds;
  o.ease = engine::EaseType::easeInOutExpo;
  o.onUpdateValue = [self](float x) {
    if (self) self->ApplySlide(x);
  };
  o.onCompleteCall = [self] {
    if (self) self->enableCanSlideWorlds();
  };
  engine::Tween::valueTo(gameObject(), x0, x0 + direction * kPageWidth * s, o);
}

void LevelSelectWorldView::ApplySlide(float x) {
  if (!strip) return;
  auto* rt = strip->getComponent<engine::RectTransform>();
  if (!rt) return;
  rt->setOffsetMin({x, rt->offsetMin().y});
  rt->setOffsetMax({x, rt->offsetMax().y});
}

void LevelSelectWorldView::enableCanSlideWorlds() {
  GameManager::Instance().canSlideWorlds = true;
}

}  // namespace game
