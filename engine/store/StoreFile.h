#pragma once
// The SQLite side of the store: opens (or replaces) the file, checks that it really is a
// store, loads its rows and writes batches of changes in one transaction each.
// Only Store uses it; it knows nothing about caching.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class StoreFile {
public:
  // One change of a flush: a value to upsert, or nullptr to delete the key.
  using Change = std::pair<std::string_view, const StoreValue*>;

  StoreFile() = default;
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Opens the store at `path`. A file whose bytes are not a store (damaged, another schema)
  // is moved to "<path>.corrupt-<n>" and a fresh store is created. A good store that may not
  // be written (the file or its folder is read-only, the disk is full or failing) is opened for
  // reading only, with one warning; one that cannot even be read is left untouched.
  // False when no store could be opened.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  // Open for reading only: apply() writes nothing and fails.
  bool isReadOnly() const { return readOnly_; }

  // Calls `row` for every valid row; rows of an unknown type or with a value of the wrong
  // SQLite type are skipped with a warning.
  void loadAll(const std::function<void(std::string_view key, StoreValue&& value)>& row);
  // The row of `key` as the file holds it (nullopt when absent or not valid).
  std::optional<StoreValue> read(std::string_view key);
  // One transaction: optionally delete every row first, then apply `changes` in order.
  // On failure nothing is written and false is returned.
  bool apply(bool deleteAll, const std::vector<Change>& changes);

private:
  // Unusable: the bytes are not a store (moved aside). ReadOnly: a store may be there, but this
  // process may not write it (or its folder). Unavailable: the disk is full or failing; the file
  // says nothing about its contents and is left alone.
  enum class Outcome { Ok, Unusable, Temporary, ReadOnly, Unavailable };
  // How a file is opened: for writing, or for reading with or without taking part in SQLite's
  // locking (immutable: when not even the shared-memory file of its log can be made).
  enum class Access { ReadWrite, ReadOnly, Immutable };
  static Outcome classify(int sqliteError, Access access, bool fileExists);
  Outcome tryOpen(const std::string& path, Access access, std::string& reason);
  void closeDb();
  bool prepare(const char* sql, sqlite3_stmt** stmt, std::string& reason);
  // Turns the (type, value) columns at `col` into a value; false (with `why`) for a bad row.
  static bool decode(sqlite3_stmt* stmt, int col, StoreValue& out, std::string& why);
  bool step(sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string lastError_;
  bool readOnly_ = false;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* readOne_ = nullptr;
  sqlite3_stmt* readAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace eng
