/*
 * Turns a bridge's answer into calls of the functions its requester supplied. Each handler nests
 * the ResultData record for its kind of answer and keeps those functions until then. Make handlers
 * with CallBackHandler::Create: one constructed directly is not registered, so Run cannot reach
 * it.
 */
#pragma once
// The result handlers built on CallBackHandler. Each clears its callbacks after answering, so it
// answers once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/call_back_handler.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_records.h"

namespace QGame {

class GetCloudArchiveDataHandler : public CallBackHandler {
 public:
  struct ResultData {
    // Starts false, so a record nobody fills in reads as a failure.
    bool IsSuccess = false;
    std::string Key;
    int64_t Version = 0;
    std::string Content;
    std::string Ret;
  };
  GetCloudArchiveDataHandler(SdkResult<CloudArchiveGetDateResult> success, SdkFail fail)
      : success_(std::move(success)), fail_(std::move(fail)) {}

 protected:
  // Reached through Execute, which has already unregistered the handler, so a second answer with
  // the same id finds nothing.
  void OnExecute(const std::any& data) override;

 private:
  SdkResult<CloudArchiveGetDateResult> success_;
  SdkFail fail_;
};

class GetCloudArchiveKeysHandler : public CallBackHandler {
 public:
  struct ResultData {
    bool IsSuccess = false;
    std::vector<ArchiveKeyInfo> Keys;
    std::string Ret;
  };
  GetCloudArchiveKeysHandler(SdkResult<CloudArchiveGetKeysResult> onSuccess, SdkFail onFail)
      : onSuccess_(std::move(onSuccess)), onFail_(std::move(onFail)) {}

 protected:
  void OnExecute(const std::any& data) override;

 private:
  SdkResult<CloudArchiveGetKeysResult> onSuccess_;
  SdkFail onFail_;
};

class GetCacheSizeResultHandler : public CallBackHandler {
 public:
  struct ResultData {
    // There is no success flag beside it, so an unfilled record cannot be told from a real size of
    // 0.
    int64_t Size = 0;
  };
  // Explicit, so a bare function never converts silently into a handler.
  explicit GetCacheSizeResultHandler(std::function<void(int64_t)> complete) : complete_(std::move(complete)) {}

 protected:
  void OnExecute(const std::any& data) override;

 private:
  std::function<void(int64_t)> complete_;
};

class PreDownloadAudioFilesResultHandler : public CallBackHandler {
 public:
  struct ResultData {
    bool IsSuccess = false;
    std::string Error;
  };
  PreDownloadAudioFilesResultHandler(SdkAction success, SdkFail fail)
      : success_(std::move(success)), fail_(std::move(fail)) {}

 protected:
  void OnExecute(const std::any& data) override;

 private:
  SdkAction success_;
  SdkFail fail_;
};

}  // namespace QGame
