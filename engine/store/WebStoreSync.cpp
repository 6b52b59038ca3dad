#include "engine/store/WebStoreSync.h"

#include <sys/stat.h>

#include <algorithm>

#include <emscripten.h>

namespace eng {

namespace {

// Milliseconds since the epoch of the file's last change (0 when it does not exist yet).
double fileChangedMs(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return double(st.st_mtim.tv_sec) * 1000.0 + double(st.st_mtim.tv_nsec) / 1e6;
}

// clang-format off
EM_JS(int, web_store_loaded, (), { return Module["veltramStore"] && Module["veltramStore"].loaded ? 1 : 0; });
EM_JS(int, web_store_busy, (), { return Module["veltramStore"].busy ? 1 : 0; });
EM_JS(double, web_store_started_at, (), { return Module["veltramStore"].startedAt; });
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
  // A change at or after the moment the last write began is not in it for sure.
  double changed = std::max(fileChangedMs(storePath()), fileChangedMs(storePath() + "-journal"));
  if (changed > 0 && changed >= web_store_started_at()) web_store_mark_dirty();
  if (!web_store_dirty()) return;
  if (!lastError().empty()) {
    if (nowSeconds < retryAt_) return;
    retryAt_ = nowSeconds + kRetrySeconds;  // refused before: try again now and then
  }
  web_store_sync();
}

void WebStoreSync::saveNow() {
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
