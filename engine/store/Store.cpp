#include "engine/store/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string homeDir() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

Store::Store() : file_(std::make_unique<StoreFile>()) {}

Store::~Store() { close(); }

Store& Store::global() {
  // Touch the log first so it is destroyed after the store, whose destructor flushes and
  // may log.
  (void)Log::lines();
  static Store store;
  return store;
}

std::string Store::defaultPath(const std::string& appFolder, const std::string& overrideVariable) {
  fs::path p;
  if (std::string s = overrideVariable.empty() ? "" : env(overrideVariable.c_str()); !s.empty()) {
    p = s;
  } else if (std::string x = env("XDG_DATA_HOME"); !x.empty() && fs::path(x).is_absolute()) {
    // XDG asks to ignore relative values.
    p = fs::path(x) / appFolder / "store.db";
  } else {
    p = fs::path(homeDir()) / ".local" / "share" / appFolder / "store.db";
  }
  if (p.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) Log::warning("store: cannot create folder " + p.parent_path().string() + ": " + ec.message());
  }
  return p.string();
}

bool Store::open(const std::string& path) {
  if (file_->isOpen()) close();
  if (!file_->open(path)) return false;
  path_ = path;
  // The cache becomes the file's contents with the changes still pending replayed on top,
  // so writes made before open() are neither lost nor silently overwritten.
  Cache loaded;
  if (!wipe_)
    file_->loadAll(
        [&](std::string_view key, StoreValue&& v) { loaded.insert_or_assign(std::string(key), std::move(v)); });
  for (const std::string& key : dirty_) {
    if (auto it = cache_.find(key); it != cache_.end())
      loaded.insert_or_assign(key, it->second);
    else
      loaded.erase(key);
  }
  cache_ = std::move(loaded);
  return true;
}

void Store::close() {
  if (!file_->isOpen()) return;
  flush();
  file_->close();
  path_.clear();
}

bool Store::isOpen() const { return file_->isOpen(); }

bool Store::isReadOnly() const { return file_->isReadOnly(); }

const StoreValue* Store::find(std::string_view key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

bool Store::hasKey(std::string_view key) const { return find(key) != nullptr; }

Store::ValueType Store::typeOf(std::string_view key) const {
  const StoreValue* v = find(key);
  return v ? v->type : ValueType::None;
}

int Store::getInt(std::string_view key, int def) const {
  const StoreValue* v = find(key);
  return v && v->type == ValueType::Int ? v->i : def;
}

float Store::getFloat(std::string_view key, float def) const {
  const StoreValue* v = find(key);
  return v && v->type == ValueType::Float ? v->f : def;
}

std::string Store::getString(std::string_view key, std::string def) const {
  const StoreValue* v = find(key);
  return v && v->type == ValueType::String ? v->s : def;
}

void Store::markDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

StoreValue& Store::slot(std::string_view key) {
  markDirty(key);
  auto it = cache_.find(key);
  if (it == cache_.end()) it = cache_.emplace(std::string(key), StoreValue{}).first;
  return it->second;
}

// Writing the value a key already holds changes nothing, so it adds no pending change (the
// game rewrites some keys often).
void Store::setInt(std::string_view key, int value) {
  const StoreValue* old = find(key);
  if (old && old->type == ValueType::Int && old->i == value) return;
  StoreValue& v = slot(key);
  v.type = ValueType::Int;
  v.i = value;
  v.f = 0.f;
  v.s.clear();
}

void Store::setFloat(std::string_view key, float value) {
  const StoreValue* old = find(key);
  // Compared bit for bit: NaN equals itself here, and 0 and -0 differ.
  if (old && old->type == ValueType::Float && std::memcmp(&old->f, &value, sizeof value) == 0) return;
  StoreValue& v = slot(key);
  v.type = ValueType::Float;
  v.i = 0;
  v.f = value;
  v.s.clear();
}

void Store::setString(std::string_view key, std::string_view value) {
  const StoreValue* old = find(key);
  if (old && old->type == ValueType::String && old->s == value) return;
  StoreValue& v = slot(key);
  v.type = ValueType::String;
  v.i = 0;
  v.f = 0.f;
  v.s.assign(value);
}

void Store::deleteKey(std::string_view key) {
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    markDirty(key);
    cache_.erase(it);
  } else if (!file_->isOpen()) {
    // In memory the file's keys are unknown: keep the delete for the next open().
    markDirty(key);
  }
  // Open and missing from the cache: absent from the file or already pending deletion.
}

void Store::deleteAll() {
  cache_.clear();
  dirty_.clear();
  wipe_ = true;
}

void Store::flush() {
  if (!file_->isOpen() || pendingChanges() == 0) return;
  std::vector<StoreFile::Change> changes;
  changes.reserve(dirty_.size());
  for (const std::string& key : dirty_) changes.emplace_back(key, find(key));
  if (!file_->apply(wipe_, changes)) return;
  dirty_.clear();
  wipe_ = false;
}

std::vector<std::string> Store::keys() const {
  std::vector<std::string> out;
  out.reserve(cache_.size());
  for (const auto& entry : cache_) out.push_back(entry.first);
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<Store::DiskValue> Store::readDisk(std::string_view key) const { return file_->read(key); }

}  // namespace eng
