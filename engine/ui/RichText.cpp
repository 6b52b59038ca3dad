/*
 * Splits marked-up text into runs of equal style in one pass from left to right. The parser keeps
 * the open tags as counters and stacks; each recognised tag first closes off the plain text before
 * it, in the style that held until then. Anything that is not a valid tag stays in the text as
 * typed, so malformed markup never fails. A tag left open applies to the end.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/ui/Color.h"

namespace eng {
namespace {
constexpr float kMaxTagSize = 1000.0f;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool parseSize(std::string_view v, float& out) {
  // Strips one matching pair of quotes; the length check keeps a lone quote from serving as both
  // ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The number must use up the whole value, so "12px" is refused, as are zero, negatives and sizes
  // above the maximum.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > kMaxTagSize) return false;
  out = f;
  return true;
}

struct Parser {
  const TextStyle& base;
  std::vector<TextRun> runs;
  // Counters and stacks make nesting work: after size 20, then 30, a closing size tag returns to
  // 20. The kinds are independent, so tags may close in a different order than they opened.
  int bold = 0, italic = 0;
  std::vector<float> sizes;
  std::vector<glm::vec4> colors;

  TextStyle style() const {
    TextStyle s = base;
    s.bold = base.bold || bold > 0;
    s.italic = base.italic || italic > 0;
    if (!sizes.empty()) s.size = sizes.back();
    if (!colors.empty()) s.color = colors.back();
    return s;
  }
  void emit(std::string_view text, const TextStyle& s) {
    if (text.empty()) return;
    // Joins neighbouring text of equal style, so a tag that changes nothing does not split a run.
    if (!runs.empty() && runs.back().style == s) runs.back().text += text;
    else runs.push_back({std::string(text), s});
  }
  // Applies the tag between '<' and '>' if it is one; false leaves it as text.
  bool apply(std::string_view tag) {
    bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    std::string_view name = tag, value;
    if (size_t eq = tag.find('='); eq != std::string_view::npos) {
      name = tag.substr(0, eq);
      value = tag.substr(eq + 1);
    }
    if (closing) {
      // A closing tag takes no value, not even an empty one after '='. One with nothing open to
      // close is also refused and shows as text.
      if (!value.empty() || tag.find('=') != std::string_view::npos) return false;
      if (equalsIgnoreCase(name, "b") && bold > 0) return --bold, true;
      if (equalsIgnoreCase(name, "i") && italic > 0) return --italic, true;
      if (equalsIgnoreCase(name, "size") && !sizes.empty()) return sizes.pop_back(), true;
      if (equalsIgnoreCase(name, "color") && !colors.empty()) return colors.pop_back(), true;
      return false;
    }
    bool hasValue = tag.find('=') != std::string_view::npos;
    if (equalsIgnoreCase(name, "b") && !hasValue) return ++bold, true;
    if (equalsIgnoreCase(name, "i") && !hasValue) return ++italic, true;
    if (equalsIgnoreCase(name, "size") && hasValue) {
      float f;
      // Refused before anything is pushed, so a bad value leaves the style as it was.
      if (!parseSize(value, f)) return false;
      sizes.push_back(f);
      return true;
    }
    if (equalsIgnoreCase(name, "color") && hasValue) {
      glm::vec4 c;
      if (!parseColor(value, c)) return false;
      colors.push_back(c);
      return true;
    }
    return false;
  }
};
}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) {
  Parser p{base, {}, 0, 0, {}, {}};
  size_t plainStart = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    // With no '>' left there can be no more tags; the rest goes out as text after the loop.
    if (close == std::string_view::npos) break;
    size_t nextOpen = text.find('<', i + 1);
    // When there is no further '<', nextOpen is npos, the largest value, and the test fails as it
    // should.
    if (nextOpen < close) {  // "<<b>": the first '<' is text
      i = nextOpen;
      continue;
    }
    // Taken before apply changes the style. In "a<b>x</b>", "a" is emitted with the base style at
    // the first tag and "x" in bold at the second.
    TextStyle before = p.style();
    if (p.apply(text.substr(i + 1, close - i - 1))) {
      p.emit(text.substr(plainStart, i - plainStart), before);
      plainStart = close + 1;
    }
    // After a refused tag plainStart has not moved, so its brackets and content go out with the
    // next stretch of text.
    i = close + 1;
  }
  p.emit(text.substr(plainStart), p.style());
  return p.runs;
}

// Drops just the tags the parser accepts; an unknown one such as "<x>" survives.
std::string stripRichText(std::string_view text) {
  std::string out;
  for (auto& r : parseRichText(text, TextStyle{})) out += r.text;
  return out;
}

}  // namespace eng
