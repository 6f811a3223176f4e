#pragma once
// The default payment and gift receivers the facade creates by class name ("QGame.QGameSdkPayResult",
// "QGame.QGameSdkGiftResult"). A build may register its own classes under those names.

#include "sdk/bask_sdk_listener.h"
#include "sdk/sdk_class_registry.h"

namespace QGame {

class QGameSdkPayResult : public SdkObject, public IOnPayResult {
 public:
  // Success writes "支付成功：" + the product id to the engine log; failure does nothing.
  void OnPayResult(bool success, const std::string& productId, const std::string& orderId) override;
};

class QGameSdkGiftResult : public SdkObject, public IOnGiftResult {
 public:
  void OnGiftResult(bool, int, const std::string&) override {}
};

}  // namespace QGame
