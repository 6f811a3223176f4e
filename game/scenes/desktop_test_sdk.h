#pragma once
// The test channel of desktop builds: the SDK's test channel, whose adverts are visible. A rewarded
// video or an interstitial shows the simulated advert panel before its callback. Rewarded videos are
// always ready (the player asks for them). Interstitials are paced the way an advert network caps
// them: none before the player has finished a level in this run, and then at most one per interval
// of real time (default 120 s; 0 turns the pacing off, so every request shows one). Registered in
// place of the SDK's own test channel by registerDesktopTestChannel.

#include "sdk/qgame_test_sdk.h"

namespace game {

class DesktopTestSdk : public QGame::QGameTestSdk {
 public:
  static constexpr float kDefaultInterstitialInterval = 120.0f;

  void ShowVideo(const std::string& sceneName, QGame::SdkAction success, QGame::SdkAction fail) override;
  bool HasInters() override;
  void ShowInters(const std::string& scene, QGame::SdkAction onClose) override;

  // Seconds of real time between two interstitials; negative or non-finite values are refused.
  static bool setInterstitialInterval(float seconds);
  static float interstitialInterval();
  // Forgets the last interstitial shown and what was known of finished levels (tests).
  static void resetPacing();
};

// Binds DesktopTestSdk under the test channel's class name. Desktop builds only; idempotent.
void registerDesktopTestChannel();

}  // namespace game
