#include "engine/storage/preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/core/log.h"
#include "engine/storage/user_data.h"

namespace engine {

namespace {

enum Kind { kInt = 0, kString = 1, kFloat = 2 };

struct Value {
  Kind kind = kInt;
  int64_t i = 0;
  double f = 0;
  std::string s;
};

std::optional<std::filesystem::path> g_path;
std::unique_ptr<Preferences>& slot() {
  static std::unique_ptr<Preferences> p;
  return p;
}

std::string timestamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

struct Preferences::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::unordered_map<std::string, Value> cache;

  ~Impl() { closeDb(); }

  void closeDb() {
    if (upsert) sqlite3_finalize(upsert);
    if (remove) sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  bool exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      Log::error(std::string("[prefs] ") + sql + ": " + (err ? err : "error"));
      sqlite3_free(err);
      return false;
    }
    return true;
  }

  // Opens `file`, checks it and loads every value. False leaves no handle open.
  bool tryOpen(std::string& why) {
    cache.clear();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      why = db ? sqlite3_errmsg(db) : "cannot open";
      closeDb();
      return false;
    }
    sqlite3_busy_timeout(db, 2000);
    auto fail = [&](const char* what) {
      why = std::string(what) + ": " + sqlite3_errmsg(db);
      closeDb();
      return false;
    };
    // journal_mode reads the header, so a file that is no database fails here already.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("journal");
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("sync");
    {
      sqlite3_stmt* check = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail("check");
      bool ok = sqlite3_step(check) == SQLITE_ROW &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
      sqlite3_finalize(check);
      if (!ok) {
        why = "integrity check failed";
        closeDb();
        return false;
      }
    }
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                     "ival INTEGER, fval REAL, sval TEXT)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail("schema");
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &all, nullptr) != SQLITE_OK)
      return fail("read");
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
      Value v;
      v.kind = static_cast<Kind>(sqlite3_column_int(all, 1));
      v.i = sqlite3_column_int64(all, 2);
      v.f = sqlite3_column_double(all, 3);
      if (const unsigned char* s = sqlite3_column_text(all, 4)) v.s = reinterpret_cast<const char*>(s);
      cache[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] = std::move(v);
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return fail("read");
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
                           "ON CONFLICT(key) DO UPDATE SET kind=?2, ival=?3, fval=?4, sval=?5",
                           -1, &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) != SQLITE_OK)
      return fail("prepare");
    return true;
  }

  void open() {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    if (tryOpen(why)) return;
    if (std::filesystem::exists(file, ec)) {
      // Never onto an earlier aside file (two failures within a second): rename would replace it.
      const std::string stem = file.string() + ".corrupt-" + timestamp();
      std::filesystem::path aside = stem;
      for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) aside = stem + "-" + std::to_string(n);
      std::filesystem::rename(file, aside, ec);
      for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = file.string() + suffix;
        std::error_code ignore;
        if (std::filesystem::exists(side, ignore)) std::filesystem::rename(side, aside.string() + suffix, ignore);
      }
      if (ec) {
        Log::error("[prefs] store " + file.string() + " is unreadable (" + why + ") and could not be moved aside: " +
                   ec.message() + "; keeping values in memory only");
        return;
      }
      Log::warning("[prefs] store " + file.string() + " is unreadable (" + why + "); moved it to " + aside.string() +
                   " and started a fresh store");
      if (tryOpen(why)) return;
    }
    Log::error("[prefs] cannot open store " + file.string() + " (" + why + "); keeping values in memory only");
  }

  void store(const std::string& key, const Value& v) {
    cache[key] = v;
    if (!upsert) return;
    sqlite3_reset(upsert);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert, 2, v.kind);
    sqlite3_bind_int64(upsert, 3, v.i);
    sqlite3_bind_double(upsert, 4, v.f);
    sqlite3_bind_text(upsert, 5, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert) != SQLITE_DONE) Log::error("[prefs] write of " + key + " failed: " + sqlite3_errmsg(db));
  }

  const Value* find(std::string_view key) const {
    auto it = cache.find(std::string(key));
    return it == cache.end() ? nullptr : &it->second;
  }
};

Preferences::Preferences(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  impl_->open();
}

Preferences::~Preferences() = default;

std::filesystem::path Preferences::path() { return g_path ? *g_path : UserData::directory() / kFileName; }

Preferences& Preferences::instance() {
  auto& p = slot();
  if (!p) p.reset(new Preferences(path()));
  return *p;
}

void Preferences::setPath(const std::filesystem::path& file) {
  slot().reset();
  g_path = file;
}

void Preferences::close() { slot().reset(); }

bool Preferences::persistent() const { return impl_->db != nullptr; }

int Preferences::getInt(std::string_view key, int fallback) {
  const Value* v = impl_->find(key);
  if (!v) return fallback;
  if (v->kind == kInt) return static_cast<int>(v->i);
  if (v->kind == kFloat) return static_cast<int>(v->f);
  return fallback;
}

void Preferences::setInt(std::string_view key, int value) {
  Value v;
  v.kind = kInt;
  v.i = value;
  impl_->store(std::string(key), v);
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) {
  const Value* v = impl_->find(key);
  if (!v || v->kind != kString) return std::string(fallback);
  return v->s;
}

void Preferences::setString(std::string_view key, std::string_view value) {
  Value v;
  v.kind = kString;
  v.s = std::string(value);
  impl_->store(std::string(key), v);
}

float Preferences::getFloat(std::string_view key, float fallback) {
  const Value* v = impl_->find(key);
  if (!v) return fallback;
  if (v->kind == kFloat) return static_cast<float>(v->f);
  if (v->kind == kInt) return static_cast<float>(v->i);
  return fallback;
}

void Preferences::setFloat(std::string_view key, float value) {
  Value v;
  v.kind = kFloat;
  v.f = value;
  impl_->store(std::string(key), v);
}

bool Preferences::hasKey(std::string_view key) { return impl_->find(key) != nullptr; }

Preferences::ValueKind Preferences::kindOf(std::string_view key) {
  const Value* v = impl_->find(key);
  if (!v) return ValueKind::None;
  switch (v->kind) {
    case kInt: return ValueKind::Int;
    case kString: return ValueKind::String;
    case kFloat: return ValueKind::Float;
  }
  return ValueKind::None;
}

std::vector<std::string> Preferences::keys() {
  std::vector<std::string> out;
  out.reserve(impl_->cache.size());
  for (const auto& [k, v] : impl_->cache) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

void Preferences::deleteKey(std::string_view key) {
  std::string k(key);
  impl_->cache.erase(k);
  if (!impl_->remove) return;
  sqlite3_reset(impl_->remove);
  sqlite3_bind_text(impl_->remove, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
  sqlite3_step(impl_->remove);
}

void Preferences::deleteAll() {
  impl_->cache.clear();
  if (impl_->db) impl_->exec("DELETE FROM prefs");
}

}  // namespace engine
