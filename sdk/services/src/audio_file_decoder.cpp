/*
 * Decodes a whole audio file held in memory into a clip of 16-bit samples. The URL's extension
 * selects the expected format, and the decoder then checks that the content agrees with it.
 * libsndfile reads the bytes through a small set of callbacks that act like a file, and the
 * samples are collected block by block. Failures return null with a reason in `error`.
 */
#include "sdk/services/src/audio_file_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace QGame::detail {

// The query is cut first, so its dots do not count: "a/Song.MP3?v=1.2" becomes "a/Song.MP3", then
// "Song.MP3", then "mp3".
AudioFileFormat AudioFormatOfUrl(std::string_view url) {
  const size_t end = url.find_first_of("?#");
  std::string_view path = url.substr(0, end);
  // Dropping the folders keeps "v1.2/song" from being read as having the extension "2/song".
  const size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path = path.substr(slash + 1);
  const size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos) return AudioFileFormat::Unsupported;
  std::string ext(path.substr(dot + 1));
  // std::tolower is undefined for negative values, hence the cast to unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "mp3") return AudioFileFormat::Mpeg;
  if (ext == "wav") return AudioFileFormat::Wav;
  if (ext == "aac") return AudioFileFormat::Aac;
  return AudioFileFormat::Unsupported;
}

// AAC has no decoder in the libraries this build uses.
bool CanDecode(AudioFileFormat format) {
  return format == AudioFileFormat::Mpeg || format == AudioFileFormat::Wav;
}

std::string UnsupportedFormatError() {
  return "只支持格式：mp3,wav";
}

namespace {
// The read position over borrowed bytes, which must outlive the open sound file. `at` stays
// between 0 and the size.
struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  sf_count_t at = 0;
};
sf_count_t vLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}
// Targets outside the data are clamped: with 100 bytes and `at` 40, moving by 80 from the current
// position ends at 100, not 120.
sf_count_t vSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes->size());
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : size + offset;
  f->at = std::clamp<sf_count_t>(to, 0, size);
  return f->at;
}
// Returns fewer bytes near the end, and 0 there: with 100 bytes and `at` 90, a request for 32
// copies 10.
sf_count_t vRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes->size());
  const sf_count_t n = std::clamp<sf_count_t>(size - f->at, 0, count);
  if (n > 0) std::memcpy(ptr, f->bytes->data() + f->at, static_cast<size_t>(n));
  f->at += n;
  return n;
}
sf_count_t vWrite(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t vTell(void* user) {
  return static_cast<MemoryFile*>(user)->at;
}
}  // namespace

engine::AudioClipRef DecodeAudioFile(const std::string& name, const std::vector<uint8_t>& bytes, AudioFileFormat format,
                                     std::string& error) {
  if (!CanDecode(format)) {
    error = UnsupportedFormatError();
    return nullptr;
  }
  if (bytes.empty()) {
    error = "empty file";
    return nullptr;
  }
  SF_VIRTUAL_IO io{vLength, vSeek, vRead, vWrite, vTell};
  MemoryFile file{&bytes};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) {
    // With no handle to ask, passing null fetches the error of the failed open.
    error = std::string("cannot decode: ") + sf_strerror(nullptr);
    return nullptr;
  }
  // The mask removes the sample encoding and byte order, leaving the container type to compare.
  const int major = info.format & SF_FORMAT_TYPEMASK;
  const bool wanted =
      format == AudioFileFormat::Wav ? (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) : major == SF_FORMAT_MPEG;
  if (!wanted || info.channels < 1 || info.samplerate < 8000 || info.samplerate > 192000) {
    sf_close(sf);
    error = "the file is not the format its name says, or its sample rate is out of range";
    return nullptr;
  }
  // Long files are capped (an hour of audio) so a hostile header cannot ask for unbounded memory.
  constexpr sf_count_t kMaxFrames = static_cast<sf_count_t>(3600) * 192000;
  std::vector<int16_t> all;
  // libsndfile counts frames here, not samples, so the block needs 4096 times the channel count.
  std::vector<int16_t> block(static_cast<size_t>(4096) * static_cast<size_t>(info.channels));
  sf_count_t total = 0;
  const int outChannels = std::min(info.channels, 2);
  for (;;) {
    const sf_count_t got = sf_readf_short(sf, block.data(), 4096);
    if (got <= 0) break;
    total += got;
    // The cap is 691,200,000 frames, which a 48000 Hz file reaches after four hours.
    if (total > kMaxFrames) {
      sf_close(sf);
      error = "the file is too long";
      return nullptr;
    }
    for (sf_count_t i = 0; i < got; ++i) {
      // Samples are interleaved: with 6 channels, frame 2 starts at index 12, and samples 12 and
      // 13 are kept.
      const int16_t* frame = block.data() + i * info.channels;
      all.push_back(frame[0]);
      if (outChannels == 2) all.push_back(frame[1]);
    }
  }
  // The error must be read before closing, which frees the handle.
  const int err = sf_error(sf);
  sf_close(sf);
  if (err != SF_ERR_NO_ERROR || all.empty()) {
    error = all.empty() ? "no audio in the file" : std::string("decoding failed: ") + sf_error_number(err);
    return nullptr;
  }
  return engine::AudioClip::make(name, std::move(all), outChannels, info.samplerate);
}

}  // namespace QGame::detail
