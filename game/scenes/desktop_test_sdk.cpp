#include "game/scenes/desktop_test_sdk.h"

#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/level_report.h"
#include "game/ui/advert_panel.h"
#include "sdk/sdk_class_registry.h"

namespace game {
namespace {

struct Pacing {
  float interval = DesktopTestSdk::kDefaultInterstitialInterval;
  bool levelFinished = false;
  std::optional<double> lastShown;  // real time of the last interstitial shown
};

Pacing& pacing() {
  static Pacing p;
  return p;
}

// A level has been finished in this run: the run's report holds a "finish" (the flag or a boss).
bool aLevelWasFinished() {
  Pacing& p = pacing();
  if (!p.levelFinished) {
    for (const ReportEvent& e : LevelReport::events()) {
      if (e.name == "finish") {
        p.levelFinished = true;
        break;
      }
    }
  }
  return p.levelFinished;
}

}  // namespace

void DesktopTestSdk::ShowVideo(const std::string&, QGame::SdkAction success, QGame::SdkAction) {
  engine::Log::info("[QGameTestSdk] ShowVideo 成功！");
  AdvertPanel::Show(AdvertPanel::Kind::RewardedVideo, [success] {
    if (success) success();
  });
}

bool DesktopTestSdk::HasInters() {
  const Pacing& p = pacing();
  if (p.interval > 0) {
    if (!aLevelWasFinished()) {
      engine::Log::info("[QGameTestSdk] HasInters 返回false (no level finished yet)");
      return false;
    }
    if (p.lastShown && engine::Time::realtimeSinceStartup() - *p.lastShown < p.interval) {
      engine::Log::info("[QGameTestSdk] HasInters 返回false (the last one was shown less than " +
                        std::to_string(static_cast<int>(p.interval)) + " s ago)");
      return false;
    }
  }
  engine::Log::info("[QGameTestSdk] HasInters 返回true");
  return true;
}

void DesktopTestSdk::ShowInters(const std::string&, QGame::SdkAction onClose) {
  engine::Log::info("[QGameTestSdk] ShowInters 成功！");
  pacing().lastShown = engine::Time::realtimeSinceStartup();
  AdvertPanel::Show(AdvertPanel::Kind::Interstitial, [onClose] {
    if (onClose) onClose();
  });
}

bool DesktopTestSdk::setInterstitialInterval(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return false;
  pacing().interval = seconds;
  return true;
}

float DesktopTestSdk::interstitialInterval() {
  return pacing().interval;
}

void DesktopTestSdk::resetPacing() {
  pacing().levelFinished = false;
  pacing().lastShown.reset();
}

void registerDesktopTestChannel() {
  // The facade binds a channel by its full name, first registered first; the SDK's own test channel
  // is registered before anything else, so the desktop one replaces it in the SDK's module.
  QGame::SdkClassRegistry::Register<DesktopTestSdk>(QGame::SdkClassRegistry::kSdkModule,
                                                    QGame::QGameTestSdk::kFullName);
}

}  // namespace game
