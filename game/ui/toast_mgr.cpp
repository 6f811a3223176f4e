#include "game/ui/toast_mgr.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/dispatcher.h"
#include "engine/ui/text.h"
#include "game/core/level_report.h"

namespace game {
namespace {
// Only the main thread reads or writes this.
ToastMgr* g_live = nullptr;
}  // namespace

void ToastMgr::Show(std::string mess) {
  engine::MainThreadDispatcher::post([m = std::move(mess)] {
    // Looked up when the step runs, on the main thread: the scene may have changed since the call.
    if (g_live) {
      g_live->showNow(m);
    } else {
      engine::Log::warning("[ToastMgr] no message panel in this scene: " + m);
    }
  });
}

bool ToastMgr::HasPanel() {
  return g_live != nullptr;
}

void ToastMgr::onCreated() {
  if (!CheckInstance()) return;
  g_live = this;
  if (panel) panel->setActive(false);
}

void ToastMgr::onDestroy() {
  if (g_live == this) g_live = nullptr;
}

void ToastMgr::showNow(const std::string& mess) {
  LevelReport::record("toast", {{"text", mess}});
  if (panel) panel->setActive(true);
  if (toastText) toastText->setText(mess);
  hideAt_ = showSeconds > 0 ? engine::Time::unscaledTime() + showSeconds : 0;
}

void ToastMgr::update() {
  if (hideAt_ > 0 && engine::Time::unscaledTime() >= hideAt_) {
    hideAt_ = 0;
    if (panel) panel->setActive(false);
  }
}

}  // namespace game
