// The channels of this program (test and demo; OrbSdk has its own file), the default payment receiver, and the registration
// of the SDK's built-in classes.

#include <openssl/rand.h>

#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "sdk/demo_sdk.h"
#include "sdk/orb_sdk.h"
#include "sdk/qgame_sdk.h"
#include "sdk/qgame_sdk_pay_result.h"
#include "sdk/qgame_test_sdk.h"
#include "sdk/sdk_text.h"

namespace QGame {

// All classes share one module key. The payment and gift receivers are registered under the names
// QGameSdk holds, so a change to those constants carries over here.
void RegisterBuiltInSdkClasses() {
  using R = SdkClassRegistry;
  R::Register<QGameTestSdk>(R::kSdkModule, QGameTestSdk::kFullName);
  R::Register<DemoSdk>(R::kSdkModule, DemoSdk::kFullName);
  R::Register<OrbSdk>(R::kSdkModule, OrbSdk::kFullName);
  R::Register<QGameSdkPayResult>(R::kSdkModule, QGameSdk::PAY_RESULT_CLASS_NAME);
  R::Register<QGameSdkGiftResult>(R::kSdkModule, QGameSdk::GIFT_RESULT_CLASS_NAME);
}

// Only a success is logged; a failed payment and the order id leave no trace here.
void QGameSdkPayResult::OnPayResult(bool success, const std::string& productId, const std::string&) {
  if (success) engine::Log::info("支付成功：" + productId);
}

// ---------------------------------------------------------------- QGameTestSdk

std::string QGameTestSdk::NewGuid() {
  unsigned char b[16];
  // RAND_bytes returns 1 on success. Otherwise the buffer is refilled byte by byte from
  // std::random_device.
  if (RAND_bytes(b, sizeof b) != 1) {
    std::random_device rd;
    for (unsigned char& c : b) c = static_cast<unsigned char>(rd());
  }
  // Keeps the low four bits and forces the high four to 4: 0xAB becomes 0x4B.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits and sets the top two to binary 10, so this group starts with 8, 9, a or
  // b: 0xFF becomes 0xBF.
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // variant 1
  // 32 hex digits, 4 hyphens and the terminating zero make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

void QGameTestSdk::OnCreate() {
  engine::Log::info("[QGameTestSdk] OnCreate...");
  engine::Log::info("[QGameTestSdk] OnCreate Done!");
}

// Success is called before this method returns, so the caller's state must be ready beforehand.
// The failure callback is unnamed because this channel never fails.
void QGameTestSdk::InitSdk(SdkAction success, SdkAction) {
  engine::Log::info("[QGameTestSdk] InitSdk 成功！");
  if (success) success();
}

// Hands out the same fixed account id and name on every call, so all test logins look like one
// user.
void QGameTestSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)> success, SdkAction) {
  engine::Log::info("[QGameTestSdk] Login 成功！");
  if (success) success(kPlaceholderAccountId, kPlaceholderName);
}

void QGameTestSdk::Login(SdkAction success, SdkAction) {
  if (success) success();
}

void QGameTestSdk::ShowVideo(const std::string&, SdkAction success, SdkAction) {
  engine::Log::info("[QGameTestSdk] ShowVideo 成功！");
  if (success) success();
}

// Constant true agrees with ShowVideo, which reports success for every request.
bool QGameTestSdk::HasVideo() {
  engine::Log::info("[QGameTestSdk] HasVideo 返回true");
  return true;
}

// No purchase takes place: the listener hears of success before Pay returns, with a new GUID as
// order id on each call. Without a listener only the log line remains.
void QGameTestSdk::Pay(int price, const std::string& productId, const std::string& productName,
                       const std::string& productDesc) {
  engine::Log::info(SdkText::Format(
      "[QGameTestSdk] Pay price:{0} productId:{1} productName:{2} productDesc:{3} 触发支付成功！",
      {std::to_string(price), productId, productName, productDesc}));
  if (SdkListener()) SdkListener()->InvokeOnPayResult(true, productId, NewGuid());
}

bool QGameTestSdk::CanShareRecord() {
  engine::Log::info("[QGameTestSdk] CanShareRecord 返回true");
  return true;
}

void QGameTestSdk::ShareRecord(SdkAction success, SdkFail, SdkAction, const std::string&,
                               const std::vector<std::string>&) {
  engine::Log::info("[QGameTestSdk] ShareRecord 分享成功!");
  if (success) success();
}

// There is a single callback and no success flag, so calling it is the whole answer.
void QGameTestSdk::ShareApp(const std::string&, const std::string&, const std::string&, SdkAction result) {
  engine::Log::info("[QGameTestSdk] ShareApp 分享成功!");
  if (result) result();
}

// ---------------------------------------------------------------- DemoSdk

void DemoSdk::Log(const std::string& content) { QGameSdk::Log("[DEMO_SDK] " + content); }

void DemoSdk::InitSdk(SdkAction success, SdkAction) {
  Log("InitSdk 直接成功");
  if (success) success();
}

// Borrows the test channel's placeholder identity, so both channels log in as the same account.
void DemoSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)> success, SdkAction) {
  Log("Login 直接成功");
  if (success) success(QGameTestSdk::kPlaceholderAccountId, QGameTestSdk::kPlaceholderName);
}

void DemoSdk::Login(SdkAction success, SdkAction) {
  Log("Login 直接成功");
  if (success) success();
}

}  // namespace QGame
