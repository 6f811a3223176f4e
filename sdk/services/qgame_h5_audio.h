#pragma once
// QGameH5Audio: an audio player addressed by URL. On the WeChat, Oppo and Vivo mini-game channels
// every operation becomes a command with a JSON body for the platform's script layer (which plays
// and caches); on every other channel QGameH5AudioKiln downloads each file once into a local cache
// and plays it through the engine. The back-end is chosen once, from the build's channel.
//
// The script layer is reached through IH5AudioKilnToJs; a build that has one installs it with
// InstallScriptLayer. Without it every call into it is an error line "找不到：<function>".
//
// A component on the persistent object "QGameH5Audio", made by the first Instance() call.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_enums.h"
#include "sdk/services/q_json.h"

namespace QGame {

struct H5AudioPrepareData {
  std::string url;
  bool isLong = false;
};
QJSON_RECORD(H5AudioPrepareData, url, isLong)

enum class H5AudioActionType : int { Play = 1, Stop = 2, Pause = 3, Seek = 4, SetVolume = 5, SetLoop = 6 };
struct H5AudioActionData {
  H5AudioActionType ActionType = H5AudioActionType::Play;
  std::variant<std::monostate, float, bool> Param;
};

struct H5AudioStrings {
  static constexpr const char* urls = "urls";
  static constexpr const char* call_back_id = "call_back_id";
  static constexpr const char* success = "success";
  static constexpr const char* error = "error";
  static constexpr const char* options = "options";
  static constexpr const char* url = "url";
  static constexpr const char* position = "position";
  static constexpr const char* loop = "loop";
  static constexpr const char* volume = "volume";
  static constexpr const char* ignores = "ignores";
  static constexpr const char* size = "size";
  static constexpr const char* INIT = "INIT";
  static constexpr const char* PRE_DOWNLOAD_AUDIO_FILES = "PRE_DOWNLOAD_AUDIO_FILES";
  static constexpr const char* PREPARE_AUDIO_INSTANCE = "PREPARE_AUDIO_INSTANCE";
  static constexpr const char* SET_VOLUME = "SET_VOLUME";
  static constexpr const char* SET_LOOP = "SET_LOOP";
  static constexpr const char* PLAY = "PLAY";
  static constexpr const char* STOP = "STOP";
  static constexpr const char* PAUSE = "PAUSE";
  static constexpr const char* SEEK = "SEEK";
  static constexpr const char* DESTROY = "DESTROY";
  static constexpr const char* PLAY_BGM = "PLAY_BGM";
  static constexpr const char* STOP_BGM = "STOP_BGM";
  static constexpr const char* GET_CACHE_SIZE = "GET_CACHE_SIZE";
  static constexpr const char* CLEAR_CACHE_AUDIO = "CLEAR_CACHE_AUDIO";
};

class IQGameH5Audio {
 public:
  virtual ~IQGameH5Audio() = default;
  virtual void PreDownloadAudioFiles(const std::vector<std::string>& urls, SdkAction success, SdkFail fail) = 0;
  virtual void PrepareAudioInstance(const std::vector<H5AudioPrepareData>& arr) = 0;
  virtual void GetCacheSizeAsync(std::function<void(int64_t)> callback) = 0;
  virtual void ClearCacheAudioFiles(const std::vector<std::string>& ignores) = 0;
  virtual float GetVolume(const std::string& url) = 0;
  virtual float GetCurrentTime(const std::string& url) = 0;
  virtual float GetClipLength(const std::string& url) = 0;
  virtual void SetVolume(const std::string& url, float volume) = 0;
  virtual void SetLoop(const std::string& url, bool loop) = 0;
  virtual void Play(const std::string& url) = 0;
  virtual void Pause(const std::string& url) = 0;
  virtual void Stop(const std::string& url) = 0;
  virtual void Seek(const std::string& url, float position) = 0;
  virtual void Destroy(const std::string& url) = 0;
  virtual void PlayBgm(const std::string& url) = 0;
  virtual void StopBgm() = 0;
};

// The platform's script functions "QGameH5Audio_GetVolume", ..._GetCurrentTime, ..._GetClipLength,
// ..._GetCacheSize and ..._CallMethod.
class IH5AudioKilnToJs {
 public:
  virtual ~IH5AudioKilnToJs() = default;
  virtual float JS_GetVolume(const std::string& url) = 0;
  virtual float JS_GetCurrentTime(const std::string& url) = 0;
  virtual float JS_GetClipLength(const std::string& url) = 0;
  virtual int JS_GetCacheSize() = 0;
  virtual void JS_CallMethod(const std::string& method, const std::string& json) = 0;
};

class QGameH5Audio : public engine::Component, public IQGameH5Audio, public IH5AudioKilnToJs {
 public:
  static constexpr const char* kObjectName = "QGameH5Audio";
  static bool LOG_MODE;

  static QGameH5Audio& Instance();
  static bool HasInstance() { return _instance != nullptr; }
  // "##QGameH5Audio:" + content, only while LOG_MODE is on.
  static void Log(const std::string& content);
  // The platform's script functions, for builds that run inside a script layer; null removes them.
  static void InstallScriptLayer(std::shared_ptr<IH5AudioKilnToJs> layer);
  // Whether the channel plays through the script layer.
  static bool UsesScriptBackend(AppChannel channel);

  IQGameH5Audio* Backend() const { return _h5Audio; }

  void PreDownloadAudioFiles(const std::vector<std::string>& urls, SdkAction success, SdkFail fail) override;
  void PrepareAudioInstance(const std::vector<H5AudioPrepareData>& arr) override;
  void GetCacheSizeAsync(std::function<void(int64_t)> callback) override;
  void ClearCacheAudioFiles(const std::vector<std::string>& ignores) override;
  float GetVolume(const std::string& url) override;
  float GetCurrentTime(const std::string& url) override;
  float GetClipLength(const std::string& url) override;
  void SetVolume(const std::string& url, float volume) override;
  void SetLoop(const std::string& url, bool loop) override;
  void Play(const std::string& url) override;
  void Pause(const std::string& url) override;
  void Stop(const std::string& url) override;
  void Seek(const std::string& url, float position) override;
  void Destroy(const std::string& url) override;
  void PlayBgm(const std::string& url) override;
  void StopBgm() override;

  float JS_GetVolume(const std::string& url) override;
  float JS_GetCurrentTime(const std::string& url) override;
  float JS_GetClipLength(const std::string& url) override;
  int JS_GetCacheSize() override;
  void JS_CallMethod(const std::string& method, const std::string& json) override;

  ~QGameH5Audio() override;

 private:
  void Init();
  IQGameH5Audio* _h5Audio = nullptr;  // a component on its own persistent object
  engine::Ref<engine::Component> backendRef_;
  static QGameH5Audio* _instance;
  static std::mutex _lock;
};

}  // namespace QGame
