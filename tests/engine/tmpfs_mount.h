#pragma once
// A tiny tmpfs for tests of full and read-only disks. Mounting needs root (or CAP_SYS_ADMIN); when it
// cannot mount, `mounted` is false and `why` says so, and the test skips with that message.
//
//   TmpfsMount disk(dir, 256 * 1024);
//   if (!disk.mounted) GTEST_SKIP() << disk.why;
//   disk.fill();              // every free byte taken by a filler file
//   disk.remountReadOnly();

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace testing_support {

struct TmpfsMount {
  std::filesystem::path dir;
  bool mounted = false;
  std::string why;

  TmpfsMount(const std::filesystem::path& where, size_t bytes) : dir(where) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why = "cannot mount a tmpfs at " + dir.string() + " (" + std::strerror(errno) +
            "); this test needs root or CAP_SYS_ADMIN";
      return;
    }
    mounted = true;
  }
  ~TmpfsMount() {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  // Takes every free byte with a filler file, then gives `leave` bytes back.
  void fill(size_t leave = 0) const {
    const std::string filler = (dir / "filler").string();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    if (leave > 0) {
      const off_t size = ::lseek(fd, 0, SEEK_END);
      if (::ftruncate(fd, size > static_cast<off_t>(leave) ? size - static_cast<off_t>(leave) : 0) != 0) {
      }
    }
    ::close(fd);
  }
  // Frees what fill() took.
  void unfill() const {
    std::error_code ec;
    std::filesystem::remove(dir / "filler", ec);
  }
  bool remountReadOnly() const { return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
};

}  // namespace testing_support
