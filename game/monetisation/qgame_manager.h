#pragma once
// QgameManager: starts the publisher SDK (initialise, then log in, retrying every 3 s after any
// failure), loads the main menu once it is ready, and wraps the SDK's banner, interstitial and
// rewarded-video calls with their readiness checks and log lines. Lives for the whole run.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class QgameManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  static constexpr float kRetrySeconds = 3.0f;
  // The start scene's status line, when there is one: the player sees that the game is retrying.
  static constexpr const char* kStatusObjectName = "StartStatus";
  static constexpr const char* kConnectingText = "正在连接...";
  static constexpr const char* kRetryingText = "连接失败，3 秒后重试";

  // The first manager created; null before (or once it has gone, in tests).
  static QgameManager* Instance();

  bool IsOpenDebug = true;
  engine::RoutineId _co = 0;  // the pending retry, 0 when none

  QgameManager();
  void onCreated() override;
  void onDestroy() override;

  void InitSdk(Callback success, Callback fail);
  void Login(Callback success, Callback fail);
  // Waits kRetrySeconds of real time (so a paused game retries too), then initialises again.
  engine::Routine Retry(Callback success, Callback fail);

  void ShowBanner();
  void HideBanner();
  void TryShowInter();
  void TryShowVideo(const std::string& name, Callback success, Callback fail);

  // Tests: forget the registered manager.
  static void resetForTests();

 private:
  void startRetry(Callback success, Callback fail);
  static void showStatus(const char* text);
  // True when the facade has a channel; logs the failure otherwise.
  bool channelBound(const char* what);
};

}  // namespace game
