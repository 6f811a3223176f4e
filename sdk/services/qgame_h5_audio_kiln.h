#pragma once
// QGameH5AudioKiln: the engine back-end of QGameH5Audio. Each URL's file is downloaded once into the
// cache folder (<data dir>/_qgame_h5_audio/<MD5 of the URL>, written under a temporary name and
// renamed, so a broken download never leaves a half file), decoded (WAV and MP3) and played through
// one audio source per URL. Operations issued before the clip is there wait in a queue and run once
// it is bound. Background music is a set of looping URLs of which at most one plays.
//
// Files are written and decoded on worker threads; their results are bound on the main thread. A
// file whose download or decoding fails is removed from the cache; its instance stays without a
// clip (lengths and times answer −1).
//
// A component on the persistent object "QGameH5AudioKiln"; instances are children of it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/services/qgame_h5_audio.h"

namespace QGame {

class QHttpClient;

class H5AudioInstance : public engine::Component {
 public:
  std::string Url;
  engine::Ref<engine::AudioSource> AudioSource;
  bool IsLong = false;
  std::deque<H5AudioActionData> AcQueue;

  // The source exists and has a clip.
  bool Ready() const;
  void Bind(engine::AudioClipRef clip);
  void Play();
  void Stop();
  void Pause();
  void Seek(float position);
  void SetVolume(float volume);
  void SetLoop(bool loop);
  float GetVolume() const;
  float GetCurrentTime() const;
  float GetClipLength() const;
  bool IsPlaying() const;
  void DestroyInstance();

 private:
  bool _isPause = false;
};

// One pre-download request: answered once, when the last missing file is there or at the first
// failure.
struct H5AudioPreDownloadInstance {
  SdkAction _success;
  SdkFail _fail;
  std::set<std::string> _downloading;  // URLs still awaited
};

struct H5AudioDownloadTask {
  std::string Url;
  std::vector<SdkAction> OnSuccessEvent;
  std::vector<SdkFail> OnFailEvent;
};

class QGameH5AudioKiln : public engine::Component, public IQGameH5Audio {
 public:
  static constexpr const char* kObjectName = "QGameH5AudioKiln";
  static constexpr const char* CACHE_FOLDER_NAME = "_qgame_h5_audio";
  static constexpr int kDownloadTimeOutSeconds = 60;

  static QGameH5AudioKiln& CreateInstance();
  // <persistent data directory>/_qgame_h5_audio
  static std::filesystem::path CacheFolder();
  // 32 lower-case hexadecimal digits of the MD5 of the URL's UTF-8 bytes.
  static std::string Md5Name(const std::string& url);
  std::filesystem::path CachePath(const std::string& url) const { return _cacheFolder / Md5Name(url); }
  // "file://" + path on phones, the plain path elsewhere.
  static std::string LoadAddress(const std::filesystem::path& path);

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

  // The instance of a URL, made (and its clip asked for) on first use; null for a format this build
  // cannot play (an error line says so).
  H5AudioInstance* CreateOrGetAudio(const std::string& url, bool isLong);
  H5AudioInstance* Find(const std::string& url) const;
  bool Downloading(const std::string& url) const { return _downloadTask.count(url) != 0; }

  // The background-music URLs: grows through PlayBgm, shrinks through Destroy.
  std::set<std::string> Bgms;

  ~QGameH5AudioKiln() override;

 private:
  H5AudioDownloadTask& CreateOrGetDownloadTask(const std::string& url);
  void completeTask(const std::string& url, bool ok, const std::string& error);
  void LoadAudioClip(const std::string& url, bool isLong);
  bool checkFormat(const std::string& url);
  QHttpClient& client();

  std::filesystem::path _cacheFolder;
  std::map<std::string, engine::Ref<H5AudioInstance>> Audios;
  std::map<std::string, H5AudioDownloadTask> _downloadTask;
  engine::Ref<QHttpClient> _httpClient;
  uint64_t tempCounter_ = 0;
};

}  // namespace QGame
