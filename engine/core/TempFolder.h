#pragma once
// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the object goes. If it cannot be made the constructor throws std::runtime_error: carrying
// on in a shared folder would have the destructor remove that folder whole.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class TempFolder {
public:
  // Makes <parent>/<prefix>-XXXXXX; the parent defaults to the system's temporary folder.
  explicit TempFolder(std::string_view prefix);
  TempFolder(std::string_view prefix, const std::filesystem::path& parent);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // A path inside the folder.
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
  std::string path_;
};

}  // namespace eng
