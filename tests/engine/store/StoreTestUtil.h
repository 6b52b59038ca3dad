#pragma once
// Shared helpers of the store tests: a temporary folder, and raw SQLite access to build or
// read files behind the store's back.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TempFolder.h"

namespace storetest {

// A fresh temporary folder, removed with everything in it.
struct TempDir : eng::TempFolder {
  TempDir() : TempFolder("veltram-store") {}
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `sql` on the file directly; returns SQLite's error text, empty on success.
inline std::string rawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string err;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    err = sqlite3_errmsg(db);
  } else {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) err = msg ? msg : "error";
    sqlite3_free(msg);
  }
  sqlite3_close(db);
  return err;
}

// First column of every row of `sql`, as text ("<error: ...>" if it fails).
inline std::vector<std::string> rawQuery(const std::string& path, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    if (rc != SQLITE_DONE) rows.push_back(std::string("<error: ") + sqlite3_errmsg(db) + ">");
  } else {
    rows.push_back(std::string("<error: ") + sqlite3_errmsg(db) + ">");
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

inline std::string integrity(const std::string& path) {
  auto rows = rawQuery(path, "PRAGMA integrity_check");
  return rows.empty() ? "" : rows[0];
}

inline int errorLines() {
  int n = 0;
  for (const auto& l : eng::Log::lines()) n += l.level == eng::LogLevel::Error;
  return n;
}

}  // namespace storetest
