// BaseSdk: the defaults that do real work — HTTP, toasts, device facts, the overseas rule, network
// time / IP / area, and the Android asset listing.

#include <cstdio>
#include <unordered_set>

#if defined(__APPLE__)
#include <TargetConditionals.h>  // TARGET_OS_IPHONE is only defined through this header
#endif

#include "engine/ui/overlay.h"
#include "sdk/android_java_bridge.h"
#include "sdk/base_sdk.h"
#include "sdk/qgame_sdk.h"
#include "sdk/sdk_text.h"
#include "sdk/services/app_config.h"
#include "sdk/services/device_info.h"
#include "sdk/services/q_http_client.h"
#include "sdk/services/secret_redactor.h"
#include "sdk/services/toast_gui.h"
#include "sdk/src/network_lookups.h"

namespace QGame {
namespace {
void Log(const std::string& text) { QGameSdk::Log(text); }
}  // namespace

QHttpClient& BaseSdk::HttpClient() {
  // Made on first use, so a channel that sends no request never asks for the client. Later calls
  // reuse the stored reference.
  if (!_httpClient) _httpClient = engine::Ref<QHttpClient>(&QHttpClient::CreateInstance());
  return *_httpClient;
}

// Logged with secrets masked: bodies and headers may carry user tokens or passwords.
void BaseSdk::HttpPost(const std::string& url, const std::string& data, SdkResult<HttpPostSuccessResult> success,
                       SdkFail fail, const HttpHeaders& header, int timeOut) {
  Log(SdkText::Format("[BaseSdk] HttpPost url:{0} data:{1}  header:{2}",
                      {SecretRedactor::Url(url), SecretRedactor::Body(data), SecretRedactor::Headers(header)}));
  HttpClient().Post(url, data, std::move(success), std::move(fail), header, timeOut);
}

void BaseSdk::HttpGet(const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
                      const HttpHeaders& header, int timeOut) {
  Log(SdkText::Format("[BaseSdk] HttpGet url:{0} header:{1}",
                      {SecretRedactor::Url(url), SecretRedactor::Headers(header)}));
  HttpClient().Get(url, std::move(success), std::move(fail), header, timeOut);
}

// The unnamed flag has no effect. The result is the popup id from ToastGUI, whose object is made
// on first use and shows one toast at a time.
int BaseSdk::ShowToast(const std::string& text, bool, float duration) {
  Log(SdkText::Format("[BaseSdk] ShowToast text:{0} duration:{1}", {text, SdkText::Float(duration)}));
  return ToastGUI::Instance().ShowToast(text, duration);
}

DeviceType BaseSdk::GetDeviceType() {
#if defined(__ANDROID__)
  const DeviceType type = DeviceType::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  // TARGET_OS_IPHONE is defined as 0 on macOS, so its value is tested too; a Mac falls through to
  // UnKnown.
  const DeviceType type = DeviceType::Ios;
#else
  const DeviceType type = DeviceType::UnKnown;
#endif
  Log(SdkText::Format("[BaseSdk] GetDeviceType result：{0}", {EnumName(type)}));
  return type;
}

// Reports only NO or UnKnown: being reachable says nothing about the kind of connection, so
// callers should treat UnKnown as online. Only that case is logged.
NetworkType BaseSdk::GetNetworkType() {
  if (!DeviceInfo::InternetReachable()) return NetworkType::NO;
  Log(SdkText::Format("[BaseSdk] GetNetworkType result：{0}", {EnumName(NetworkType::UnKnown)}));
  return NetworkType::UnKnown;
}

std::string BaseSdk::GetSDKUserID() {
  const std::string id = DeviceInfo::UniqueId();
  Log("[BaseSdk] GetSDKUserID result：" + id);
  return id;
}

std::string BaseSdk::GetSdkUID() {
  const std::string id = DeviceInfo::UniqueId();
  Log("[BaseSdk] GetSdkUID result：" + id);
  return id;
}

std::string BaseSdk::GetDeviceUniqueID() {
  const std::string id = DeviceInfo::UniqueId();
  Log("[BaseSdk] GetDeviceUniqueID result：" + id);
  return id;
}

engine::Vec2 BaseSdk::GetMiniGameScreenSize() {
  const engine::Vec2 size(static_cast<float>(engine::Overlay::screenWidth()),
                          static_cast<float>(engine::Overlay::screenHeight()));
  char text[64];
  // A 1080 by 1920 screen is logged as "(1080.00, 1920.00)"; snprintf cuts the text at the end of
  // the buffer instead of overrunning it.
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(size.x), static_cast<double>(size.y));
  Log(SdkText::Format("[BaseSdk] GetMiniGameScreenSize result:{0}", {text}));
  return size;
}

// The channel decides first, and the sub-channel matters only for Orb and Android_Light: Orb with
// HuaWei_Sea is overseas, Orb with Unknown is not. Google is overseas whatever channelName holds.
// An unlisted channel falls to false, so a new overseas channel must be added here.
bool BaseSdk::SeaRule(AppChannel channel, ChannelName channelName) {
  switch (channel) {
    case AppChannel::Orb:
    case AppChannel::Android_Light: return channelName == ChannelName::HuaWei_Sea;
    case AppChannel::Google:
    case AppChannel::IOSOverseas:
    case AppChannel::VRNGoogle:
    case AppChannel::IOS_ZELK_Sea: return true;
    default: return false;
  }
}

bool BaseSdk::IsSeaApp() {
  const AppChannel channel = AppConfig::CHANNEL();
  // Only these two channels depend on the sub-channel; don't ask (and log) for the others.
  const bool askName = channel == AppChannel::Orb || channel == AppChannel::Android_Light;
  const bool flag = SeaRule(channel, askName ? GetChannelName() : ChannelName::Unknown);
  Log(SdkText::Format("[BaseSdk] IsSeaApp flag = {0}", {SdkText::Bool(flag)}));
  return flag;
}

namespace {
// This channel's own HttpGet (so an override applies); stops quietly once the channel is gone.
detail::HttpGetFn channelGet(BaseSdk* sdk, std::weak_ptr<bool> alive) {
  return [sdk, alive](const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
                      HttpHeaders header, int timeOut) {
    // sdk is a plain pointer, so it is used only while the weak pointer still locks. Afterwards
    // neither success nor fail is called.
    if (alive.lock()) sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  };
}
}  // namespace

void BaseSdk::GetNTP(SdkResult<int64_t> success, SdkFail fail) {
  Log("[BaseSdk] GetNTP");
  const bool isSea = IsSeaApp();
  detail::NetworkLookups::GetNTP(isSea, channelGet(this, alive_), ipCache_, std::move(success), std::move(fail));
}

void BaseSdk::GetIp(SdkResult<std::string> success, SdkFail fail) {
  Log("[BaseSdk] GetIp");
  // With an address cached, false is passed without asking IsSeaApp, which avoids its log lines.
  const bool isSea = ipCache_->hasCacheIp ? false : IsSeaApp();
  detail::NetworkLookups::GetIp(isSea, channelGet(this, alive_), ipCache_, std::move(success), std::move(fail));
}

void BaseSdk::GetArea(SdkResult<AreaData> success, SdkFail fail) {
  Log("[BaseSdk] GetArea");
  // Overseas builds get their answer at once, before this returns, without looking up an address
  // and with no failure path.
  if (IsSeaApp()) {
    if (success) success(detail::NetworkLookups::SeaArea());
    return;
  }
  // The address comes from this channel's own GetIp, so an override (and its cache) applies.
  auto get = channelGet(this, alive_);
  // fail is copied because either step may need it: GetIp when the address cannot be had, AreaOfIp
  // afterwards. The lambda captures get rather than this, so it stays valid if the channel is
  // destroyed meanwhile.
  GetIp([get, success, fail](const std::string& ip) { detail::NetworkLookups::AreaOfIp(ip, get, success, fail); },
        fail);
}

std::vector<std::string> BaseSdk::ListAndroidAssets(const std::string& dir) {
  if (AndroidJavaBridge* bridge = AndroidJavaBridge::Current()) {
    // A failed listing and a missing bridge both end in an empty list, so callers cannot tell them
    // from an empty folder.
    if (auto names = bridge->ListAssets(dir)) return *names;
  }
  return {};
}

// Keeps entries ending in .bundle, strips their folders and drops repeats, in first-seen order.
// For example, "a/x.bundle", "b/x.bundle", "c.json" and "y.bundle" give "x.bundle" and "y.bundle".
std::vector<std::string> BaseSdk::BundleFileNames(const std::vector<std::string>& entries) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  const std::string suffix = ".bundle";
  for (const std::string& entry : entries) {
    // The length test must come first: for a shorter entry the unsigned subtraction would wrap and
    // compare would throw. The match is case-sensitive.
    if (entry.size() < suffix.size() || entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    const size_t slash = entry.find_last_of("/\\");
    std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    // insert copies the name into the set, so the local string can then be moved into out.
    if (seen.insert(name).second) out.push_back(std::move(name));
  }
  return out;
}

std::vector<std::string> BaseSdk::GetAndroidAssetsFiles(const std::string& dir) { return ListAndroidAssets(dir); }

std::vector<std::string> BaseSdk::GetAAAndroidBundleFiles() {
  return BundleFileNames(GetAndroidAssetsFiles("aa/Android"));
}

}  // namespace QGame
