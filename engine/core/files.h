#pragma once
// Reading and writing whole small files the careful way.
//
// readRegularFile refuses anything that is not a regular file (a directory, a FIFO that would block,
// /dev/zero that never ends) and files above a size cap, and says why. writeFileReplacing writes to a
// temporary name beside the target, checks every write, the flush to disk and the close, and only
// then renames it over the target: a full disk or a crash leaves the old file (or none), never half
// a file, and a failure is always reported.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Generous caps for files people write by hand: input scripts and recordings run to a few MB.
inline constexpr size_t kMaxScriptBytes = 64u * 1024 * 1024;
inline constexpr size_t kMaxSettingsBytes = 1024u * 1024;
inline constexpr size_t kMaxMapBytes = 64u * 1024 * 1024;  // a level's map is some 100 KB

// The whole file in `out`. False with the reason in `why` (not found, not a regular file, larger
// than `maxBytes`, a read error).
bool readRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out, std::string& why);

// Writes `data` to `file` through a temporary file and a rename. False with the reason in `why`;
// the target is then untouched and the temporary file removed.
bool writeFileReplacing(const std::filesystem::path& file, std::string_view data, std::string& why);

}  // namespace engine
