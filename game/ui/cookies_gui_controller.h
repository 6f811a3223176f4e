#pragma once
// The data-use notice: OK and "read more" both only close it (no page is opened).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class CookiesGUIController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> TitleText;
  engine::Ref<engine::GameObject> messageText;
  engine::Ref<engine::GameObject> okButton;
  engine::Ref<engine::GameObject> readmoreButton;
  engine::Ref<engine::GameObject> gui;

  void onCreated() override;
  void CloseDialog();
  void OpenBrowserAndReadMore();

  BL_OPERATIONS_DECLARE();
};

}  // namespace game
