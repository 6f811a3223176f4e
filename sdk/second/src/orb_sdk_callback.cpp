/*
 * Turns the activity's JSON answers into events of the platform interface. An answer passes two
 * stages: the envelope is parsed into a type and a text, then Dispatch reads the text as that type
 * requires and raises the matching slot. The helpers throw on malformed input, and each stage has
 * its own catch that logs the error and drops the answer. Login and logout also change the
 * manager's IsLogin flag, before their event is raised.
 */
#include "sdk/second/orb_sdk_callback.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "sdk/second/orb_sdk_manager.h"
#include "sdk/services/secret_redactor.h"

namespace QGame {

engine::Ref<OrbSDKCallback> OrbSDKCallback::_instance;

// The activity addresses the method by this exact name, spelling included, so renaming it here
// would cut off the answers.
BL_OPERATIONS(OrbSDKCallback, engine::Component, BL_OP(OrbSDKCallback, recieveMessageFromAndroid))

namespace {
using Json = nlohmann::json;
constexpr const char* kTag = "[OrbSDKCallback] ";

// An integer given as a JSON number or as a text holding one ("5", " 5" is not one).
int IntegerOf(const Json& j, const char* what) {
  // A number outside int's range falls through to the throw instead of being cut down; 5.0 is a
  // JSON float and is refused too.
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (std::in_range<int>(v)) return static_cast<int>(v);
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "5x" parses as 5 but stops before the x, so it is refused.
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return v;
  }
  throw std::invalid_argument(std::string("\"") + what + "\" is not an integer: " + j.dump());
}

// A missing or null member gives an empty text, and a value that is not text gives its JSON form,
// so an orderId sent as the number 12 becomes "12".
std::string TextOf(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

Json ObjectOf(const std::string& text) {
  Json j = Json::parse(text);
  if (!j.is_object()) throw std::invalid_argument("not a JSON object: " + text);
  return j;
}

bool BoolOf(std::string s) {
  // Case is folded first, so "True" and "true" are the same flag. The cast matters because tolower
  // is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "true") return true;
  if (s == "false") return false;
  throw std::invalid_argument("not a flag: " + s);
}

// Raises an event through a copy of its handler: the handler may replace its own slot (a new show
// started from inside a callback) while it runs.
template <class F, class... A>
void Raise(const std::function<F>& slot, const A&... args) {
  if (!slot) return;
  auto handler = slot;
  handler(args...);
}

// Each case reads its whole payload before it raises anything, so a malformed one throws with no
// handler called.
void Dispatch(int type, const std::string& msg) {
  OrbSDKInterface& iface = OrbSDKManager::_orbSDKInterface();
  switch (type) {
    case 0:
      Raise(iface.OnInitSDKSuccessful);
      break;
    case 1:
      Raise(iface.OnInitSDKFail);
      break;
    case 2:
      // Set before the event, so a handler that starts a payment already counts as logged in.
      OrbSDKManager::Instance().IsLogin = true;
      Raise(iface.OnLoginSuccess, msg);
      break;
    case 3:
      Raise(iface.OnLoginFail);
      break;
    case 5: {
      const Json j = ObjectOf(msg);
      if (!j.contains("payResult")) throw std::invalid_argument("no \"payResult\"");
      const int code = IntegerOf(j["payResult"], "payResult");
      Raise(iface.OnPayResult, code, TextOf(j, "productId"), TextOf(j, "orderId"));
      break;
    }
    case 6: {
      const Json j = ObjectOf(msg);
      if (!j.contains("propNumber")) throw std::invalid_argument("no \"propNumber\"");
      const int number = IntegerOf(j["propNumber"], "propNumber");
      Raise(iface.OnRedeemResult, number, TextOf(j, "propType"), TextOf(j, "msg"));
      break;
    }
    case 7:
      Raise(iface.OnRewardVideo, msg);
      break;
    case 8:
      Raise(iface.OnResourceResult, msg);
      break;
    case 9:
      // Cleared before the event, so handlers already see the logged-out state.
      OrbSDKManager::Instance().IsLogin = false;
      Raise(iface.OnLoginOut);
      break;
    case 10:
      Raise(iface.OnSwitchAccount);
      break;
    case 12:
      engine::Log::info("msg::::::::::存档" + msg);
      Raise(iface.OnGameArchiveResult, msg);
      break;
    case 13: {
      // Splits at the first underscore: "true_false" gives cut 4 and the flags true and false. A
      // further underscore would stay in the second part, which BoolOf then refuses.
      const size_t cut = msg.find('_');
      if (cut == std::string::npos) throw std::invalid_argument("not two flags: " + msg);
      const bool first = BoolOf(msg.substr(0, cut));
      const bool second = BoolOf(msg.substr(cut + 1));
      Raise(iface.OnBlockedWordsResult, first, second);
      break;
    }
    case 14: {
      const Json j = ObjectOf(msg);
      AdParams p;
      p.platform = "android";
      if (auto v = TextOf(j, "adCode"); !v.empty()) p.adCode = v;
      if (j.contains("adSource")) p.adSource = TextOf(j, "adSource");
      // A missing or null kind keeps AD_TYPE_UNKNOW and the report is dropped below; one that is
      // present but not an integer throws.
      if (auto it = j.find("adType"); it != j.end() && !it->is_null()) p.adType = IntegerOf(*it, "adType");
      if (auto it = j.find("adStatus"); it != j.end() && !it->is_null()) p.adStatus = IntegerOf(*it, "adStatus");
      if (auto v = TextOf(j, "error"); !v.empty()) p.error = v;
      // Points at the slot itself, not a copy; null means that the kind has no slot.
      std::function<void(const AdParams&)>* route = nullptr;
      switch (p.adType) {
        case AD_TYPE_SPLASH:
          route = &iface.OnSplashResult;
          break;
        case AD_TYPE_BANNER:
          route = &iface.OnBannerResult;
          break;
        case AD_TYPE_INTERSTITIAL:
          route = &iface.OnIntersResult;
          break;
        case AD_TYPE_VIDEO:
          route = &iface.OnVideoResult;
          break;
        case AD_TYPE_NATIVEBIG:
          route = &iface.OnNativeResult;
          break;
        case AD_TYPE_FLOAT_ICON:
          route = &iface.OnFloatIconResult;
          break;
        case AD_TYPE_NATIVE_LUCENCY:
          route = &iface.OnNativeLucencyResult;
          break;
        default:
          break;
      }
      if (route) Raise(*route, p);
      break;
    }
    case 15:
      Raise(iface.OnThirdPartyResult, msg);
      break;
    default:  // 4, 11 and types this build does not know
      break;
  }
}

}  // namespace

OrbSDKCallback& OrbSDKCallback::InitCallback() {
  if (!_instance) {
    engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
    engine::dontDestroyOnLoad(go);
    // Assigned here as well as in onCreated, so the return below does not depend on when the
    // engine runs onCreated.
    _instance = &go.addComponent<OrbSDKCallback>();
  }
  return *_instance;
}

void OrbSDKCallback::onCreated() {
  // Catches a second receiver made by other means than InitCallback; the first one stays in
  // charge.
  if (_instance && _instance.get() != this) {
    engine::destroy(*this);  // one receiver for the process
    return;
  }
  _instance = this;
}

void OrbSDKCallback::onDestroy() {
  // A duplicate being destroyed must not clear the reference to the receiver still in use.
  if (_instance.get() == this) _instance.reset();
}

void OrbSDKCallback::recieveMessageFromAndroid(const std::string& data) {
  Json j;
  int type = -1;
  std::string msg;
  try {
    j = Json::parse(data);
    if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    if (!j.contains("type")) throw std::invalid_argument("no \"type\"");
    type = IntegerOf(j["type"], "type");
    msg = TextOf(j, "msg");
  } catch (const std::exception& e) {
    engine::Log::error(std::string(kTag) + "消息无法解析 unreadable message: " + e.what() +
                       " data:" + SecretRedactor::Body(data));
    // Without a readable type there is nothing to dispatch.
    return;
  }
  // Answers may carry tokens and order data: the line goes through the redactor.
  engine::Log::info(std::string(kTag) + "type:" + std::to_string(type) + " msg:" + SecretRedactor::Body(msg));
  // Caught apart from the envelope, so that the error line can name the type whose payload failed.
  try {
    Dispatch(type, msg);
  } catch (const std::exception& e) {
    engine::Log::error(std::string(kTag) + "消息无法解析 unreadable message of type " + std::to_string(type) + ": " +
                       e.what());
  }
}

}  // namespace QGame
