// The mini-game audio bridge: the script back-ends' commands and the routing of the script layer's
// answers; the engine back-end against a local server (cache naming, single downloads, temporary
// files, failed downloads and decodes, queued actions, background music, cache size and clearing).

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "route_server.h"
#include "sdk/services/h5_audio_script_backends.h"
#include "sdk/services/qgame_h5_audio.h"
#include "sdk/services/qgame_h5_audio_kiln.h"
#include "sdk_test_support.h"

using namespace QGame;
using sdktest::Reply;
namespace fs = std::filesystem;

namespace {

// Exercises the QGameH5Audio facade over its two kinds of back-end. H5AudioTest puts a recording
// script layer underneath, so outgoing commands become strings in `calls`, and the tests play the
// script side by feeding json answers to the back-end's callback methods. H5AudioKilnTest builds
// on it but selects a channel served by the engine back-end, which fetches sounds from a local
// server while pump() runs frames. The back-end depends on the channel, so audioFor() has to run
// before a test uses the facade. Audio time is moved on by hand with AudioSystem::update().
class RecordingScript : public IH5AudioKilnToJs {
 public:
  std::vector<std::string> calls;
  // The url "v" reads 0.25 and other urls 1, so getting 0.25 back shows that the url reached the
  // script layer unchanged.
  float JS_GetVolume(const std::string& url) override { return url == "v" ? 0.25f : 1.0f; }
  float JS_GetCurrentTime(const std::string&) override { return 2.5f; }
  float JS_GetClipLength(const std::string&) override { return 7.0f; }
  // Serves back-ends that read the size directly; the Vivo one sends GET_CACHE_SIZE and waits for
  // a callback instead.
  int JS_GetCacheSize() override { return 4096; }
  // The blank is added even when json is empty, which is why commands without arguments are
  // compared as "INIT " and "STOP_BGM ".
  void JS_CallMethod(const std::string& method, const std::string& json) override {
    calls.push_back(method + " " + json);
  }
};

class H5AudioTest : public sdktest::SdkTest {
 protected:
  // Installed before a test builds its facade, so the INIT of a script back-end is recorded too.
  H5AudioTest() : script(std::make_shared<RecordingScript>()) { QGameH5Audio::InstallScriptLayer(script); }
  // The layer is installed through a static call, so it is taken out again rather than left in
  // place for the next test.
  ~H5AudioTest() override { QGameH5Audio::InstallScriptLayer(nullptr); }

  // The facade (and its back-end) made afresh for `channel`.
  QGameH5Audio& audioFor(int channel) {
    // Asking HasInstance first avoids building a facade only to destroy it.
    if (QGameH5Audio::HasInstance()) {
      QGameH5Audio& old = QGameH5Audio::Instance();
      engine::destroy(old.gameObject());
      // The back-end can live on a game object of its own, so destroying the facade's object is
      // not enough. The cast yields null for a back-end that is not a component.
      if (auto* c = dynamic_cast<engine::Component*>(old.Backend())) engine::destroy(c->gameObject());
      // A zero-length frame lets the destruction take effect before Instance() is asked for a new
      // facade, without moving game time on.
      engine.frame(0.0f);
    }
    // The channel must be set first, because the facade picks its back-end for the current channel
    // when it is created.
    useChannel(channel);
    return QGameH5Audio::Instance();
  }

  std::shared_ptr<RecordingScript> script;
};

TEST_F(H5AudioTest, EachChannelGetsItsBackEnd) {
  // Three script families take three channels each, which leaves 22 - 9 = 13 channels for the
  // engine back-end. Testing all four casts for each channel also shows that no channel matches
  // two families.
  for (int channel = 1; channel <= 22; ++channel) {
    SCOPED_TRACE(channel);
    IQGameH5Audio* backend = audioFor(channel).Backend();
    const bool wechat = channel == 7 || channel == 12 || channel == 15;
    const bool oppo = channel == 9 || channel == 14 || channel == 17;
    const bool vivo = channel == 10 || channel == 13 || channel == 16;
    EXPECT_EQ(dynamic_cast<WechatH5Audio*>(backend) != nullptr, wechat);
    EXPECT_EQ(dynamic_cast<OppoH5Audio*>(backend) != nullptr, oppo);
    EXPECT_EQ(dynamic_cast<VivoH5Audio*>(backend) != nullptr, vivo);
    EXPECT_EQ(dynamic_cast<QGameH5AudioKiln*>(backend) != nullptr, !wechat && !oppo && !vivo);
  }
}

TEST_F(H5AudioTest, ScriptBackEndsSendOneCompactCommandPerOperation) {
  QGameH5Audio& audio = audioFor(15);  // WeChat_QSDK
  audio.PrepareAudioInstance({{"u1", true}, {"u2", false}});
  audio.ClearCacheAudioFiles({"k1", "k2"});
  audio.SetVolume("u1", 0.5f);
  audio.SetLoop("u1", true);
  audio.Play("u1");
  audio.Pause("u1");
  audio.Stop("u1");
  audio.Seek("u1", 1.5f);
  audio.Destroy("u1");
  audio.PlayBgm("m");
  audio.StopBgm();
  audio.PreDownloadAudioFiles({"a", "b"}, nullptr, nullptr);
  // INIT plus the twelve operations above. Being an ASSERT, it also guards the back() calls that
  // follow.
  ASSERT_EQ(script->calls.size(), 13u);
  // The id is the last json field, so the text after the last colon is the number with its closing
  // brace, such as "5}". It is spliced into the expected command so that the test does not depend
  // on where numbering starts.
  const std::string id = script->calls.back().substr(script->calls.back().rfind(':') + 1);
  EXPECT_EQ(script->calls,
            (std::vector<std::string>{
                "INIT ",
                R"(PREPARE_AUDIO_INSTANCE {"options":[{"url":"u1","isLong":true},{"url":"u2","isLong":false}]})",
                R"(CLEAR_CACHE_AUDIO {"ignores":["k1","k2"]})",
                R"(SET_VOLUME {"url":"u1","volume":0.5})",
                R"(SET_LOOP {"url":"u1","loop":true})",
                R"(PLAY {"url":"u1"})",
                R"(PAUSE {"url":"u1"})",
                R"(STOP {"url":"u1"})",
                R"(SEEK {"url":"u1","position":1.5})",
                R"(DESTROY {"url":"u1"})",
                R"(PLAY_BGM {"url":"m"})",
                "STOP_BGM ",
                R"(PRE_DOWNLOAD_AUDIO_FILES {"urls":["a","b"],"call_back_id":)" + id,
            }));
  EXPECT_FLOAT_EQ(audio.GetVolume("v"), 0.25f);
  // Floats go out in their shortest text, not widened to double.
  struct FloatCase {
    float value;
    const char* text;
  };
  // Widened to double, 0.3f would print as 0.30000001192092896, while "0.3" already reads back as
  // the same float. One third needs eight digits for that, and 2.0 keeps its fraction so that it
  // stays a floating-point number in the json.
  for (const FloatCase& c : {FloatCase{0.3f, "0.3"}, FloatCase{0.1f, "0.1"}, FloatCase{1.0f / 3.0f, "0.33333334"},
                             FloatCase{2.0f, "2.0"}, FloatCase{1e-7f, "1e-07"}, FloatCase{123456.79f, "123456.79"}}) {
    // Emptied on each round so that indexes 0 and 1 are this round's two commands.
    script->calls.clear();
    audio.SetVolume("u1", c.value);
    audio.Seek("u1", c.value);
    ASSERT_EQ(script->calls.size(), 2u);
    EXPECT_EQ(script->calls[0], std::string(R"(SET_VOLUME {"url":"u1","volume":)") + c.text + "}");
    EXPECT_EQ(script->calls[1], std::string(R"(SEEK {"url":"u1","position":)") + c.text + "}");
    // Parsing starts at the first brace, which skips the method name and the blank in front of the
    // json.
    const auto back = nlohmann::ordered_json::parse(script->calls[0].substr(script->calls[0].find('{')));
    EXPECT_EQ(back["volume"].get<float>(), c.value) << "reads back as the same float";
  }
  EXPECT_FLOAT_EQ(audio.GetCurrentTime("x"), 2.5f);
  EXPECT_FLOAT_EQ(audio.GetClipLength("x"), 7.0f);
  // Starting from -1 tells a callback that never ran apart from a size of 0. No frame runs before
  // the check, so the answer has to come inside the call.
  int64_t size = -1;
  audio.GetCacheSizeAsync([&](int64_t s) { size = s; });
  EXPECT_EQ(size, 4096) << "WeChat reads the size at once";
}

TEST_F(H5AudioTest, ScriptAnswersReachTheirRequestOnceAndMalformedOnesAreDropped) {
  QGameH5Audio& audio = audioFor(10);  // VivoMini
  auto* backend = dynamic_cast<H5AudioScriptBackend*>(audio.Backend());
  ASSERT_NE(backend, nullptr);
  std::vector<std::string> out;
  // Reads the id out of the newest command. stoll stops at the closing brace, so "...:7}" gives 7.
  // It only works straight after a command whose last field is call_back_id.
  auto lastId = [&] {
    const std::string& c = script->calls.back();
    return std::stoll(c.substr(c.rfind(':') + 1));
  };
  audio.PreDownloadAudioFiles(
      {"a"}, [&] { out.push_back("ok"); }, [&](const std::string& e) { out.push_back("fail:" + e); });
  const int64_t first = lastId();
  audio.PreDownloadAudioFiles(
      {"b"}, [&] { out.push_back("ok2"); }, [&](const std::string& e) { out.push_back("fail2:" + e); });
  const int64_t second = lastId();

  engine::LogCapture log;
  const std::string id1 = std::to_string(first);
  // Each text breaks one rule: not json, not an object, id as a string, id with a fraction, no
  // success field, success as a number. Four of them carry the first request's id, so the empty
  // `out` below also shows that a malformed answer does not use up the request.
  for (const std::string& bad :
       {std::string("not json"), std::string("[1]"), R"({"call_back_id":")" + id1 + R"(","success":true})",
        R"({"call_back_id":)" + id1 + R"(.5,"success":true})", R"({"call_back_id":)" + id1 + R"(})",
        R"({"call_back_id":)" + id1 + R"(,"success":1})"}) {
    backend->OnPreDownloadAudioFilesCallBack(bad);
  }
  EXPECT_TRUE(out.empty());
  EXPECT_GE(log.count(engine::LogLevel::Error), 6u);
  // The second request is answered before the first, so routing has to go by id and not by order
  // of sending.
  backend->OnPreDownloadAudioFilesCallBack(R"({"call_back_id":)" + std::to_string(second) + R"(,"success":false})");
  backend->OnPreDownloadAudioFilesCallBack(R"({"call_back_id":)" + id1 + R"(,"success":true})");
  // The first request was settled by the line above. This repeat finds no waiting entry and ends
  // up as the "nobody waits" line checked below.
  backend->OnPreDownloadAudioFilesCallBack(R"({"call_back_id":)" + id1 + R"(,"success":true})");
  // The answer only says success:false and gives no reason, so the back-end supplies this fixed
  // text.
  EXPECT_EQ(out, (std::vector<std::string>{"fail2:js 端发生错误，请留意console 信息", "ok"}));
  // The bridge may deliver by name to the object.
  audio.PreDownloadAudioFiles(
      {"c"}, [&] { out.push_back("ok3"); }, nullptr);
  backend->gameObject().sendMessage(
      "OnPreDownloadAudioFilesCallBack",
      std::string(R"({"call_back_id":)" + std::to_string(lastId()) + R"(,"success":true})"));
  EXPECT_EQ(out.back(), "ok3");
  // Delivery by name needs the object to keep exactly this name.
  EXPECT_EQ(backend->gameObject().name(), "_QGAME_H5_AUDIO");
  EXPECT_TRUE(log.contains("nobody waits for call_back_id " + id1));

  int64_t size = -1;
  audio.GetCacheSizeAsync([&](int64_t s) { size = s; });
  // rfind with position 0 can match only at the start, so this is a prefix test; the id after it
  // is left open.
  EXPECT_EQ(script->calls.back().rfind(R"(GET_CACHE_SIZE {"call_back_id":)", 0), 0u);
  // A size given as a string is dropped, yet the request keeps waiting: the next answer uses the
  // same id and is accepted.
  backend->OnGetCacheSizeCallBack(R"({"call_back_id":)" + std::to_string(lastId()) + R"(,"size":"9"})");
  EXPECT_EQ(size, -1);
  // Larger than 32 bits can hold, so a narrowing conversion on the way would change the value.
  backend->OnGetCacheSizeCallBack(R"({"call_back_id":)" + std::to_string(lastId()) + R"(,"size":123456789012})");
  EXPECT_EQ(size, 123456789012);
}

TEST_F(H5AudioTest, WithoutAScriptLayerEveryCallIntoItIsAnError) {
  // Undoes the fixture's install before audioFor() builds the back-end.
  QGameH5Audio::InstallScriptLayer(nullptr);
  engine::LogCapture log;
  QGameH5Audio& audio = audioFor(7);
  audio.Play("u");
  // With nobody to ask, the query falls back to -1.
  EXPECT_FLOAT_EQ(audio.GetClipLength("u"), -1.0f);
  EXPECT_TRUE(log.containsExact("找不到：QGameH5Audio_CallMethod"));
  EXPECT_TRUE(log.containsExact("找不到：QGameH5Audio_GetClipLength"));
}

// ---------------------------------------------------------------- the engine back-end

std::string wavBytes(double seconds, int rate = 8000) {
  // Mono, so 1.0 s at 8000 Hz makes 8000 samples. The same arguments give the same bytes each
  // time, which lets tests call this again to learn the expected file size.
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  const auto bytes = engine::AudioClip::make("t", pcm, 1, rate)->toWav();
  return std::string(bytes.begin(), bytes.end());
}

// Encodes one second of mono sound through a scratch file and reads the file back. An empty string
// means libsndfile could not open an MP3 for writing, and the caller asserts on that.
std::string mp3Bytes(const fs::path& scratch) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* f = sf_open(scratch.c_str(), SFM_WRITE, &info);
  if (!f) return "";
  std::vector<short> pcm(22050);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<short>(8000 * std::sin(i * 0.05));
  // The count is in frames, which equals the number of samples because there is one channel.
  sf_writef_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  // Closing writes out what the encoder still holds, so it has to come before the file is read.
  sf_close(f);
  std::ifstream in(scratch, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class H5AudioKilnTest : public H5AudioTest {
 protected:
  H5AudioKilnTest() {
    // The audio system has to be there before audioFor() creates the engine back-end.
    engine::AudioSystem::install(engine, true);
    server.on("GET", "/a.wav", Reply{200, wavBytes(1.0), "audio/wav"});
    server.on("GET", "/b.wav", Reply{200, wavBytes(2.0), "audio/wav"});
    server.on("GET", "/bad.wav", Reply{200, "this is not a sound at all", "audio/wav"});
    // The last argument makes the server hold this reply until release() is called.
    server.on("GET", "/slow.wav", Reply{200, wavBytes(1.0), "audio/wav", true});
    kiln = dynamic_cast<QGameH5AudioKiln*>(audioFor(6).Backend());
  }
  std::string url(const std::string& path) const { return server.url(path); }
  bool loaded(const std::string& u) {
    // Asking for the length is enough to create the instance and start its download, so polling
    // needs no Play first. The answer stays -1 until a clip is bound.
    return pump([&] { return kiln->GetClipLength(u) > 0; });
  }
  std::vector<std::string> cacheFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(QGameH5AudioKiln::CacheFolder())) out.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted before tests compare them.
    std::sort(out.begin(), out.end());
    return out;
  }

  sdktest::RouteServer server;
  QGameH5AudioKiln* kiln = nullptr;
};

TEST_F(H5AudioKilnTest, CacheFilesAreNamedByTheUrlsMd5AndWrittenWhole) {
  // The widely published MD5 test value for "abc", which pins both the hash and its lower-case hex
  // spelling.
  EXPECT_EQ(QGameH5AudioKiln::Md5Name("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(QGameH5AudioKiln::CacheFolder(), dir / "data" / "_qgame_h5_audio");
  int ok = 0;
  kiln->PreDownloadAudioFiles(
      {url("/a.wav")}, [&] { ++ok; }, nullptr);
  // Sent before a frame has run, so it finds the first download unfinished and joins it.
  kiln->PreDownloadAudioFiles(
      {url("/a.wav")}, [&] { ++ok; }, nullptr);
  ASSERT_TRUE(pump([&] { return ok == 2; }));
  EXPECT_EQ(server.hits("/a.wav"), 1) << "one download serves both requests";
  // The exact listing also shows that no temporary file stays beside the finished one.
  EXPECT_EQ(cacheFiles(), (std::vector<std::string>{QGameH5AudioKiln::Md5Name(url("/a.wav"))}));
  EXPECT_EQ(fs::file_size(kiln->CachePath(url("/a.wav"))), wavBytes(1.0).size());

  // One cached, one missing: success once, after the missing one is there.
  kiln->PreDownloadAudioFiles(
      {url("/a.wav"), url("/b.wav")},
      [&] {
        ++ok;
        EXPECT_TRUE(fs::exists(kiln->CachePath(url("/b.wav"))));
      },
      nullptr);
  ASSERT_TRUE(pump([&] { return ok == 3; }));
  // The condition never holds, so this just runs frames for 0.05 s, time for a second success to
  // show up.
  pump([] { return false; }, 0.05);
  EXPECT_EQ(ok, 3);
  EXPECT_EQ(server.hits("/a.wav"), 1);
  int64_t size = -1;
  kiln->GetCacheSizeAsync([&](int64_t s) { size = s; });
  EXPECT_EQ(size, static_cast<int64_t>(wavBytes(1.0).size() + wavBytes(2.0).size()));

  // The list names what to keep: b.wav stays and a.wav goes.
  kiln->ClearCacheAudioFiles({url("/b.wav")});
  EXPECT_EQ(cacheFiles(), (std::vector<std::string>{QGameH5AudioKiln::Md5Name(url("/b.wav"))}));
}

TEST_F(H5AudioKilnTest, WavAndCapitalisedMp3DecodeAndAacIsRefusedPlainly) {
  const std::string mp3 = mp3Bytes(dir / "scratch.mp3");
  ASSERT_FALSE(mp3.empty()) << "libsndfile can write MP3";
  server.on("GET", "/c.MP3", Reply{200, mp3, "audio/mpeg"});
  ASSERT_TRUE(loaded(url("/a.wav")));
  EXPECT_FLOAT_EQ(kiln->GetClipLength(url("/a.wav")), 1.0f);
  // The format is judged by the extension without the query and regardless of case, so
  // "/c.MP3?v=3" counts as mp3.
  ASSERT_TRUE(loaded(url("/c.MP3?v=3")));
  // MP3 is stored in whole frames with padding, so the decoded length is only close to one second.
  EXPECT_NEAR(kiln->GetClipLength(url("/c.MP3?v=3")), 1.0f, 0.15f);

  engine::LogCapture log;
  std::string error;
  // One unsupported url refuses the whole list, and does so inside the call: the error is checked
  // without running a frame.
  kiln->PreDownloadAudioFiles({url("/a.wav"), url("/d.aac")}, nullptr, [&](const std::string& e) { error = e; });
  EXPECT_EQ(error, "只支持格式：mp3,wav");
  kiln->Play(url("/d.ogg"));
  EXPECT_FLOAT_EQ(kiln->GetClipLength(url("/d.aac")), -1.0f);
  // A refused url does not even get an instance.
  EXPECT_EQ(kiln->Find(url("/d.aac")), nullptr);
  EXPECT_EQ(server.hits("/d.aac") + server.hits("/d.ogg"), 0);
  EXPECT_TRUE(log.contains("只支持格式：mp3,wav url:"));
}

TEST_F(H5AudioKilnTest, FailedDownloadsAndUndecodableFilesLeaveNothingInTheCache) {
  engine::LogCapture log;
  std::string error;
  kiln->PreDownloadAudioFiles({url("/missing.wav")}, nullptr, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(pump([&] { return !error.empty(); }));
  EXPECT_TRUE(log.contains("下载失败：url:" + url("/missing.wav") + "  error:"));
  EXPECT_TRUE(cacheFiles().empty());
  // A signed address: the line keeps the address and masks the signature.
  error.clear();
  const std::string sig = url("/missing.mp3") + "?Expires=1&Signature=sig-SECRET-1&token=sig-SECRET-2";
  kiln->PreDownloadAudioFiles({sig}, nullptr, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(pump([&] { return !error.empty(); }));
  EXPECT_TRUE(log.contains("下载失败：url:" + url("/missing.mp3") + "?Expires=1&Signature=***&token=***"));
  // Goes through the whole capture, so the signature may not slip out in some other line either.
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  // The failed pre-download does not stop the instance from trying once itself. After that failure
  // the second Play starts no further download, so the count stays at two.
  kiln->Play(url("/missing.wav"));
  pump([] { return false; }, 0.1);
  EXPECT_FLOAT_EQ(kiln->GetCurrentTime(url("/missing.wav")), -1.0f);
  kiln->Play(url("/missing.wav"));
  pump([] { return false; }, 0.05);
  EXPECT_EQ(server.hits("/missing.wav"), 2) << "the pre-download, then the instance's one download";

  kiln->Play(url("/bad.wav"));
  ASSERT_TRUE(pump([&] { return log.contains("音频加载失败..." + url("/bad.wav") + " error:"); }));
  EXPECT_FALSE(fs::exists(kiln->CachePath(url("/bad.wav")))) << "an undecodable file leaves the cache";
  EXPECT_FLOAT_EQ(kiln->GetClipLength(url("/bad.wav")), -1.0f);

  // A cache that cannot be written (a plain file stands where the folder was): the download fails
  // with its own text and leaves nothing behind.
  fs::remove_all(QGameH5AudioKiln::CacheFolder());
  // The unnamed stream closes at the end of the statement, so the blocking file is in place before
  // the download begins.
  std::ofstream(QGameH5AudioKiln::CacheFolder()) << "in the way";
  error.clear();
  kiln->PreDownloadAudioFiles({url("/b.wav")}, nullptr, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(pump([&] { return !error.empty(); }));
  EXPECT_EQ(error,
            "下载失败：url:" + url("/b.wav") + "  error:缓存到本地失败：" + kiln->CachePath(url("/b.wav")).string());
  // The back-end must not delete the obstacle to make room for its folder.
  EXPECT_TRUE(fs::is_regular_file(QGameH5AudioKiln::CacheFolder()));
}

TEST_F(H5AudioKilnTest, ActionsBeforeTheClipWaitAndPlaybackFollowsPauseStopAndSeek) {
  const std::string a = url("/b.wav");
  // This first question already creates the instance; -1 means that no clip is bound yet.
  EXPECT_FLOAT_EQ(kiln->GetClipLength(a), -1.0f);
  kiln->SetVolume(a, 0.5f);
  kiln->Play(a);
  ASSERT_TRUE(loaded(a));
  H5AudioInstance* inst = kiln->Find(a);
  ASSERT_NE(inst, nullptr);
  EXPECT_TRUE(inst->IsPlaying()) << "the queued Play ran when the clip was bound";
  EXPECT_FLOAT_EQ(kiln->GetVolume(a), 0.5f);
  EXPECT_EQ(inst->gameObject().name(), "H5AudioInstance-b.wav");

  engine::AudioSystem::update(0.5f);
  kiln->Pause(a);
  const float pausedAt = kiln->GetCurrentTime(a);
  EXPECT_GE(pausedAt, 0.5f);
  // Half a second passes while paused. If the position were not held, playback would go on near
  // pausedAt + 0.5 instead of pausedAt.
  engine::AudioSystem::update(0.5f);
  kiln->Play(a);
  EXPECT_NEAR(kiln->GetCurrentTime(a), pausedAt, 0.01f) << "resumes where it paused";
  kiln->Stop(a);
  kiln->Play(a);
  EXPECT_NEAR(kiln->GetCurrentTime(a), 0.0f, 0.01f) << "starts again from 0";
  // b.wav lasts 2 s, so 1.25 lies inside the clip.
  kiln->Seek(a, 1.25f);
  EXPECT_NEAR(kiln->GetCurrentTime(a), 1.25f, 0.01f);
  kiln->Stop(a);
  kiln->Seek(a, 1.0f);
  EXPECT_FALSE(inst->IsPlaying());
  EXPECT_NEAR(kiln->GetCurrentTime(a), 0.0f, 0.01f) << "a seek on a stopped sound does nothing";

  kiln->Destroy(a);
  EXPECT_EQ(kiln->Find(a), nullptr);
}

TEST_F(H5AudioKilnTest, BackgroundMusicPlaysOneTrackAndStopsOneStillLoading) {
  const std::string a = url("/a.wav"), b = url("/b.wav"), slow = url("/slow.wav");
  // Both clips are bound beforehand, so the PlayBgm calls take effect at once and can be checked
  // without pumping.
  ASSERT_TRUE(loaded(a));
  ASSERT_TRUE(loaded(b));
  kiln->PlayBgm(a);
  kiln->PlayBgm(b);
  EXPECT_FALSE(kiln->Find(a)->IsPlaying());
  EXPECT_TRUE(kiln->Find(b)->IsPlaying());
  EXPECT_TRUE(kiln->Find(b)->AudioSource->loop());
  kiln->StopBgm();
  EXPECT_FALSE(kiln->Find(a)->IsPlaying());
  EXPECT_FALSE(kiln->Find(b)->IsPlaying());

  kiln->PlayBgm(slow);  // its file is still on its way
  // Waiting until the server holds the request makes sure the slow track really is loading when it
  // gets replaced.
  ASSERT_TRUE(pump([&] { return server.holding() == 1; }));
  kiln->PlayBgm(a);
  server.release();
  ASSERT_TRUE(loaded(slow));
  EXPECT_FALSE(kiln->Find(slow)->IsPlaying()) << "the late track stays silent";
  EXPECT_TRUE(kiln->Find(a)->IsPlaying());
  // One entry for each of a, b and slow; playing a a second time adds none. Destroy below takes
  // slow out again.
  EXPECT_EQ(kiln->Bgms.size(), 3u);
  kiln->Destroy(slow);
  EXPECT_EQ(kiln->Bgms.size(), 2u);
}

}  // namespace
