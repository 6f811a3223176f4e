#pragma once
// The simulated advert of desktop builds: a full-screen panel in the game's style, shown for a few
// seconds of real time (or until its skip button is pressed) before the advert's callback runs, so a
// player sees where an advert would be. The game is held still while it shows; afterwards the time
// scale goes back to what it was (a store that was open stays frozen).

#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class AdvertPanel : public engine::Component {
 public:
  enum class Kind { Interstitial, RewardedVideo };

  static constexpr float kDefaultSeconds = 2.0f;
  static constexpr int kSortingOrder = 900;  // above every menu and HUD canvas
  static constexpr const char* kObjectName = "AdvertPanel";

  // How long a panel stays; 0 runs the callback at once with no panel (tests).
  static void setSeconds(float seconds);
  static float seconds();
  // Shows a panel, then calls `done`. While one shows, a second request is answered at once.
  static void Show(Kind kind, std::function<void()> done);
  static bool showing();

  void Skip();
  void onDestroy() override;

 private:
  engine::Routine Run(float seconds);
  void finish();

  std::function<void()> done_;
  float previousTimeScale_ = 1;
  bool finished_ = false;
  engine::RoutineId routine_ = 0;
};

}  // namespace game
