// QGameSdk: singleton, channel binding, debug mode, version code, HTTP and the events.
// Forwarders are in qgame_sdk_forwarding.cpp; analytics, cloud archive and look-ups in
// qgame_sdk_services.cpp.

#include "sdk/qgame_sdk.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/storage/user_data.h"
#include "sdk/demo_sdk.h"
#include "sdk/i_local_host_cloud_archive_server.h"
#include "sdk/services/app_config.h"
#include "sdk/services/local_host_cloud_archive_server.h"
#include "sdk/services/q_http_client.h"
#include "sdk/services/q_json.h"
#include "sdk/services/toast_gui.h"
#include "sdk/src/network_lookups.h"

namespace QGame {

// The events are static, so game code can subscribe before the facade exists, and subscriptions do
// not depend on the life of one QGameSdk object.
SdkEvent<> QGameSdk::OnVideoRewardSuccessEvent;
SdkEvent<bool> QGameSdk::OnIOSPauseGameEvent;
SdkEvent<> QGameSdk::OnRecordCompleteEvent;
SdkEvent<> QGameSdk::OnCloudArchiveSyncBeginEvent;
SdkEvent<> QGameSdk::OnCloudArchiveSyncEndEvent;
// Log stays silent while this is false. TryOpenDebugMode can switch it on during Init.
bool QGameSdk::LOG_MODE = false;
bool QGameSdk::UserPropertyIsEnable = true;
QGameSdk* QGameSdk::_instance = nullptr;
std::mutex QGameSdk::_lock;

// One handler for each kind of ad. The name serves only as the prefix of the log line written
// before an event is raised.
ADResultHandler QGameADListener::BannerHandler("BannerHandler");
ADResultHandler QGameADListener::VideoHandler("VideoHandler");
ADResultHandler QGameADListener::InterHandler("InterHandler");
ADResultHandler QGameADListener::BigNativeHandler("BigNativeHandler");
ADResultHandler QGameADListener::FloatIconHandler("FloatIconHandler");

const std::map<AppChannel, QGameSdk::SDKBindingItem>& QGameSdk::SdkBindings() {
  using C = AppChannel;
  // Built once, at the first call. BuildSdkInstance takes the class name from a row and
  // VersionCodeFor takes the abbreviation. Channels may share a class, as ByteDanceMiniGame and
  // ByteDanceMiniGameIOS do, and then the abbreviation (d against di) keeps their version codes
  // apart. Class names are resolved as text at run time, so a misspelt one still compiles and
  // shows up only as a logged error.
  static const std::map<AppChannel, SDKBindingItem> bindings{
      {C::Orb, {"QGame.OrbSdk", false, "a"}},
      {C::Google, {"QGame.QAGoogleSdk", false, "g"}},
      {C::IOSInland, {"QGame.IOSSdkInstance", false, "ii"}},
      {C::IOSOverseas, {"QGame.IOSSdkInstance", false, "io"}},
      {C::ByteDanceMiniGame, {"QGame.ByteDanceSdk", true, "d"}},
      {C::Test, {"QGame.QGameTestSdk", false, "t"}},
      {C::WeChat, {"QGame.WeChatSdk", true, "w"}},
      {C::ByteDanceMiniGameIOS, {"QGame.ByteDanceSdk", true, "di"}},
      {C::OppoMini, {"QGame.OppoMiniSdk", true, "o"}},
      {C::VivoMini, {"QGame.VivoMiniSdk", true, "v"}},
      {C::VRNGoogle, {"QGame.VRNGoogleSdk", true, "g2"}},
      {C::WeChat_TEV, {"QGame.WXTEVSdk", false, "w2"}},
      {C::Vivo_TEV, {"QGame.VivoTevSdk", false, "v2"}},
      {C::Oppo_TEV, {"QGame.OppoTevSdk", false, "o2"}},
      {C::WeChat_QSDK, {"QGame.WXQSDK", true, "w3"}},
      {C::Vivo_QSDK, {"QGame.VivoQSDK", true, "v3"}},
      {C::Oppo_QSDK, {"QGame.OppoQSDK", true, "o3"}},
      {C::Douyin_QSDK_Android, {"QGame.DouyinQSDK", true, "d2"}},
      {C::Douyin_QSDK_IOS, {"QGame.DouyinQSDK", true, "di2"}},
      {C::IOS_ZELK_China, {"QGame.IOSZELKSdk", false, "ixc"}},
      {C::IOS_ZELK_Sea, {"QGame.IOSZELKSdk", false, "ixs"}},
      {C::Android_Light, {"QGame.LightSdk", false, "a2"}},
  };
  return bindings;
}

QGameSdk::QGameSdk() : ipCache_(std::make_shared<detail::IpCache>()) {}

QGameSdk::~QGameSdk() {
  // Clears the pointer only when this object is the registered one, so destroying another copy
  // leaves the live facade reachable. After the registered one goes, the next Instance call builds
  // a new facade.
  if (_instance == this) _instance = nullptr;
}

QGameSdk& QGameSdk::Instance() {
  if (_instance) return *_instance;
  std::lock_guard<std::mutex> lock(_lock);
  // Checked again under the lock, because another caller may have finished building the facade
  // while this one waited.
  if (!_instance) {
    if (!engine::Engine::exists()) throw std::logic_error("QGameSdk::Instance needs a running engine");
    engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
    // The pointer is set before Init runs. Code reached from Init, such as a channel's OnCreate,
    // can then call Instance and return at the first check; otherwise it would try to take the
    // non-recursive _lock a second time on the same thread.
    _instance = &go.addComponent<QGameSdk>();
    _instance->Init();
  }
  return *_instance;
}

void QGameSdk::Log(const std::string& conent) {
  if (LOG_MODE) engine::Log::info("[QGAME_KILN] " + conent);
}

AppChannel QGameSdk::Channel() const { return AppConfig::CHANNEL(); }

void QGameSdk::Init() {
  // The facade holds the channel and the pending callbacks, so its object has to survive scene
  // changes.
  engine::dontDestroyOnLoad(gameObject());
  InitializeLocalHostCloudArchiveServer();
  engine::Log::info("[QGameSdk] Channel:" + EnumName(Channel()));
  TryOpenDebugMode();
  // Comes last, so the channel's OnCreate runs with the local archive server already started,
  // where one is used, and with LOG_MODE settled.
  BuildSdkInstance();
}

void QGameSdk::InitializeLocalHostCloudArchiveServer() {
  if (!UseLocalHostCloudArchiveServer()) return;
  Log("[QGameSdk] 渠道：" + EnumName(Channel()) + " 不支持云存档功能改用本地云存档服务器");
  _localHostCloudArchiveServer = ILocalHostCloudArchiveServer::Acquire();
  // A provider installed through SetProvider may return null, in which case no server is started.
  if (_localHostCloudArchiveServer) _localHostCloudArchiveServer->StartServer(30);
}

// The trigger file may sit in the app's data directory or four levels above it (on a phone, the
// root of the shared storage, where a tester can put it without access to the app's own folder).
bool QGameSdk::DebugTriggerFileFound(const std::filesystem::path& dataDir) {
  // With an error code, exists returns false instead of throwing, so a folder that cannot be read
  // counts as having no trigger file.
  std::error_code ec;
  // A path ending in a slash has no filename, and its first parent_path would only strip the
  // slash. Stripping it here makes the four steps below count real folders: /a/b/c/d/e and
  // /a/b/c/d/e/ both lead to /a.
  std::filesystem::path up = dataDir.has_filename() ? dataDir : dataDir.parent_path();
  for (int i = 0; i < 4; ++i) up = up.parent_path();
  return std::filesystem::exists(up / kDebugFileName, ec) || std::filesystem::exists(dataDir / kDebugFileName, ec);
}

// Android only: elsewhere "four levels above the data directory" names no meaningful place, and
// may be a folder other users can write to (/home, /tmp), so debug mode stays off there.
void QGameSdk::TryOpenDebugMode() {
#if defined(__ANDROID__)
  if (!DebugTriggerFileFound(engine::UserData::directory())) return;
  // Written straight to the engine log, since Log would still drop it at this point.
  engine::Log::info("发现qgamesdk_debug.bin or qgamesdk_debug.txt 开启动态调试模式");
  LOG_MODE = true;
#endif
}

void QGameSdk::BuildSdkInstance() {
  const AppChannel channel = Channel();
  const auto& bindings = SdkBindings();
  auto row = bindings.find(channel);
  if (row == bindings.end()) {
    engine::Log::error("未绑定SDK Class Channel:" + EnumName(channel) + " 采用默认实现：DemoSdk");
    _sdk = std::make_shared<DemoSdk>();
    _sdk->OnCreate(_sdkListener);
    return;
  }
  // A missing or wrong class leaves the facade without a channel: every call then takes its
  // fallback. Reported as an error line rather than thrown, so start-up carries on.
  try {
    // The result objects and the listener are made before the channel, because OnCreate receives
    // the listener. An exception in any of these steps ends in the catch below.
    auto pay = CreateInstance<IOnPayResult>(PAY_RESULT_CLASS_NAME);
    auto gift = CreateInstance<IOnGiftResult>(GIFT_RESULT_CLASS_NAME);
    _sdkListener = std::make_shared<BaskSdkListener>(pay, gift);
    const auto type = GetTypeByFullName(row->second.ClassFullName);
    // An unknown name and a type registered without a factory are treated alike: neither can
    // produce a channel.
    if (!type || !type->create) throw SdkClassError("找不到SDK类 " + row->second.ClassFullName);
    engine::Log::info("[QGAME_KILN_TOOL] 构建sdk实例 " + type->fullName);
    std::shared_ptr<SdkObject> object(type->create().release());
    // The cast shares ownership with object. If the class does not derive from BaseSdk the cast
    // yields null, and the object is freed as the exception leaves the block.
    auto sdk = std::dynamic_pointer_cast<BaseSdk>(object);
    if (!sdk) throw SdkClassError(type->fullName + " 不可转为 BaseSdk,请检查是否引入" + type->fullName);
    _sdk = std::move(sdk);
    _sdk->OnCreate(_sdkListener);
  } catch (const std::exception& e) {
    // OnCreate may throw after _sdk has been assigned. Dropping it here means the forwarding
    // methods see either a channel whose OnCreate returned or none at all.
    _sdk.reset();
    engine::Log::error(std::string("[QGameSdk] 构建sdk实例失败：") + e.what());
  }
}

std::string QGameSdk::VersionCodeFor(AppChannel channel, const std::string& version, const std::string& buildDate,
                                     BuildType buildType) {
  const auto& bindings = SdkBindings();
  auto row = bindings.find(channel);
  std::string type = EnumName(buildType);
  // The cast to unsigned char matters because tolower is undefined for negative char values.
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Version 1.2, build date text B, channel Google and a type name of Debug give "1.2.B_g_debug".
  // A channel with no row in the bindings puts "unknown" in place of the abbreviation.
  return version + "." + buildDate + "_" + (row == bindings.end() ? std::string("unknown") : row->second.Abbreviation) +
         "_" + type;
}

std::string QGameSdk::GetVersionCode() {
  const auto config = AppConfigAsset::Instance();
  const std::string code = VersionCodeFor(config->CHANNEL, config->VERSION, config->BUILD_DATE_TIME, config->BUILD_TYPE);
  Log("[SDK调用成功] GetVersionCode result：" + code);
  return code;
}

int64_t QGameSdk::TimeStampNow() {
  // Whole seconds since the epoch, with the fraction cut off. The source is the wall clock, so the
  // value can jump when the device time is changed; it is not suited to measuring durations.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

QHttpClient& QGameSdk::httpClient() {
  // Fetched on first use, then reused for as long as the reference tests true.
  if (!_httpClient) _httpClient = engine::Ref<QHttpClient>(&QHttpClient::CreateInstance());
  return *_httpClient;
}

void QGameSdk::HttpPost(const std::string& url, const std::string& data, SdkResult<HttpPostSuccessResult> success,
                        SdkFail fail, const HttpHeaders& header, int timeOut) {
  // A channel takes over the whole request, callbacks included. The return keeps the plain client
  // below from sending it a second time with callbacks that have already been moved away.
  if (_sdk) return _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
  httpClient().Post(url, data, std::move(success), std::move(fail), header, timeOut);
}

void QGameSdk::HttpGet(const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
                       const HttpHeaders& header, int timeOut) {
  if (_sdk) return _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  httpClient().Get(url, std::move(success), std::move(fail), header, timeOut);
}

void QGameSdk::LoadCdnConfig(const std::string& url, SdkResult<QJsonObject> complete, int timeOut) {
  // The current second becomes part of the address, so loads made in different seconds ask for
  // different addresses and a cache keyed by address does not answer with an old config. The
  // request uses the plain client even when a channel exists.
  const std::string address = url + "?=" + std::to_string(TimeStampNow());
  httpClient().Get(
      address,
      [complete](const HttpGetSuccessResult& r) {
        // Declared outside the try so that complete runs outside it too. An exception thrown by
        // the caller's own callback is then not reported as a parse error.
        QJsonObject map;
        try {
          map = QJsonObject::FromJson(r.Data);
        } catch (const std::exception& e) {
          // A body that is not a JSON object is an answer too: the caller gets an empty map rather
          // than waiting forever.
          engine::Log::error(std::string("[QGameSdk] LoadCdnConfig: the answer is not a JSON object: ") + e.what());
          if (complete) complete(QJsonObject());
          return;
        }
        Log("load config done");
        if (complete) complete(map);
      },
      [complete](const std::string&) {
        Log("load config error");
        // A failed request also ends in an empty map. The caller hears back either way but cannot
        // tell a failure from an empty config.
        if (complete) complete(QJsonObject());
      },
      HttpHeaders{}, timeOut > 0 ? timeOut : 0);
}

namespace {
// The callback is taken by value because the coroutine is suspended long after its caller has
// returned; a reference parameter would dangle by the time the wait ends.
engine::Routine waitThen(bool realTime, double seconds, SdkAction callback) {
  if (realTime) {
    co_await engine::waitRealSeconds(seconds);
  } else {
    co_await engine::waitSeconds(seconds);
  }
  if (callback) callback();
}
}  // namespace

void QGameSdk::WaitTo(float time, SdkAction callback) { startRoutine(waitThen(false, time, std::move(callback))); }

void QGameSdk::waitRealTo(float seconds, SdkAction callback) {
  startRoutine(waitThen(true, seconds, std::move(callback)));
}

int QGameSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
  // The returned number comes from whichever side shows the toast. The built-in toast takes no
  // blocksRaycasts, so that argument matters only to a channel.
  if (_sdk) return _sdk->ShowToast(text, blocksRaycasts, duration);
  return ToastGUI::Instance().ShowToast(text, duration);
}

// ---------------------------------------------------------------- records that reach the facade

void QGameHttpModel::VideoRankItem::NavigateToVideoView(std::function<void()> success, std::function<void()> fail,
                                                        std::function<void()> complete) const {
  // Goes through Instance, so the first use may build the facade and needs a running engine.
  QGameSdk::Instance().NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}

// ---------------------------------------------------------------- ADResultHandler

void ADResultHandler::InvokeOnShowSuccess() {
  // Logged before the event is raised, so with LOG_MODE on the line is there even if a subscriber
  // throws. The other three methods keep the same order.
  QGameSdk::Log(_handlerName + " OnShowSuccess");
  onShowSuccess_.Raise();
}
void ADResultHandler::InvokeOnShowFail() {
  QGameSdk::Log(_handlerName + " OnShowFail");
  onShowFail_.Raise();
}
void ADResultHandler::InvokeOnAdClicked() {
  QGameSdk::Log(_handlerName + " OnAdClicked");
  onAdClicked_.Raise();
}
void ADResultHandler::InvokeOnAdClosed() {
  QGameSdk::Log(_handlerName + " OnAdClosed");
  onAdClosed_.Raise();
}

// ---------------------------------------------------------------- local cloud-archive provider

namespace {
ILocalHostCloudArchiveServer::Provider& provider() {
  // A function-local static exists from its first use, so SetProvider also works from another
  // file's static initialisers, whatever order they run in.
  static ILocalHostCloudArchiveServer::Provider p;
  return p;
}
}  // namespace

// Has to be called before the facade is first created, because Init is where the server is
// acquired. Passing an empty provider brings the default back.
void ILocalHostCloudArchiveServer::SetProvider(Provider p) { provider() = std::move(p); }
// Without a provider of its own the build gets the simulation kept in the preferences store.
ILocalHostCloudArchiveServer* ILocalHostCloudArchiveServer::Acquire() {
  if (provider()) return provider()();
  return &LocalHostCloudArchiveServer::Instance();
}

}  // namespace QGame
