#include "Game/Scripts/ScriptedPlay/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"

namespace ScriptedPlay {
namespace {

struct LineError {
  std::string message;
};

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

double number(const std::vector<std::string>& w, size_t i, const char* what) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  double v = 0;
  if (!parseNumber(w[i], v)) throw LineError{"bad number '" + w[i] + "' for " + what};
  return v;
}

const std::string& word(const std::vector<std::string>& w, size_t i, const char* what) {
  if (i >= w.size()) throw LineError{std::string("missing ") + what};
  return w[i];
}

void oneOf(const std::string& v, std::initializer_list<const char*> options, const char* what) {
  for (const char* o : options)
    if (v == o) return;
  std::string list;
  for (const char* o : options) list += (list.empty() ? "" : ", ") + std::string(o);
  throw LineError{"bad " + std::string(what) + " '" + v + "' (expected one of: " + list + ")"};
}

void noMore(const std::vector<std::string>& w, size_t n) {
  if (w.size() > n) throw LineError{"unexpected '" + w[n] + "'"};
}

const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "contains"};

// PATH [OP VALUE [within T]] | PATH exists | PATH absent; words from `i`, up to `end`.
Condition parseCondition(const std::vector<std::string>& w, size_t i, size_t end, const std::vector<bool>& quoted) {
  Condition c;
  c.path = word(w, i, "state path");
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
  if (!kOps.count(op)) throw LineError{"bad comparison '" + op + "' (expected ==, !=, <, <=, >, >=, contains, exists, absent)"};
  c.op = op;
  if (i + 2 >= end) throw LineError{"missing value to compare with"};
  c.value = w[i + 2];
  c.valueIsString = quoted[i + 2];
  size_t next = i + 3;
  if (next < end && w[next] == "within") {
    c.tolerance = number(w, next + 1, "tolerance");
    next += 2;
  }
  if (next < end) throw LineError{"unexpected '" + w[next] + "'"};
  if ((op == "<" || op == "<=" || op == ">" || op == ">=") && !c.valueIsString) {
    double d;
    if (!parseNumber(c.value, d)) throw LineError{"bad number '" + c.value + "' to compare with"};
  }
  return c;
}

std::vector<std::string> splitWithQuotes(std::string_view line, std::vector<bool>& quoted, std::string* error) {
  std::vector<std::string> words;
  quoted.clear();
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
      words.push_back(w);
      quoted.push_back(true);
      continue;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
    words.emplace_back(line.substr(start, i - start));
    quoted.push_back(false);
  }
  return words;
}

void validateKey(const std::string& name) {
  if (!eng::Keyboard::isControlName(name)) throw LineError{"unknown key '" + name + "'"};
}

// Parses one action line (after any at/after prefix) into `c`.
void parseAction(Command& c, const std::vector<std::string>& w, const std::vector<bool>& quoted) {
  const std::string& v = c.verb;
  if (v == "key") {
    const std::string& how = word(w, 1, "key action (down, up, tap, hold)");
    oneOf(how, {"down", "up", "tap", "hold"}, "key action");
    validateKey(word(w, 2, "key name"));
    if (how == "hold") {
      c.number = number(w, 3, "hold seconds");
      noMore(w, 4);
    } else {
      noMore(w, 3);
    }
  } else if (v == "mouse") {
    const std::string& how = word(w, 1, "mouse action (move, to, down, up, click)");
    oneOf(how, {"move", "to", "down", "up", "click"}, "mouse action");
    if (how == "move" || how == "to") {
      number(w, 2, "x");
      number(w, 3, "y");
      noMore(w, 4);
    } else {
      oneOf(word(w, 2, "mouse button"), {"left", "right", "middle"}, "mouse button");
      noMore(w, 3);
    }
  } else if (v == "wheel") {
    c.number = number(w, 1, "wheel notches");
    noMore(w, 2);
  } else if (v == "gamepad") {
    const std::string& what = word(w, 1, "gamepad control (stick, button, trigger)");
    oneOf(what, {"stick", "button", "trigger"}, "gamepad control");
    if (what == "stick") {
      oneOf(word(w, 2, "stick"), {"left", "right"}, "stick");
      number(w, 3, "x");
      number(w, 4, "y");
      noMore(w, 5);
    } else if (what == "trigger") {
      oneOf(word(w, 2, "trigger"), {"left", "right"}, "trigger");
      number(w, 3, "trigger value");
      noMore(w, 4);
    } else {
      const std::string& name = word(w, 2, "gamepad button");
      if (!eng::Input::isControlPath("<Gamepad>/" + name)) throw LineError{"unknown gamepad button '" + name + "'"};
      oneOf(word(w, 3, "button action (down, up, tap)"), {"down", "up", "tap"}, "button action");
      noMore(w, 4);
    }
  } else if (v == "touch") {
    oneOf(word(w, 1, "touch action (down, move, up)"), {"down", "move", "up"}, "touch action");
    double id = number(w, 2, "touch id");
    if (id < 0 || id != std::floor(id)) throw LineError{"bad touch id '" + w[2] + "'"};
    number(w, 3, "x");
    number(w, 4, "y");
    noMore(w, 5);
  } else if (v == "tap" || v == "click") {
    word(w, 1, "object name");
    noMore(w, 2);
  } else if (v == "wait") {
    const std::string& first = word(w, 1, "seconds, 'real', 'frames' or 'until'");
    if (first == "real") {
      c.args = {"real"};
      c.number = number(w, 2, "real seconds");
      noMore(w, 3);
    } else if (first == "frames") {
      c.args = {"frames"};
      c.number = number(w, 2, "frame count");
      noMore(w, 3);
    } else if (first == "until") {
      c.args = {"until"};
      size_t end = w.size();
      if (end >= 2 && w[end - 2] == "timeout") {
        c.timeout = number(w, end - 1, "timeout seconds");
        end -= 2;
      }
      c.condition = parseCondition(w, 2, end, quoted);
      return;
    } else {
      c.args = {"game"};
      c.number = number(w, 1, "seconds");
      noMore(w, 2);
    }
    if (c.number < 0) throw LineError{"a wait cannot be negative"};
    return;
  } else if (v == "expect") {
    c.condition = parseCondition(w, 1, w.size(), quoted);
    return;
  } else if (v == "report" || v == "screenshot") {
    word(w, 1, "file name");
    noMore(w, 2);
  } else if (v == "print") {
    // Any text.
  } else if (v == "quit") {
    noMore(w, 1);
  } else {
    throw LineError{"unknown command '" + v + "'"};
  }
  c.args.assign(w.begin() + 1, w.end());
}

bool parseStart(StartSettings& s, const std::vector<std::string>& w, const std::vector<bool>& quoted) {
  const std::string& v = w[0];
  if (v == "start") {
    s.scene = word(w, 1, "scene name");
    if (w.size() > 2) {
      if (w[2] != "variant") throw LineError{"unexpected '" + w[2] + "' (expected 'variant NAME')"};
      s.variant = word(w, 3, "variant name");
      noMore(w, 4);
    }
  } else if (v == "scheme") {
    oneOf(word(w, 1, "control scheme"), {"keyboard", "touch"}, "control scheme");
    s.scheme = w[1];
    noMore(w, 2);
  } else if (v == "seed") {
    double d = number(w, 1, "seed");
    if (d < 0 || d != std::floor(d)) throw LineError{"bad seed '" + w[1] + "'"};
    s.seed = (unsigned long long)d;
    noMore(w, 2);
  } else if (v == "frametime") {
    s.frameTime = number(w, 1, "frame time");
    if (s.frameTime <= 0 || s.frameTime > 1) throw LineError{"frame time must be in (0, 1] seconds"};
    noMore(w, 2);
  } else if (v == "screen") {
    double wd = number(w, 1, "width"), ht = number(w, 2, "height");
    if (wd < 64 || ht < 64 || wd > 8192 || ht > 8192) throw LineError{"screen size must be 64..8192 pixels"};
    s.width = int(wd);
    s.height = int(ht);
    noMore(w, 3);
  } else if (v == "store") {
    const std::string& type = word(w, 1, "value type (int, float, string)");
    oneOf(type, {"int", "float", "string"}, "value type");
    const std::string& key = word(w, 2, "key");
    const std::string& value = word(w, 3, "value");
    double d = 0;
    if (type != "string" && !parseNumber(value, d)) throw LineError{"bad number '" + value + "'"};
    if (type == "int" && (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0))
      throw LineError{"bad int '" + value + "'"};
    (void)quoted;
    s.storeValues.push_back({type, key, value});
    noMore(w, 4);
  } else if (v == "storefile") {
    s.storeFile = word(w, 1, "store file");
    noMore(w, 2);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line, std::string* error) {
  std::vector<bool> quoted;
  return splitWithQuotes(line, quoted, error);
}

ParseResult ParseScript(std::string_view text) {
  Script script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  bool started = false;  // a non-start command was seen
  while (std::getline(in, line)) {
    ++number;
    std::string quoteError;
    std::vector<bool> quoted;
    std::vector<std::string> w = splitWithQuotes(line, quoted, &quoteError);
    auto fail = [&](const std::string& m) { return ParseResult{std::nullopt, "line " + std::to_string(number) + ": " + m}; };
    if (!quoteError.empty()) return fail(quoteError);
    if (w.empty()) continue;
    try {
      if (parseStart(script.start, w, quoted)) {
        if (started) return fail("'" + w[0] + "' must come before the first input or wait");
        continue;
      }
      Command c;
      c.line = number;
      size_t skip = 0;
      if (w[0] == "at" || w[0] == "after") {
        double t = ::ScriptedPlay::number(w, 1, w[0] == "at" ? "time" : "seconds");
        if (t < 0) return fail("a time cannot be negative");
        (w[0] == "at" ? c.at : c.after) = t;
        skip = 2;
        if (w.size() <= 2) return fail("missing command after '" + w[0] + " " + w[1] + "'");
      }
      std::vector<std::string> rest(w.begin() + long(skip), w.end());
      std::vector<bool> restQuoted(quoted.begin() + long(skip), quoted.end());
      c.verb = rest[0];
      parseAction(c, rest, restQuoted);
      script.commands.push_back(std::move(c));
      started = true;
    } catch (const LineError& e) {
      return fail(e.message);
    }
  }
  return {std::move(script), ""};
}

ParseResult ParseScriptFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) return {std::nullopt, "cannot read script '" + path + "'"};
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseScript(ss.str());
}

}  // namespace ScriptedPlay
