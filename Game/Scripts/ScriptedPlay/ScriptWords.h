#pragma once
// The words of one script line and the readers every command's parser shares: a name, a number
// in its range, one of a few options, a condition. A reader that finds a fault throws LineError,
// which the parser turns into "line N: ...".
#include <cfloat>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Scripts/ScriptedPlay/ScriptCommand.h"

namespace ScriptedPlay {

struct LineError {
  std::string message;
};

enum class WordKind { Plain, Quoted, Braced };

struct Words {
  std::vector<std::string> w;
  std::vector<WordKind> kind;
  size_t size() const { return w.size(); }
  const std::string& operator[](size_t i) const { return w[i]; }
  bool plain(size_t i, const char* text) const { return i < w.size() && kind[i] == WordKind::Plain && w[i] == text; }
  Words from(size_t skip) const;
};

// Splits a line; "quoted words" keep their spaces (\" a quote, \\ a backslash, \b a backspace);
// {…} up to its matching brace; '#' outside both starts a comment.
Words SplitLine(std::string_view line, std::string* error);

constexpr double kBig = 1e6;  // screen pixels, metres, stick values: anything sane is far inside

ExprPtr ReadExpression(const std::string& text);
const std::string& ReadWord(const Words& w, size_t i, const char* what);
// A name or text that may also be given as {EXPR}.
Word ReadValueWord(const Words& w, size_t i, const char* what);
Number ReadNumber(const Words& w, size_t i, const char* what, double lo = -kBig, double hi = kBig, bool whole = false);
// A number that must be known when the script is read (start settings, times of `at`).
double ReadLiteral(const Words& w, size_t i, const char* what, double lo = -kBig, double hi = kBig, bool whole = false);
void OneOf(const std::string& v, std::initializer_list<const char*> options, const char* what);
void NoMore(const Words& w, size_t n);
// [not] PATH [OP VALUE [within T]] | PATH exists | PATH absent | {EXPR}; words [i, end).
Condition ReadCondition(const Words& w, size_t i, size_t end);
// `... timeout S` at the end of words [.., end): reads S into `timeout` and moves `end` before it.
void ReadTimeout(const Words& w, size_t& end, double& timeout);

}  // namespace ScriptedPlay
