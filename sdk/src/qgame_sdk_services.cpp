// QGameSdk: analytics packing, cloud-archive routing, remote config and the time / IP / area
// look-ups.

#include <stdexcept>

#include "engine/core/log.h"
#include "sdk/i_local_host_cloud_archive_server.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/app_config.h"
#include "sdk/services/q_http_client.h"
#include "sdk/src/network_lookups.h"

namespace QGame {

// ---------------------------------------------------------------- analytics
// Channels only ever receive Track and TrackUserProperty from the facade.

KVItems QGameSdk::ObjectsToKvItems(const std::vector<QValue>& values) {
  // Values are taken in pairs, key at i and value at i + 1, so a last key without a value is
  // dropped: {"a", 1, "b"} gives just a = 1. Testing i + 1 < size() rather than i < size() - 1
  // matters for an empty list, where the unsigned subtraction would wrap round to a huge number.
  KVItems bag;
  for (size_t i = 0; i + 1 < values.size(); i += 2) bag.Add(values[i], values[i + 1]);
  return bag;
}

// A repeated key makes the bag invalid: the event is not reported and an error line says why,
// instead of the error escaping into the game.
void QGameSdk::packAndTrack(const std::string& eventName, const std::vector<QValue>& keyValues, EventLevel level) {
  // The bag lives outside the try so that Track runs after it. The handler therefore covers
  // packing alone, and an event with a bad list is dropped whole, not sent with the pairs read so
  // far.
  KVItems bag;
  try {
    bag = ObjectsToKvItems(keyValues);
  } catch (const std::invalid_argument& e) {
    engine::Log::error("[QGameSdk] event \"" + eventName + "\" not reported: " + e.what());
    return;
  }
  Track(eventName, bag, level);
}

// A null value is replaced by 1, so the field still carries something to report. TrackUserProperty
// has no such replacement.
void QGameSdk::Track(const std::string& eventName, const std::string& field, const QValue& value, EventLevel level) {
  KVItems bag;
  bag.Add(field, value.IsNull() ? QValue(1) : value);
  Track(eventName, bag, level);
}

// Track, DotEvent and the DoEventMultiple family all end here. With no _sdk the event is dropped
// without a log line.
void QGameSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  if (_sdk) _sdk->Track(eventName, items, level);
}

// The three DotEvent overloads differ in the type they wrap into a QValue; each sends a bag with
// one entry through the single-field Track.
void QGameSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                        EventLevel level) {
  Track(eventName, field, QValue(value), level);
}
void QGameSdk::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
  Track(eventName, field, QValue(value), level);
}
void QGameSdk::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level) {
  Track(eventName, field, QValue(value), level);
}

// This form has no level parameter and fixes Level_0; a list that needs another level goes through
// DoEventMultipleWithLevel.
void QGameSdk::DoEventMultiple(const std::string& eventName, const std::vector<QValue>& keyValues) {
  packAndTrack(eventName, keyValues, EventLevel::Level_0);
}

// The caller has already built the bag, so there is nothing to pack and no catch for a repeated
// key here.
void QGameSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
  Track(eventName, items, level);
}

void QGameSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                        const std::vector<QValue>& keyValues) {
  packAndTrack(eventName, keyValues, level);
}

// The switch is read before packing, so while it is off a list with a repeated key logs no error.
// When it is on, a repeated key discards the whole batch, as in packAndTrack.
void QGameSdk::SetUserProperty(const std::vector<QValue>& data) {
  if (!UserPropertyIsEnable) return;
  KVItems bag;
  try {
    bag = ObjectsToKvItems(data);
  } catch (const std::invalid_argument& e) {
    engine::Log::error(std::string("[QGameSdk] user property not reported: ") + e.what());
    return;
  }
  TrackUserProperty(bag);
}

// No test of the switch is needed here, because the bag overload of TrackUserProperty makes it.
void QGameSdk::SetUserProperty(const KVItems& items) { TrackUserProperty(items); }

void QGameSdk::TrackUserProperty(const std::string& property, const QValue& value) {
  KVItems bag;
  bag.Add(property, value);
  TrackUserProperty(bag);
}

// Last gate for user properties: each path that sets one ends here, so this test of
// UserPropertyIsEnable also covers callers that come in directly.
void QGameSdk::TrackUserProperty(const KVItems& items) {
  if (!UserPropertyIsEnable) {
    Log("[QGameSdk] 用户属性开关已关闭，略过上报");
    return;
  }
  if (_sdk) _sdk->TrackUserProperty(items);
}

void QGameSdk::UmaTrackEvent(const std::string& eventId) {
  if (_sdk) _sdk->UmaTrackEvent(eventId);
}
// The list is handed on unpaired: neither ObjectsToKvItems nor its repeated-key handling applies
// to these events, and they carry no EventLevel.
void QGameSdk::UmaTrackEvent(const std::string& eventId, const std::vector<QValue>& keyValues) {
  if (_sdk) _sdk->UmaTrackEvent(eventId, keyValues);
}

// ---------------------------------------------------------------- cloud archive

bool QGameSdk::UseLocalHostCloudArchiveServer(AppChannel channel) {
  // A channel with no row in the bindings is treated like one whose row lacks cloud-archive
  // support: both go to the local simulation.
  const auto& bindings = SdkBindings();
  auto row = bindings.find(channel);
  return row == bindings.end() || !row->second.IsSupportCloudArchive;
}

bool QGameSdk::UseLocalHostCloudArchiveServer() { return UseLocalHostCloudArchiveServer(AppConfig::CHANNEL()); }

namespace {
// The local simulation, or null with an error line (until the simulation is installed).
ILocalHostCloudArchiveServer* localServer() {
  // Null is a normal outcome here, so callers must test the pointer before using it.
  ILocalHostCloudArchiveServer* server = ILocalHostCloudArchiveServer::Acquire();
  if (!server) engine::Log::error("[QGameSdk] no local cloud-archive server is installed in this build");
  return server;
}
}  // namespace

// The local route has nothing to start: success runs before this call returns, and the server is
// not looked up. Whether one is installed shows up at the first GetKeys or GetData, which fails
// with "no support" if there is none.
void QGameSdk::CloudArchive_Initialize(SdkAction success, SdkFail fail) {
  if (UseLocalHostCloudArchiveServer()) {
    if (success) success();
    return;
  }
  if (_sdk) _sdk->CloudArchive_Initialize(std::move(success), std::move(fail));
}

void QGameSdk::CloudArchive_GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail fail) {
  if (UseLocalHostCloudArchiveServer()) {
    // The callbacks are moved from only inside this branch, which returns, so fail is still intact
    // for the "no support" call below.
    if (auto* server = localServer()) return server->GetKeys(std::move(success), std::move(fail));
    if (fail) fail("no support");
    return;
  }
  if (_sdk) _sdk->CloudArchive_GetKeys(std::move(success), std::move(fail));
}

void QGameSdk::CloudArchive_GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success,
                                    SdkFail fail) {
  if (UseLocalHostCloudArchiveServer()) {
    if (auto* server = localServer()) return server->GetData(key, std::move(success), std::move(fail));
    if (fail) fail("no support");
    return;
  }
  if (_sdk) _sdk->CloudArchive_GetData(key, std::move(success), std::move(fail));
}

void QGameSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
  if (UseLocalHostCloudArchiveServer()) {
    // There is no callback to tell the caller of a failure, so a missing server shows only as the
    // error line from localServer().
    if (auto* server = localServer()) server->SetData(key, version, content);
    return;
  }
  if (_sdk) _sdk->CloudArchive_SetData(key, version, content);
}

void QGameSdk::CloudArchive_UploadSync() {
  if (UseLocalHostCloudArchiveServer()) {
    if (auto* server = localServer()) server->UploadSync();
    return;
  }
  if (_sdk) _sdk->CloudArchive_UploadSync();
}

// ---------------------------------------------------------------- remote config

void QGameSdk::RequestRemoteConfig(SdkResult<std::string> complete, float timeOut) {
  // Without an _sdk the answer is an empty string, given before this call returns and without
  // starting the timer. A time-out also gives an empty string, so the caller handles both in the
  // same way.
  if (!_sdk) {
    if (complete) complete("");
    return;
  }
  // Whichever of the answer and the time-out comes first empties the holder; the other finds it
  // empty, so `complete` runs at most once.
  auto holder = std::make_shared<ActionHandler<std::string>>(std::move(complete));
  // Both lambdas share ownership of the holder, which keeps it alive until the later one is
  // released. If the answer arrives before this call returns, the timer below still starts and
  // then finds the holder empty.
  _sdk->RequestRemoteConfig([holder](const std::string& text) { holder->Invoke(text, true); });
  // Real time: the game may be paused (time scale 0) while it waits.
  waitRealTo(timeOut, [holder] { holder->Invoke("", true); });
}

// ---------------------------------------------------------------- time, IP and area

bool QGameSdk::IsSeaApp() {
  if (_sdk) return _sdk->IsSeaApp();
  // With no _sdk to ask, the rule goes by the configured channel alone, and the channel name is
  // passed as Unknown.
  return BaseSdk::SeaRule(AppConfig::CHANNEL(), ChannelName::Unknown);
}

namespace {
// The facade's own client; a look-up in flight ends quietly once the client is gone.
detail::HttpGetFn facadeGet(engine::Ref<QHttpClient> client) {
  return [client](const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
                       HttpHeaders header, int timeOut) {
    // The reference is read at each request, not once when the function is made, so a look-up that
    // sends several requests checks the client before each of them.
    if (QHttpClient* c = client.get()) c->Get(url, std::move(success), std::move(fail), std::move(header), timeOut);
  };
}
}  // namespace

void QGameSdk::GetNTP(SdkResult<int64_t> success, SdkFail fail) {
  if (_sdk) return _sdk->GetNTP(std::move(success), std::move(fail));
  // Reached only without an _sdk, so IsSeaApp() takes its answer from SeaRule here. The three
  // look-ups below share ipCache_.
  detail::NetworkLookups::GetNTP(IsSeaApp(), facadeGet(&httpClient()), ipCache_, std::move(success),
                                 std::move(fail));
}

void QGameSdk::GetIp(SdkResult<std::string> success, SdkFail fail) {
  if (_sdk) return _sdk->GetIp(std::move(success), std::move(fail));
  detail::NetworkLookups::GetIp(IsSeaApp(), facadeGet(&httpClient()), ipCache_, std::move(success),
                                std::move(fail));
}

void QGameSdk::GetArea(SdkResult<AreaData> success, SdkFail fail) {
  if (_sdk) return _sdk->GetArea(std::move(success), std::move(fail));
  detail::NetworkLookups::GetArea(IsSeaApp(), facadeGet(&httpClient()), ipCache_, std::move(success),
                                  std::move(fail));
}

}  // namespace QGame
