/*
 * Drives audio through a script bridge: calls become a method name plus a JSON body, and no
 * playback state is kept here. Commands are one-way, while volume, time and length are asked of
 * the bridge directly. Requests that need a later answer register a handler and send its id; the
 * answer comes back as JSON to one of the two callback methods, which finds the handler by that
 * id. Init() must run before other calls, since without a bridge commands are dropped and queries
 * return fallback values.
 */
#include "sdk/services/h5_audio_script_backends.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "sdk/call_back_result_handlers.h"

namespace QGame {

BL_OPERATIONS(H5AudioScriptBackend, engine::Component, BL_OP(H5AudioScriptBackend, OnPreDownloadAudioFilesCallBack),
              BL_OP(H5AudioScriptBackend, OnGetCacheSizeCallBack))

namespace {
// Creates the component on its own object, which is kept across scene loads, and initializes it
// before handing it out. The returned reference belongs to that object, so callers must not delete
// it.
template <class T>
T& makeBackend(IH5AudioKilnToJs* kilnToJs) {
  engine::GameObject& go = engine::SceneManager::activeScene().createObject(H5AudioScriptBackend::kObjectName);
  engine::dontDestroyOnLoad(go);
  T& backend = go.addComponent<T>();
  backend.Init(kilnToJs);
  return backend;
}
}  // namespace

WechatH5Audio& WechatH5Audio::CreateInstance(IH5AudioKilnToJs* kilnToJs) {
  return makeBackend<WechatH5Audio>(kilnToJs);
}
OppoH5Audio& OppoH5Audio::CreateInstance(IH5AudioKilnToJs* kilnToJs) {
  return makeBackend<OppoH5Audio>(kilnToJs);
}
VivoH5Audio& VivoH5Audio::CreateInstance(IH5AudioKilnToJs* kilnToJs) {
  return makeBackend<VivoH5Audio>(kilnToJs);
}

// Keeps the raw pointer, so the bridge must outlive this component. Null is accepted and leaves
// the backend without a bridge.
void H5AudioScriptBackend::Init(IH5AudioKilnToJs* kilnToJs) {
  _kilnToJs = kilnToJs;
  if (_kilnToJs) _kilnToJs->JS_CallMethod(H5AudioStrings::INIT, "");
}

// The commands with a JSON body pass through here, so this one check covers them when there is no
// bridge.
void H5AudioScriptBackend::send(const char* method, const nlohmann::ordered_json& body) {
  if (_kilnToJs) _kilnToJs->JS_CallMethod(method, QJson::Dump(body));
}

// For commands whose body holds nothing but the URL.
void H5AudioScriptBackend::sendUrl(const char* method, const std::string& url) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body[H5AudioStrings::url] = url;
  send(method, body);
}

void H5AudioScriptBackend::PreDownloadAudioFiles(const std::vector<std::string>& urls, SdkAction success,
                                                 SdkFail fail) {
  // The handler has to exist before sending, because its id travels in the body and is what
  // OnPreDownloadAudioFilesCallBack() later uses to reach `success` or `fail`.
  auto handler = CallBackHandler::Create<PreDownloadAudioFilesResultHandler>(std::move(success), std::move(fail));
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body[H5AudioStrings::urls] = urls;
  body[H5AudioStrings::call_back_id] = handler->GetCallBackID();
  send(H5AudioStrings::PRE_DOWNLOAD_AUDIO_FILES, body);
}

// One-way: no id is sent, so the caller gets no notice of completion.
void H5AudioScriptBackend::PrepareAudioInstance(const std::vector<H5AudioPrepareData>& arr) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body[H5AudioStrings::options] = arr;
  send(H5AudioStrings::PREPARE_AUDIO_INSTANCE, body);
}

// Backends differ in how they learn the size. Those that ask by command answer later through
// OnGetCacheSizeCallBack(); the others read it from the bridge at once.
void H5AudioScriptBackend::GetCacheSizeAsync(std::function<void(int64_t)> callback) {
  if (cacheSizeByCommand()) {
    auto handler = CallBackHandler::Create<GetCacheSizeResultHandler>(std::move(callback));
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body[H5AudioStrings::call_back_id] = handler->GetCallBackID();
    send(H5AudioStrings::GET_CACHE_SIZE, body);
    return;
  }
  // On this path the callback runs before the function returns, so callers must not rely on it
  // being deferred. Without a bridge the size is 0.
  const int64_t size = _kilnToJs ? _kilnToJs->JS_GetCacheSize() : 0;
  if (callback) callback(size);
}

// The list is forwarded as it is, and no answer is awaited.
void H5AudioScriptBackend::ClearCacheAudioFiles(const std::vector<std::string>& ignores) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body[H5AudioStrings::ignores] = ignores;
  send(H5AudioStrings::CLEAR_CACHE_AUDIO, body);
}

// Here and in the next two getters, -1 stands for a missing bridge, which keeps it apart from a
// real value of 0.
float H5AudioScriptBackend::GetVolume(const std::string& url) {
  return _kilnToJs ? _kilnToJs->JS_GetVolume(url) : -1;
}
float H5AudioScriptBackend::GetCurrentTime(const std::string& url) {
  return _kilnToJs ? _kilnToJs->JS_GetCurrentTime(url) : -1;
}
float H5AudioScriptBackend::GetClipLength(const std::string& url) {
  return _kilnToJs ? _kilnToJs->JS_GetClipLength(url) : -1;
}

// The value is not clamped here; any range limit is left to the receiving side.
void H5AudioScriptBackend::SetVolume(const std::string& url, float volume) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body[H5AudioStrings::url] = url;
  body[H5AudioStrings::volume] = QJson::Float(volume);
  send(H5AudioStrings::SET_VOLUME, body);
}

void H5AudioScriptBackend::SetLoop(const std::string& url, bool loop) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body[H5AudioStrings::url] = url;
  body[H5AudioStrings::loop] = loop;
  send(H5AudioStrings::SET_LOOP, body);
}

// From here to PlayBgm() the commands differ only in the method name. None checks whether the URL
// was prepared or is playing.
void H5AudioScriptBackend::Play(const std::string& url) {
  sendUrl(H5AudioStrings::PLAY, url);
}
void H5AudioScriptBackend::Pause(const std::string& url) {
  sendUrl(H5AudioStrings::PAUSE, url);
}
void H5AudioScriptBackend::Stop(const std::string& url) {
  sendUrl(H5AudioStrings::STOP, url);
}
void H5AudioScriptBackend::Destroy(const std::string& url) {
  sendUrl(H5AudioStrings::DESTROY, url);
}
void H5AudioScriptBackend::PlayBgm(const std::string& url) {
  sendUrl(H5AudioStrings::PLAY_BGM, url);
}

void H5AudioScriptBackend::Seek(const std::string& url, float position) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body[H5AudioStrings::url] = url;
  body[H5AudioStrings::position] = QJson::Float(position);
  send(H5AudioStrings::SEEK, body);
}

// There is no URL to send, so the body is an empty text. It bypasses send(), which would write a
// JSON value instead.
void H5AudioScriptBackend::StopBgm() {
  if (_kilnToJs) _kilnToJs->JS_CallMethod(H5AudioStrings::STOP_BGM, "");
}

namespace {
// The answer's object, or null with an error line.
bool readAnswer(const char* what, const std::string& json, nlohmann::ordered_json& out) {
  // Parsing without exceptions turns bad text into a discarded value, so a malformed answer is
  // logged rather than thrown into the bridge.
  out = nlohmann::ordered_json::parse(json, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    engine::Log::error(std::string("[QGameH5Audio] ") + what + ": the answer is not a JSON object; dropped");
    return false;
  }
  return true;
}
// Returns a shared null for an absent name, so the converters treat a missing member like an
// explicit null. Otherwise the reference points into `j` and is valid only as long as `j` is.
const nlohmann::ordered_json& member(const nlohmann::ordered_json& j, const char* name) {
  static const nlohmann::ordered_json null;
  auto it = j.find(name);
  return it == j.end() ? null : *it;
}
// Checks the id first, so an answer that matches no registered handler ends in a warning instead
// of a call to Run().
void deliver(const char* what, int64_t id, const std::any& answer) {
  if (!CallBackHandler::IsRegistered(id)) {
    engine::Log::warning(std::string("[QGameH5Audio] ") + what + ": nobody waits for call_back_id " +
                         std::to_string(id) + "; dropped");
    return;
  }
  CallBackHandler::Run(id, answer);
}
}  // namespace

void H5AudioScriptBackend::OnPreDownloadAudioFilesCallBack(const std::string& json) {
  nlohmann::ordered_json j;
  if (!readAnswer("OnPreDownloadAudioFilesCallBack", json, j)) return;
  int64_t id = 0;
  bool success = false;
  // Only the conversions are guarded. Delivery stays outside, so an exception from the waiting
  // callback is not logged as a malformed answer.
  try {
    id = Extension::ToQLong(member(j, H5AudioStrings::call_back_id));
    success = Extension::ToQBool(member(j, H5AudioStrings::success));
  } catch (const std::exception& e) {
    engine::Log::error(std::string("[QGameH5Audio] OnPreDownloadAudioFilesCallBack: ") + e.what() + "; dropped");
    return;
  }
  // The error constant is filled in on success too; the flag is what tells the two cases apart.
  deliver("OnPreDownloadAudioFilesCallBack", id, PreDownloadAudioFilesResultHandler::ResultData{success, kScriptError});
}

// Counterpart of the command path in GetCacheSizeAsync(); an answer whose id or size cannot be
// converted is dropped with an error line.
void H5AudioScriptBackend::OnGetCacheSizeCallBack(const std::string& json) {
  nlohmann::ordered_json j;
  if (!readAnswer("OnGetCacheSizeCallBack", json, j)) return;
  int64_t id = 0, size = 0;
  try {
    id = Extension::ToQLong(member(j, H5AudioStrings::call_back_id));
    size = Extension::ToQLong(member(j, H5AudioStrings::size));
  } catch (const std::exception& e) {
    engine::Log::error(std::string("[QGameH5Audio] OnGetCacheSizeCallBack: ") + e.what() + "; dropped");
    return;
  }
  deliver("OnGetCacheSizeCallBack", id, GetCacheSizeResultHandler::ResultData{size});
}

}  // namespace QGame
