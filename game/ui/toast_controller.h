#pragma once
// One short message made from the toast template; its animation shows it and ends with Destroy.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class ToastController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> text;  // carries the message label

  void SetText(std::string txt);
  void Destroy();

  BL_OPERATIONS_DECLARE();
};

}  // namespace game
