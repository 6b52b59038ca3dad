/*
 * Turns a colour written as text into RGBA components between 0 and 1. Matching outer quotes are
 * dropped first, then a leading '#' selects the hex branch and other text is looked up, ignoring
 * case, in a fixed name table.
 */
#include "engine/ui/Color.h"

#include <cctype>
#include <string>

namespace eng {
namespace {
struct Named {
  const char* name;
  unsigned rgb;
};
// The names rich text understands.
constexpr Named kNames[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},  {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},  {"yellow", 0xffff00},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters: std::tolower is undefined for negative char values other than EOF.
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool parseColor(std::string_view s, glm::vec4& out) {
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  if (s.empty()) return false;
  if (s[0] == '#') {
    std::string_view h = s.substr(1);
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
    int d[8];
    for (size_t i = 0; i < h.size(); ++i)
      if ((d[i] = hexDigit(h[i])) < 0) return false;
    // Alpha starts at 1, so the three and six digit forms come out opaque.
    glm::vec4 c(1.0f);
    if (h.size() <= 4) {
      // A short digit stands for itself doubled: 8 becomes 8 * 17 = 136, which is 0x88.
      for (size_t i = 0; i < h.size(); ++i) c[int(i)] = float(d[i] * 17) / 255.0f;
    } else {
      // Two digits make one channel: "80" is 8 * 16 + 0 = 128, about 0.502.
      for (size_t i = 0; i < h.size() / 2; ++i) c[int(i)] = float(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    }
    out = c;
    return true;
  }
  std::string lower(s);
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  for (const Named& n : kNames)
    if (lower == n.name) {
      out = {float((n.rgb >> 16) & 0xff) / 255.0f, float((n.rgb >> 8) & 0xff) / 255.0f, float(n.rgb & 0xff) / 255.0f,
             1.0f};
      return true;
    }
  return false;
}

}  // namespace eng
