/*
 * Keeps the preferences in memory and writes changes through to an SQLite table. Opening loads the
 * table into a cache, and getters look at held-back batch entries and then at that cache, not at
 * the database. Sets and single deletes pass through Impl::store(), which queues them for the
 * outermost Batch or hands them to write(), where the cache follows after a successful commit. A
 * failed open still leaves a usable object whose writes report failure. The one store lives in
 * slot(), and its generation number lets a Batch notice that it was closed or replaced.
 */
#include "engine/storage/preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/core/excerpt.h"
#include "engine/core/log.h"
#include "engine/storage/user_data.h"

namespace engine {

namespace {

// The kinds as stored in the table's kind column. Anything else reads as unknown.
enum Kind : int64_t { kInt = 0, kString = 1, kFloat = 2, kUnknown = -1 };

// `kind` says which of i, f and s holds the value. The setters leave the other two at their
// defaults, and those go into the row as well.
struct Value {
  Kind kind = kInt;
  int64_t i = 0;
  double f = 0;
  std::string s;
};

std::optional<std::filesystem::path> g_path;
std::chrono::milliseconds g_lockWait{5000};
Preferences::WriteFailureHandler g_onWriteFailure;
uint64_t g_generation = 0;  // grows with every store opened, so a batch never outlives its store

// Holds null while the store is closed; instance() fills it on the next use.
std::unique_ptr<Preferences>& slot() {
  static std::unique_ptr<Preferences> p;
  return p;
}

// In UTC and exact to the second, so two calls may give the same text; moveAside() deals with
// that.
std::string timestamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// What stopped an open, and so what is done about it.
enum class Opened { Ok, Damaged, Busy, ReadOnly, IoError, Failed };

// Extended SQLite codes carry the primary code in their low byte, so the mask turns
// SQLITE_IOERR_READ (266) into SQLITE_IOERR (10). The result decides whether open() retries, falls
// back to reading, sets the file aside or gives up.
Opened classify(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
      return Opened::Ok;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Opened::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Opened::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return Opened::ReadOnly;
    case SQLITE_IOERR:
      return Opened::IoError;
    default:
      return Opened::Failed;
  }
}

// "file:" URI of a path, for the immutable read-only open.
std::string fileUri(const std::filesystem::path& file) {
  std::string out = "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : file.string()) {
    // An unescaped '?' or '#' would end the path part of the URI, and '%' would start an escape.
    // "a#b" becomes "file:a%23b?immutable=1"; bytes outside ASCII are escaped one by one.
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  // immutable=1 promises SQLite that the file will not change, so it is read without locks or side
  // files.
  return out + "?immutable=1";
}

// The table this code writes; an existing table of another shape is treated as damage.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT)";
struct Column {
  const char* name;
  const char* type;
  bool notNull;
  bool primaryKey;
};
constexpr Column kColumns[] = {{"key", "TEXT", true, true},
                               {"kind", "INTEGER", true, false},
                               {"ival", "INTEGER", false, false},
                               {"fval", "REAL", false, false},
                               {"sval", "TEXT", false, false}};

// Ignores case, as SQL names and types do; a null column text matches nothing.
bool sameText(const unsigned char* a, const char* b) {
  if (!a) return false;
  const std::string x(reinterpret_cast<const char*>(a));
  const std::string y(b);
  return x.size() == y.size() &&
         std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) { return std::toupper(p) == std::toupper(q); });
}

}  // namespace

struct Preferences::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  bool readOnly = false;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::unordered_map<std::string, Value> cache;
  uint64_t generation = 0;

  // The open batch: writes held back until the outermost commit. nullopt: delete the key.
  int batchDepth = 0;
  std::vector<std::pair<std::string, std::optional<Value>>> pending;
  // Maps a key to its position in `pending`, so a key set twice in a batch keeps one entry with
  // the last value. The two must be changed and cleared together.
  std::unordered_map<std::string, size_t> pendingIndex;

  ~Impl() { closeDb(); }

  // Statements go first because sqlite3_close() refuses to close a connection that still has some.
  // Clearing the pointers makes a second call harmless, such as the one from the destructor after
  // a failed open.
  void closeDb() {
    if (upsert) sqlite3_finalize(upsert);
    if (remove) sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Opens `file` and loads every value. Anything but Ok leaves no handle open and says why.
  Opened tryOpen(bool forReading, bool immutable, std::string& why) {
    // A retry must not mix in rows that an earlier attempt read before it failed.
    cache.clear();
    readOnly = false;
    const int flags = forReading ? SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0)
                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const std::string name = immutable ? fileUri(file) : file.string();
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite normally gives back a handle even when opening fails. It carries the message and
      // still has to be closed; null means it could not even be allocated.
      why = db ? sqlite3_errmsg(db) : "cannot open";
      closeDb();
      return classify(rc);
    }
    // A locked call waits up to a second inside SQLite before it reports busy. The retries in
    // open() come on top of that.
    sqlite3_busy_timeout(db, 1000);
    // The message belongs to the connection, so it is copied before closeDb(). Callers finalize
    // their own statement beforehand, or the connection could not close.
    auto fail = [&](const char* what, int code) {
      why = std::string(what) + ": " + sqlite3_errmsg(db);
      closeDb();
      return classify(code);
    };
    // SQLite opens a write-protected file for reading without saying so; ask.
    readOnly = forReading || sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
      // journal_mode reads the header, so a file that is no database fails here already.
      if (int c = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr); c != SQLITE_OK)
        return fail("journal", c);
      if (int c = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); c != SQLITE_OK)
        return fail("sync", c);
    }
    {
      sqlite3_stmt* check = nullptr;
      if (int c = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr); c != SQLITE_OK)
        return fail("check", c);
      const int step = sqlite3_step(check);
      // The first row is enough: a healthy file gives a single "ok", a damaged one describes a
      // problem. An error from the step itself goes by its code below, so a locked file is not
      // mistaken for a damaged one.
      const bool ok = step == SQLITE_ROW && sameText(sqlite3_column_text(check, 0), "ok");
      sqlite3_finalize(check);
      if (step != SQLITE_ROW && step != SQLITE_DONE) return fail("check", step);
      if (!ok) {
        why = "integrity check failed";
        closeDb();
        return Opened::Damaged;
      }
    }
    bool haveTable = false;
    {
      sqlite3_stmt* info = nullptr;
      if (int c = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr); c != SQLITE_OK)
        return fail("schema", c);
      size_t n = 0;
      bool shapeOk = true;
      int step;
      while ((step = sqlite3_step(info)) == SQLITE_ROW) {
        // A sixth column marks the shape as wrong without indexing past kColumns. The loop still
        // runs to its end, so a step error is noticed.
        if (n >= std::size(kColumns)) {
          shapeOk = false;
          ++n;
          continue;
        }
        const Column& col = kColumns[n++];
        shapeOk = shapeOk && sameText(sqlite3_column_text(info, 1), col.name) &&
                  sameText(sqlite3_column_text(info, 2), col.type) &&
                  (sqlite3_column_int(info, 3) != 0) == col.notNull &&
                  (sqlite3_column_int(info, 5) != 0) == col.primaryKey;
      }
      sqlite3_finalize(info);
      if (step != SQLITE_DONE) return fail("schema", step);
      // table_info gives no rows, and no error, for a missing table. That means a new store, not a
      // damaged one.
      haveTable = n > 0;
      if (haveTable && (!shapeOk || n != std::size(kColumns))) {
        why = "its prefs table has another shape";
        closeDb();
        return Opened::Damaged;
      }
    }
    if (!haveTable) {
      if (readOnly) return Opened::Ok;  // an empty store; nothing to read
      if (int c = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); c != SQLITE_OK) return fail("schema", c);
    }
    sqlite3_stmt* all = nullptr;
    if (int c = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &all, nullptr);
        c != SQLITE_OK)
      return fail("read", c);
    int rc2;
    int skipped = 0;
    while ((rc2 = sqlite3_step(all)) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(all, 0);
      if (!key) {
        ++skipped;
        continue;
      }
      Value v;
      const int64_t kind = sqlite3_column_int64(all, 1);
      // A row of a kind such as 7 stays in the cache as kUnknown: hasKey() and keys() still show
      // it, while the typed getters return their fallback.
      v.kind = kind == kInt || kind == kString || kind == kFloat ? static_cast<Kind>(kind) : kUnknown;
      v.i = sqlite3_column_int64(all, 2);
      v.f = sqlite3_column_double(all, 3);
      if (const unsigned char* s = sqlite3_column_text(all, 4)) {
        // Taking the length from SQLite keeps text that contains zero bytes whole.
        v.s.assign(reinterpret_cast<const char*>(s), static_cast<size_t>(sqlite3_column_bytes(all, 4)));
      }
      cache[std::string(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(all, 0)))] =
          std::move(v);
    }
    sqlite3_finalize(all);
    if (rc2 != SQLITE_DONE) return fail("read", rc2);
    if (skipped) Log::warning("[prefs] skipped " + std::to_string(skipped) + " rows without a key in " + file.string());
    // A read-only store has no prepared statements; write() turns entries away before they would
    // be needed.
    if (!readOnly) {
      if (int c = sqlite3_prepare_v2(db,
                                     "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
                                     "ON CONFLICT(key) DO UPDATE SET kind=?2, ival=?3, fval=?4, sval=?5",
                                     -1, &upsert, nullptr);
          c != SQLITE_OK)
        return fail("prepare", c);
      if (int c = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr); c != SQLITE_OK)
        return fail("prepare", c);
    }
    return Opened::Ok;
  }

  // True means the path is free again and open() may create a new store there.
  bool moveAside(const std::string& why) {
    std::error_code ec;
    // Never onto an earlier aside file (two failures within a second): rename would replace it.
    const std::string stem = file.string() + ".corrupt-" + timestamp();
    std::filesystem::path aside = stem;
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) aside = stem + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      Log::error("[prefs] store " + file.string() + " is damaged (" + why +
                 ") and could not be moved aside: " + ec.message() + "; progress will not be saved");
      return false;
    }
    // The log and its index belong to the damaged file. Left behind, they would carry the names
    // SQLite expects beside the fresh store.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::filesystem::path side = file.string() + suffix;
      std::error_code ignore;
      if (std::filesystem::exists(side, ignore)) std::filesystem::rename(side, aside.string() + suffix, ignore);
    }
    Log::warning("[prefs] store " + file.string() + " is unreadable (" + why + "); moved it to " + aside.string() +
                 " and started a fresh store");
    return true;
  }

  bool openForReading(std::string& why) {
    std::error_code ec;
    // Needed because a file that cannot be opened is also classified as ReadOnly, and that
    // includes one that could not be created.
    if (!std::filesystem::exists(file, ec)) return false;
    // A store in WAL mode needs its side files to be read; in a read-only folder it is read as it is.
    if (tryOpen(true, false, why) == Opened::Ok || tryOpen(true, true, why) == Opened::Ok) {
      Log::warning("[prefs] store " + file.string() +
                   " is read-only; opened it for reading, progress will not be saved");
      return true;
    }
    return false;
  }

  // Repeats tryOpen() until there is a store or a reason to give up. Within the switch, `continue`
  // starts another attempt, `return` ends with the matter already logged, and `break` leads to the
  // general error at the bottom.
  void open() {
    generation = ++g_generation;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    const auto deadline = std::chrono::steady_clock::now() + g_lockWait;
    int ioRetries = 0;
    bool setAside = false;
    while (true) {
      const Opened r = tryOpen(false, false, why);
      switch (r) {
        case Opened::Ok:
          return;
        case Opened::Busy:
          // The deadline is checked after an attempt, so even a wait of zero tries once. It runs
          // on the steady clock, which changes to the system time do not move.
          if (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
          }
          Log::warning("[prefs] store " + file.string() + " is locked by another program (" + why +
                       "); left it as it is, progress will not be saved in this run");
          return;
        case Opened::IoError:
          // Waits 50, 100 and 150 ms after the first three failures and gives up on the fourth.
          if (++ioRetries < 4) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * ioRetries));
            continue;
          }
          Log::error("[prefs] store " + file.string() + " could not be read (" + why +
                     "); left it as it is, progress will not be saved in this run");
          return;
        case Opened::ReadOnly:
          if (openForReading(why)) return;
          break;
        case Opened::Damaged:
          // One file at most is set aside per open. If the fresh store is found damaged too, the
          // loop ends with an error instead of renaming files over and over.
          if (!setAside && std::filesystem::exists(file, ec)) {
            setAside = true;
            if (moveAside(why)) continue;
            return;
          }
          break;
        case Opened::Failed:
          break;
      }
      Log::error("[prefs] cannot open store " + file.string() + " (" + why + "); progress will not be saved");
      return;
    }
  }

  // Writes the entries in one transaction. The cache changes only when the commit went through.
  bool write(const std::vector<std::pair<std::string, std::optional<Value>>>& entries) {
    std::string why;
    if (!db) {
      why = "the store is not open";
    } else if (readOnly) {
      why = "the store is read-only";
    } else if (!writeTransaction(entries, why)) {
      // Autocommit is off while a transaction is open. Without the rollback the next BEGIN would
      // fail; if BEGIN itself failed, or SQLite has already rolled back, there is nothing to undo.
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      for (const auto& [key, v] : entries) {
        if (v) {
          cache[key] = *v;
        } else {
          cache.erase(key);
        }
      }
      return true;
    }
    std::string keys;
    // Names at most four keys: a failed batch of six lists the first four and then ", ...".
    for (size_t n = 0; n < entries.size() && n < 4; ++n) keys += (n ? ", " : "") + excerpt(entries[n].first, 32);
    if (entries.size() > 4) keys += ", ...";
    Log::error("[prefs] could not save " + keys + ": " + why);
    // Called after the rollback and with the cache unchanged, so a handler that reads preferences
    // gets the old values.
    if (g_onWriteFailure) g_onWriteFailure(why);
    return false;
  }

  bool writeTransaction(const std::vector<std::pair<std::string, std::optional<Value>>>& entries, std::string& why) {
    auto failed = [&](const char* what) {
      why = std::string(what) + ": " + sqlite3_errmsg(db);
      return false;
    };
    // IMMEDIATE takes the write lock at once, so a store locked by another program fails here and
    // not halfway through the entries.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("begin");
    for (const auto& [key, v] : entries) {
      sqlite3_stmt* st = v ? upsert : remove;
      // The two statements are reused from entry to entry, so each starts reset and without the
      // values bound last time.
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (v) {
        sqlite3_bind_int64(st, 2, v->kind);
        sqlite3_bind_int64(st, 3, v->i);
        sqlite3_bind_double(st, 4, v->f);
        sqlite3_bind_text(st, 5, v->s.data(), static_cast<int>(v->s.size()), SQLITE_TRANSIENT);
      }
      const int rc = sqlite3_step(st);
      sqlite3_reset(st);
      if (rc != SQLITE_DONE) return failed("write");
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    return true;
  }

  // An empty `v` stands for a delete. Inside a batch the result is true at once, even for a store
  // that cannot be written; the outermost commit tells whether the entry was saved.
  bool store(std::string key, std::optional<Value> v) {
    if (batchDepth > 0) {
      // pending.size() is the position the entry takes if the key is new. The map copies the key,
      // which is why it can still be moved into `pending` afterwards.
      auto [it, added] = pendingIndex.try_emplace(key, pending.size());
      if (added) {
        pending.emplace_back(std::move(key), std::move(v));
      } else {
        pending[it->second].second = std::move(v);
      }
      return true;
    }
    std::vector<std::pair<std::string, std::optional<Value>>> one;
    one.emplace_back(std::move(key), std::move(v));
    return write(one);
  }

  bool commitPending() {
    std::vector<std::pair<std::string, std::optional<Value>>> entries;
    // The queue is emptied before the write, so a failed batch leaves nothing behind and reads
    // return to the stored values. An empty batch succeeds without touching the database.
    entries.swap(pending);
    pendingIndex.clear();
    return entries.empty() || write(entries);
  }

  // The value as the program sees it: held-back batch writes first, then what is stored.
  const Value* find(std::string_view key) const {
    // The pointer returned leads into `pending` or `cache`, so it must be used before the next
    // write.
    const std::string k(key);
    if (!pendingIndex.empty()) {
      if (auto p = pendingIndex.find(k); p != pendingIndex.end()) {
        const auto& v = pending[p->second].second;
        // A held-back delete gives null here and so hides the value that is still in the cache.
        return v ? &*v : nullptr;
      }
    }
    auto it = cache.find(k);
    return it == cache.end() ? nullptr : &it->second;
  }
};

// A failed open is not reported from here; persistent() and readOnly() show how it went.
Preferences::Preferences(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  impl_->open();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Preferences::~Preferences() = default;

std::filesystem::path Preferences::path() { return g_path ? *g_path : UserData::directory() / kFileName; }

// The reference is good until close() or setPath(), so ask again after either instead of keeping
// it.
Preferences& Preferences::instance() {
  auto& p = slot();
  if (!p) p.reset(new Preferences(path()));
  return *p;
}

// A batch that is open across this call loses its held-back writes, and its commit returns false.
void Preferences::setPath(const std::filesystem::path& file) {
  slot().reset();
  g_path = file;
}

void Preferences::close() { slot().reset(); }

// Takes effect at the next open; a store already open is not touched.
void Preferences::setLockWait(std::chrono::milliseconds wait) {
  g_lockWait = wait;
}

void Preferences::setWriteFailureHandler(WriteFailureHandler handler) {
  g_onWriteFailure = std::move(handler);
}

// Also true for a store opened for reading, so readOnly() must be asked as well to know whether
// writes can succeed.
bool Preferences::persistent() const { return impl_->db != nullptr; }
bool Preferences::inBatch() const {
  return impl_->batchDepth > 0;
}
bool Preferences::readOnly() const {
  return impl_->db != nullptr && impl_->readOnly;
}

int64_t Preferences::getInt64(std::string_view key, int64_t fallback) {
  const Value* v = impl_->find(key);
  if (!v) return fallback;
  if (v->kind == kInt) return v->i;
  if (v->kind == kFloat) {
    // Saturating: a float outside the range (or NaN) must not be converted as is.
    if (!(v->f == v->f)) return fallback;
    // 9.2e18 lies a little inside the int64 limit of about 9.223e18, so what passes both checks
    // can be cast. The cast drops the fraction: 3.9 gives 3 and -3.9 gives -3.
    if (v->f >= 9.2e18) return INT64_MAX;
    if (v->f <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(v->f);
  }
  return fallback;
}

int Preferences::getInt(std::string_view key, int fallback) {
  if (!impl_->find(key)) return fallback;
  const int64_t v = getInt64(key, fallback);
  // A stored 3000000000 reads as 2147483647 here, while getInt64() returns it whole.
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

bool Preferences::setInt(std::string_view key, int64_t value) {
  Value v;
  v.kind = kInt;
  v.i = value;
  return impl_->store(std::string(key), std::move(v));
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) {
  const Value* v = impl_->find(key);
  // Numbers are not turned into text: a key stored by setInt() gives the fallback.
  if (!v || v->kind != kString) return std::string(fallback);
  return v->s;
}

bool Preferences::setString(std::string_view key, std::string_view value) {
  Value v;
  v.kind = kString;
  v.s = std::string(value);
  return impl_->store(std::string(key), std::move(v));
}

float Preferences::getFloat(std::string_view key, float fallback) {
  const Value* v = impl_->find(key);
  if (!v) return fallback;
  if (v->kind == kFloat) return static_cast<float>(v->f);
  // A float holds 24 significant bits, so a large integer is rounded: 16777217 reads as 16777216.
  if (v->kind == kInt) return static_cast<float>(v->i);
  return fallback;
}

bool Preferences::setFloat(std::string_view key, float value) {
  Value v;
  v.kind = kFloat;
  v.f = value;
  return impl_->store(std::string(key), std::move(v));
}

bool Preferences::hasKey(std::string_view key) { return impl_->find(key) != nullptr; }

Preferences::ValueKind Preferences::kindOf(std::string_view key) {
  const Value* v = impl_->find(key);
  if (!v) return ValueKind::None;
  switch (v->kind) {
    case kInt: return ValueKind::Int;
    case kString: return ValueKind::String;
    case kFloat: return ValueKind::Float;
    case kUnknown:
      return ValueKind::Unknown;
  }
  return ValueKind::Unknown;
}

std::vector<std::string> Preferences::keys() {
  std::vector<std::string> out;
  out.reserve(impl_->cache.size() + impl_->pending.size());
  for (const auto& [k, v] : impl_->cache) {
    // A key with a held-back write is left to the second loop, so it appears once if set and not
    // at all if deleted. With a and b stored and a batch that deletes a and sets c, the result is
    // b, c.
    if (impl_->pendingIndex.empty() || !impl_->pendingIndex.count(k)) out.push_back(k);
  }
  for (const auto& [k, v] : impl_->pending) {
    if (v) out.push_back(k);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Deleting a key that does not exist counts as success, as long as the transaction goes through.
bool Preferences::deleteKey(std::string_view key) {
  return impl_->store(std::string(key), std::nullopt);
}

bool Preferences::deleteAll() {
  // The names are copied out before the queue is cleared. A key both stored and held back is
  // listed twice, which does no harm: store() merges the two, and a second DELETE matches no row.
  std::vector<std::pair<std::string, std::optional<Value>>> entries;
  for (const auto& [k, v] : impl_->cache) entries.emplace_back(k, std::nullopt);
  for (const auto& [k, v] : impl_->pending) entries.emplace_back(k, std::nullopt);
  impl_->pending.clear();
  impl_->pendingIndex.clear();
  if (impl_->batchDepth > 0) {
    // Queued again as deletes, so the stored values disappear from reads now but stay on disk
    // until the outermost commit.
    for (auto& e : entries) impl_->store(std::move(e.first), std::nullopt);
    return true;
  }
  return impl_->write(entries);
}

// Opens the store if need be, and notes its generation so that commit() can tell whether it is
// still the same one.
Preferences::Batch::Batch() {
  Preferences& p = instance();
  ++p.impl_->batchDepth;
  generation_ = p.impl_->generation;
}

Preferences::Batch::~Batch() {
  // The result is lost here, so a failure shows up only in the log and the write-failure handler.
  // Call commit() to learn the outcome.
  if (open_) commit();
}

bool Preferences::Batch::commit() {
  if (!open_) return true;
  // Marked closed before anything else, so the destructor cannot lower the depth a second time.
  open_ = false;
  // slot() and not instance(), which would open a new store when the old one has been closed.
  auto& p = slot();
  // The store was closed or replaced while the batch was open: its writes went with it.
  if (!p || p->impl_->generation != generation_) return false;
  Impl& impl = *p->impl_;
  // With two nested batches the inner commit takes the depth from 2 to 1 and returns; the outer
  // one reaches 0 and writes.
  if (--impl.batchDepth > 0) return true;
  return impl.commitPending();
}

}  // namespace engine
