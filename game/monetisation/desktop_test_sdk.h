#pragma once
// The test channel of desktop builds: the SDK's test channel, whose adverts are visible. A rewarded
// video or an interstitial shows the simulated advert panel before its callback; interstitials are
// always ready. Registered in place of the SDK's own test channel by registerDesktopTestChannel.

#include "sdk/qgame_test_sdk.h"

namespace game {

class DesktopTestSdk : public QGame::QGameTestSdk {
 public:
  void ShowVideo(const std::string& sceneName, QGame::SdkAction success, QGame::SdkAction fail) override;
  bool HasInters() override;
  void ShowInters(const std::string& scene, QGame::SdkAction onClose) override;
};

// Binds DesktopTestSdk under the test channel's class name. Desktop builds only; idempotent.
void registerDesktopTestChannel();

}  // namespace game
