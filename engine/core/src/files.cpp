/*
 * Reads and writes whole files through POSIX calls, reporting failure as false with a reason in
 * why. Reading takes regular files only and holds to a size cap even if the file grows meanwhile.
 * Writing fills a temporary file beside the target, flushes it and renames it over the target, so
 * a failure before the rename leaves the old content untouched. Existing targets that are neither
 * regular files nor directories are written directly instead.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Whole units, rounded down: 1536 gives "1 KB" and 1048575 gives "1023 KB".
std::string sizeText(unsigned long long bytes) {
  if (bytes >= 1024ull * 1024) return std::to_string(bytes / (1024ull * 1024)) + " MB";
  if (bytes >= 1024ull) return std::to_string(bytes / 1024ull) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

// After a failure out is empty; on success it holds exactly the bytes read, which may differ from
// the size fstat reported.
bool readRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below refuses it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a directory, not a file" : "it is not a regular file";
    ::close(fd);
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    why = "it is " + sizeText(static_cast<unsigned long long>(st.st_size)) + ", more than the " + sizeText(maxBytes) +
          " allowed";
    ::close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (true) {
    if (got == out.size()) {
      // The file may have grown since fstat; read on, within the cap.
      if (out.size() >= maxBytes) {
        // The buffer is full at the cap, so one more byte decides: if it arrives, the file is too
        // large.
        char probe;
        const ssize_t more = ::read(fd, &probe, 1);
        if (more > 0) {
          why = "it is more than the " + sizeText(maxBytes) + " allowed";
          ::close(fd);
          out.clear();
          return false;
        }
        break;
      }
      // Doubles the buffer, to at least 4096 and at most maxBytes. A 10000-byte file gets 20000 if
      // the cap permits, and the next read finds the end; a file reported as 0 bytes is still read
      // this way.
      out.resize(std::min(maxBytes, std::max<size_t>(out.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return true;
}

namespace {

// A single write may take only part of the data, so this goes on from done. On false, errno still
// holds the cause for the caller.
bool writeAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Devices and pipes (/dev/stdout, /dev/full, a FIFO) are written in place: renaming over one would
// replace the device itself.
bool writeInPlace(const std::filesystem::path& file, std::string_view data, std::string& why) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!writeAll(fd, data)) {
    why = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool writeFileReplacing(const std::filesystem::path& target, std::string_view data, std::string& why) {
  std::error_code ec;
  std::filesystem::path file = target;
  // Through a link to the file it names, so the link stays a link.
  if (std::filesystem::is_symlink(target, ec)) {
    const auto resolved = std::filesystem::weakly_canonical(target, ec);
    if (!ec) file = resolved;
  }
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      why = "it is a directory";
      return false;
    }
    return writeInPlace(file, data, why);
  }
  // Kept in the target's directory because rename cannot cross filesystems; the process id keeps
  // different processes from sharing a name.
  const std::filesystem::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  // Takes the error number as an argument, since close and unlink may overwrite errno.
  auto fail = [&](int err) {
    why = std::strerror(err);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (!writeAll(fd, data)) return fail(errno);
  // A full disk often shows only here: delayed allocation reports it at the flush.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  if (::close(fd) != 0) {
    why = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
