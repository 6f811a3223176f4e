#pragma once
// The menus' button-click sound.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundsManager : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> ButtonClick;  // holds the click sound

  void PlayButtonClick();
  BL_OPERATIONS_DECLARE();
};

}  // namespace game
