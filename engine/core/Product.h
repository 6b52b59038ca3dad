#pragma once
// The program the engine runs in, as the app names it first thing in main: the title of its
// windows, the folder of its files under the user's cache folder and the prefix of its
// environment variables. The name is the program's own, fixed for the process like its
// arguments; the engine names no product of its own and calls one "App" until it is told.
#include <string>

namespace eng {

class Product {
public:
  // A display name ("Veltram"); an empty one is ignored.
  static void setName(std::string displayName);
  static const std::string& name();
  // The name in lower case with anything but letters and digits as '-' ("veltram").
  static std::string folderName();
  // The name in upper case with anything but letters and digits as '_' ("VELTRAM").
  static std::string environmentPrefix();
};

}  // namespace eng
