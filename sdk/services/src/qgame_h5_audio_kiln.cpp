/*
 * Plays audio from URLs through engine audio sources, with downloaded files cached on disk. The
 * first call that names a URL creates its H5AudioInstance, downloads the file if it is not cached,
 * decodes it on a worker thread and binds the clip on the main thread. Play, pause, stop and seek
 * calls made before then wait in the instance's queue and are replayed by Bind. Maps and instances
 * are touched on the main thread; workers get copies and post their results back.
 */
#include "sdk/services/qgame_h5_audio_kiln.h"

#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/dispatcher.h"
#include "engine/storage/user_data.h"
#include "sdk/services/q_http_client.h"
#include "sdk/services/src/audio_file_decoder.h"

namespace QGame {

namespace fs = std::filesystem;

namespace {
// Worker threads writing or decoding files. A back-end that goes away waits for them (briefly), so
// none outlives the process's statics; what they post for a back-end that has gone does nothing.
std::atomic<int> g_workers{0};
template <class F>
void runWorker(F&& work) {
  // Counted before the thread exists, so the destructor cannot see zero while a worker is about to
  // start. The work must not throw: an exception leaving a thread function ends the process, and
  // the count would not come down.
  ++g_workers;
  std::thread([work = std::forward<F>(work)]() mutable {
    work();
    --g_workers;
  }).detach();
}
}  // namespace

// ---------------------------------------------------------------- H5AudioInstance

bool H5AudioInstance::Ready() const {
  const engine::AudioSource* s = AudioSource.get();
  return s && s->clip();
}

// Turns a loading instance into a playable one and carries out what was asked of it meanwhile. If
// the source has gone, the clip is dropped and the queue left alone.
void H5AudioInstance::Bind(engine::AudioClipRef clip) {
  engine::AudioSource* s = AudioSource.get();
  if (!s) return;
  // The clip has to be set before the replay; otherwise Ready() would still be false and each
  // action would queue itself again.
  s->setClip(std::move(clip));
  std::deque<H5AudioActionData> actions;
  // The queue is moved out first, so it ends up empty and the loop runs over a list that the
  // replayed calls cannot change.
  actions.swap(AcQueue);
  for (const H5AudioActionData& a : actions) {
    switch (a.ActionType) {
      case H5AudioActionType::Play:
        Play();
        break;
      case H5AudioActionType::Stop:
        Stop();
        break;
      case H5AudioActionType::Pause:
        Pause();
        break;
      case H5AudioActionType::Seek:
        Seek(std::get<float>(a.Param));
        break;
      case H5AudioActionType::SetVolume:
        SetVolume(std::get<float>(a.Param));
        break;
      case H5AudioActionType::SetLoop:
        SetLoop(std::get<bool>(a.Param));
        break;
    }
  }
}

void H5AudioInstance::Play() {
  if (!Ready()) {
    AcQueue.push_back({H5AudioActionType::Play, {}});
    return;
  }
  engine::AudioSource& s = *AudioSource;
  // Pause() sets the flag even on a source that was not playing, so the source is asked as well. A
  // track paused at 8 seconds goes on from 8; in any other state, also while already playing, it
  // starts again from 0.
  if (_isPause && s.isPaused()) {
    s.unpause();
  } else {
    s.play();  // from the start
  }
  _isPause = false;
}

void H5AudioInstance::Stop() {
  if (!Ready()) {
    // Nothing has started, so a stop undoes what waits to start: a track still loading stays
    // silent when its clip arrives.
    std::erase_if(AcQueue, [](const H5AudioActionData& a) {
      return a.ActionType == H5AudioActionType::Play || a.ActionType == H5AudioActionType::Pause ||
             a.ActionType == H5AudioActionType::Seek;
    });
    // The stop itself is queued as well. Play, Seek, Stop leaves just Stop, and a later Play gives
    // Stop, Play, which starts the track when the clip arrives.
    AcQueue.push_back({H5AudioActionType::Stop, {}});
    return;
  }
  AudioSource->stop();
  _isPause = false;
}

void H5AudioInstance::Pause() {
  if (!Ready()) {
    AcQueue.push_back({H5AudioActionType::Pause, {}});
    return;
  }
  AudioSource->pause();
  _isPause = true;
}

void H5AudioInstance::Seek(float position) {
  if (!Ready()) {
    AcQueue.push_back({H5AudioActionType::Seek, position});
    return;
  }
  // A seek on a stopped or paused source is ignored. For the same reason a queued Seek works when
  // a Play stands before it in the queue and has no effect when it stands alone.
  if (AudioSource->isPlaying()) AudioSource->setTime(position);
}

void H5AudioInstance::SetVolume(float volume) {
  // Volume and loop belong to the source, not the clip, so they take effect while the file is
  // still loading and need no queue.
  if (engine::AudioSource* s = AudioSource.get()) s->setVolume(volume);
}
void H5AudioInstance::SetLoop(bool loop) {
  if (engine::AudioSource* s = AudioSource.get()) s->setLoop(loop);
}
float H5AudioInstance::GetVolume() const {
  const engine::AudioSource* s = AudioSource.get();
  return s ? s->volume() : 0.0f;
}
float H5AudioInstance::GetCurrentTime() const {
  return Ready() ? AudioSource->time() : -1.0f;
}
float H5AudioInstance::GetClipLength() const {
  return Ready() ? AudioSource->clip()->length() : -1.0f;
}
bool H5AudioInstance::IsPlaying() const {
  return Ready() && AudioSource->isPlaying();
}

void H5AudioInstance::DestroyInstance() {
  // Without its clip the instance is no longer Ready(), so a call that still reaches it is queued
  // instead of making sound.
  if (engine::AudioSource* s = AudioSource.get()) s->setClip(nullptr);
  engine::destroy(gameObject());
}

// ---------------------------------------------------------------- QGameH5AudioKiln

fs::path QGameH5AudioKiln::CacheFolder() {
  return engine::UserData::directory() / CACHE_FOLDER_NAME;
}

// A cache folder that cannot be made is logged but does not stop creation; downloads then fail one
// by one when their files are written.
QGameH5AudioKiln& QGameH5AudioKiln::CreateInstance() {
  std::error_code ec;
  fs::create_directories(CacheFolder(), ec);
  if (ec)
    engine::Log::error("[QGameH5AudioKiln] cannot make the cache folder " + CacheFolder().string() + ": " +
                       ec.message());
  engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
  engine::dontDestroyOnLoad(go);
  QGameH5AudioKiln& kiln = go.addComponent<QGameH5AudioKiln>();
  kiln._cacheFolder = CacheFolder();
  return kiln;
}

// Gives the cache name of a URL: 16 digest bytes written as 32 hex digits. The query is part of
// the input, so a.mp3?v=1 and a.mp3?v=2 are cached apart. The name has no extension, which is why
// the format is worked out from the URL.
std::string QGameH5AudioKiln::Md5Name(const std::string& url) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(url.data(), url.size(), digest, &len, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // High half first: byte 0x3f gives 3, then f.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::string QGameH5AudioKiln::LoadAddress(const fs::path& path) {
#if defined(__ANDROID__) || defined(__APPLE__)
  return "file://" + path.string();
#else
  return path.string();
#endif
}

// Checks each millisecond until no worker is left, for 5 seconds at most. The counter is shared,
// so workers started by another instance are waited for too.
QGameH5AudioKiln::~QGameH5AudioKiln() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (g_workers > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QHttpClient& QGameH5AudioKiln::client() {
  // Made at the first download, and made again if the client object has been destroyed since.
  if (!_httpClient) _httpClient = engine::Ref<QHttpClient>(&QHttpClient::CreateInstance());
  return *_httpClient;
}

// Judges by the URL alone, so an unsupported format is refused before anything is downloaded.
bool QGameH5AudioKiln::checkFormat(const std::string& url) {
  if (detail::CanDecode(detail::AudioFormatOfUrl(url))) return true;
  engine::Log::error("[QGameH5AudioKiln] " + detail::UnsupportedFormatError() + " url:" + url);
  return false;
}

// An entry whose object has been destroyed also gives null; CreateOrGetAudio then builds a new
// instance and overwrites the entry.
H5AudioInstance* QGameH5AudioKiln::Find(const std::string& url) const {
  auto it = Audios.find(url);
  return it == Audios.end() ? nullptr : it->second.get();
}

H5AudioInstance* QGameH5AudioKiln::CreateOrGetAudio(const std::string& url, bool isLong) {
  if (H5AudioInstance* found = Find(url)) return found;
  if (!checkFormat(url)) return nullptr;
  // The query is cut first because it may contain slashes: music/b.mp3?v=1/2 becomes music/b.mp3
  // and then b.mp3. Without a slash, npos + 1 wraps to 0 and the whole name stays.
  std::string fileName = url.substr(0, url.find_first_of("?#"));
  fileName = fileName.substr(fileName.find_last_of('/') + 1);
  engine::GameObject& go = gameObject().scene()->createObject("H5AudioInstance-" + fileName);
  go.transform().setParent(&transform(), false);
  H5AudioInstance& instance = go.addComponent<H5AudioInstance>();
  engine::AudioSource& source = go.addComponent<engine::AudioSource>();
  source.setPlayOnAwake(false);
  source.setLoop(false);
  source.setVolume(1.0f);
  instance.AudioSource = engine::Ref<engine::AudioSource>(&source);
  instance.IsLong = isLong;
  Audios[url] = engine::Ref<H5AudioInstance>(&instance);
  std::error_code ec;
  if (!fs::exists(CachePath(url), ec)) {
    engine::Ref<QGameH5AudioKiln> self(this);
    // Adding the callback after the request has started is in time, since a transfer never
    // completes inside the call that starts it.
    CreateOrGetDownloadTask(url).OnSuccessEvent.push_back([self, url, isLong] {
      if (QGameH5AudioKiln* me = self.get()) me->LoadAudioClip(url, isLong);
    });
  } else {
    LoadAudioClip(url, isLong);
  }
  return &instance;
}

// Keeps one download per URL: later callers get the running task and add their callbacks to it.
// Use the returned reference at once, as completeTask erases the entry.
H5AudioDownloadTask& QGameH5AudioKiln::CreateOrGetDownloadTask(const std::string& url) {
  if (auto it = _downloadTask.find(url); it != _downloadTask.end()) return it->second;
  H5AudioDownloadTask& task = _downloadTask[url];
  task.Url = url;
  engine::Ref<QGameH5AudioKiln> self(this);
  client().Get(
      url,
      [self, url](const HttpGetSuccessResult& r) {
        QGameH5AudioKiln* me = self.get();
        if (!me) return;
        // QHttpClient reports every status below 400 as success, so replies such as 204 must be
        // refused here or their bodies would be cached as audio.
        if (r.StatusCode != 200) {
          const std::string text = "下载失败：url:" + url + "  responseCode：" + std::to_string(r.StatusCode);
          engine::Log::error(text);
          me->completeTask(url, false, text);
          return;
        }
        // Written on a worker thread (a music file may take a while), under a temporary name and
        // renamed once whole: a file under the cache name is always complete.
        const fs::path path = me->CachePath(url);
        // The counter gives each attempt its own temporary file. It lies beside the final path, so
        // the rename stays within one folder.
        const fs::path temp = path.string() + ".tmp-" + std::to_string(++me->tempCounter_);
        // The body is copied into the worker because the response ends with this callback.
        runWorker([self, url, path, temp, data = r.Data]() mutable {
          bool written = false;
          {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
            // Closing writes out what is still buffered, so a full disk shows up in the good()
            // test below.
            out.close();
            written = out.good();
          }
          std::error_code ec;
          if (written) fs::rename(temp, path, ec);
          // Worked out before the clean-up, which reuses ec and would overwrite a rename error.
          const bool ok = written && !ec;
          if (!ok) fs::remove(temp, ec);
          // Back to the main thread, where the task map and the callbacks may be touched.
          engine::MainThreadDispatcher::post([self, url, path, ok] {
            QGameH5AudioKiln* me = self.get();
            if (!me) return;
            if (!ok) {
              const std::string text = "下载失败：url:" + url + "  error:缓存到本地失败：" + path.string();
              engine::Log::error(text);
              me->completeTask(url, false, text);
              return;
            }
            me->completeTask(url, true, "");
          });
        });
      },
      [self, url](const std::string& error) {
        engine::Log::error("下载失败：url:" + url + "  error:" + error);
        if (QGameH5AudioKiln* me = self.get()) me->completeTask(url, false, error);
      },
      HttpHeaders{}, kDownloadTimeOutSeconds);
  return task;
}

void QGameH5AudioKiln::completeTask(const std::string& url, bool ok, const std::string& error) {
  auto it = _downloadTask.find(url);
  if (it == _downloadTask.end()) return;
  // The task leaves the map before its callbacks run, so a callback that asks for the same URL
  // again starts a fresh download and cannot change the lists being walked.
  H5AudioDownloadTask task = std::move(it->second);
  _downloadTask.erase(it);
  if (ok) {
    for (auto& s : task.OnSuccessEvent)
      if (s) s();
  } else {
    for (auto& f : task.OnFailEvent)
      if (f) f(error);
  }
}

void QGameH5AudioKiln::LoadAudioClip(const std::string& url, bool /*isLong*/) {
  // Every clip is decoded whole into memory (the engine's sources play from memory), on a worker
  // thread so a long piece does not hold up frames; the clip is bound on the main thread.
  const fs::path path = CachePath(url);
  engine::Ref<QGameH5AudioKiln> self(this);
  // The worker just carries the reference along; it is resolved in the posted function, on the
  // main thread, where the object cannot vanish between test and use.
  runWorker([self, url, path] {
    std::vector<uint8_t> bytes;
    std::string error;
    {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        error = "cannot open " + LoadAddress(path);
      } else {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    engine::AudioClipRef clip;
    if (error.empty()) clip = detail::DecodeAudioFile(url, bytes, detail::AudioFormatOfUrl(url), error);
    engine::MainThreadDispatcher::post([self, url, path, clip, error] {
      QGameH5AudioKiln* me = self.get();
      if (!me) return;
      if (!clip) {
        engine::Log::error("音频加载失败..." + url + " error:" + error);
        // An undecodable file would fail the same way every run: it leaves the cache.
        std::error_code ec;
        // With the file gone, the next instance made for this URL downloads it again.
        fs::remove(path, ec);
        return;
      }
      if (H5AudioInstance* instance = me->Find(url)) instance->Bind(clip);  // else destroyed meanwhile
    });
  });
}

// Reports once for the whole batch. One unsupported URL fails it before any download starts. If
// everything is cached, or the list is empty, success runs before this returns.
void QGameH5AudioKiln::PreDownloadAudioFiles(const std::vector<std::string>& urls, SdkAction success, SdkFail fail) {
  for (const std::string& url : urls) {
    if (!checkFormat(url)) {
      if (fail) fail(detail::UnsupportedFormatError());
      return;
    }
  }
  auto pending = std::make_shared<H5AudioPreDownloadInstance>();
  std::error_code ec;
  for (const std::string& url : urls) {
    // A set, so a URL listed twice is waited for once.
    if (!fs::exists(CachePath(url), ec)) pending->_downloading.insert(url);
  }
  if (pending->_downloading.empty()) {
    if (success) success();
    return;
  }
  pending->_success = std::move(success);
  pending->_fail = std::move(fail);
  // The callbacks below shrink the set, so the loop walks a copy.
  const std::set<std::string> missing = pending->_downloading;
  for (const std::string& url : missing) {
    H5AudioDownloadTask& task = CreateOrGetDownloadTask(url);
    task.OnSuccessEvent.push_back([pending, url] {
      // Suppose b and c are missing. When b arrives, c is still left and this returns; when c
      // arrives, success runs. If b fails instead, the set is cleared, so c erases nothing and
      // returns here, though its file is still cached.
      if (!pending->_downloading.erase(url) || !pending->_downloading.empty()) return;
      pending->_fail = nullptr;
      // The callback is taken out before it runs, so it cannot run twice.
      if (auto s = std::exchange(pending->_success, nullptr)) s();
    });
    task.OnFailEvent.push_back([pending](const std::string& error) {
      if (pending->_downloading.empty()) return;
      pending->_downloading.clear();
      pending->_success = nullptr;
      if (auto f = std::exchange(pending->_fail, nullptr)) f(error);
    });
  }
}

// Nothing is prepared ahead here; CreateOrGetAudio builds an instance on first use.
void QGameH5AudioKiln::PrepareAudioInstance(const std::vector<H5AudioPrepareData>&) {}

// Adds up the sizes on the calling thread and runs the callback before returning. A missing folder
// gives 0, and an error in the walk ends it with the sum so far.
void QGameH5AudioKiln::GetCacheSizeAsync(std::function<void(int64_t)> callback) {
  int64_t total = 0;
  std::error_code ec;
  if (fs::is_directory(_cacheFolder, ec)) {
    for (auto it = fs::recursive_directory_iterator(_cacheFolder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      // Kept apart from ec, so a file whose size cannot be read is skipped without ending the
      // walk.
      std::error_code sizeEc;
      if (it->is_regular_file(sizeEc)) {
        const auto size = it->file_size(sizeEc);
        if (!sizeEc) total += static_cast<int64_t>(size);
      }
    }
  }
  if (callback) callback(total);
}

void QGameH5AudioKiln::ClearCacheAudioFiles(const std::vector<std::string>& ignores) {
  std::set<std::string> keep;
  for (const std::string& url : ignores) keep.insert(Md5Name(url));
  std::error_code ec;
  if (!fs::is_directory(_cacheFolder, ec)) return;
  // Paths are collected first and deleted afterwards, so the folder does not change under the
  // iterator. Clips already loaded keep playing, as they are held in memory.
  std::vector<fs::path> doomed;
  for (auto it = fs::recursive_directory_iterator(_cacheFolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_regular_file(typeEc) && !keep.count(it->path().filename().string())) doomed.push_back(it->path());
  }
  for (const fs::path& p : doomed) fs::remove(p, ec);
}

float QGameH5AudioKiln::GetVolume(const std::string& url) {
  // Even a getter creates the instance and starts its loading. A new URL reports volume 1 at once,
  // an unsupported one 0.
  H5AudioInstance* a = CreateOrGetAudio(url, true);
  return a ? a->GetVolume() : 0.0f;
}
float QGameH5AudioKiln::GetCurrentTime(const std::string& url) {
  H5AudioInstance* a = CreateOrGetAudio(url, true);
  return a ? a->GetCurrentTime() : -1.0f;
}
float QGameH5AudioKiln::GetClipLength(const std::string& url) {
  H5AudioInstance* a = CreateOrGetAudio(url, true);
  return a ? a->GetClipLength() : -1.0f;
}
void QGameH5AudioKiln::SetVolume(const std::string& url, float volume) {
  if (H5AudioInstance* a = CreateOrGetAudio(url, true)) a->SetVolume(volume);
}
void QGameH5AudioKiln::SetLoop(const std::string& url, bool loop) {
  if (H5AudioInstance* a = CreateOrGetAudio(url, true)) a->SetLoop(loop);
}
void QGameH5AudioKiln::Play(const std::string& url) {
  if (H5AudioInstance* a = CreateOrGetAudio(url, true)) a->Play();
}
void QGameH5AudioKiln::Pause(const std::string& url) {
  if (H5AudioInstance* a = CreateOrGetAudio(url, true)) a->Pause();
}
void QGameH5AudioKiln::Stop(const std::string& url) {
  if (H5AudioInstance* a = CreateOrGetAudio(url, true)) a->Stop();
}
void QGameH5AudioKiln::Seek(const std::string& url, float position) {
  if (H5AudioInstance* a = CreateOrGetAudio(url, true)) a->Seek(position);
}

void QGameH5AudioKiln::Destroy(const std::string& url) {
  // Forgetting the track here means a later PlayBgm sets it up again, looping included. A clip
  // still being decoded finds no instance when it arrives and is dropped.
  Bgms.erase(url);
  auto it = Audios.find(url);
  if (it == Audios.end()) return;
  if (H5AudioInstance* a = it->second.get()) a->DestroyInstance();
  Audios.erase(it);
}

void QGameH5AudioKiln::PlayBgm(const std::string& url) {
  if (!Bgms.count(url)) {
    H5AudioInstance* a = CreateOrGetAudio(url, true);
    if (!a) return;
    // Recorded once the instance exists, so an unsupported URL never enters the set. Looping is
    // switched on just this first time, so a later SetLoop(false) survives further PlayBgm calls.
    Bgms.insert(url);
    a->SetLoop(true);
  }
  // Every other track stops, also one whose clip is still on its way (it would start when it came).
  for (const std::string& other : Bgms) {
    H5AudioInstance* a = Find(other);
    if (!a) continue;
    if (other == url) {
      // Play() on a playing source would start it over, so asking for the current track again
      // leaves it running.
      if (!a->IsPlaying()) a->Play();
    } else if (a->IsPlaying() || !a->Ready()) {
      a->Stop();
    }
  }
}

// The tracks stay in the set, so PlayBgm can start them again from the beginning. One that is
// still loading queues the stop and stays silent when its clip arrives.
void QGameH5AudioKiln::StopBgm() {
  for (const std::string& url : Bgms) {
    if (H5AudioInstance* a = Find(url)) a->Stop();
  }
}

}  // namespace QGame
