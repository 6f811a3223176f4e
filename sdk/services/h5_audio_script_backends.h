#pragma once
// The script-layer audio back-ends of the WeChat, Oppo and Vivo mini-game channels: each operation
// is one JS_CallMethod command with a compact JSON body. The script layer answers pre-downloads (and,
// on Vivo, the cache size) through OnPreDownloadAudioFilesCallBack / OnGetCacheSizeCallBack on the
// object "_QGAME_H5_AUDIO"; malformed answers and unknown ids are logged and dropped.

#include <string>

#include "engine/core/component.h"
#include "engine/core/operations.h"
#include "sdk/services/qgame_h5_audio.h"

namespace QGame {

class H5AudioScriptBackend : public engine::Component, public IQGameH5Audio {
 public:
  // The two answer entry points are named operations, so a bridge can deliver them by name
  // (sendMessage on "_QGAME_H5_AUDIO" with the JSON text).
  BL_OPERATIONS_DECLARE();
  static constexpr const char* kObjectName = "_QGAME_H5_AUDIO";
  static constexpr const char* kScriptError = "js 端发生错误，请留意console 信息";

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

  // Answers of the script layer: {"call_back_id": int, "success": bool} and {"call_back_id", "size"}.
  void OnPreDownloadAudioFilesCallBack(const std::string& json);
  void OnGetCacheSizeCallBack(const std::string& json);

  // Binds the script functions and sends "INIT" (CreateInstance does it).
  void Init(IH5AudioKilnToJs* kilnToJs);

 protected:
  void send(const char* method, const nlohmann::ordered_json& body);
  void sendUrl(const char* method, const std::string& url);
  // Vivo asks the script layer for the cache size by command; the others read it at once.
  virtual bool cacheSizeByCommand() const { return false; }
  IH5AudioKilnToJs* _kilnToJs = nullptr;
};

class WechatH5Audio : public H5AudioScriptBackend {
 public:
  static WechatH5Audio& CreateInstance(IH5AudioKilnToJs* kilnToJs);
};
class OppoH5Audio : public H5AudioScriptBackend {
 public:
  static OppoH5Audio& CreateInstance(IH5AudioKilnToJs* kilnToJs);
};
class VivoH5Audio : public H5AudioScriptBackend {
 public:
  static VivoH5Audio& CreateInstance(IH5AudioKilnToJs* kilnToJs);

 protected:
  bool cacheSizeByCommand() const override { return true; }
};

}  // namespace QGame
