/*
 * Makes immutable 16-bit clips from samples, floats, a render function or WAV bytes, and writes
 * them back out as WAV. make, fromFloat and fromWav all end in the sample constructor, which
 * repairs a bad channel count or rate and fixes the frame count. The deferred constructor
 * delegates to it with no samples, then sets the promised length and keeps the render function.
 * From then on pcm() is the gate to the samples: the first call renders them under a once flag,
 * later calls only check that they are ready, and toWav goes through it too.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_nextClipId{1};

uint32_t readU32(const uint8_t* p) {
  // WAV numbers are little-endian: bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to
  // unsigned before its shift, since a byte of 128 or more moved up 24 bits does not fit an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t readU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

int16_t toPcm16(float v) {
  // NaN would pass through clamp unchanged and lround gives no defined result for it, so it
  // becomes silence first.
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -1.0f, 1.0f);
  // Scaling by 32767 on both sides keeps +1 within int16: 1 gives 32767, -1 gives -32767 and 0.5
  // gives 16384.
  return static_cast<int16_t>(std::lround(v * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int sampleRate)
    : name_(std::move(name)), pcm_(std::move(pcm)), channels_(channels), sampleRate_(sampleRate), id_(g_nextClipId++) {
  if (channels_ < 1 || channels_ > 2) {
    Log::error("[audio] clip \"" + name_ + "\" has " + std::to_string(channels_) + " channels; read as mono");
    channels_ = 1;
  }
  if (sampleRate_ < 8000 || sampleRate_ > 192000) {
    Log::error("[audio] clip \"" + name_ + "\" has a sample rate of " + std::to_string(sampleRate_) + "; read as " +
               std::to_string(kDefaultSampleRate));
    sampleRate_ = kDefaultSampleRate;
  }
  // Drops a trailing half frame, so five stereo samples become four and frames_ is 2. The channel
  // count must already be repaired here, as zero would divide by zero.
  pcm_.resize(pcm_.size() - pcm_.size() % static_cast<size_t>(channels_));
  frames_ = static_cast<int64_t>(pcm_.size() / static_cast<size_t>(channels_));
}

AudioClip::AudioClip(std::string name, int64_t frames, Renderer render, int sampleRate)
    : AudioClip(std::move(name), std::vector<int16_t>{}, 1, sampleRate) {
  frames_ = std::max<int64_t>(frames, 0);
  if (render && frames_ > 0) {
    render_ = std::move(render);
    ready_ = false;
  } else {
    // Without a render function the clip is silence of the promised length and counts as rendered.
    pcm_.assign(static_cast<size_t>(frames_), 0);
  }
}

AudioClipRef AudioClip::deferred(std::string name, int64_t frames, Renderer render, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), frames, std::move(render), sampleRate);
}

const std::vector<int16_t>& AudioClip::pcm() const {
  // This acquire pairs with the release store below: a thread that sees ready_ true also sees the
  // finished pcm_. If render_ throws, the once flag stays open and the next caller tries again.
  if (!ready_.load(std::memory_order_acquire)) {
    std::call_once(made_, [this] {
      std::vector<int16_t> made = render_();
      made.resize(static_cast<size_t>(frames_), 0);
      pcm_ = std::move(made);
      render_ = nullptr;
      ready_.store(true, std::memory_order_release);
    });
  }
  return pcm_;
}

bool AudioClip::rendered() const {
  return ready_.load(std::memory_order_acquire);
}

AudioClipRef AudioClip::make(std::string name, std::vector<int16_t> pcm, int channels, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(pcm), channels, sampleRate);
}

std::vector<int16_t> AudioClip::toPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), toPcm16);
  return pcm;
}

AudioClipRef AudioClip::fromFloat(std::string name, const std::vector<float>& samples, int channels, int sampleRate) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), toPcm16);
  return make(std::move(name), std::move(pcm), channels, sampleRate);
}

AudioClipRef AudioClip::fromWav(std::string name, std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [&](const char* why) -> AudioClipRef {
    if (error) *error = why;
    return nullptr;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF/WAVE file");
  }
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  bool haveFmt = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const size_t size = readU32(chunk + 4);
    const size_t avail = bytes.size() - pos - 8;
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) return fail("damaged format chunk");
      format = readU16(body);
      channels = readU16(body + 2);
      rate = readU32(body + 4);
      blockAlign = readU16(body + 12);
      bits = readU16(body + 14);
      if (format == 0xFFFE && size >= 26) format = readU16(body + 24);  // extensible: the sub-format
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = body;
      dataSize = std::min(size, avail);  // a truncated file keeps what it has
      break;
    }
    if (size > avail) return fail("damaged chunk");
    // Chunks are padded to an even length that size leaves out: a 5-byte body moves pos by 14.
    pos += 8 + size + (size & 1);
  }
  if (!haveFmt) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  if (channels < 1 || channels > 2) return fail("only mono and stereo are supported");
  if (rate < 8000 || rate > 192000) return fail("unsupported sample rate");
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) return fail("only 8/16/24-bit PCM and 32-bit float are supported");
  const size_t bytesPerSample = bits / 8;
  // Equality also rules out a zero blockAlign, which the next line divides by.
  if (blockAlign != bytesPerSample * channels) return fail("inconsistent block size");
  // Counts whole frames only: 10 bytes of 16-bit stereo make 2 frames, so 4 samples.
  const size_t count = dataSize / blockAlign * channels;
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = data + i * bytesPerSample;
    switch (bits) {
      case 8:
        // 8-bit WAV is unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255 gives
        // 32512.
        out[i] = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
        break;
      case 16:
        out[i] = static_cast<int16_t>(readU16(s));
        break;
      case 24:
        out[i] = static_cast<int16_t>(readU16(s + 1));
        break;
      default: {
        float f;
        const uint32_t u = readU32(s);
        std::memcpy(&f, &u, 4);
        out[i] = toPcm16(f);
      }
    }
  }
  return make(std::move(name), std::move(out), channels, static_cast<int>(rate));
}

std::vector<uint8_t> AudioClip::toWav() const {
  std::vector<uint8_t> out;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm().size() * 2);
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the file's first 8 bytes, so it is the 44-byte header less 8 plus the
  // data: 100 mono frames give 200 data bytes and 236 here.
  putU32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putU32(out, 16);
  putU16(out, 1);
  putU16(out, static_cast<uint16_t>(channels_));
  putU32(out, static_cast<uint32_t>(sampleRate_));
  putU32(out, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
  putU16(out, static_cast<uint16_t>(channels_ * 2));
  putU16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  putU32(out, dataBytes);
  for (int16_t s : pcm()) putU16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace engine
