/*
 * Shows one timed overlay at a time and runs the caller's callback when it closes. Show builds the
 * panel, freezes game time and starts Run, which counts down in real time; the end of that
 * countdown and Skip both lead to finish. The globals hold the configured duration, the panel now
 * showing and its countdown label. The finished_ flag makes the first ending win, whether it comes
 * from finish or from onDestroy.
 */
#include "game/ui/advert_panel.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/menu_widgets.h"

namespace game {
namespace {
float g_seconds = AdvertPanel::kDefaultSeconds;
engine::Ref<AdvertPanel> g_current;
engine::Ref<engine::Text> g_countdown;
}  // namespace

// NaN, infinite, zero and negative values all become 0, which makes Show call its callback without
// a panel.
void AdvertPanel::setSeconds(float s) {
  g_seconds = std::isfinite(s) && s > 0 ? s : 0;
}
float AdvertPanel::seconds() {
  return g_seconds;
}
bool AdvertPanel::showing() {
  return static_cast<bool>(g_current);
}

void AdvertPanel::Show(Kind kind, std::function<void()> done) {
  // On this path done runs before Show returns, so a caller must be ready for its callback to fire
  // inside the call.
  if (g_seconds <= 0 || g_current || !engine::Engine::exists()) {
    if (done) done();
    return;
  }
  using namespace menu;
  const bool video = kind == Kind::RewardedVideo;
  engine::GameObject& root = engine::SceneManager::activeScene().createObject(kObjectName);
  engine::dontDestroyOnLoad(root);
  root.addComponent<engine::Canvas>().sortingOrder = kSortingOrder;
  root.addComponent<engine::RectTransform>();
  // The dim cover catches every pointer, so nothing behind the advert can be pressed.
  engine::GameObject& cover = fullObject(root, "Cover");
  addImage(cover, {}, {0.02f, 0.02f, 0.06f, 0.82f});
  engine::GameObject& card = uiObject(root, "Card", {0.5f, 0.5f}, {0, 10}, {420, 300});
  addImage(card, sheetSprite("store", "advert_panel"));
  engine::GameObject& title = uiObject(card, "Title", {0.5f, 1}, {0, -26}, {380, 36});
  addText(title, video ? "奖励视频" : "广告", 30, engine::TextAnchor::MiddleCenter, kGold);
  engine::GameObject& count = uiObject(card, "Countdown", {0.5f, 0}, {-70, 44}, {160, 40});
  engine::Text& countText = addText(count, "", 22, engine::TextAnchor::MiddleCenter, engine::Color::white());
  engine::GameObject& skip = uiObject(card, "SkipButton", {0.5f, 0}, {90, 44}, {140, 48});
  addImage(skip, sheetSprite("store", "button_green"));
  addCaption(skip, "跳过", 24);

  AdvertPanel& panel = root.addComponent<AdvertPanel>();
  engine::Ref<AdvertPanel> self(&panel);
  addButton(skip, [self] {
    if (self) self->Skip();
  });
  panel.done_ = std::move(done);
  // Must be read before the freeze below, or finish would put back 0 and leave the game stopped.
  panel.previousTimeScale_ = engine::Time::timeScale();
  engine::Time::setTimeScale(0);
  g_current = &panel;
  g_countdown = &countText;
  engine::Log::info(std::string("[AdvertPanel] showing a simulated ") + (video ? "rewarded video" : "interstitial"));
  panel.routine_ = panel.startRoutine(panel.Run(g_seconds));
}

engine::Routine AdvertPanel::Run(float total) {
  float left = total;
  while (left > 0) {
    // Rounding up keeps the label from reading 0 while time remains: with a total of 2, it shows 2
    // for 2.0 down to 1.25, then 1 for 1.0 down to 0.25.
    if (engine::Text* t = g_countdown.get()) t->setText(std::to_string(static_cast<int>(std::ceil(left))) + " 秒");
    const float step = left < 0.25f ? left : 0.25f;
    co_await engine::waitRealSeconds(step);
    left -= step;
  }
  // Cleared first so that finish does not try to stop the routine it is being called from.
  routine_ = 0;
  finish();
}

void AdvertPanel::Skip() {
  engine::Log::info("[AdvertPanel] skipped");
  finish();
}

void AdvertPanel::finish() {
  if (finished_) return;
  finished_ = true;
  if (routine_) stopRoutine(routine_);
  routine_ = 0;
  // Back to what it was: an advert shown over a frozen store must not set the level running.
  engine::Time::setTimeScale(previousTimeScale_);
  // Released before the callback runs, so a callback that calls Show again can get a panel of its
  // own instead of an immediate answer.
  if (g_current.get() == this) g_current.reset();
  engine::destroy(gameObject());
  // Moved to a local so the call no longer depends on the panel's member, the object having just
  // been handed to destroy.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

void AdvertPanel::onDestroy() {
  // Removed from outside (the run ending): no callback then, as the code it would call may be
  // going too; only the time scale is put back.
  if (finished_) return;
  finished_ = true;
  done_ = nullptr;
  engine::Time::setTimeScale(previousTimeScale_);
  if (g_current.get() == this) g_current.reset();
}

}  // namespace game
