#pragma once
// Audio files to engine clips, decoded by libsndfile (WAV and, through its mpg123 back-end, MP3).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace QGame::detail {

enum class AudioFileFormat { Unsupported, Mpeg, Wav, Aac };

// By the URL's extension (its path part, without query or fragment), compared case-insensitively.
AudioFileFormat AudioFormatOfUrl(std::string_view url);
// Whether this build can decode the format.
bool CanDecode(AudioFileFormat format);
// The error for formats this build cannot decode.
std::string UnsupportedFormatError();

// A clip of 16-bit samples (mono or stereo; of more channels the first two are kept), or null and a
// reason in `error`.
engine::AudioClipRef DecodeAudioFile(const std::string& name, const std::vector<uint8_t>& bytes, AudioFileFormat format,
                                     std::string& error);

}  // namespace QGame::detail
