#pragma once
// WXTouchInputAdapter: on WeChat builds, adds the touch-input override component (registered under
// the class name "WXTouchInputOverride") to its own object when the object is created.

#include "engine/core/component.h"

namespace QGame {

class WXTouchInputAdapter : public engine::Component {
 public:
  static constexpr const char* kOverrideClassName = "WXTouchInputOverride";
  void onCreated() override;
};

}  // namespace QGame
