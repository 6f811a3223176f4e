#pragma once
// ToogleHelper: a check-box widget for the second SDK's panels. A click flips the selection, shows
// or hides the tick (BtnClaim) and tells the SDK's client event bus: SelectVideo (9) when now
// selected, SelectNoVideo (8) when now cleared.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}

namespace game {

class ToogleHelper : public engine::Component {
 public:
  static constexpr int SelectNoVideo = 8;
  static constexpr int SelectVideo = 9;

  engine::Ref<engine::GameObject> BtnClaim;  // shown while selected
  engine::Ref<engine::GameObject> BtnClose;  // not used by code
  engine::Ref<engine::Button> BtnToggle;
  engine::Ref<engine::GameObject> ObjSign;  // not used by code
  bool IsSelected = false;

  // The second SDK's client event bus (its listeners, the last registered first, with an empty
  // argument list), set by InstallOrbHooks at start. Unset: the event is only logged.
  static inline std::function<void(int event)> postClientEvent;

  void onCreated() override;
  void onEnable() override;

  void OnClickBtnToggle();
  void ShowToggle();
  bool GetIsSelected() const { return IsSelected; }

  BL_OPERATIONS_DECLARE();
};

}  // namespace game
