#pragma once
// Colours by name or hex code, as rich-text tags and scene data write them.
#include <string_view>

#include <glm/vec4.hpp>

namespace eng {

// "red", "Orange", "#f80", "#FF8800", "#FF880080" (optionally quoted). False for anything else,
// leaving `out` as it was.
bool parseColor(std::string_view text, glm::vec4& out);

}  // namespace eng
