#pragma once
// An SQLite file layer for tests that slows or breaks the real one: every sync can take a while (a
// phone's flash), and a number of reads can fail with an I/O error (a passing fault). Installed as
// the default, so the preferences store uses it without knowing.
//
//   FaultVfs::install();
//   FaultVfs::syncDelayMs = 20;
//   FaultVfs::failReads = 3;   // the next three reads fail

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace testing_support {

struct FaultVfs {
  static inline std::atomic<int> syncDelayMs{0};
  static inline std::atomic<int> failReads{0};

  static void install() {
    static bool done = false;
    if (done) return;
    done = true;
    base() = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& v = vfs();
    v = *base();
    v.zName = "brickland-fault";
    v.szOsFile = static_cast<int>(sizeof(File)) + base()->szOsFile;
    v.xOpen = &open;
    sqlite3_vfs_register(&v, 1);
  }

 private:
  struct File {
    sqlite3_file self;
    sqlite3_file* real;  // the base layer's file, right after this struct
  };

  static sqlite3_vfs*& base() {
    static sqlite3_vfs* b = nullptr;
    return b;
  }
  static sqlite3_vfs& vfs() {
    static sqlite3_vfs v{};
    return v;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = base()->xOpen(base(), name, file->real, flags, outFlags);
    // The base layer may leave pMethods empty on failure; then so do we.
    file->self.pMethods = file->real->pMethods ? &methods() : nullptr;
    return rc;
  }

  static const sqlite3_io_methods& methods() {
    static sqlite3_io_methods m = [] {
      sqlite3_io_methods x{};
      x.iVersion = 3;
      x.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
      x.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        if (failReads.load() > 0) {
          --failReads;
          return SQLITE_IOERR_READ;
        }
        return real(f)->pMethods->xRead(real(f), buf, n, at);
      };
      x.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xWrite(real(f), buf, n, at);
      };
      x.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
      x.xSync = [](sqlite3_file* f, int flags) {
        if (const int ms = syncDelayMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return real(f)->pMethods->xSync(real(f), flags);
      };
      x.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
      x.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
      x.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
      x.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
      };
      x.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
      };
      x.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
      x.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
      x.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
      };
      x.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
      };
      x.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
      x.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
      x.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), at, n, out);
      };
      x.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), at, p);
      };
      return x;
    }();
    return m;
  }
};

}  // namespace testing_support
