/*
 * Two receiver interfaces and a forwarder that passes each outcome straight on, inside the
 * caller's own call, with nothing queued or remembered. Either receiver may be null: its outcomes
 * are then dropped silently, while the other kind still gets through.
 */
#pragma once
// Payment and gift results: channels report every outcome through BaskSdkListener, which hands it to
// the receivers the facade created from their registered class names.

#include <memory>
#include <string>

namespace QGame {

class IOnPayResult {
 public:
  static constexpr const char* kSimpleName = "IOnPayResult";
  virtual ~IOnPayResult() = default;
  virtual void OnPayResult(bool success, const std::string& productId, const std::string& orderId) = 0;
};

class IOnGiftResult {
 public:
  static constexpr const char* kSimpleName = "IOnGiftResult";
  virtual ~IOnGiftResult() = default;
  virtual void OnGiftResult(bool success, int count, const std::string& productName) = 0;
};

class BaskSdkListener {
 public:
  BaskSdkListener(std::shared_ptr<IOnPayResult> payResult, std::shared_ptr<IOnGiftResult> giftResult)
      : _payResult(std::move(payResult)), _giftResult(std::move(giftResult)) {}

  void InvokeOnPayResult(bool success, const std::string& product, const std::string& order) {
    if (_payResult) _payResult->OnPayResult(success, product, order);
  }
  void InvokeOnGiftResult(bool success, int count, const std::string& productName) {
    if (_giftResult) _giftResult->OnGiftResult(success, count, productName);
  }

  // Borrowed pointer, null when no receiver was given. It stays valid only while a shared owner,
  // such as this listener, holds the receiver, so callers must not delete it.
  IOnPayResult* payResult() const { return _payResult.get(); }
  IOnGiftResult* giftResult() const { return _giftResult.get(); }

 private:
  std::shared_ptr<IOnPayResult> _payResult;
  std::shared_ptr<IOnGiftResult> _giftResult;
};

}  // namespace QGame
