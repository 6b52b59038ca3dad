#include "engine/store/WebStoreSync.h"

#include <cstdint>
#include <cstdio>

#include <emscripten.h>

namespace eng {

namespace {

// The file's bytes hashed (FNV-1a), 0 when it cannot be read. The page's file system keeps
// change times in whole seconds only, too coarse to tell a write just after a save began from one
// just before it; the store's file is small enough to look at whole between frames.
std::uint64_t fileHash(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::uint64_t h = 1469598103934665603ull;
  unsigned char buf[16384];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
    for (size_t i = 0; i < n; ++i) h = (h ^ buf[i]) * 1099511628211ull;
  std::fclose(f);
  return h;
}

// The store's file and its write-ahead log, where SQLite puts each flush until a checkpoint.
std::uint64_t currentHash() {
  return fileHash(WebStoreSync::storePath()) * 31u + fileHash(WebStoreSync::storePath() + "-wal");
}

// clang-format off
EM_JS(int, web_store_loaded, (), { return Module["veltramStore"] && Module["veltramStore"].loaded ? 1 : 0; });
EM_JS(int, web_store_busy, (), { return Module["veltramStore"].busy ? 1 : 0; });
EM_JS(int, web_store_dirty, (), { return Module["veltramStore"].dirty ? 1 : 0; });
EM_JS(void, web_store_mark_dirty, (), { Module["veltramStore"].dirty = true; });
EM_JS(int, web_store_saved, (), { var s = Module["veltramStore"]; return !s.busy && !s.dirty && s.error === "" ? 1 : 0; });
EM_JS(int, web_store_error, (char* out, int size), {
  var e = Module["veltramStore"].error;
  if (out && size > 0) stringToUTF8(e, out, size);
  return e.length;
});
// Writes the mirrored folder to IndexedDB. `dirty` is cleared when the write starts, so a change
// during it asks for another; an error leaves it set (the values wait in memory).
EM_JS(void, web_store_sync, (), {
  var s = Module["veltramStore"];
  s.busy = true;
  s.dirty = false;
  s.startedAt = Date.now();
  FS.syncfs(false, function (err) {
    s.busy = false;
    if (err) {
      var why = (err && (err.name || err.message)) ? (err.name || "") + " " + (err.message || "") : String(err);
      if (s.error === "") console.warn("store: the browser did not save the game (" + why + "); progress is kept in this tab and saving is retried");
      s.error = why;
      s.dirty = true;
    } else {
      if (s.error !== "") console.log("store: saved to IndexedDB again");
      s.error = "";
      s.saves++;
      s.savedAt = Date.now();
    }
  });
});
// clang-format on

constexpr double kRetrySeconds = 5.0;

}  // namespace

std::string WebStoreSync::storePath() { return "/persist/store.db"; }

bool WebStoreSync::loaded() { return web_store_loaded() != 0; }

void WebStoreSync::poll(double nowSeconds) {
  if (web_store_busy()) return;
  // The file differs from what the last write began with: it needs another.
  std::uint64_t now = currentHash();
  if (now != 0 && now != written_) web_store_mark_dirty();
  if (!web_store_dirty()) return;
  if (!lastError().empty()) {
    if (nowSeconds < retryAt_) return;
    retryAt_ = nowSeconds + kRetrySeconds;  // refused before: try again now and then
  }
  written_ = now;
  web_store_sync();
}

void WebStoreSync::saveNow() {
  written_ = currentHash();
  if (web_store_busy()) {
    web_store_mark_dirty();
    return;
  }
  web_store_sync();
}

bool WebStoreSync::saved() const { return web_store_saved() != 0; }

std::string WebStoreSync::lastError() const {
  int n = web_store_error(nullptr, 0);
  if (n == 0) return {};
  std::string s(size_t(n) * 4 + 1, '\0');
  web_store_error(s.data(), int(s.size()));
  s.resize(std::char_traits<char>::length(s.c_str()));
  return s;
}

}  // namespace eng
