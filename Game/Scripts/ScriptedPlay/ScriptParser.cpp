/*
 * Turns script text into commands a runner can carry out, or into an error and no script.
 * ParseScript splits each line into words tagged plain, quoted or braced, offers it to parseStart
 * as a start setting, and otherwise has parseAction fill a Command. The helpers report trouble by
 * throwing LineError, which ParseScript catches and turns into a message with the line number.
 * Written-out numbers are range-checked here; {expressions} are only parsed and keep their range
 * for the runner, which checks the result with the same CheckNumber. `repeat` nests commands
 * through a stack of open lists.
 */
#include "Game/Scripts/ScriptedPlay/ScriptParser.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "Game/Scripts/ScriptedPlay/ServiceCommands.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"

namespace ScriptedPlay {

const std::vector<std::string>& KnownVariants() {
  static const std::vector<std::string> v = {"DayNight_6_18",   "Joystick_Horizontal", "Joystick_NoMoveBase",
                                             "MapRadar_NoRadar", "Mission_Test",        "Mission_Test_Reset",
                                             "Pointer_NoHover",  "Quality_Prefilled",   "Splash_Zero",
                                             "Tutorial"};
  return v;
}

// Used for written-out numbers and for {expression} results alike, so both meet the same limits.
// Finiteness comes first because NaN compares false with both bounds and would pass the range
// test. Both bounds are allowed: with 0 .. 10000000 seconds, 0 passes and -1 is refused.
std::optional<std::string> CheckNumber(double v, const Number& n, const std::string& written) {
  auto fmt = [](double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", x);
    return std::string(b);
  };
  if (!std::isfinite(v)) return "bad number '" + written + "' for " + n.what;
  if (n.whole && v != std::floor(v)) return "bad " + n.what + " '" + written + "' (a whole number)";
  if (v < n.lo || v > n.hi) return n.what + " '" + written + "' is outside " + fmt(n.lo) + " .. " + fmt(n.hi);
  return std::nullopt;
}

namespace {

// Thrown by the helpers below without a line number; ParseScript, which knows the line, adds it.
struct LineError {
  std::string message;
};

// How a word was written. Optional keywords such as `until`, `within` and `timeout` count only
// when Plain, so a quoted "until" can be compared with as ordinary text.
enum class Kind { Plain, Quoted, Braced };

// `w` and `kind` run in parallel and must stay the same length: kind[i] tells how w[i] was
// written.
struct Words {
  std::vector<std::string> w;
  std::vector<Kind> kind;
  size_t size() const { return w.size(); }
  const std::string& operator[](size_t i) const { return w[i]; }
  // False past the end of the line, so callers can test for an optional keyword without checking
  // the size first.
  bool plain(size_t i, const char* text) const { return i < w.size() && kind[i] == Kind::Plain && w[i] == text; }
  Words from(size_t skip) const {
    Words r;
    r.w.assign(w.begin() + long(skip), w.end());
    r.kind.assign(kind.begin() + long(skip), kind.end());
    return r;
  }
};

ExprPtr expression(const std::string& text) {
  try {
    return ParseExpression(text);
  } catch (const ExpressionError& e) {
    throw LineError{"in {" + text + "}: " + e.message};
  }
}

// For words that must be known when the script is read, hence no braces; quoted words are
// accepted. The result refers into `w` and lives only as long as it.
const std::string& word(const Words& w, size_t i, const char* what) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  if (w.kind[i] == Kind::Braced) throw LineError{std::string("a value in braces cannot stand for the ") + what};
  return w[i];
}

// A name or text that may also be given as {EXPR}.
Word valueWord(const Words& w, size_t i, const char* what) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  if (w.kind[i] == Kind::Braced) return {w[i], expression(w[i])};
  return {w[i], nullptr};
}

constexpr double kBig = 1e6;  // screen pixels, metres, stick values: anything sane is far inside

// Only a plain word can be a literal, so a quoted "5" is refused. A braced word gives a Number
// whose `value` stays 0 and whose range travels with `expr`, to be applied when
// ScriptRunner::value() evaluates it.
Number number(const Words& w, size_t i, const char* what, double lo = -kBig, double hi = kBig, bool whole = false) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  Number n;
  n.what = what;
  n.lo = lo;
  n.hi = hi;
  n.whole = whole;
  if (w.kind[i] == Kind::Braced) {
    n.expr = expression(w[i]);
    return n;
  }
  auto v = w.kind[i] == Kind::Plain ? ParseNumber(w[i]) : std::nullopt;
  if (!v) throw LineError{"bad number '" + w[i] + "' for " + what};
  if (auto bad = CheckNumber(*v, n, w[i])) throw LineError{*bad};
  n.value = *v;
  return n;
}

// A number that must be known when the script is read (start settings, times of `at`).
double literal(const Words& w, size_t i, const char* what, double lo = -kBig, double hi = kBig, bool whole = false) {
  // number() would accept braces and hand back a `value` of 0, so they have to be refused before
  // it is called.
  if (i < w.size() && w.kind[i] == Kind::Braced) throw LineError{std::string("the ") + what + " must be written out, not {…}"};
  return number(w, i, what, lo, hi, whole).value;
}

void oneOf(const std::string& v, std::initializer_list<const char*> options, const char* what) {
  for (const char* o : options)
    if (v == o) return;
  std::string list;
  for (const char* o : options) list += (list.empty() ? "" : ", ") + std::string(o);
  throw LineError{"bad " + std::string(what) + " '" + v + "' (expected one of: " + list + ")"};
}

void noMore(const Words& w, size_t n) {
  if (w.size() > n) throw LineError{"unexpected '" + w[n] + "'"};
}

const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "contains", "!contains"};

std::string written(const Words& w, size_t from, size_t end) {
  std::string t;
  for (size_t i = from; i < end; ++i) {
    std::string part = w.kind[i] == Kind::Quoted ? "\"" + w[i] + "\"" : w.kind[i] == Kind::Braced ? "{" + w[i] + "}" : w[i];
    t += (t.empty() ? "" : " ") + part;
  }
  return t;
}

// [not] PATH [OP VALUE [within T]] | PATH exists | PATH absent | {EXPR}; words [i, end).
Condition parseCondition(const Words& w, size_t i, size_t end) {
  // Each form is settled by how many words are left: a path alone is a truth test, `exists` and
  // `absent` end the condition, and anything else needs an operator and a value. `end` may lie
  // before the end of the line, where the caller has cut off `timeout`, `throughout` or `until`.
  Condition c;
  if (i >= end) throw LineError{"missing state path"};
  c.text = written(w, i, end);
  if (w.plain(i, "not")) {
    c.negate = true;
    ++i;
  }
  if (i >= end) throw LineError{"missing state path"};
  c.path = w[i];
  if (w.kind[i] == Kind::Braced) c.lhs = expression(w[i]);
  else if (w.kind[i] == Kind::Quoted) throw LineError{"a condition starts with a state path or {…}, not \"" + w[i] + "\""};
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
  c.valueIsString = w.kind[i + 2] == Kind::Quoted;
  if (w.kind[i + 2] == Kind::Braced) c.rhs = expression(w[i + 2]);
  // For `store[Coin].value == 5 within 0.1` from i = 0, the value is word 2, `within` word 3 and
  // the tolerance word 4, so `next` ends at 5, the end of the condition.
  size_t next = i + 3;
  if (next < end && w.plain(next, "within")) {
    c.tolerance = literal(w, next + 1, "tolerance", 0, DBL_MAX);
    next += 2;
  }
  if (next < end) throw LineError{"unexpected '" + w[next] + "'"};
  if ((op == "<" || op == "<=" || op == ">" || op == ">=") && w.kind[i + 2] == Kind::Plain && !ParseNumber(c.value))
    throw LineError{"bad number '" + c.value + "' to compare with"};
  return c;
}

// Returns the words found so far even when the line is malformed, so a caller that cares must look
// at `error`, which may be null.
Words splitLine(std::string_view line, std::string* error) {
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
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          w += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        w += line[i++];
      }
      if (!closed && error) *error = "unterminated quote";
      out.w.push_back(w);
      out.kind.push_back(Kind::Quoted);
      continue;
    }
    if (ch == '{') {
      // Up to the matching brace; quotes inside keep their braces and '#'.
      size_t start = ++i;
      int depth = 1;
      bool inQuote = false;
      for (; i < line.size(); ++i) {
        // An escaped character is stepped over, so an escaped quote does not end the string. The
        // step can carry `i` past the end, which is why the check below uses >=.
        if (inQuote && line[i] == '\\') {
          ++i;
          continue;
        }
        if (line[i] == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (line[i] == '{') ++depth;
        // Only the brace that brings the depth back to 0 ends the word: `{a {b} c}` is one word
        // holding `a {b} c`.
        if (line[i] == '}' && --depth == 0) break;
      }
      if (i >= line.size()) {
        if (error) *error = "missing '}'";
        break;
      }
      out.w.emplace_back(line.substr(start, i - start));
      out.kind.push_back(Kind::Braced);
      ++i;
      continue;
    }
    // A plain word stops only at a blank or '#', so `a{b}` is one plain word, whereas `"a"b` gives
    // a quoted word and then a plain one.
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
    out.w.emplace_back(line.substr(start, i - start));
    out.kind.push_back(Kind::Plain);
  }
  return out;
}

void validateKey(const std::string& name) {
  if (!eng::Keyboard::isControlName(name)) throw LineError{"unknown key '" + name + "'"};
}

// Reads `store TYPE KEY [VALUE]` with w[0] being `store`. The number is converted here, so
// WriteStore only picks the field that matches the type.
StoreValue storeValue(const Words& w) {
  StoreValue s;
  s.type = word(w, 1, "value type (int, float, string, delete)");
  oneOf(s.type, {"int", "float", "string", "delete"}, "value type");
  s.key = word(w, 2, "key");
  if (s.type == "delete") {
    noMore(w, 3);
    return s;
  }
  s.value = word(w, 3, "value");
  noMore(w, 4);
  if (s.type == "string") return s;
  auto d = w.kind[3] == Kind::Plain ? ParseNumber(s.value) : std::nullopt;
  if (!d) throw LineError{"bad number '" + s.value + "'"};
  if (s.type == "int") {
    // The range is tested before the cast because converting a double outside int's range is
    // undefined; 3000000000 is refused here.
    if (*d != std::floor(*d) || *d < INT_MIN || *d > INT_MAX) throw LineError{"bad int '" + s.value + "' (a whole number in -2147483648 .. 2147483647)"};
    s.intValue = int(*d);
  } else {
    if (std::abs(*d) > FLT_MAX) throw LineError{"float '" + s.value + "' is too large for a float"};
    s.floatValue = float(*d);
    // A tiny number such as 1e-60 rounds to 0 as a float and would silently store something else;
    // a written 0 is fine.
    if (*d != 0 && s.floatValue == 0) throw LineError{"float '" + s.value + "' is too small for a float (it would be 0)"};
  }
  return s;
}

// Parses one action line (after any at/after prefix) into `c`.
void parseAction(Command& c, const Words& w) {
  const std::string& v = c.verb;
  // The default is every word after the verb. `wait`, `expect`, `let`, `track` and `repeat`
  // replace it below with the short form the runner branches on.
  c.args.assign(w.w.begin() + 1, w.w.end());
  if (v == "key") {
    const std::string& how = word(w, 1, "key action (down, up, tap, hold)");
    oneOf(how, {"down", "up", "tap", "hold"}, "key action");
    validateKey(word(w, 2, "key name"));
    if (how == "hold") {
      c.numbers = {number(w, 3, "hold seconds", 0, 1e7)};
      noMore(w, 4);
    } else {
      noMore(w, 3);
    }
  } else if (v == "mouse") {
    const std::string& how = word(w, 1, "mouse action (move, to, down, up, click)");
    oneOf(how, {"move", "to", "down", "up", "click"}, "mouse action");
    if (how == "move" || how == "to") {
      c.numbers = {number(w, 2, "x"), number(w, 3, "y")};
      noMore(w, 4);
    } else {
      oneOf(word(w, 2, "mouse button"), {"left", "right", "middle"}, "mouse button");
      noMore(w, 3);
    }
  } else if (v == "wheel") {
    c.numbers = {number(w, 1, "wheel notches")};
    noMore(w, 2);
  } else if (v == "gamepad") {
    const std::string& what = word(w, 1, "gamepad control (stick, button, trigger)");
    oneOf(what, {"stick", "button", "trigger"}, "gamepad control");
    if (what == "stick") {
      oneOf(word(w, 2, "stick"), {"left", "right"}, "stick");
      c.numbers = {number(w, 3, "x"), number(w, 4, "y")};
      noMore(w, 5);
    } else if (what == "trigger") {
      oneOf(word(w, 2, "trigger"), {"left", "right"}, "trigger");
      c.numbers = {number(w, 3, "trigger value")};
      noMore(w, 4);
    } else {
      const std::string& name = word(w, 2, "gamepad button");
      if (!eng::Input::isControlPath("<Gamepad>/" + name)) throw LineError{"unknown gamepad button '" + name + "'"};
      oneOf(word(w, 3, "button action (down, up, tap)"), {"down", "up", "tap"}, "button action");
      noMore(w, 4);
    }
  } else if (v == "touch") {
    oneOf(word(w, 1, "touch action (down, move, up)"), {"down", "move", "up"}, "touch action");
    c.numbers = {number(w, 2, "touch id", 0, INT_MAX, true), number(w, 3, "x"), number(w, 4, "y")};
    noMore(w, 5);
  } else if (v == "tap" || v == "click" || v == "press" || v == "release") {
    c.words = {valueWord(w, 1, "object name")};
    noMore(w, 2);
  } else if (v == "drag") {
    c.words = {valueWord(w, 1, "slider name")};
    if (!w.plain(2, "to")) throw LineError{"expected 'drag NAME to VALUE'"};
    // The slider's own limits are known only in the running scene, so any finite value is accepted
    // here and the runner compares it with them.
    c.numbers = {number(w, 3, "slider value", -DBL_MAX, DBL_MAX)};
    noMore(w, 4);
  } else if (v == "select") {
    c.words = {valueWord(w, 1, "drop-down name")};
    c.numbers = {number(w, 2, "option index", 0, 1e6, true)};
    noMore(w, 3);
  } else if (v == "type") {
    c.words = {valueWord(w, 1, "text to type")};
    noMore(w, 2);
  } else if (v == "wait") {
    // word() refuses braces, yet `wait {EXPR}` is legal, so it is called only when the word is
    // missing, for its message.
    const std::string& first = w.size() > 1 ? w[1] : word(w, 1, "seconds, 'real', 'frames', 'steps' or 'until'");
    if (w.plain(1, "real")) {
      c.args = {"real"};
      c.numbers = {number(w, 2, "real seconds", 0, 1e7)};
      noMore(w, 3);
    } else if (w.plain(1, "frames") || w.plain(1, "steps")) {
      c.args = {first};
      c.numbers = {number(w, 2, first == "frames" ? "frame count" : "step count", 0, 1e9, true)};
      noMore(w, 3);
    } else if (w.plain(1, "until")) {
      c.args = {"until"};
      size_t end = w.size();
      // The timeout is cut off the end first, so that parseCondition does not see it. In `wait
      // until a == 1 timeout 5`, `timeout` is word 5, `end` drops from 7 to 5, and the condition
      // is words 2 to 4.
      if (end >= 2 && w.plain(end - 2, "timeout")) {
        c.timeout = literal(w, end - 1, "timeout seconds", 0, 1e7);
        end -= 2;
      }
      c.condition = parseCondition(w, 2, end);
    } else {
      c.args = {"game"};
      if (w.kind[1] == Kind::Plain && !ParseNumber(w[1])) throw LineError{"bad number '" + w[1] + "' for seconds"};
      c.numbers = {number(w, 1, "seconds", 0, 1e7)};
      noMore(w, 2);
    }
  } else if (v == "expect") {
    // expect COND [throughout S | until COND2 [timeout S]]
    size_t split = w.size();
    for (size_t i = 1; i < w.size(); ++i)
      if (w.plain(i, "throughout") || w.plain(i, "until")) {
        split = i;
        break;
      }
    c.condition = parseCondition(w, 1, split);
    c.args = {"now"};
    if (split < w.size()) {
      c.args = {w[split]};
      if (w[split] == "throughout") {
        c.numbers = {number(w, split + 1, "seconds", 0, 1e7)};
        noMore(w, split + 2);
      } else {
        size_t end = w.size();
        if (end >= 2 && w.plain(end - 2, "timeout")) {
          c.timeout = literal(w, end - 1, "timeout seconds", 0, 1e7);
          end -= 2;
        }
        c.until = parseCondition(w, split + 1, end);
      }
    }
  } else if (v == "let" || v == "track") {
    const std::string& name = word(w, 1, "name");
    if (name.empty() || name.find_first_of(".[]{}") != std::string::npos || ParseNumber(name))
      throw LineError{"bad name '" + name + "' (letters, digits and _)"};
    Word value = valueWord(w, 2, "state path or {value}");
    // A bare path becomes an expression, so the runner can evaluate `expr` for both forms without
    // asking which was written.
    if (!value.expr) value.expr = PathExpression(value.text);
    c.words = {value};
    c.args = {name};
    noMore(w, 3);
  } else if (v == "place") {
    // place OBJ at TARGET|{POINT} [offset DX DY DZ] [facing OBJ2]
    c.words = {valueWord(w, 1, "object to place")};
    if (!w.plain(2, "at")) throw LineError{"expected 'place OBJECT at TARGET'"};
    c.words.push_back(valueWord(w, 3, "target"));
    // Without `offset` the three numbers stay 0; the runner reads them in either case.
    c.numbers = {Number{}, Number{}, Number{}};
    // `i` is the next unread word. In `place A at B offset 1 2 3 facing C` it goes from 4 to 8 to
    // 10, the line's length. `facing` before `offset` leaves words over and is refused.
    size_t i = 4;
    if (w.plain(i, "offset")) {
      c.numbers = {number(w, i + 1, "offset x"), number(w, i + 2, "offset y"), number(w, i + 3, "offset z")};
      i += 4;
    }
    if (w.plain(i, "facing")) {
      c.words.push_back(valueWord(w, i + 1, "object to face"));
      i += 2;
    }
    noMore(w, i);
  } else if (v == "aim") {
    // aim at OBJ|{POINT}
    if (!w.plain(1, "at")) throw LineError{"expected 'aim at OBJECT'"};
    c.words = {valueWord(w, 2, "object to aim at")};
    noMore(w, 3);
  } else if (v == "load") {
    if (w.plain(1, "build")) {
      c.numbers = {number(w, 2, "build index", 0, 1e6, true)};
      noMore(w, 3);
    } else {
      c.words = {valueWord(w, 1, "scene name")};
      noMore(w, 2);
    }
  } else if (v == "store") {
    c.store = {storeValue(w)};
  } else if (v == "scheme") {
    oneOf(word(w, 1, "control scheme"), {"keyboard", "touch"}, "control scheme");
    noMore(w, 2);
  } else if (v == "timescale") {
    c.numbers = {number(w, 1, "time scale", 0, 100)};
    noMore(w, 2);
  } else if (v == "repeat") {
    c.numbers = {number(w, 1, "repeat count", 0, 1e9, true)};
    // ParseScript fills `body` from the lines that follow. An `until` in `args` tells the runner
    // to test the condition.
    if (w.size() > 2) {
      if (!w.plain(2, "until")) throw LineError{"expected 'repeat N' or 'repeat N until CONDITION'"};
      c.condition = parseCondition(w, 3, w.size());
      c.args = {"until"};
    } else {
      c.args = {};
    }
  } else if (v == "report" || v == "screenshot") {
    word(w, 1, "file name");
    noMore(w, 2);
  } else if (v == "print") {
    // Any text; {values} are printed as they are when the line runs.
    for (size_t i = 1; i < w.size(); ++i) c.words.push_back(valueWord(w, i, "text"));
  } else if (v == "quit" || v == "relaunch") {
    noMore(w, 1);
  } else if (isServiceCommand(w.w)) {
    // A simulated service changed mid-run: checked now, applied when the line runs.
    std::string why;
    if (!checkServiceCommand(w.w, why)) throw LineError{why};
    c.args.assign(w.w.begin() + 1, w.w.end());
  } else {
    throw LineError{"unknown command '" + v + "'"};
  }
}

// Returns false for a verb that is no start setting, leaving the line to parseAction, and throws
// when it is one but malformed. `store`, `scheme` and service commands are known to both
// functions; ParseScript decides which one gets the line.
bool parseStart(StartSettings& s, const Words& w) {
  const std::string& v = w[0];
  if (v == "start") {
    if (w.plain(1, "build")) {
      s.buildIndex = int(literal(w, 2, "build index", 0, 1e6, true));
      s.scene.clear();
    } else {
      s.scene = word(w, 1, "scene name");
    }
    // Variants come in pairs of words: from index 2 in `start NAME variant Tutorial`, from 3 in
    // `start build 1 variant Tutorial`.
    for (size_t i = s.buildIndex >= 0 ? 3 : 2; i < w.size(); i += 2) {
      if (!w.plain(i, "variant")) throw LineError{"unexpected '" + w[i] + "' (expected 'variant NAME')"};
      const std::string& name = word(w, i + 1, "variant name");
      const auto& known = KnownVariants();
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        std::string list;
        for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
        throw LineError{"unknown variant '" + name + "' (known: " + list + ")"};
      }
      s.variants.push_back(name);
    }
    s.variant = s.variants.empty() ? "" : s.variants[0];
  } else if (v == "scheme") {
    oneOf(word(w, 1, "control scheme"), {"keyboard", "touch"}, "control scheme");
    s.scheme = w[1];
    noMore(w, 2);
  } else if (v == "seed") {
    // Seeds up to 2^53 are exact in the double the number is read as.
    s.seed = (unsigned long long)literal(w, 1, "seed", 0, 9007199254740992.0, true);
    noMore(w, 2);
  } else if (v == "frametime") {
    s.frameTime = literal(w, 1, "frame time", 0, 1);
    // The range given to literal() includes 0, but the runner divides by the frame time to set its
    // frame budgets.
    if (s.frameTime <= 0) throw LineError{"frame time must be in (0, 1] seconds"};
    noMore(w, 2);
  } else if (v == "screen") {
    auto size = [&](size_t i, const char* what) {
      if (i < w.size() && w.kind[i] == Kind::Plain)
        if (auto d = ParseNumber(w[i]); d && (*d < 64 || *d > 8192)) throw LineError{"screen size must be 64..8192 pixels"};
      return int(literal(w, i, what, 64, 8192, true));
    };
    s.width = size(1, "width");
    s.height = size(2, "height");
    noMore(w, 3);
  } else if (v == "store") {
    s.storeValues.push_back(storeValue(w));
    if (s.storeValues.back().type == "delete") throw LineError{"'store delete' belongs after the start (there is nothing to delete yet)"};
  } else if (v == "storefile") {
    s.storeFile = word(w, 1, "store file");
    noMore(w, 2);
  } else if (isServiceCommand(w.w)) {
    std::string why;
    if (!checkServiceCommand(w.w, why)) throw LineError{why};
    s.services.push_back(w.w);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line, std::string* error) { return splitLine(line, error).w; }

ParseResult ParseScript(std::string_view text) { return ParseScript(text, false); }
ParseResult ParseCommands(std::string_view text) { return ParseScript(text, true); }

// With `afterStart` set, `store`, `scheme` and service lines become commands from the first line
// on; otherwise they are start settings until the first action has been parsed. The first error
// ends the parse.
ParseResult ParseScript(std::string_view text, bool afterStart) {
  Script script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  bool started = afterStart;  // a non-start command was seen
  // Open `repeat` blocks: where commands go now, and the line that opened each.
  std::vector<std::vector<Command>*> target{&script.commands};
  std::vector<int> opened;
  auto fail = [&](const std::string& m) { return ParseResult{std::nullopt, "line " + std::to_string(number) + ": " + m}; };
  while (std::getline(in, line)) {
    ++number;
    std::string quoteError;
    Words w = splitLine(line, &quoteError);
    if (!quoteError.empty()) return fail(quoteError);
    if (w.size() == 0) continue;
    try {
      if (w.kind[0] != Kind::Plain) throw LineError{"a line starts with a command"};
      // Other start settings still go through parseStart after the start, just to be recognised:
      // `seed 5` after `wait 1` is then refused as too late instead of as an unknown command.
      if (!started || (w[0] != "store" && w[0] != "scheme" && !isServiceCommand(w.w))) {
        if (parseStart(script.start, w)) {
          if (started) return fail("'" + w[0] + "' must come before the first input or wait");
          continue;
        }
      }
      if (w[0] == "end") {
        if (opened.empty()) return fail("'end' without 'repeat'");
        noMore(w, 1);
        target.pop_back();
        opened.pop_back();
        continue;
      }
      Command c;
      c.line = number;
      // `skip` counts the prefix words. In `try at 5 tap NAME` it goes from 0 to 1 to 3, so `rest`
      // begins at `tap`. `try` must come first.
      size_t skip = 0;
      if (w.plain(0, "try")) {
        if (w.size() < 2) return fail("missing command after 'try'");
        c.tolerant = true;
        skip = 1;
      }
      if (w.plain(skip, "at") || w.plain(skip, "after")) {
        const std::string& when = w[skip];
        double t = literal(w, skip + 1, when == "at" ? "time" : "seconds", -1e7, 1e7);
        // In a Command, -1 in `at` or `after` means not set, so a negative time must not get
        // through.
        if (t < 0) return fail("a time cannot be negative");
        (when == "at" ? c.at : c.after) = t;
        skip += 2;
        if (w.size() <= skip) return fail("missing command after '" + when + " " + w[skip - 1] + "'");
      }
      Words rest = w.from(skip);
      c.verb = rest[0];
      parseAction(c, rest);
      started = true;
      auto& list = *target.back();
      // Store lines right after a relaunch seed the store before the game starts again.
      if (c.verb == "store" && skip == 0 && !list.empty() && list.back().verb == "relaunch") {
        // The line joins the relaunch and is not listed itself, so the relaunch stays last and the
        // next store line joins it too.
        list.back().store.push_back(c.store[0]);
        continue;
      }
      if (c.tolerant && (c.verb == "repeat" || c.verb == "relaunch")) return fail("'try' goes before a single command");
      if (c.verb == "relaunch" && target.size() > 1) return fail("'relaunch' cannot go inside 'repeat'");
      list.push_back(std::move(c));
      if (list.back().verb == "repeat") {
        // The pointer stays valid because, while the block is open, commands go into the body and
        // the list holding it does not grow; that list is used again only after `end` has popped
        // the pointer.
        target.push_back(&list.back().body);
        opened.push_back(number);
      }
    } catch (const LineError& e) {
      return fail(e.message);
    }
  }
  if (!opened.empty()) {
    number = opened.back();
    return fail("'repeat' without 'end'");
  }
  return {std::move(script), ""};
}

// A file that cannot be opened gives a message with no line number; an empty one parses to a
// script with no commands.
ParseResult ParseScriptFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) return {std::nullopt, "cannot read script '" + path + "'"};
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseScript(ss.str());
}

}  // namespace ScriptedPlay
