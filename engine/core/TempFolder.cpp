/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "engine/core/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace eng {

TempFolder::TempFolder(std::string_view prefix) : TempFolder(prefix, std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(std::string_view prefix, const std::filesystem::path& parent) {
  // mkdtemp overwrites the X's in place, so the pattern ends up as the real path.
  std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Taking an error code keeps a failed delete from throwing.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace eng
