#pragma once
// The folder the running executable lives in, where the data baked with it is found.
#include <filesystem>

namespace app {

// From /proc/self/exe where the system has it, else from argv[0]; "." when neither tells.
std::filesystem::path executableFolder(const char* argv0);

}  // namespace app
