// The store opens whatever bytes are at its path without crashing: a good store is read, a bad
// one is moved aside and replaced, and the store it ends with can be written and read back.
// Input: two bytes giving the length of the main file, the main file, then its -wal file.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TempFolder.h"
#include "engine/store/Store.h"

namespace {

void write(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Log::setEcho(false), true);
  (void)quiet;
  eng::Log::clear();
  eng::TempFolder dir("veltram-store-fuzz");
  std::string path = dir.file("store.db");
  size_t mainSize = size >= 2 ? std::min(size - 2, size_t(data[0]) | size_t(data[1]) << 8) : 0;
  if (size >= 2) {
    write(path, data + 2, mainSize);
    if (size > 2 + mainSize) write(path + "-wal", data + 2 + mainSize, size - 2 - mainSize);
  }
  {
    eng::Store s;
    s.open(path);
    for (const std::string& key : s.keys()) (void)s.getString(key), (void)s.getInt(key), (void)s.getFloat(key);
    s.setInt("fuzz", 7);
    s.setString("text", std::string(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64)));
  }
  eng::Store again;
  if (again.open(path) && !again.isReadOnly() && again.getInt("fuzz") != 7) std::abort();
  return 0;
}
