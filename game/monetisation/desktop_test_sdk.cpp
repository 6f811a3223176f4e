#include "game/monetisation/desktop_test_sdk.h"

#include "engine/core/log.h"
#include "game/monetisation/advert_panel.h"
#include "sdk/sdk_class_registry.h"

namespace game {

void DesktopTestSdk::ShowVideo(const std::string&, QGame::SdkAction success, QGame::SdkAction) {
  engine::Log::info("[QGameTestSdk] ShowVideo 成功！");
  AdvertPanel::Show(AdvertPanel::Kind::RewardedVideo, [success] {
    if (success) success();
  });
}

bool DesktopTestSdk::HasInters() {
  engine::Log::info("[QGameTestSdk] HasInters 返回true");
  return true;
}

void DesktopTestSdk::ShowInters(const std::string&, QGame::SdkAction onClose) {
  engine::Log::info("[QGameTestSdk] ShowInters 成功！");
  AdvertPanel::Show(AdvertPanel::Kind::Interstitial, [onClose] {
    if (onClose) onClose();
  });
}

void registerDesktopTestChannel() {
  // The facade binds a channel by its full name, first registered first; the SDK's own test channel
  // is registered before anything else, so the desktop one replaces it in the SDK's module.
  QGame::SdkClassRegistry::Register<DesktopTestSdk>(QGame::SdkClassRegistry::kSdkModule,
                                                    QGame::QGameTestSdk::kFullName);
}

}  // namespace game
