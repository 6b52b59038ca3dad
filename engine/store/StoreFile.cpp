#include "engine/store/StoreFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Codes of the type column. They are on disk in players' files: never renumber.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Errors that say "try again later" rather than "this file is broken": such a file is
// left where it is.
bool isTemporary(int rc) {
  // The low byte is the primary code, so an extended one such as SQLITE_BUSY_SNAPSHOT (517)
  // compares as SQLITE_BUSY (5).
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_NOMEM || rc == SQLITE_INTERRUPT;
}

// Errors of a file or folder this process may not write (SQLite cannot make the log beside it).
bool isDenied(int rc) {
  rc &= 0xff;
  return rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM;
}

// Only these say the bytes themselves are bad. A full disk or an I/O error says nothing about
// the file (SQLite could not make its log or read a page), so such a file is never moved aside.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT || rc == SQLITE_SCHEMA;
}

// "file:" URI of a path, for opening with query parameters.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    // Left as they are, these would start an escape, the query or a fragment: the path "a?b" has
    // to become "file:a%3Fb" before the real query is added.
    if (c == '%' || c == '?' || c == '#') {
      static const char* const kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(unsigned char)c >> 4];
      uri += kHex[(unsigned char)c & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// Looks at a link itself rather than its target, so a dangling symlink counts as a taken name.
bool exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Moves `path` (and the WAL and journal files that belong to it) to the first free
// "<path>.corrupt-<n>". They go along so the moved copy stays complete and a new file at
// `path` cannot pick up someone else's log.
bool moveAside(const std::string& path, std::string& aside, std::string& err) {
  for (int n = 1; n < 100000; ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    // rename() replaces an existing target on POSIX, so a number is free only when none of its
    // four names is in use; otherwise an earlier rejected copy could be overwritten.
    if (exists(candidate) || exists(candidate + "-wal") || exists(candidate + "-shm") || exists(candidate + "-journal"))
      continue;
    if (std::rename(path.c_str(), candidate.c_str()) != 0) {
      err = std::strerror(errno);
      return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::string from = path + suffix;
      if (exists(from) && std::rename(from.c_str(), (candidate + suffix).c_str()) != 0)
        Log::warning("store: could not move " + from + " next to " + candidate + " (" + std::strerror(errno) + ")");
    }
    aside = candidate;
    return true;
  }
  err = "no free name";
  return false;
}

// SQL NULL comes back as "", so the result can go straight into a std::string. The pointer lasts
// only until the statement is stepped, reset or finalized.
const char* text(sqlite3_stmt* stmt, int col) {
  const unsigned char* t = sqlite3_column_text(stmt, col);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the key's characters must stay
// alive until the statement has run and its bindings are cleared.
void bindKey(sqlite3_stmt* stmt, std::string_view key) {
  // A null pointer would bind SQL NULL; an empty key is a real key.
  sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", int(key.size()), SQLITE_STATIC);
}

}  // namespace

StoreFile::~StoreFile() { close(); }

void StoreFile::close() { closeDb(); }

// Copes with a half-opened state: finalizing null is a no-op, and the cleared pointers make a
// second call harmless. sqlite3_open_v2 can hand out a connection even when it fails, so this also
// has to follow a failed tryOpen(). Statements go first because sqlite3_close_v2 keeps the
// connection alive until the last of them is finalized.
void StoreFile::closeDb() {
  for (sqlite3_stmt** s : {&upsert_, &erase_, &eraseAll_, &readOne_, &readAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  readOnly_ = false;
  path_.clear();
}

bool StoreFile::open(const std::string& path) {
  close();
  if (path.empty()) {
    Log::error("store: no file path given; keeping values in memory only");
    return false;
  }
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up as a failed open

  std::string reason;
  Outcome outcome = tryOpen(path, Access::ReadWrite, reason);
  if (outcome == Outcome::Ok) return true;
  closeDb();
  if (outcome == Outcome::ReadOnly || outcome == Outcome::Unavailable) {
    // Saves the player may not change, or that a full disk keeps from being written, are still
    // his saves: read them, write nothing.
    std::string cause = reason;
    outcome = tryOpen(path, Access::ReadOnly, reason);
    if (outcome == Outcome::ReadOnly || outcome == Outcome::Unavailable) {
      // Immutable takes no locks, so it is only for a file no one can be writing either.
      closeDb();
      outcome = tryOpen(path, Access::Immutable, reason);
    }
    if (outcome == Outcome::Ok) {
      Log::warning("store: " + path + " cannot be written (" + cause +
                   "); its values are loaded, but changes are kept in memory only and will not be saved");
      return true;
    }
    closeDb();
    // Not even readable: a full disk or a failing device is no sign of damage, so the file
    // stays as it is for the next launch. Only what reads as garbage is moved.
    if (outcome == Outcome::ReadOnly || outcome == Outcome::Unavailable) {
      Log::warning("store: " + path + " cannot be read now (" + cause +
                   "); it is left untouched, and values are kept in memory only");
      return false;
    }
  }
  if (outcome == Outcome::Temporary) {
    Log::warning("store: " + path + " is in use or unavailable (" + reason + "); keeping values in memory only");
    return false;
  }
  if (!exists(path)) {
    Log::error("store: cannot create " + path + " (" + reason + "); keeping values in memory only");
    return false;
  }
  std::string aside, err;
  if (!moveAside(path, aside, err)) {
    Log::error("store: " + path + " is not a usable store (" + reason + ") and could not be moved aside (" + err +
               "); keeping values in memory only");
    return false;
  }
  Log::error("store: " + path + " is not a usable store (" + reason + "); moved it to " + aside +
             " and starting empty");
  outcome = tryOpen(path, Access::ReadWrite, reason);
  if (outcome == Outcome::Ok) return true;
  closeDb();
  Log::error("store: cannot create a fresh store at " + path + " (" + reason + "); keeping values in memory only");
  return false;
}

StoreFile::Outcome StoreFile::classify(int rc, Access access, bool fileExists) {
  if (isDamage(rc)) return Outcome::Unusable;
  if (isTemporary(rc)) return Outcome::Temporary;
  // Nothing there and nothing can be made: open() says it cannot create the file.
  if (!fileExists) return Outcome::Unusable;
  // Denied for writing: try reading. Denied even for reading: a permission problem, not damage.
  if (isDenied(rc) && access != Access::Immutable) return Outcome::ReadOnly;
  return Outcome::Unavailable;
}

StoreFile::Outcome StoreFile::tryOpen(const std::string& path, Access access, std::string& reason) {
  std::error_code ec;
  auto st = fs::status(path, ec);
  if (fs::exists(st) && !fs::is_regular_file(st)) {
    reason = fs::is_directory(st) ? "a directory is in its place" : "not a regular file";
    return Outcome::Unusable;
  }

  readOnly_ = access != Access::ReadWrite;
  int rc = readOnly_ ? sqlite3_open_v2(fileUri(path, access == Access::Immutable ? "immutable=1" : "mode=ro").c_str(),
                                       &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                     : sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // A file that exists but cannot be written (or whose log cannot be made) is tried again for
  // reading only, then as immutable; only what reads as damaged is not a usable store.
  auto fail = [&](int code, const std::string& what) {
    reason = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    return classify(code, access, exists(path));
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  if (!readOnly_ && sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return Outcome::ReadOnly;
  }
  // Another instance may hold the write lock for a moment.
  sqlite3_busy_timeout(db_, 2000);
  // Until the file is accepted, closing must not checkpoint or delete its WAL: a rejected
  // file is moved aside exactly as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The first read: a file of garbage fails here.
  sqlite3_stmt* q = nullptr;
  if (!prepare("SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", &q, reason))
    return fail(sqlite3_errcode(db_), "reading the schema");
  int objects = 0;
  bool onlyKv = true;
  std::string other;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    ++objects;
    if (std::string(text(q, 0)) != "table" || std::string(text(q, 1)) != "kv") {
      onlyKv = false;
      if (other.empty()) other = std::string(text(q, 0)) + " '" + text(q, 1) + "'";
    }
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return fail(rc, "reading the schema");
  if (!onlyKv) {
    reason = "wrong schema: unexpected " + other;
    return Outcome::Unusable;
  }
  bool fresh = objects == 0;

  if (!fresh) {
    if (!prepare("PRAGMA table_info(kv)", &q, reason)) return fail(sqlite3_errcode(db_), "reading the kv layout");
    static const char* const kColumns[] = {"key", "type", "value"};
    int n = 0;
    bool layoutOk = true;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      bool pk = sqlite3_column_int(q, 5) != 0;
      if (n >= 3 || std::string(text(q, 1)) != kColumns[n] || pk != (n == 0)) layoutOk = false;
      ++n;
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return fail(rc, "reading the kv layout");
    if (!layoutOk || n != 3) {
      reason = "wrong schema: table kv is not (key PRIMARY KEY, type, value)";
      return Outcome::Unusable;
    }
  }

  if (!prepare("PRAGMA integrity_check", &q, reason)) return fail(sqlite3_errcode(db_), "integrity check");
  rc = sqlite3_step(q);
  std::string verdict = rc == SQLITE_ROW ? text(q, 0) : "";
  sqlite3_finalize(q);
  if (rc != SQLITE_ROW) return fail(rc, "integrity check");
  if (verdict != "ok") {
    reason = "integrity check failed: " + verdict;
    return Outcome::Unusable;
  }

  if (readOnly_) {
    // Nothing is written: no log settings, no table; a file without the table reads as empty.
    if (!fresh && !(prepare("SELECT type, value FROM kv WHERE key = ?1", &readOne_, reason) &&
                    prepare("SELECT key, type, value FROM kv", &readAll_, reason)))
      return fail(sqlite3_errcode(db_), "preparing statements");
    path_ = path;
    return Outcome::Ok;
  }

  // WAL with synchronous=NORMAL: a crash loses at most the last transactions, never the file.
  if (!prepare("PRAGMA journal_mode=WAL", &q, reason)) return fail(sqlite3_errcode(db_), "setting WAL");
  rc = sqlite3_step(q);
  std::string mode = rc == SQLITE_ROW ? text(q, 0) : "";
  sqlite3_finalize(q);
  if (rc != SQLITE_ROW) return fail(rc, "setting WAL");
  if (mode != "wal") Log::warning("store: " + path + " runs in journal mode '" + mode + "' instead of WAL");
  char* msg = nullptr;
  rc = sqlite3_exec(db_,
                    fresh ? "PRAGMA synchronous=NORMAL;"
                            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID;"
                          : "PRAGMA synchronous=NORMAL;",
                    nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    reason = std::string(fresh ? "creating the table: " : "setting synchronous: ") + (msg ? msg : "");
    sqlite3_free(msg);
    return classify(rc, access, exists(path));
  }

  bool prepared =
      prepare(
          "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
          &upsert_, reason) &&
      prepare("DELETE FROM kv WHERE key = ?1", &erase_, reason) && prepare("DELETE FROM kv", &eraseAll_, reason) &&
      prepare("SELECT type, value FROM kv WHERE key = ?1", &readOne_, reason) &&
      prepare("SELECT key, type, value FROM kv", &readAll_, reason) && prepare("BEGIN IMMEDIATE", &begin_, reason) &&
      prepare("COMMIT", &commit_, reason) && prepare("ROLLBACK", &rollback_, reason);
  if (!prepared) return fail(sqlite3_errcode(db_), "preparing statements");
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  path_ = path;
  return Outcome::Ok;
}

bool StoreFile::prepare(const char* sql, sqlite3_stmt** stmt, std::string& reason) {
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
  reason = sqlite3_errmsg(db_);
  *stmt = nullptr;
  return false;
}

// Reads the type code at col and the value at col + 1: loadAll() passes 1 because the key comes
// first, read() passes 0. The stored SQLite type must fit the code, so a row with code 1 and a
// text value is refused rather than converted. On false, why holds the cause and out is not to be
// used.
bool StoreFile::decode(sqlite3_stmt* stmt, int col, StoreValue& out, std::string& why) {
  if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER) {
    why = "type column is not an integer";
    return false;
  }
  sqlite3_int64 type = sqlite3_column_int64(stmt, col);
  int valueType = sqlite3_column_type(stmt, col + 1);
  out = StoreValue{};
  switch (type) {
    case kTypeInt: {
      if (valueType != SQLITE_INTEGER) break;
      sqlite3_int64 v = sqlite3_column_int64(stmt, col + 1);
      // Checked before narrowing: 2147483648 is one past the largest int and would turn into a
      // different number.
      if (v < INT32_MIN || v > INT32_MAX) {
        why = "int value out of 32-bit range";
        return false;
      }
      out.type = StoreValueType::Int;
      out.i = int(v);
      return true;
    }
    case kTypeFloat: {
      if (valueType == SQLITE_FLOAT) {
        double d = sqlite3_column_double(stmt, col + 1);
        // Infinity passes, since a float can hold it. A finite 1e39 lies beyond FLT_MAX, about
        // 3.4e38, and casting it would be undefined.
        if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) {
          why = "float value out of 32-bit range";
          return false;
        }
        out.type = StoreValueType::Float;
        out.f = float(d);
        return true;
      }
      // NaN cannot be a SQLite REAL (it turns into NULL), so it is kept as its four bytes.
      if (valueType == SQLITE_BLOB && sqlite3_column_bytes(stmt, col + 1) == int(sizeof(float))) {
        out.type = StoreValueType::Float;
        std::memcpy(&out.f, sqlite3_column_blob(stmt, col + 1), sizeof(float));
        return true;
      }
      break;
    }
    case kTypeString: {
      if (valueType != SQLITE_TEXT) break;
      const char* t = text(stmt, col + 1);
      out.type = StoreValueType::String;
      // The byte count keeps text with embedded zero characters whole. It is asked for after
      // text(), so that it measures the UTF-8 form just returned.
      out.s.assign(t, size_t(sqlite3_column_bytes(stmt, col + 1)));
      return true;
    }
    default:
      why = "unknown type " + std::to_string(type);
      return false;
  }
  // Indexed by SQLite's own type codes, 1 for integer to 5 for null. Only the cases that broke out
  // of the switch on a mismatched value arrive here.
  static const char* const kSqlTypes[] = {"?", "integer", "real", "text", "blob", "null"};
  why = "value of SQLite type " + std::string(kSqlTypes[valueType >= 1 && valueType <= 5 ? valueType : 0]) +
        " for type " + std::to_string(type);
  return false;
}

// Passes each readable row to the callback. The key view points into SQLite's buffer and dies with
// the next step, so the callback must copy it. A bad row is logged and skipped but stays in the
// file, and an error midway does not take back rows already delivered.
void StoreFile::loadAll(const std::function<void(std::string_view key, StoreValue&& value)>& row) {
  if (!db_ || !readAll_) return;
  int rc;
  while ((rc = sqlite3_step(readAll_)) == SQLITE_ROW) {
    std::string why;
    StoreValue v;
    if (sqlite3_column_type(readAll_, 0) != SQLITE_TEXT) {
      Log::warning("store: skipping a row of " + path_ + " whose key is not text");
      continue;
    }
    std::string_view key(text(readAll_, 0), size_t(sqlite3_column_bytes(readAll_, 0)));
    if (!decode(readAll_, 1, v, why)) {
      Log::warning("store: skipping key '" + std::string(key) + "' of " + path_ + ": " + why);
      continue;
    }
    row(key, std::move(v));
  }
  if (rc != SQLITE_DONE) Log::error("store: reading " + path_ + " stopped early: " + sqlite3_errmsg(db_));
  // Without the reset the statement could stay active after an error and hold its read transaction
  // open.
  sqlite3_reset(readAll_);
}

// Returns nothing for a missing key, for a row decode() refuses and for a failed read; only the
// last is logged.
std::optional<StoreValue> StoreFile::read(std::string_view key) {
  if (!db_ || !readOne_) return std::nullopt;
  bindKey(readOne_, key);
  std::optional<StoreValue> result;
  int rc = sqlite3_step(readOne_);
  if (rc == SQLITE_ROW) {
    StoreValue v;
    std::string why;
    if (decode(readOne_, 0, v, why)) result = std::move(v);
  } else if (rc != SQLITE_DONE) {
    Log::error("store: reading '" + std::string(key) + "' from " + path_ + " failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(readOne_);
  // The binding points at the caller's key, which may be gone after the return.
  sqlite3_clear_bindings(readOne_);
  return result;
}

// Runs one writing statement and leaves it ready for the next use, dropping the pointers bound to
// it. The error text is copied before the reset, since later SQLite calls replace it.
bool StoreFile::step(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) lastError_ = sqlite3_errmsg(db_);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Writes all the changes or none; false means the caller must keep them pending. A null value
// deletes its key. Text and NaN bytes are bound without copying, so the values pointed to must
// stay unchanged until the call returns.
bool StoreFile::apply(bool deleteAll, const std::vector<Change>& changes) {
  if (!db_ || readOnly_) return false;  // read-only: said once at open, the changes stay in memory
  if (!step(begin_)) {
    Log::error("store: cannot start writing " + path_ + ": " + lastError_);
    return false;
  }
  // The wipe comes before the changes, so keys set after a deleteAll() survive it. The loop then
  // stops at the first failure.
  bool ok = !deleteAll || step(eraseAll_);
  for (size_t n = 0; ok && n < changes.size(); ++n) {
    const auto& [key, value] = changes[n];
    if (!value) {
      bindKey(erase_, key);
      ok = step(erase_);
      continue;
    }
    bindKey(upsert_, key);
    switch (value->type) {
      case StoreValueType::Int:
        sqlite3_bind_int(upsert_, 2, kTypeInt);
        sqlite3_bind_int(upsert_, 3, value->i);
        break;
      case StoreValueType::Float:
        sqlite3_bind_int(upsert_, 2, kTypeFloat);
        if (std::isnan(value->f))
          sqlite3_bind_blob(upsert_, 3, &value->f, int(sizeof(float)), SQLITE_STATIC);
        else
          sqlite3_bind_double(upsert_, 3, double(value->f));
        break;
      case StoreValueType::String:
        sqlite3_bind_int(upsert_, 2, kTypeString);
        sqlite3_bind_text64(upsert_, 3, value->s.data(), value->s.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
      // A value without a type writes no row. The key is already bound, so it is cleared here, and
      // continue skips the step below.
      case StoreValueType::None:
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        continue;
    }
    ok = step(upsert_);
  }
  // The commit can fail as well, in which case the whole batch counts as unwritten.
  if (ok && step(commit_)) return true;
  Log::error("store: writing " + path_ + " failed, changes kept for the next flush: " + lastError_);
  // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is then on
  // again, and a ROLLBACK would only fail. The log line comes first because this step may
  // overwrite lastError_.
  if (!sqlite3_get_autocommit(db_)) step(rollback_);
  return false;
}

}  // namespace eng
