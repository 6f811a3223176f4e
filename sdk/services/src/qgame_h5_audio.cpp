/*
 * Puts one audio interface in front of several back-ends. Instance() creates the object and Init()
 * picks the back-end from the app channel; after that each playback call is forwarded to it, or
 * returns a fallback once the back-end is gone. The JS_ functions take a separate path: they go to
 * the script layer given to InstallScriptLayer and do not touch the chosen back-end.
 */
#include "sdk/services/qgame_h5_audio.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "sdk/services/app_config.h"
#include "sdk/services/h5_audio_script_backends.h"
#include "sdk/services/qgame_h5_audio_kiln.h"

namespace QGame {

bool QGameH5Audio::LOG_MODE = false;
QGameH5Audio* QGameH5Audio::_instance = nullptr;
std::mutex QGameH5Audio::_lock;

namespace {
// A function-local static is built on first use, so a layer can be installed during static
// initialisation too.
std::shared_ptr<IH5AudioKilnToJs>& scriptLayer() {
  static std::shared_ptr<IH5AudioKilnToJs> layer;
  return layer;
}
// The logged text says "not found:" followed by the function's name.
void missing(const char* function) {
  engine::Log::error(std::string("找不到：") + function);
}
}  // namespace

// Replaces any earlier layer; passing null removes it, and the JS_ functions go back to logging
// and returning their defaults.
void QGameH5Audio::InstallScriptLayer(std::shared_ptr<IH5AudioKilnToJs> layer) {
  scriptLayer() = std::move(layer);
}

void QGameH5Audio::Log(const std::string& content) {
  if (LOG_MODE) engine::Log::info("##QGameH5Audio:" + content);
}

// These are the same nine channels that get a script back-end in Init(); a channel added to one
// must be added to the other.
bool QGameH5Audio::UsesScriptBackend(AppChannel c) {
  using C = AppChannel;
  return c == C::WeChat || c == C::WeChat_TEV || c == C::WeChat_QSDK || c == C::OppoMini || c == C::Oppo_TEV ||
         c == C::Oppo_QSDK || c == C::VivoMini || c == C::Vivo_TEV || c == C::Vivo_QSDK;
}

QGameH5Audio& QGameH5Audio::Instance() {
  if (_instance) return *_instance;
  std::lock_guard<std::mutex> lock(_lock);
  if (!_instance) {
    if (!engine::Engine::exists()) throw std::logic_error("QGameH5Audio::Instance needs a running engine");
    engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
    // The pointer is set before Init(), so a call to Instance() made while the back-end is being
    // built returns at the first test instead of locking the same mutex twice.
    _instance = &go.addComponent<QGameH5Audio>();
    _instance->Init();
  }
  return *_instance;
}

QGameH5Audio::~QGameH5Audio() {
  if (_instance == this) _instance = nullptr;
}

void QGameH5Audio::Init() {
  engine::dontDestroyOnLoad(gameObject());
  using C = AppChannel;
  switch (AppConfig::CHANNEL()) {
    case C::WeChat:
    case C::WeChat_TEV:
    case C::WeChat_QSDK: {
      auto& b = WechatH5Audio::CreateInstance(this);
      _h5Audio = &b;
      // _h5Audio is a plain pointer and cannot tell that its object has gone, so this reference to
      // the same component is set beside it and tested before each call. A new case has to set
      // both.
      backendRef_ = engine::Ref<engine::Component>(&b);
      break;
    }
    case C::OppoMini:
    case C::Oppo_TEV:
    case C::Oppo_QSDK: {
      auto& b = OppoH5Audio::CreateInstance(this);
      _h5Audio = &b;
      backendRef_ = engine::Ref<engine::Component>(&b);
      break;
    }
    case C::VivoMini:
    case C::Vivo_TEV:
    case C::Vivo_QSDK: {
      auto& b = VivoH5Audio::CreateInstance(this);
      _h5Audio = &b;
      backendRef_ = engine::Ref<engine::Component>(&b);
      break;
    }
    // Any channel without a script back-end plays through the engine's own audio sources.
    default: {
      auto& b = QGameH5AudioKiln::CreateInstance();
      _h5Audio = &b;
      backendRef_ = engine::Ref<engine::Component>(&b);
      break;
    }
  }
}

// The back-end lives on its own object; once that is gone (engine teardown) calls do nothing.
#define H5_BACKEND_OR(fallback) \
  if (!backendRef_ || !_h5Audio) return fallback;

void QGameH5Audio::PreDownloadAudioFiles(const std::vector<std::string>& urls, SdkAction success, SdkFail fail) {
  // With an empty argument the macro becomes a plain return. Neither success nor fail is called in
  // that case, so callers must not wait for one during teardown.
  H5_BACKEND_OR()
  _h5Audio->PreDownloadAudioFiles(urls, std::move(success), std::move(fail));
}
void QGameH5Audio::PrepareAudioInstance(const std::vector<H5AudioPrepareData>& arr) {
  H5_BACKEND_OR()
  _h5Audio->PrepareAudioInstance(arr);
}
void QGameH5Audio::GetCacheSizeAsync(std::function<void(int64_t)> callback) {
  // The callback is dropped uncalled when the back-end is gone.
  H5_BACKEND_OR()
  _h5Audio->GetCacheSizeAsync(std::move(callback));
}
void QGameH5Audio::ClearCacheAudioFiles(const std::vector<std::string>& ignores) {
  H5_BACKEND_OR()
  _h5Audio->ClearCacheAudioFiles(ignores);
}
float QGameH5Audio::GetVolume(const std::string& url) {
  H5_BACKEND_OR(0.0f)
  return _h5Audio->GetVolume(url);
}
float QGameH5Audio::GetCurrentTime(const std::string& url) {
  // -1 means that the time is unknown, which keeps it apart from a track standing at 0; the engine
  // back-end answers the same way while a clip is loading.
  H5_BACKEND_OR(-1.0f)
  return _h5Audio->GetCurrentTime(url);
}
float QGameH5Audio::GetClipLength(const std::string& url) {
  H5_BACKEND_OR(-1.0f)
  return _h5Audio->GetClipLength(url);
}
void QGameH5Audio::SetVolume(const std::string& url, float volume) {
  H5_BACKEND_OR()
  _h5Audio->SetVolume(url, volume);
}
void QGameH5Audio::SetLoop(const std::string& url, bool loop) {
  H5_BACKEND_OR()
  _h5Audio->SetLoop(url, loop);
}
void QGameH5Audio::Play(const std::string& url) {
  H5_BACKEND_OR()
  _h5Audio->Play(url);
}
void QGameH5Audio::Pause(const std::string& url) {
  H5_BACKEND_OR()
  _h5Audio->Pause(url);
}
void QGameH5Audio::Stop(const std::string& url) {
  H5_BACKEND_OR()
  _h5Audio->Stop(url);
}
void QGameH5Audio::Seek(const std::string& url, float position) {
  H5_BACKEND_OR()
  _h5Audio->Seek(url, position);
}
void QGameH5Audio::Destroy(const std::string& url) {
  H5_BACKEND_OR()
  _h5Audio->Destroy(url);
}
void QGameH5Audio::PlayBgm(const std::string& url) {
  H5_BACKEND_OR()
  _h5Audio->PlayBgm(url);
}
void QGameH5Audio::StopBgm() {
  H5_BACKEND_OR()
  _h5Audio->StopBgm();
}
#undef H5_BACKEND_OR

// The JS_ getters share one pattern: ask the layer if there is one, otherwise log the missing
// function and return the same fallback as the matching public getter.
float QGameH5Audio::JS_GetVolume(const std::string& url) {
  if (auto& l = scriptLayer()) return l->JS_GetVolume(url);
  missing("QGameH5Audio_GetVolume");
  return 0.0f;
}
float QGameH5Audio::JS_GetCurrentTime(const std::string& url) {
  if (auto& l = scriptLayer()) return l->JS_GetCurrentTime(url);
  missing("QGameH5Audio_GetCurrentTime");
  return -1.0f;
}
float QGameH5Audio::JS_GetClipLength(const std::string& url) {
  if (auto& l = scriptLayer()) return l->JS_GetClipLength(url);
  missing("QGameH5Audio_GetClipLength");
  return -1.0f;
}
int QGameH5Audio::JS_GetCacheSize() {
  if (auto& l = scriptLayer()) return l->JS_GetCacheSize();
  missing("QGameH5Audio_GetCacheSize");
  return 0;
}
void QGameH5Audio::JS_CallMethod(const std::string& method, const std::string& json) {
  // Returning here keeps the error below for the case where no layer is installed.
  if (auto& l = scriptLayer()) return l->JS_CallMethod(method, json);
  missing("QGameH5Audio_CallMethod");
}

}  // namespace QGame
