#pragma once
// The store's file in a web page: SQLite writes to a folder in the page's memory that mirrors
// the site's IndexedDB (emscripten's IDBFS). The folder is read from IndexedDB before the game
// starts (WebStoreSync.js); after that, whenever the file changed, it is written back between
// frames. The store's own flush stays as it is everywhere: this only carries the flushed file on.
//
// A save is "done" only once IndexedDB has said its transaction completed. When the browser
// refuses (no quota, private mode), the values stay in memory and in the store, a warning is
// logged, and the next change or a later retry tries again: nothing is ever wiped for it.
#include <cstdint>
#include <string>

namespace eng {

class WebStoreSync {
public:
  // The store file inside the mirrored folder.
  static std::string storePath();
  // False when the folder could not be read from IndexedDB at start-up (the store then starts
  // empty in memory and saving is still tried).
  static bool loaded();

  // Between frames: starts a write when the file differs from what the last write began with,
  // unless one is under way (then the next poll after it sees the change).
  void poll(double nowSeconds);
  // Starts a write now whatever changed (the page is being hidden or closed).
  void saveNow();

  // Every change seen has reached IndexedDB.
  bool saved() const;
  // The browser refused the last write; its message.
  std::string lastError() const;

private:
  double retryAt_ = 0;
  std::uint64_t written_ = 0;  // the hash of the file as the last write began
};

}  // namespace eng
