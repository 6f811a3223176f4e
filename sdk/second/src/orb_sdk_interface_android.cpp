/*
 * Carries SDK requests from game code to the Java activity and reads answers back, all through
 * engine::JavaBridge. The constructor looks the activity up once and keeps it in jo. Commands then
 * go through SendMessageToAndroid as an integer code plus one string, while getters go through
 * query, which calls a Java method by name without arguments. Both paths return a failure when
 * there is no runtime or no activity. A command's outcome is not its return value: it is reported
 * through callbacks such as OnPayResult and OnVideoResult, which this code calls itself only for
 * requests it refused or could not send.
 */
#include "sdk/second/orb_sdk_interface_android.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "sdk/services/q_json.h"

namespace QGame {
namespace {
constexpr const char* kTag = "[OrbSDKInterfaceAndroid] ";

std::string positionJson(float x, float y) {
  nlohmann::ordered_json j;
  j["PosX"] = QJson::Float(x);
  j["PosY"] = QJson::Float(y);
  return QJson::Dump(j);
}
}  // namespace

// The else-if chain stops at the first empty field, so a call logs at most one line: with
// productId "p1" and both other texts empty, only the name is reported. Other fields of params are
// not checked here.
bool OrbSDKInterface::checkPayParams(const ORBPayParams& params) {
  bool ok = true;
  if (params.productId.empty()) {
    engine::Log::error("支付失败，产品id为空");
    ok = false;
  } else if (params.productName.empty()) {
    engine::Log::error("支付失败，产品名称为空");
    ok = false;
  } else if (params.productDesc.empty()) {
    engine::Log::error("支付失败，产品描述为空");
    ok = false;
  }
  return ok;
}

// A failed step logs and returns instead of throwing, so the object can still be built on a
// desktop machine. The lookup is not repeated later, so messages keep going to the activity that
// was current at construction.
OrbSDKInterfaceAndroid::OrbSDKInterfaceAndroid() {
  engine::JavaBridge* bridge = engine::JavaBridge::current();
  if (!bridge) {
    engine::Log::warning(std::string(kTag) + "no Java runtime: messages to the activity will fail");
    return;
  }
  const auto player = bridge->findClass(engine::JavaBridge::kPlayerClass);
  if (!player.object) {
    engine::Log::error(std::string(kTag) + engine::JavaBridge::kPlayerClass + ": " + player.error);
    return;
  }
  // JNI finds a field by its type as well as its name, which is why the activity class is passed
  // along.
  const auto activity = bridge->getStaticObjectField(player.object, engine::JavaBridge::kCurrentActivityField,
                                                     engine::JavaBridge::kActivityClass);
  // Assigned before the test on purpose of order: SendMessageToAndroid and query test jo
  // themselves, so an empty one turns into a "no activity" failure there.
  jo = activity.object;
  if (!jo) engine::Log::error(std::string(kTag) + "no current activity " + activity.error);
}

// True means that the Java call itself went through, not that the SDK carried out the action; the
// Java method is called as Void and gives no answer. ShowReward and ShowHiddenVideo act on the
// result, the other commands ignore it.
bool OrbSDKInterfaceAndroid::SendMessageToAndroid(int Type, const std::string& msg) {
  engine::JavaBridge* bridge = engine::JavaBridge::current();
  if (!bridge) {
    // A desktop run of an Android channel: said once when the interface was made.
    engine::Log::info(std::string(kTag) + "SendMessageToAndroid " + std::to_string(Type) + " dropped: no Java runtime");
    return false;
  }
  // The conditional keeps bridge->call from running without an activity. The braces around Type
  // fix the argument at 32 bits, the width of a Java int.
  engine::JavaResult r = jo ? bridge->call(jo, kSendMethod, engine::JavaType::Void, {int32_t{Type}, msg})
                            : engine::JavaResult::failure("no activity");
  if (!r.ok)
    engine::Log::error(std::string(kTag) + "SendMessageToAndroid " + std::to_string(Type) + " 失败：" + r.error);
  return r.ok;
}

// Hands back the whole JavaResult, and the getters convert it at once with asBool, asInt or asLong
// without testing ok. A missing runtime returns before any log line, unlike in
// SendMessageToAndroid; the other failures are logged with the method name.
engine::JavaResult OrbSDKInterfaceAndroid::query(const std::string& method, engine::JavaType type) {
  engine::JavaBridge* bridge = engine::JavaBridge::current();
  if (!bridge) return engine::JavaResult::failure("no Java runtime");
  engine::JavaResult r = jo ? bridge->call(jo, method, type, {}) : engine::JavaResult::failure("no activity");
  if (!r.ok) engine::Log::error(std::string(kTag) + method + " 失败：" + r.error);
  return r;
}

// Stands in for the report that Java would have sent. It runs inside the show call, so a handler
// installed by OrbSDKManager::ShowVideoKind restores the time scale right away; without it a
// frozen game would wait for an advert that was never requested.
void OrbSDKInterfaceAndroid::reportVideoNotAsked(const std::string& why) {
  if (!OnVideoResult) return;
  AdParams p;
  p.platform = "android";
  // Hidden videos use this type too. The manager's handler drops reports whose type differs from
  // the one it was built for, so another value here would leave the freeze in place.
  p.adType = AD_TYPE_VIDEO;
  p.adStatus = AD_SHOW_FAILED;
  p.error = why;
  OnVideoResult(p);
}

void OrbSDKInterfaceAndroid::Login() {
  SendMessageToAndroid(SendAndroid::Login, "");
}
void OrbSDKInterfaceAndroid::Logout() {
  SendMessageToAndroid(SendAndroid::onLogout, "");
}
void OrbSDKInterfaceAndroid::switchAccount() {
  SendMessageToAndroid(SendAndroid::switchAccount, "");
}
void OrbSDKInterfaceAndroid::submitExtraData(const ORBUserExtraData& data) {
  SendMessageToAndroid(SendAndroid::submitExtraData, QJson::ToJson(data));
}
void OrbSDKInterfaceAndroid::Exit() {
  SendMessageToAndroid(SendAndroid::Exit, "");
}

// Refusals are reported as code 1 before Pay returns, so OnPayResult has to be set before the
// call. Accepted parameters travel to Java as JSON, and the result comes later through the same
// callback.
void OrbSDKInterfaceAndroid::Pay(const ORBPayParams* params) {
  if (!params) {
    engine::Log::error("支付失败，支付的信息 ORBPayParams 为空");
    if (OnPayResult) OnPayResult(1, "", "");
    return;
  }
  if (!checkPayParams(*params)) {
    engine::Log::error("支付失败，请检查必传参数是否正确");
    // The product id may itself be empty here, when that was the field that failed the check.
    if (OnPayResult) OnPayResult(1, params->productId, "");
    return;
  }
  SendMessageToAndroid(SendAndroid::Pay, QJson::ToJson(*params));
}

void OrbSDKInterfaceAndroid::SetPropDeliveredComplete(const std::string& orderId) {
  SendMessageToAndroid(SendAndroid::payOK, orderId);
}
void OrbSDKInterfaceAndroid::Gift(const std::string& msg) {
  SendMessageToAndroid(SendAndroid::Gift, msg);
}
void OrbSDKInterfaceAndroid::ShowSplash() {
  SendMessageToAndroid(SendAndroid::ShowSplash, "");
}
void OrbSDKInterfaceAndroid::ShowBanner(const std::string& msg) {
  SendMessageToAndroid(SendAndroid::BannerAD, msg);
}
void OrbSDKInterfaceAndroid::HideBanner() {
  SendMessageToAndroid(SendAndroid::HideBanner, "");
}
bool OrbSDKInterfaceAndroid::getIntersFlag() {
  // The text is the Java method's name, looked up at run time, so it has to change together with
  // the Java side; the C++ compiler cannot notice a mismatch. The same holds for the other
  // getters.
  return query("getIntersFlag", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::ShowInters() {
  SendMessageToAndroid(SendAndroid::ShowInterVideo, "");
}
bool OrbSDKInterfaceAndroid::getVideoFlag() {
  return query("getVideoFlag", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::ShowReward() {
  // The message result is checked because the caller may have stopped game time and is waiting for
  // a report.
  if (!SendMessageToAndroid(SendAndroid::ShowRewardedVideo, "")) reportVideoNotAsked("message not sent");
}
bool OrbSDKInterfaceAndroid::getHiddenVideoFlag() {
  return query("getHiddenVideoFlag", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::ShowHiddenVideo() {
  if (!SendMessageToAndroid(SendAndroid::showHiddenVideo, "")) reportVideoNotAsked("message not sent");
}
bool OrbSDKInterfaceAndroid::getBigNativeFlag() {
  return query("getBigNativeFlag", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::showBigNative() {
  SendMessageToAndroid(SendAndroid::showBigNative, "");
}
void OrbSDKInterfaceAndroid::hideBigNative() {
  SendMessageToAndroid(SendAndroid::hideBigNative, "");
}
bool OrbSDKInterfaceAndroid::getFloatIconFlag() {
  return query("getFloatIconFlag", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::ShowFloatIcon(float posx, float posy) {
  SendMessageToAndroid(SendAndroid::ShowFloatIcon, positionJson(posx, posy));
}
void OrbSDKInterfaceAndroid::HideFloatIcon() {
  SendMessageToAndroid(SendAndroid::HideFloatIcon, "");
}
bool OrbSDKInterfaceAndroid::getNativeLucencyFlag() {
  return query("getNativeLucencyFlag", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::ShowNativeLucency(float posx, float posy) {
  SendMessageToAndroid(SendAndroid::ShowNativeLucency, positionJson(posx, posy));
}
void OrbSDKInterfaceAndroid::HideNativeLucency() {
  SendMessageToAndroid(SendAndroid::HideNativeLucency, "");
}
void OrbSDKInterfaceAndroid::CentermutualPush(int valueType) {
  // The message has one string slot, so numbers travel as decimal text: 3 is sent as "3".
  SendMessageToAndroid(SendAndroid::SelectmutualPush, std::to_string(valueType));
}
void OrbSDKInterfaceAndroid::CrossPushAction(int type) {
  SendMessageToAndroid(SendAndroid::SelectCrossPush, std::to_string(type));
}
void OrbSDKInterfaceAndroid::setGameArchive(const std::string& version, const std::string& data) {
  // Both values share one string with an underscore between them: version "3" and data "abc" give
  // "3_abc", and empty data still gives "3_".
  SendMessageToAndroid(SendAndroid::setGameArchive, version + "_" + data);
}
void OrbSDKInterfaceAndroid::getGameArchive(const std::string& version) {
  SendMessageToAndroid(SendAndroid::getGameArchive, version);
}
void OrbSDKInterfaceAndroid::ClearGameArchive(const std::string& version) {
  SendMessageToAndroid(SendAndroid::ClearGameArchive, version);
}
void OrbSDKInterfaceAndroid::UmCustomEvent(const std::string& eventId, const std::string& eventData) {
  // ordered_json keeps insertion order, so eventId comes first; plain nlohmann::json would sort
  // the keys and put data ahead of it.
  nlohmann::ordered_json j;
  j["eventId"] = eventId;
  j["data"] = eventData;
  SendMessageToAndroid(SendAndroid::UmCustomEvent, QJson::Dump(j));
}
void OrbSDKInterfaceAndroid::UmRegisterEvent(const std::string& eventdata) {
  SendMessageToAndroid(SendAndroid::UmRegisterEvent, eventdata);
}
void OrbSDKInterfaceAndroid::setUserProperty(const std::string& param) {
  SendMessageToAndroid(SendAndroid::setUserProperty, param);
}
void OrbSDKInterfaceAndroid::showProtocol() {
  SendMessageToAndroid(SendAndroid::showProtocol, "");
}
void OrbSDKInterfaceAndroid::showUserAgreement() {
  SendMessageToAndroid(SendAndroid::showUserAgreement, "");
}
void OrbSDKInterfaceAndroid::getGameObbRes(const std::string& version) {
  SendMessageToAndroid(SendAndroid::getGameObbRes, version);
}
void OrbSDKInterfaceAndroid::getBlockedWords(const std::string& words) {
  SendMessageToAndroid(SendAndroid::getBlockedWords, words);
}
int OrbSDKInterfaceAndroid::requestChannelValue() {
  return query("requestChannelValue", engine::JavaType::Int).asInt();
}
bool OrbSDKInterfaceAndroid::isSingleGame() {
  return query("isSingleGame", engine::JavaType::Bool).asBool();
}
bool OrbSDKInterfaceAndroid::getCustomSwitch() {
  return query("getCustomSwitch", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::Openforum() {
  SendMessageToAndroid(SendAndroid::OpenMoment, "");
}
int64_t OrbSDKInterfaceAndroid::getNewTime() {
  // Read as a Java long, because a millisecond clock value would not fit in 32 bits.
  return query("getNewTime", engine::JavaType::Long).asLong();
}
void OrbSDKInterfaceAndroid::OpenMoreGame() {
  SendMessageToAndroid(SendAndroid::OpenMoreGame, "");
}
bool OrbSDKInterfaceAndroid::isSupportExit() {
  return query("isSupportExit", engine::JavaType::Bool).asBool();
}
void OrbSDKInterfaceAndroid::setVibrator(int64_t vibratorTime) {
  SendMessageToAndroid(SendAndroid::setVibrator, std::to_string(vibratorTime));
}

}  // namespace QGame
