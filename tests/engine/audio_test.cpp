// Clips, voices, sources and the listener on the null mixer (and once on SDL_mixer's dummy
// device): timing follows the frame's real time in whole samples, whatever the backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// The length is in frames, so stereo needs two samples for each. Silence will do because these
// tests look at timing and state, not at what is heard.
AudioClipRef silence(int64_t frames, int channels = 1, int rate = 44100) {
  return AudioClip::make("test", std::vector<int16_t>(static_cast<size_t>(frames * channels), 0), channels, rate);
}

// Frames until the voice stops, counting the frame in which it was started as 0.
int framesUntilStopped(Engine& engine, AudioSystem::VoiceId v, int limit = 10000) {
  // Steps the engine first and looks afterwards, so a voice that ends in the very next frame gives
  // 1. One that outlives the limit gives -1, which fails the caller's comparison instead of
  // hanging the run.
  for (int n = 1; n <= limit; ++n) {
    engine.frame();
    if (!AudioSystem::exists(v)) return n;
  }
  return -1;
}

// Every test gets its own engine, but the audio system and the listener are process-wide, so SetUp
// and TearDown put them into a known state.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture quiet;
    // The true asks for the null mixer, so no sound device is needed and voices advance only as
    // the engine's frames do.
    AudioSystem::install(engine, true);
    AudioListener::setVolume(1);
  }
  // Runs before the engine member is destroyed, so no voice started by one test is left for the
  // next.
  void TearDown() override { AudioSystem::stopAll(); }

  GameObject& object(const std::string& name = "speaker") { return SceneManager::activeScene().createObject(name); }
  Engine engine;
};

}  // namespace

// The samples column counts all channels together. 44100 stereo samples are 22050 frames, and 7
// are 3 frames, the odd sample making no frame of its own. Length is frames over the clip's own
// rate: 11025 at 22050 Hz is again 0.5 s.
TEST(AudioClipTest, LengthIsFramesOverRateWithoutADevice) {
  struct Case {
    int64_t samples;
    int channels, rate;
    int64_t frames;
    float length;
  };
  const std::vector<Case> table = {
      {22050, 1, 44100, 22050, 0.5f}, {44100, 2, 44100, 22050, 0.5f}, {11025, 1, 22050, 11025, 0.5f},
      {13230, 1, 44100, 13230, 0.3f}, {0, 1, 44100, 0, 0.0f},         {7, 2, 44100, 3, 3.0f / 44100},
  };
  for (const Case& c : table) {
    auto clip = AudioClip::make("c", std::vector<int16_t>(static_cast<size_t>(c.samples)), c.channels, c.rate);
    EXPECT_EQ(clip->frames(), c.frames) << c.samples;
    EXPECT_EQ(clip->length(), c.length) << c.samples;
  }
}

// A deferred clip: its length is there at once, its samples are made once on first ask, however
// many threads ask, and a renderer that misses the length is padded or cut to it.
TEST(AudioClipTest, DeferredClipRendersOnceOnFirstAsk) {
  // The frames are what the clip promises; made is how many samples the renderer really returns.
  struct Case {
    int64_t frames;
    size_t made;
  };
  for (const Case& c : std::vector<Case>{{1000, 1000}, {1000, 10}, {1000, 5000}, {0, 0}}) {
    std::atomic<int> calls{0};
    // The lambda holds calls and c by reference, so neither may go out of scope before the clip
    // has rendered. The counter is atomic because the renderer runs on whichever thread asks
    // first.
    auto clip = AudioClip::deferred("later", c.frames, [&] {
      ++calls;
      return std::vector<int16_t>(c.made, 7);
    });
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), static_cast<double>(c.frames) / 44100);
    // A clip of no frames has nothing to make and counts as rendered from the start, so its
    // renderer is not called at all.
    EXPECT_EQ(clip->rendered(), c.frames == 0);
    EXPECT_EQ(calls, 0) << "nothing made before somebody listens";
    std::vector<std::thread> askers;
    // Four threads race for the first ask. Each must get the full vector, so the losers have to
    // wait for the winner's render instead of reading a half-made one.
    for (int i = 0; i < 4; ++i) askers.emplace_back([&] { EXPECT_EQ(clip->pcm().size(), size_t(c.frames)); });
    for (auto& t : askers) t.join();
    EXPECT_EQ(calls, c.frames > 0 ? 1 : 0);
    EXPECT_TRUE(clip->rendered());
    if (c.frames > 0) {
      EXPECT_EQ(clip->pcm().front(), 7);
      // With 10 samples made out of 1000 the rest is padded with 0, so the last is 0; with 5000
      // made the surplus is cut and the last is still 7.
      EXPECT_EQ(clip->pcm().back(), c.made >= size_t(c.frames) ? 7 : 0);
    }
  }
}

TEST(AudioClipTest, WavRoundTripKeepsEverySample) {
  std::vector<int16_t> pcm;
  // A ramp from -32000 through zero up to 32666 at i = 298, so both signs and both bytes of a
  // sample must survive. Taken as stereo, the 300 samples are 150 frames.
  for (int i = 0; i < 300; ++i) pcm.push_back(static_cast<int16_t>(i * 217 - 32000));
  auto clip = AudioClip::make("tone", pcm, 2, 22050);
  std::string error;
  auto back = AudioClip::fromWav("tone", clip->toWav(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->pcm(), pcm);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->sampleRate(), 22050);
  EXPECT_EQ(back->length(), clip->length());
}

// Starts from one good file and spoils a single thing in each row, so the message can be tied to
// the fault.
TEST(AudioClipTest, DamagedOrUnsupportedWavFilesAreRefused) {
  const std::vector<uint8_t> good = silence(10)->toWav();
  // Writes over a copy, so the good file stays whole for the next row. The bytes must fit between
  // the offset and the end.
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> w = good;
    std::copy(bytes.begin(), bytes.end(), w.begin() + static_cast<long>(at));
    return w;
  };
  // Offsets follow the standard WAV header: 12 chunk name, 16 chunk size, 20 format tag, 22
  // channels, 24 sample rate, 32 block size. Numbers are little-endian, so FF FF FF 7F claims a
  // chunk of 2147483647 bytes, far past the end. A block of 4 bytes contradicts mono 16-bit, which
  // needs 2. The cut at 36 ends just before the data chunk.
  const std::vector<std::pair<std::vector<uint8_t>, std::string>> table = {
      {{}, "not a RIFF"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 20), "damaged format chunk"},
      {patched(12, {'j', 'u', 'n', 'k'}), "no format chunk"},  // an unknown chunk is skipped
      {patched(16, {0xFF, 0xFF, 0xFF, 0x7F}), "damaged format chunk"},
      {patched(20, {2, 0}), "only 8/16/24-bit PCM"},  // format tag 2 (ADPCM)
      {patched(22, {3, 0}), "only mono and stereo"},  // three channels
      {patched(24, {0x10, 0, 0, 0}), "sample rate"},  // 16 Hz
      {patched(32, {4, 0}), "inconsistent block size"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
  };
  for (const auto& [bytes, want] : table) {
    std::string error;
    EXPECT_FALSE(AudioClip::fromWav("bad", bytes, &error)) << want;
    EXPECT_NE(error.find(want), std::string::npos) << want << " -> " << error;
  }
  // A file cut short inside its data keeps the whole frames it has.
  std::vector<uint8_t> cut(good.begin(), good.end() - 5);
  // Ten mono frames are 20 bytes of data; 5 fewer leave 15, which is 7 whole frames and one stray
  // byte that is dropped. Leaving out the error argument is allowed.
  auto clip = AudioClip::fromWav("cut", cut);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 7);
}

TEST_F(AudioTest, NullMixerFinishesAOneShotAfterExactlyItsLength) {
  EXPECT_EQ(AudioSystem::backend(), AudioBackend::Null);
  struct Case {
    int64_t frames;
    int expectFrames;  // 735 samples per 1/60 s frame
  };
  // The count is the length over 735, rounded up: 735 ends in 1 frame, 736 needs a second. An
  // empty clip still takes 1, because a voice is removed by a frame and not at its start.
  const std::vector<Case> table = {{22050, 30}, {4410, 6}, {735, 1}, {736, 2}, {1000, 2}, {0, 1}};
  for (const Case& c : table) {
    const auto v = AudioSystem::playOneShot(silence(c.frames));
    EXPECT_TRUE(AudioSystem::isPlaying(v));
    EXPECT_EQ(framesUntilStopped(engine, v), c.expectFrames) << c.frames;
  }
}

TEST_F(AudioTest, SoundRunsOnRealTimeWhileTheGameIsPaused) {
  // The time scale is global and outlives the engine's frames, so it is set back to 1 at the end.
  Time::setTimeScale(0);
  // As many samples as half a second at 44100 Hz, but at this rate they last a full second, so 60
  // frames shows that the clip's own rate is used.
  const auto v = AudioSystem::playOneShot(silence(22050, 1, 22050));  // one second at 22050 Hz
  EXPECT_EQ(framesUntilStopped(engine, v), 60);
  // Uneven real frames still end it on the frame that reaches its length.
  const auto w = AudioSystem::playOneShot(silence(44100));
  // The three frames give 17640 + 22050 + 4410 = 44100 samples, exactly the clip. After the first
  // two it is still 4410 short.
  engine.frame(0.4f);
  engine.frame(0.5f);
  EXPECT_TRUE(AudioSystem::isPlaying(w));
  engine.frame(0.1f);
  EXPECT_FALSE(AudioSystem::exists(w));
  Time::setTimeScale(1);
}

TEST_F(AudioTest, SourcePlaysPausesLoopsAndSeeks) {
  AudioSource& src = object().addComponent<AudioSource>(silence(22050));  // half a second
  src.play();
  engine.runFrames(10);
  EXPECT_TRUE(src.isPlaying());
  // 10 frames × 735 samples.
  EXPECT_EQ(src.timeSamples(), 7350);
  src.pause();
  engine.runFrames(100);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(src.isPaused());
  EXPECT_EQ(src.timeSamples(), 7350);  // paused, not advanced
  src.unpause();
  // The 7350 samples played before the pause and 20 × 735 = 14700 after it make 22050, the whole
  // clip, so this ends it on the last frame.
  engine.runFrames(20);
  EXPECT_FALSE(src.isPlaying());  // 30 frames of playing in all: finished
  // A source that has run out goes back to the start; it does not stay at the end.
  EXPECT_EQ(src.time(), 0.0f);

  src.setLoop(true);
  src.play();
  engine.runFrames(40);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.timeSamples(), 40 * 735 - 22050);  // wrapped once
  src.setTime(0.25f);
  EXPECT_EQ(src.timeSamples(), 11025);
  // Turning the loop off while playing leaves the voice running to the end of its current pass.
  // From 11025 there are 11025 samples left, 15 frames: still playing after 14, gone after one
  // more.
  src.setLoop(false);
  engine.runFrames(14);
  EXPECT_TRUE(src.isPlaying());
  engine.runFrames(1);
  EXPECT_FALSE(src.isPlaying());  // a quarter second after the seek

  src.play();
  // Stopping acts at once: both checks pass without a frame in between.
  src.stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.time(), 0.0f);
}

TEST_F(AudioTest, PlayRestartsAndChangingTheClipStops) {
  AudioSource& src = object().addComponent<AudioSource>(silence(22050));
  src.play();
  engine.runFrames(20);
  // The clip lasts 30 frames and 20 have gone. Without the restart it would end after 10 more, so
  // still playing 29 frames on proves that it began again.
  src.play();  // from the beginning again
  EXPECT_EQ(src.timeSamples(), 0);
  engine.runFrames(29);
  EXPECT_TRUE(src.isPlaying());
  // The old clip's voice has to go with it, or a source would keep sounding something it no longer
  // holds. The count of 0 also shows that the restart above left no second voice behind.
  src.setClip(silence(100));
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(AudioSystem::voiceCount(), 0u);
}

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheirSource) {
  GameObject& o = object();
  AudioSource& src = o.addComponent<AudioSource>();
  src.playOneShot(silence(44100));
  src.playOneShot(silence(44100));
  // 735 samples is one frame, so this shot alone is gone after the next one and the other two play
  // on.
  src.playOneShot(silence(735));
  EXPECT_EQ(AudioSystem::voiceCount(), 3u);
  engine.frame();
  EXPECT_EQ(AudioSystem::voiceCount(), 2u);
  EXPECT_FALSE(src.isPlaying());  // one-shots are not the source's clip
  o.setActive(false);             // disabling stops them
  EXPECT_EQ(AudioSystem::voiceCount(), 0u);

  GameObject& p = object("other");
  AudioSource& s2 = p.addComponent<AudioSource>(silence(44100));
  // A looping voice never ends by itself, and the one-shot has 60 frames to run, so both being
  // gone after one frame can only come from the destroyed object.
  s2.setLoop(true);
  s2.play();
  s2.playOneShot(silence(44100));
  destroy(p);
  // The removal is carried out by a frame, so the count is read after one.
  engine.frame();
  EXPECT_EQ(AudioSystem::voiceCount(), 0u);  // removed with its object
}

TEST_F(AudioTest, ThrowAwaySourceGoesAtTheFrameItsSoundEnds) {
  // The fire-and-forget pattern: a fresh object plays a clip and is removed after the clip's length.
  AudioClipRef clip = silence(13230);  // 0.3 s: 18 frames
  GameObject& temp = object("Temporary AudioSource");
  AudioSource& src = temp.addComponent<AudioSource>(clip);
  src.setSpatialBlend(0);
  src.play();
  // Two clocks must agree here: the removal counts seconds and the voice counts samples. Both have
  // to reach 0.3 s on frame 18.
  destroy(temp, clip->length());
  // Turns false once the source is destroyed. The loop has to go through it, since src would be a
  // dangling reference by then.
  Ref<AudioSource> ref(src);
  int frames = 0;
  while (ref && frames < 100) {
    engine.frame();
    ++frames;
    if (ref) {
      // As long as the source exists it must still be sounding, so the object never outlasts its
      // clip by a silent frame.
      EXPECT_TRUE(ref->isPlaying()) << frames;
    }
  }
  // 13230 / 735 = 18. Fewer would cut the sound short, and 100 would mean the object was never
  // removed.
  EXPECT_EQ(frames, 18);
  EXPECT_EQ(AudioSystem::voiceCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeAndDisabledSources) {
  GameObject& o = SceneManager::activeScene().createObject("music");
  // Switched off before the source is added, so that play-on-awake can be set before the object
  // first becomes active.
  o.setActive(false);
  AudioSource& src = o.addComponent<AudioSource>(silence(44100));
  src.setPlayOnAwake(true);
  EXPECT_FALSE(src.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(src.isPlaying());
  o.setActive(false);
  LogCapture log;
  // Playing on an inactive object is refused with a log message, not put off until the object is
  // active again.
  src.play();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(log.contains("cannot play"));
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndSilencesWithoutStopping) {
  // The volume is held to 0 to 1: 2 becomes 1 and -1 becomes 0. The one-shot below therefore
  // starts at zero volume and must still advance 30 × 735 = 22050 samples.
  AudioListener::setVolume(2);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::setVolume(-1);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  const auto v = AudioSystem::playOneShot(silence(44100));
  engine.runFrames(30);
  EXPECT_TRUE(AudioSystem::isPlaying(v));
  EXPECT_EQ(AudioSystem::position(v), 22050);
  AudioListener::setVolume(1);
}

// What is heard is the voice's own volume times its group's times the listener's, and it is read
// here without running a frame. Sources and loose one-shots belong to Effects unless told
// otherwise.
TEST_F(AudioTest, GroupVolumesScaleTheirVoicesUnderTheListener) {
  AudioSource& music = engine::SceneManager::activeScene().createObject("Music").addComponent<AudioSource>(silence(44100));
  music.setGroup(AudioGroup::Music);
  music.setVolume(0.6f);
  music.setLoop(true);
  music.play();
  AudioSource& fx = engine::SceneManager::activeScene().createObject("Fx").addComponent<AudioSource>(silence(44100));
  fx.play();
  fx.playOneShot(silence(4410), 0.5f);
  const AudioSystem::VoiceId loose = AudioSystem::playOneShot(silence(4410), 0.8f);
  struct Case {
    float music, effects, listener;
  } cases[] = {{1, 1, 1}, {0.4f, 1, 1}, {0.4f, 0.25f, 1}, {0, 1, 0.5f}, {0.4f, 0.25f, 0}, {0.4f, 0.25f, 1}};
  // The last two rows take the listener to 0 and back to 1 with the groups unchanged, so a mute
  // that overwrote a group volume would show up in the final row. That row also leaves Music at
  // 0.4 and Effects at 0.25 for the checks below.
  for (const Case& c : cases) {
    AudioSystem::setGroupVolume(AudioGroup::Music, c.music);
    AudioSystem::setGroupVolume(AudioGroup::Effects, c.effects);
    AudioListener::setVolume(c.listener);
    EXPECT_NEAR(music.heardVolume(), 0.6f * c.music * c.listener, 1e-6f);
    EXPECT_NEAR(fx.heardVolume(), c.effects * c.listener, 1e-6f);
    EXPECT_NEAR(AudioSystem::gain(loose), 0.8f * c.effects * c.listener, 1e-6f) << "a loose one-shot is an effect";
  }
  // Muting by the listener keeps the group volumes, and the voices play on.
  AudioListener::setVolume(0);
  EXPECT_FLOAT_EQ(AudioSystem::groupVolume(AudioGroup::Music), 0.4f);
  EXPECT_FLOAT_EQ(AudioSystem::groupVolume(AudioGroup::Effects), 0.25f);
  EXPECT_TRUE(music.isPlaying());
  AudioListener::setVolume(1);
  // 0.6 × 0.4 × 1: the music's own volume, its group and the listener.
  EXPECT_NEAR(music.heardVolume(), 0.24f, 1e-6f);
  // A source that moves to another group takes its voices along.
  fx.setGroup(AudioGroup::Music);
  EXPECT_NEAR(fx.heardVolume(), 0.4f, 1e-6f);
  AudioSystem::setGroupVolume(AudioGroup::Music, 2);
  EXPECT_EQ(AudioSystem::groupVolume(AudioGroup::Music), 1.0f) << "clamped";
  EXPECT_NEAR(fx.heardVolume(), 1.0f, 1e-6f);
  // Group volumes are shared by the whole process, so they are put back to full. Music is already
  // at 1 from the clamp above.
  AudioSystem::setGroupVolume(AudioGroup::Effects, 1);
  AudioListener::setVolume(1);
}

TEST_F(AudioTest, SuspendedMixerFreezesEveryVoice) {
  const auto v = AudioSystem::playOneShot(silence(44100));
  engine.runFrames(10);
  AudioSystem::setSuspended(true);
  // 100 frames would finish the one-second clip, so a position still at 10 × 735 = 7350 shows that
  // suspension holds the voice itself. The 50 frames afterwards complete its 60.
  engine.runFrames(100);
  EXPECT_EQ(AudioSystem::position(v), 7350);
  AudioSystem::setSuspended(false);
  engine.runFrames(50);
  EXPECT_FALSE(AudioSystem::exists(v));
}

// SDL_mixer on SDL's dummy sound driver (no real device): the same timing as the null mixer, and
// the device paths (seeks into loops, converted clips, pausing, suspension) run under the sanitizers.
TEST(AudioSdlTest, SdlMixerKeepsTheNullMixersTiming) {
  // Has to come before the install below, as SDL reads the variable when it opens its audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  {
    LogCapture log;
    AudioSystem::install(engine, false);
  }
  // An SDL build may lack the dummy driver. The backend is then something other than SDL, and
  // there is nothing here to compare.
  if (AudioSystem::backend() != AudioBackend::Sdl) GTEST_SKIP() << "no dummy sound driver";
  EXPECT_EQ(AudioSystem::backendName(), "SDL_mixer");

  std::vector<int16_t> tone(22050);
  // A sawtooth from -15000 to 14700 repeating every 100 samples, 441 Hz, so the device paths carry
  // real samples instead of silence.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i % 100) * 300 - 15000);
  auto mono = AudioClip::make("mono", tone);
  std::vector<int16_t> twice = tone;
  // Two copies end to end, 44100 samples, are read as interleaved stereo: 22050 frames, a full
  // second at 22050 Hz.
  twice.insert(twice.end(), tone.begin(), tone.end());
  auto stereo = AudioClip::make("stereo", twice, 2, 22050);  // one second, converted for the device

  const auto shot = AudioSystem::playOneShot(mono);
  const auto other = AudioSystem::playOneShot(stereo);
  GameObject& o = SceneManager::activeScene().createObject("music");
  AudioSource& src = o.addComponent<AudioSource>(mono);
  src.setLoop(true);
  src.play();
  src.setTime(0.1f);  // a loop from mid-clip
  engine.runFrames(29);
  EXPECT_TRUE(AudioSystem::isPlaying(shot));
  src.pause();
  // Suspended and resumed with no frame between, so the one-shots lose no time and still end on
  // schedule.
  AudioSystem::setSuspended(true);
  AudioSystem::setSuspended(false);
  src.unpause();
  AudioListener::setVolume(0.5f);
  engine.frame();
  EXPECT_FALSE(AudioSystem::exists(shot));  // 30 frames, as on the null mixer
  // The stereo clip lasts 60 frames and is only halfway; a clip timed by its count of frames
  // instead of its rate would be over by now.
  EXPECT_TRUE(AudioSystem::isPlaying(other));
  std::vector<AudioSystem::VoiceId> many;
  for (int i = 0; i < 40; ++i) many.push_back(AudioSystem::playOneShot(mono));  // more than the first channels
  engine.runFrames(30);
  // The last one started is the likeliest to be left without a channel, so it stands for the rest:
  // it too must end after its 30 frames.
  EXPECT_FALSE(AudioSystem::exists(many.back()));
  EXPECT_TRUE(src.isPlaying());
  src.setLoop(false);
  src.stop();
  AudioListener::setVolume(1);
  // Closes the device while the engine still exists, after which the system reports the null mixer
  // again.
  AudioSystem::shutdown();
  EXPECT_EQ(AudioSystem::backend(), AudioBackend::Null);
}
