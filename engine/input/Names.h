#pragma once
// Case-insensitive name matching shared by the devices and binding paths.
#include <string>
#include <string_view>

namespace eng {

inline std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace eng
