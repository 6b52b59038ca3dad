#pragma once
// UTF-8 decoding and encoding for text layout and text input. Malformed bytes decode to U+FFFD one
// byte at a time, so bad input never stops a layout.
#include <string>
#include <string_view>

namespace eng::utf8 {

// Decodes the code point at s[i] and advances i past it.
char32_t next(std::string_view s, size_t& i);
void append(std::string& out, char32_t cp);
size_t length(std::string_view s);  // code points

}  // namespace eng::utf8
