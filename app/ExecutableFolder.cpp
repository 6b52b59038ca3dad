/*
 * Asks the system for the executable's path first, then makes argv[0] absolute; error codes are
 * used so that a failed lookup falls through instead of throwing.
 */
#include "app/ExecutableFolder.h"

#include <system_error>

namespace app {

std::filesystem::path executableFolder(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) {
    if (!argv0 || !*argv0) return ".";
    self = fs::absolute(argv0, ec);
    if (ec) return ".";
  }
  fs::path folder = self.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

}  // namespace app
