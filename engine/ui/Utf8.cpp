/*
 * Converts between UTF-8 bytes and code points; length() counts by running the same decoder as
 * layout, so both agree on malformed text.
 */
#include "engine/ui/Utf8.h"

namespace eng::utf8 {

// Needs i < s.size(). Every path advances i by at least one, so loops over it end.
char32_t next(std::string_view s, size_t& i) {
  constexpr char32_t kBad = 0xFFFD;
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return kBad;
  }
  // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2, the mask 0x0F leaves 2, and the
  // loop gives 0x82, then 0x20AC.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + size_t(k));
    if ((c & 0xC0) != 0x80) {
      ++i;
      return kBad;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, such as C0 80 for zero, and surrogates.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kBad;
  }
  i += size_t(extra) + 1;
  return cp;
}

void append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

size_t length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) next(s, i);
  return n;
}

}  // namespace eng::utf8
