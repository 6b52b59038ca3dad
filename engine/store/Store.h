#pragma once
// The engine's persistent key-value store: 32-bit ints, 32-bit floats and strings under
// string keys. Reads come from an in-memory cache; changes reach the SQLite file only on
// flush(), all of them in one transaction. Main thread only.
//
// A key holds one type. A getter of another type returns its default; a setter of another
// type replaces both value and type.
//
// Without an open file (before open(), after close(), or when no file could be opened) the
// store keeps working in memory; its changes stay pending, and a later open() applies them
// on top of what that file holds.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/store/StoreValue.h"

namespace eng {

class StoreFile;

class Store {
public:
  using ValueType = StoreValueType;
  // A value as the file holds it.
  using DiskValue = StoreValue;

  Store();
  ~Store();  // closes, so a normal exit keeps the last changes
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens or creates the store at `path` (flushing and closing any file open before).
  // A file whose bytes are not a valid store is moved to "<path>.corrupt-<n>" and the store
  // starts empty. A good store that may not be written (permissions, a full disk) is read, and
  // changes stay in memory. False when no file could be used (also when one is busy or cannot
  // be read now, which is then left untouched); the store then runs in memory.
  bool open(const std::string& path);
  // Flushes, then closes the file. Values stay readable.
  void close();
  // The player's store file of the application whose data folder is `appFolder`: the value of
  // the environment variable `overrideVariable` when set, else $XDG_DATA_HOME/<appFolder>/store.db,
  // else ~/.local/share/<appFolder>/store.db. Creates the folder.
  static std::string defaultPath(const std::string& appFolder, const std::string& overrideVariable = "");

  bool hasKey(std::string_view key) const;
  ValueType typeOf(std::string_view key) const;
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.f) const;
  std::string getString(std::string_view key, std::string def = "") const;

  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes every change since the last flush in one transaction. If writing fails the
  // changes stay pending (and are logged) for the next flush.
  void flush();

  // Every key, sorted (for state dumps).
  std::vector<std::string> keys() const;
  // The value of `key` in the file as last flushed, read from SQLite rather than the cache.
  std::optional<DiskValue> readDisk(std::string_view key) const;

  // The file in use, empty while running in memory.
  std::string path() const { return path_; }
  bool isOpen() const;
  // The file could be read but not written: changes stay in memory (and pending).
  bool isReadOnly() const;
  // Keys changed since the last flush, plus one for a pending deleteAll().
  int pendingChanges() const { return int(dirty_.size()) + (wipe_ ? 1 : 0); }

  // The process-wide store the game uses; empty and in memory until open() is called.
  static Store& global();

private:
  // Transparent hashing lets a string_view find a key without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Cache = std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  const StoreValue* find(std::string_view key) const;
  // The entry for `key`, created when missing; marks the key dirty.
  StoreValue& slot(std::string_view key);
  void markDirty(std::string_view key);

  Cache cache_;
  KeySet dirty_;       // keys whose file row must be rewritten (or deleted) at the next flush
  bool wipe_ = false;  // deleteAll() since the last flush
  std::string path_;
  std::unique_ptr<StoreFile> file_;
};

}  // namespace eng
