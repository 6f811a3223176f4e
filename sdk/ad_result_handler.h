#pragma once
// A named set of advert result events (shown, failed to show, clicked, closed). Channels raise them
// through the Invoke operations, each of which writes one facade log line first.

#include <string>

#include "sdk/sdk_event.h"

namespace QGame {

class IADResultHandler {
 public:
  virtual ~IADResultHandler() = default;
  virtual SdkEvent<>& OnShowSuccess() = 0;
  virtual SdkEvent<>& OnShowFail() = 0;
  virtual SdkEvent<>& OnAdClicked() = 0;
  virtual SdkEvent<>& OnAdClosed() = 0;
};

class IADResultHandlerInvoker {
 public:
  virtual ~IADResultHandlerInvoker() = default;
  virtual void InvokeOnShowSuccess() = 0;
  virtual void InvokeOnShowFail() = 0;
  virtual void InvokeOnAdClicked() = 0;
  virtual void InvokeOnAdClosed() = 0;
};

class ADResultHandler : public IADResultHandler, public IADResultHandlerInvoker {
 public:
  ADResultHandler() = default;
  explicit ADResultHandler(std::string handlerName) : _handlerName(std::move(handlerName)) {}

  SdkEvent<>& OnShowSuccess() override { return onShowSuccess_; }
  SdkEvent<>& OnShowFail() override { return onShowFail_; }
  SdkEvent<>& OnAdClicked() override { return onAdClicked_; }
  SdkEvent<>& OnAdClosed() override { return onAdClosed_; }

  void InvokeOnShowSuccess() override;
  void InvokeOnShowFail() override;
  void InvokeOnAdClicked() override;
  void InvokeOnAdClosed() override;

  const std::string& handlerName() const { return _handlerName; }

 private:
  std::string _handlerName = "unknown";
  SdkEvent<> onShowSuccess_, onShowFail_, onAdClicked_, onAdClosed_;
};

}  // namespace QGame
