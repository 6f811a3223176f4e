/*
 * Lays out one page of up to 20 level buttons in a strip of pages and slides that strip sideways.
 * Init places the page at its own offset in the strip; NextWorld and PrevWorld move the whole
 * strip by one page with a tween, and each step goes through ApplySlide to layoutPages, which
 * decides which pages are active. The flag canSlideWorlds in GameManager is shared by the pages
 * and blocks a second slide until the first completes.
 */
#include "game/ui/level_select_world_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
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
  world_ = world;
  if (!backgroundSprites.empty() && BackgroundObject) {
    // With 4 sprites, world 5 takes index 3 and a negative world takes 0, so the lookup stays in
    // range.
    const size_t i = std::min(static_cast<size_t>(std::max(world, 0)), backgroundSprites.size() - 1);
    if (auto* img = BackgroundObject->getComponent<engine::Image>()) img->setSprite(backgroundSprites[i]);
    for (const auto& wing : {BackgroundLeft, BackgroundRight}) {
      if (!wing) continue;
      if (auto* img = wing->getComponent<engine::Image>()) img->setSprite(backgroundSprites[i]);
    }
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
      // World 1, row 2, column 3 gives 20 + 10 + 3 + 1 = 34, placed at x 85, y -42.5. The numbers
      // only rise, so the first one past LevelsCount ends the whole grid.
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
  // Cleared only after the strip and its rectangle are found: the early returns above start no
  // tween, and it is the tween's completion that sets the flag again.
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
  // Run on the strip, which stays active: this page is hidden once it has slid out of view.
  engine::Tween::valueTo(*strip, x0, x0 + direction * kPageWidth * s, o);
}

void LevelSelectWorldView::ApplySlide(float x) {
  if (!strip) return;
  auto* rt = strip->getComponent<engine::RectTransform>();
  if (!rt) return;
  // Both offsets take the same x, so the strip moves without changing its width.
  rt->setOffsetMin({x, rt->offsetMin().y});
  rt->setOffsetMax({x, rt->offsetMax().y});
  layoutPages(*strip);
}

void LevelSelectWorldView::enableCanSlideWorlds() {
  GameManager::Instance().canSlideWorlds = true;
  if (strip) layoutPages(*strip);
}

void LevelSelectWorldView::fitStrip(engine::GameObject& strip) {
  auto* rt = strip.getComponent<engine::RectTransform>();
  if (!rt) return;
  const float before = strip.transform().localScale().x;
  const float s = std::min(1.0f, engine::Canvas::size().x / kPageWidth);
  if (!(s > 0) || std::fabs(s - before) < 1e-4f) return;
  // The page is worked out with the old scale, before that is replaced. Offset -1600 at scale 1 is
  // page 2; in a window 600 wide the scale becomes 0.75 and the offset -1200, so page 2 stays
  // centred.
  const long page = before > 0 ? std::lround(-rt->offsetMin().x / (kPageWidth * before)) : 0;
  strip.transform().setLocalScale({s, s, 1});
  const float x = -kPageWidth * s * static_cast<float>(page);
  rt->setOffsetMin({x, rt->offsetMin().y});
  rt->setOffsetMax({x, rt->offsetMax().y});
  layoutPages(strip);
}

void LevelSelectWorldView::layoutPages(engine::GameObject& strip) {
  auto* rt = strip.getComponent<engine::RectTransform>();
  if (!rt) return;
  const float s = strip.transform().localScale().x;
  const float stripX = rt->offsetMin().x;
  std::vector<LevelSelectWorldView*> pages;
  for (engine::Transform* t : strip.transform().children()) {
    if (auto* view = t->gameObject().getComponent<LevelSelectWorldView>()) pages.push_back(view);
  }
  // A page is in view while its centre is less than a page away from the view's centre; half a unit
  // of slack keeps a neighbour at rest (exactly a page away) hidden despite rounding.
  auto inView = [&](int world) {
    // At scale 1 with the strip at -800, world 1 is at 0 and shown, while worlds 0 and 2 are 800
    // away, not under 799.5, and hidden. Halfway through a slide, at -1200, worlds 1 and 2 are
    // both 400 away and both shown.
    return std::fabs(stripX + kPageWidth * s * static_cast<float>(world)) < kPageWidth * s - 0.5f;
  };
  for (LevelSelectWorldView* page : pages) {
    const bool shown = inView(page->world_);
    page->gameObject().setActive(shown);
    if (!shown) continue;
    // The ends of the strip need no special case: with world 0 at rest, world -1 would be a full
    // page away, so the left wing is shown.
    if (page->BackgroundLeft) page->BackgroundLeft->setActive(!inView(page->world_ - 1));
    if (page->BackgroundRight) page->BackgroundRight->setActive(!inView(page->world_ + 1));
  }
}

}  // namespace game
