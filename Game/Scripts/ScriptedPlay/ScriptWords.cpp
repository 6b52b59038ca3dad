/*
 * Cuts a script line into words, remembering whether each was plain, quoted or braced, and turns
 * those words into checked numbers, names, conditions and timeouts. The kind decides what a reader
 * accepts: braced words become expressions, and plain ones can be numbers or keywords. SplitLine
 * reports a fault through its error pointer, while the readers throw LineError.
 */
#include "Game/Scripts/ScriptedPlay/ScriptWords.h"

#include <set>

#include "Game/Scripts/ScriptedPlay/ScriptParser.h"

namespace ScriptedPlay {

// skip must not be larger than size(). Both vectors are cut at the same place because w[i] and
// kind[i] describe the same word.
Words Words::from(size_t skip) const {
  Words r;
  r.w.assign(w.begin() + long(skip), w.end());
  r.kind.assign(kind.begin() + long(skip), kind.end());
  return r;
}

// Rethrows an expression fault as a LineError that quotes the braced text, so callers have one
// error type to handle.
ExprPtr ReadExpression(const std::string& text) {
  try {
    return ParseExpression(text);
  } catch (const ExpressionError& e) {
    throw LineError{"in {" + text + "}: " + e.message};
  }
}

// The result refers to the string inside w, so it must not outlive w.
const std::string& ReadWord(const Words& w, size_t i, const char* what) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  if (w.kind[i] == WordKind::Braced) throw LineError{std::string("a value in braces cannot stand for the ") + what};
  return w[i];
}

// A null expression marks literal text; otherwise the word carries both its source text and the
// parsed expression.
Word ReadValueWord(const Words& w, size_t i, const char* what) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  if (w.kind[i] == WordKind::Braced) return {w[i], ReadExpression(w[i])};
  return {w[i], nullptr};
}

Number ReadNumber(const Words& w, size_t i, const char* what, double lo, double hi, bool whole) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  Number n;
  // The limits are stored before the kind is looked at, so a braced number carries them along with
  // its expression, as its value is not known yet.
  n.what = what;
  n.lo = lo;
  n.hi = hi;
  n.whole = whole;
  if (w.kind[i] == WordKind::Braced) {
    n.expr = ReadExpression(w[i]);
    return n;
  }
  // Only a plain word can be a number: 5 is read, while "5" in quotes is refused.
  auto v = w.kind[i] == WordKind::Plain ? ParseNumber(w[i]) : std::nullopt;
  if (!v) throw LineError{"bad number '" + w[i] + "' for " + what};
  if (auto bad = CheckNumber(*v, n, w[i])) throw LineError{*bad};
  n.value = *v;
  return n;
}

double ReadLiteral(const Words& w, size_t i, const char* what, double lo, double hi, bool whole) {
  if (i < w.size() && w.kind[i] == WordKind::Braced)
    throw LineError{std::string("the ") + what + " must be written out, not {…}"};
  return ReadNumber(w, i, what, lo, hi, whole).value;
}

void OneOf(const std::string& v, std::initializer_list<const char*> options, const char* what) {
  for (const char* o : options)
    if (v == o) return;
  std::string list;
  for (const char* o : options) list += (list.empty() ? "" : ", ") + std::string(o);
  throw LineError{"bad " + std::string(what) + " '" + v + "' (expected one of: " + list + ")"};
}

// n is how many words the command uses, so w[n] is the first surplus one.
void NoMore(const Words& w, size_t n) {
  if (w.size() > n) throw LineError{"unexpected '" + w[n] + "'"};
}

void ReadTimeout(const Words& w, size_t& end, double& timeout) {
  // The test on end keeps the unsigned subtraction from wrapping. For the words a b timeout 5, end
  // goes from 4 to 2 and timeout becomes 5; without the keyword both stay as they were.
  if (end >= 2 && w.plain(end - 2, "timeout")) {
    timeout = ReadLiteral(w, end - 1, "timeout seconds", 0, 1e7);
    end -= 2;
  }
}

namespace {

const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "contains", "!contains"};

// Puts quotes and braces back around the words and joins them with single spaces, giving a
// condition a readable text.
std::string written(const Words& w, size_t from, size_t end) {
  std::string t;
  for (size_t i = from; i < end; ++i) {
    std::string part = w.kind[i] == WordKind::Quoted   ? "\"" + w[i] + "\""
                       : w.kind[i] == WordKind::Braced ? "{" + w[i] + "}"
                                                       : w[i];
    t += (t.empty() ? "" : " ") + part;
  }
  return t;
}

}  // namespace

Condition ReadCondition(const Words& w, size_t i, size_t end) {
  Condition c;
  if (i >= end) throw LineError{"missing state path"};
  c.text = written(w, i, end);
  if (w.plain(i, "not")) {
    c.negate = true;
    ++i;
  }
  // Checked again because a lone "not" has used up the only word.
  if (i >= end) throw LineError{"missing state path"};
  c.path = w[i];
  if (w.kind[i] == WordKind::Braced) c.lhs = ReadExpression(w[i]);
  else if (w.kind[i] == WordKind::Quoted) throw LineError{"a condition starts with a state path or {…}, not \"" + w[i] + "\""};
  // A path with nothing after it tests the value for truth.
  if (i + 1 >= end) {
    c.op = "truthy";
    return c;
  }
  const std::string& op = w[i + 1];
  if (op == "exists" || op == "absent") {
    c.op = op;
    if (i + 2 < end) throw LineError{"unexpected '" + w[i + 2] + "'"};
    return c;
  }
  if (!kOps.count(op))
    throw LineError{"bad comparison '" + op + "' (expected ==, !=, <, <=, >, >=, contains, !contains, exists, absent)"};
  c.op = op;
  if (i + 2 >= end) throw LineError{"missing value to compare with"};
  c.value = w[i + 2];
  c.valueIsString = w.kind[i + 2] == WordKind::Quoted;
  if (w.kind[i + 2] == WordKind::Braced) c.rhs = ReadExpression(w[i + 2]);
  size_t next = i + 3;
  if (next < end && w.plain(next, "within")) {
    c.tolerance = ReadLiteral(w, next + 1, "tolerance", 0, DBL_MAX);
    next += 2;
  }
  if (next < end) throw LineError{"unexpected '" + w[next] + "'"};
  // Ordering needs a number, so a plain value such as abc is refused after < but accepted after
  // ==. Quoted and braced values are not checked here.
  if ((op == "<" || op == "<=" || op == ">" || op == ">=") && w.kind[i + 2] == WordKind::Plain && !ParseNumber(c.value))
    throw LineError{"bad number '" + c.value + "' to compare with"};
  return c;
}

namespace {

// A "quoted word" from just after its opening quote; `i` ends after the closing one.
std::string quoted(std::string_view line, size_t& i, std::string* error) {
  std::string w;
  while (i < line.size()) {
    // A backslash that is the last character of the line has nothing to escape and is kept as an
    // ordinary character.
    if (line[i] == '\\' && i + 1 < line.size()) {
      // \b stands for a backspace (typed into a field); any other escaped character is itself.
      w += line[i + 1] == 'b' ? '\b' : line[i + 1];
      i += 2;
      continue;
    }
    if (line[i] == '"') {
      ++i;
      return w;
    }
    w += line[i++];
  }
  // The text read so far is still returned, so a caller learns of the fault only through error.
  if (error) *error = "unterminated quote";
  return w;
}

}  // namespace

Words SplitLine(std::string_view line, std::string* error) {
  Words out;
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '#') break;
    if (ch == '"') {
      ++i;
      out.w.push_back(quoted(line, i, error));
      out.kind.push_back(WordKind::Quoted);
      continue;
    }
    if (ch == '{') {
      // Up to the matching brace; quotes inside keep their braces and '#'.
      size_t start = ++i;
      int depth = 1;
      bool inQuote = false;
      for (; i < line.size(); ++i) {
        // Together with the loop's own step this passes over the backslash and the character after
        // it, so an escaped quote does not end the string. It can carry i past the end of the
        // line, which is why the test below uses >=.
        if (inQuote && line[i] == '\\') {
          ++i;
          continue;
        }
        if (line[i] == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (line[i] == '{') ++depth;
        // For {a{b}c} the depth goes 1, 2, 1, 0, and the word becomes a{b}c without its outer
        // braces.
        if (line[i] == '}' && --depth == 0) break;
      }
      if (i >= line.size()) {
        if (error) *error = "missing '}'";
        break;
      }
      out.w.emplace_back(line.substr(start, i - start));
      out.kind.push_back(WordKind::Braced);
      ++i;
      continue;
    }
    // Quotes and braces have a meaning only at the start of a word; inside a plain word they are
    // ordinary characters. A '#' ends the word even without a space before it, so a#b gives a.
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
    out.w.emplace_back(line.substr(start, i - start));
    out.kind.push_back(WordKind::Plain);
  }
  return out;
}

}  // namespace ScriptedPlay
