#pragma once
// Rich-text markup: <b>…</b>, <i>…</i>, <size=N>…</size>, <color=name|#RRGGBB|#RRGGBBAA>…</color>,
// nested in any order. A tag that is malformed or closes nothing stays in the text as written,
// so a stray "<" or "<3" shows up instead of vanishing.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

struct TextStyle {
  float size = 14.0f;
  glm::vec4 color{1.0f};
  bool bold = false;
  bool italic = false;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
};

// Adjacent pieces with the same style are merged; empty runs are dropped.
std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base);

// The text without its markup.
std::string stripRichText(std::string_view text);

}  // namespace eng
