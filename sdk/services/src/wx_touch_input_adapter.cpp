/*
 * Adds the touch-input override component to the adapter's object at creation, but only on the
 * three WeChat channels; on others it returns before asking the registry.
 */
#include "sdk/services/wx_touch_input_adapter.h"

#include "engine/core/log.h"
#include "sdk/sdk_class_registry.h"
#include "sdk/services/app_config.h"

namespace QGame {

void WXTouchInputAdapter::onCreated() {
  const AppChannel channel = AppConfig::CHANNEL();
  if (channel != AppChannel::WeChat && channel != AppChannel::WeChat_TEV && channel != AppChannel::WeChat_QSDK) return;
  // The game's module first, then the plain name (GetType's order).
  const auto type = SdkClassRegistry::GetType(kOverrideClassName);
  // Both the entry and its addComponent function must exist; otherwise the object stays without an
  // override.
  if (type && type->addComponent) {
    engine::Log::info("#qgame sdk 创建：WXTouchInputOverride 成功");
    type->addComponent(gameObject());
  } else {
    engine::Log::info("#qgame sdk 创建：WXTouchInputOverride 失败");
  }
}

}  // namespace QGame
