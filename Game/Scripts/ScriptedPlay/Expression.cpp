/*
 * Parses a small expression language and evaluates it against a JSON state. Text is cut into
 * tokens, the parser builds a tree of constant shared nodes from them, and the evaluator walks
 * that tree, resolving paths through FollowPath. An absent value is an ordinary result here:
 * arithmetic and most functions pass it on, while comparisons turn it into false. Malformed text
 * and operands of an unsuitable type throw ExpressionError instead. Parsing does not touch the
 * state, so one tree can be evaluated many times.
 */
#include "Game/Scripts/ScriptedPlay/Expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace ScriptedPlay {

// One node type serves every kind, and the kind decides which fields mean something. Compare keeps
// left, right and tolerance in args, Lambda keeps its body in args[0], and PathOn keeps its base
// in args[0] and the rest of the path in text.
struct Expr {
  enum class Kind { Literal, Path, PathOn, Negate, Arith, Compare, And, Or, Not, Vector, Call, Lambda } kind;
  Json literal;
  std::string text;  // path, operator, function name or lambda parameter
  std::vector<ExprPtr> args;
};

namespace {

// Being noreturn, it can end a function that returns a value without a dummy return after it.
[[noreturn]] void fail(const std::string& m) { throw ExpressionError{m}; }

ExprPtr make(Expr::Kind k, std::string text = {}, std::vector<ExprPtr> args = {}, Json literal = nullptr) {
  return std::make_shared<const Expr>(Expr{k, std::move(literal), std::move(text), std::move(args)});
}

}  // namespace

// Accepts a text only if all of it is one finite number: "5m" fails because parsing stops before
// the m. The plus sign is stripped by hand because from_chars does not take one.
std::optional<double> ParseNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  if (s[0] == '+') {  // "+5" is 5, but "+-5" is nothing
    s.remove_prefix(1);
    if (s.empty() || s[0] == '+' || s[0] == '-') return std::nullopt;
  }
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", which the isfinite test turns away.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

namespace {

// ---- paths -----------------------------------------------------------------------------------

struct Step {
  std::string text;
  // Set when the text stood in [...]. `[*]` and selectors work only with it, `.length` and the x,
  // y, z, w names only without it.
  bool bracket = false;
};

// Cuts `a.b[0].c` into a, b, 0 (marked as bracket) and c. Empty pieces between dots are dropped,
// and a bracket's text is kept raw, quotes included.
std::vector<Step> splitPath(std::string_view path) {
  std::vector<Step> out;
  std::string cur;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '.') {
      if (!cur.empty()) out.push_back({cur, false});
      cur.clear();
    } else if (c == '[') {
      if (!cur.empty()) out.push_back({cur, false});
      cur.clear();
      size_t close = i + 1;
      bool inQuote = false;
      // A ']' inside quotes belongs to the text and does not end the bracket.
      while (close < path.size() && (inQuote || path[close] != ']')) {
        if (path[close] == '"') inQuote = !inQuote;
        ++close;
      }
      out.push_back({std::string(path.substr(i + 1, close - i - 1)), true});
      // The loop's own increment then steps over the ']'.
      i = close;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back({cur, false});
  return out;
}

std::string unquote(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Whether a field of an entry equals the text written in a selector.
bool matchesText(const Json& v, const std::string& text) {
  if (v.is_string()) return v.get<std::string>() == text;
  if (v.is_boolean()) return text == (v.get<bool>() ? "true" : "false");
  if (v.is_null()) return text == "null";
  if (v.is_number()) {
    auto n = ParseNumber(text);
    // The tolerance grows with the number: for 1000000 a difference of up to 0.001 still matches,
    // while below 1 it stays at 1e-9.
    return n && std::abs(v.get<double>() - *n) <= 1e-9 * std::max(1.0, std::abs(*n));
  }
  return v.dump() == text;
}

// `field=value`, `field!=value`, `field~text` inside brackets; false when it is not a selector.
bool selector(const std::string& s, std::string& field, std::string& op, std::string& value) {
  size_t q = s.find('"');
  size_t at = s.find_first_of("=~");
  // An operator that comes only after a quote is part of the quoted text, so it does not make the
  // bracket a selector.
  if (at == std::string::npos || at == 0 || (q != std::string::npos && q < at)) return false;
  op = s[at] == '~' ? "~" : "=";
  field = s.substr(0, at);
  // The search stops at '=', so for `tag!=Enemy` the field is first `tag!`; dropping the '!' gives
  // field `tag` and operator `!=`.
  if (op == "=" && field.back() == '!') {
    op = "!=";
    field.pop_back();
  }
  value = unquote(s.substr(at + 1));
  return !field.empty();
}

// Resolves one step and returns a copy, or nothing if the step leads nowhere. On a list the order
// of attempts matters: length, `[*]`, selector, component letter, index, and last a field name
// gathered from the entries.
Value stepInto(const Json& cur, const Step& s) {
  if (cur.is_object()) {
    if (s.text == "*" && s.bracket) {
      Json all = Json::array();
      for (const auto& [k, v] : cur.items()) all.push_back(v);
      return all;
    }
    // The key is looked up before length is considered, so a member that is itself called length
    // wins over the size.
    auto it = cur.find(s.text);
    if (it != cur.end()) return *it;
    if (s.text == "length" && !s.bracket) return Json(cur.size());
    return std::nullopt;
  }
  if (!cur.is_array()) return std::nullopt;
  if (s.text == "length" && !s.bracket) return Json(cur.size());
  if (s.text == "*" && s.bracket) return cur;
  std::string field, op, value;
  if (s.bracket && selector(s.text, field, op, value)) {
    Json picked = Json::array();
    for (const auto& e : cur) {
      // The field is followed as a path, so a selector can test something nested, as in
      // `[agent.speed=3]`.
      Value f = FollowPath(e, field);
      bool hit = op == "~" ? (f && f->is_string() && f->get<std::string>().find(value) != std::string::npos)
                           : (f && matchesText(*f, value));
      // An entry without the field matches neither `=` nor `!=`.
      if (op == "!=") hit = f && !matchesText(*f, value);
      if (hit) picked.push_back(e);
    }
    // No match gives an empty list, not an absent value, so count() of it is 0.
    return picked;
  }
  // Stays -1 unless the step names a position. `position.z` gives 2, and `[-1]` on five entries
  // gives 5 - 1 = 4; `[-6]` gives -1 and ends as absent below. The 1e15 limit keeps the cast to
  // long long in range.
  long long index = -1;
  if (!s.bracket && s.text.size() == 1 && std::string_view("xyzw").find(s.text[0]) != std::string_view::npos)
    index = std::string_view("xyzw").find(s.text[0]);
  else if (auto n = ParseNumber(s.text); n && *n == std::floor(*n) && std::abs(*n) < 1e15)
    index = *n < 0 ? (long long)cur.size() + (long long)*n : (long long)*n;
  else if (!s.bracket) {
    // A field name on a list: that field of every entry that has it.
    Json collected = Json::array();
    // Separates two cases: entries that are objects but lack the field give an empty list, while a
    // list with no object in it gives an absent value.
    bool anyObject = false;
    for (const auto& e : cur)
      if (e.is_object()) {
        anyObject = true;
        if (auto it = e.find(s.text); it != e.end()) collected.push_back(*it);
      }
    if (anyObject) return collected;
    return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (index < 0 || index >= (long long)cur.size()) return std::nullopt;
  return cur[size_t(index)];
}

// ---- values ----------------------------------------------------------------------------------

bool isVector(const Json& j) {
  // An empty list is not a vector, so length() fails on it while count() gives 0.
  return j.is_array() && !j.empty() && std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
}

// Used by Compare, where true counts as 1 and false as 0. Arithmetic does not go through here and
// refuses booleans.
std::optional<double> numeric(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1.0 : 0.0;
  return std::nullopt;
}

std::string typeName(const Json& j) {
  if (isVector(j)) return "vector";
  return j.type_name();
}

// Stricter than numeric(): a boolean or an absent value throws, with `what` naming the place in
// the message.
double needNumber(const Value& v, const char* what) {
  if (!v || !v->is_number()) fail(std::string(what) + " needs a number, not " + (v ? typeName(*v) : "an absent value"));
  return v->get<double>();
}

std::vector<double> needVector(const Value& v, const char* what) {
  if (!v || !isVector(*v)) fail(std::string(what) + " needs a vector, not " + (v ? typeName(*v) : "an absent value"));
  return v->get<std::vector<double>>();
}

// `a % b` has the sign of b, so an angle % 360 lands in [0, 360) either way round.
double remainder(double x, double y) {
  if (y == 0) fail("remainder by zero");
  double r = std::fmod(x, y);
  // fmod takes the sign of x, so -30 % 360 starts as -30 and becomes 330. The test for zero keeps
  // an exact multiple such as 720 at 0 and not 360.
  return r != 0 && (r < 0) != (y < 0) ? r + y : r;
}

// Tries the operand pairs in order: two numbers, two texts joined by +, two vectors of one size,
// then a vector with a number. Whatever is left over fails with both type names.
Json arith(char op, const Json& a, const Json& b) {
  auto apply = [op](double x, double y) {
    switch (op) {
      case '+': return x + y;
      case '-': return x - y;
      case '*': return x * y;
      case '%': return remainder(x, y);
      case '^': return std::pow(x, y);
      default: return x / y;
    }
  };
  if (a.is_number() && b.is_number()) {
    Json r = apply(a.get<double>(), b.get<double>());
    // A negative base with a fractional exponent, such as (-8) ^ 0.5, has no real result and ends
    // here.
    if (!std::isfinite(r.get<double>()) && (op == '^'))
      fail("cannot compute " + a.dump() + " ^ " + b.dump() + " (no finite number)");
    return r;
  }
  if (op == '%' || op == '^') fail(std::string("cannot compute ") + typeName(a) + " " + op + " " + typeName(b) + " (numbers only)");
  if (op == '+' && a.is_string() && b.is_string()) return a.get<std::string>() + b.get<std::string>();
  // All four operators work component by component, so (1, 2) * (3, 4) is (3, 8); the scalar
  // product is dot().
  if (isVector(a) && isVector(b) && a.size() == b.size()) {
    Json r = Json::array();
    for (size_t i = 0; i < a.size(); ++i) r.push_back(apply(a[i].get<double>(), b[i].get<double>()));
    return r;
  }
  if (isVector(a) && b.is_number() && (op == '*' || op == '/')) {
    Json r = Json::array();
    for (const auto& e : a) r.push_back(apply(e.get<double>(), b.get<double>()));
    return r;
  }
  // Swapping the operands is right for * only; a number divided by a vector goes on to the
  // failure.
  if (a.is_number() && isVector(b) && op == '*') return arith('*', b, a);
  fail(std::string("cannot compute ") + typeName(a) + " " + op + " " + typeName(b));
}

// What counts as containing depends on the container: a substring for text, an equal entry for a
// list, a key for an object.
bool containsValue(const Json& hay, const Json& needle) {
  if (hay.is_string()) return needle.is_string() ? hay.get<std::string>().find(needle.get<std::string>()) != std::string::npos
                                                 : hay.get<std::string>().find(needle.dump()) != std::string::npos;
  // Entries are also compared as text, so a list holding the number 5 contains "5".
  std::string text = needle.is_string() ? needle.get<std::string>() : needle.dump();
  if (hay.is_array()) {
    for (const auto& e : hay)
      if (e == needle || matchesText(e, text)) return true;
    return false;
  }
  if (hay.is_object()) return hay.contains(text);
  return false;
}

// ---- the parser ------------------------------------------------------------------------------

struct Token {
  // Tail is the path written directly after a ')', such as `.x` in `(a).x`; it is kept apart from
  // Name because it applies to a computed value.
  enum class Type { Number, String, Name, Symbol, Tail, End } type;
  std::string text;
  double number = 0;
};

// The cast keeps bytes above 127 in the range that the character functions accept; a negative char
// would be undefined behaviour.
bool nameStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool nameChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// Reads `.field[...]...` from `i`; used for paths and for the tail after a call.
size_t scanPathTail(std::string_view s, size_t i) {
  for (;;) {
    // The '-' is let through for indexes from the end, as in `list.-1`. A dot followed by anything
    // else ends the path.
    if (i < s.size() && s[i] == '.' && i + 1 < s.size() && (nameChar(s[i + 1]) || s[i + 1] == '-')) {
      ++i;
      if (s[i] == '-') ++i;
      while (i < s.size() && nameChar(s[i])) ++i;
    } else if (i < s.size() && s[i] == '[') {
      bool inQuote = false;
      ++i;
      // Everything up to the closing bracket is taken unread, so the operators and spaces of a
      // selector do not become tokens.
      while (i < s.size() && (inQuote || s[i] != ']')) {
        if (s[i] == '"') inQuote = !inQuote;
        ++i;
      }
      if (i >= s.size()) fail("missing ']'");
      ++i;
    } else {
      return i;
    }
  }
}

// Turns the text into tokens ending with one End token. A whole path is a single Name token, and
// quoted text gets its own type so that it cannot act as an operator.
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace((unsigned char)c)) {
      ++i;
      continue;
    }
    if (std::isdigit((unsigned char)c) || (c == '.' && i + 1 < s.size() && std::isdigit((unsigned char)s[i + 1]))) {
      size_t start = i;
      // Letters are swallowed too, so `5abc` is reported as one bad number and not split into 5
      // and abc. A sign is taken only after e or E: `1e-3` is one token, `2-1` is three.
      while (i < s.size() && (std::isalnum((unsigned char)s[i]) || s[i] == '.' ||
                              ((s[i] == '-' || s[i] == '+') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
        ++i;
      auto n = ParseNumber(s.substr(start, i - start));
      if (!n) fail("bad number '" + std::string(s.substr(start, i - start)) + "'");
      out.push_back({Token::Type::Number, std::string(s.substr(start, i - start)), *n});
      continue;
    }
    if (c == '"') {
      std::string text;
      ++i;
      while (i < s.size() && s[i] != '"') {
        // A backslash keeps the next character as it is: `\"` gives a quote, and `\n` gives the
        // letter n.
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        text += s[i++];
      }
      if (i >= s.size()) fail("unterminated quote");
      ++i;
      out.push_back({Token::Type::String, text});
      continue;
    }
    if (nameStart(c)) {
      size_t start = i;
      while (i < s.size() && nameChar(s[i])) ++i;
      i = scanPathTail(s, i);
      out.push_back({Token::Type::Name, std::string(s.substr(start, i - start))});
      continue;
    }
    // The first match wins, so a longer symbol must stand before its own beginning: "->" before
    // "-", "<=" before "<".
    static const char* kSymbols[] = {"!contains", "->", "==", "!=", "<=", ">=", "<", ">", "+", "-", "*", "/", "%", "^", "(", ")", ","};
    bool matched = false;
    for (const char* sym : kSymbols) {
      std::string_view v(sym);
      if (s.substr(i, v.size()) == v) {
        out.push_back({Token::Type::Symbol, std::string(v)});
        i += v.size();
        matched = true;
        break;
      }
    }
    if (!matched) fail(std::string("unexpected '") + c + "'");
    // The tail must touch the ')': after a space, `.x` is an unexpected character.
    if (out.back().text == ")" && i < s.size() && (s[i] == '[' || (s[i] == '.' && i + 1 < s.size() && nameChar(s[i + 1])))) {
      size_t end = scanPathTail(s, i);
      out.push_back({Token::Type::Tail, std::string(s.substr(i, end - i))});
      i = end;
    }
  }
  out.push_back({Token::Type::End, ""});
  return out;
}

// The parser accepts only these names, and Evaluator::call picks the work by comparing them. A
// name added here without a branch there would end at the last line of call() and compute exp.
const std::vector<std::string> kFunctions = {"abs",     "min",    "max",    "clamp",  "sqrt",   "exp",      "atan",
                                             "length",  "distance", "dot",  "if",     "number", "contains", "startsWith",
                                             "replace", "count",  "any",    "all",    "first",  "exists",   "absent"};

// Recursive descent with one method per binding strength, from loosest to tightest: or, and, not,
// comparison, sum, product, unary, postfix, primary. Each level reads its operands through the
// next tighter one, so moving an operator to another method changes how expressions group.
class Parser {
public:
  explicit Parser(std::vector<Token> t) : t_(std::move(t)) {}

  ExprPtr all() {
    ExprPtr e = orExpr();
    // Catches leftovers that no level took, such as the second name in `a b`.
    if (peek().type != Token::Type::End) fail("unexpected '" + peek().text + "'");
    return e;
  }

private:
  // Looking beyond the end yields the End token again, so lookahead needs no bounds checks by its
  // callers.
  const Token& peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
  // String tokens are left out, so a quoted "and" stays a text.
  bool isWord(const char* w, size_t ahead = 0) const {
    const Token& k = peek(ahead);
    return (k.type == Token::Type::Name || k.type == Token::Type::Symbol) && k.text == w;
  }
  bool accept(const char* w) {
    if (!isWord(w)) return false;
    ++pos_;
    return true;
  }
  void expect(const char* w) {
    if (!accept(w)) fail(std::string("expected '") + w + "'" + (peek().text.empty() ? " at the end" : " before '" + peek().text + "'"));
  }

  ExprPtr orExpr() {
    ExprPtr e = andExpr();
    while (accept("or")) e = make(Expr::Kind::Or, "", {e, andExpr()});
    return e;
  }
  ExprPtr andExpr() {
    ExprPtr e = notExpr();
    while (accept("and")) e = make(Expr::Kind::And, "", {e, notExpr()});
    return e;
  }
  // Sits above comparison, so `not a == b` means not (a == b).
  ExprPtr notExpr() {
    if (accept("not")) return make(Expr::Kind::Not, "", {notExpr()});
    return comparison();
  }
  // Takes at most one operator: in `a < b < c` the second `<` is left over and gets rejected by
  // the caller.
  ExprPtr comparison() {
    ExprPtr a = sum();
    for (const char* op : {"==", "!=", "<=", ">=", "<", ">", "contains", "!contains"}) {
      if (accept(op)) {
        ExprPtr b = sum();
        // Without `within`, the third argument is a literal 1e-4. Given one, as in `x == 5 within
        // 0.1`, it may be any sum, evaluated along with the rest.
        ExprPtr tolerance = accept("within") ? sum() : make(Expr::Kind::Literal, "", {}, 1e-4);
        return make(Expr::Kind::Compare, op, {a, b, tolerance});
      }
    }
    return a;
  }
  // The loop groups from the left, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
  ExprPtr sum() {
    ExprPtr e = product();
    for (;;) {
      if (accept("+")) e = make(Expr::Kind::Arith, "+", {e, product()});
      else if (accept("-")) e = make(Expr::Kind::Arith, "-", {e, product()});
      else return e;
    }
  }
  ExprPtr product() {
    ExprPtr e = unary();
    for (;;) {
      if (accept("*")) e = make(Expr::Kind::Arith, "*", {e, unary()});
      else if (accept("/")) e = make(Expr::Kind::Arith, "/", {e, unary()});
      else if (accept("%")) e = make(Expr::Kind::Arith, "%", {e, unary()});
      else return e;
    }
  }
  // `-2 ^ 2` is -4 and `2 ^ 3 ^ 2` is 2 ^ 9, as in mathematics.
  ExprPtr unary() {
    if (accept("-")) return make(Expr::Kind::Negate, "", {unary()});
    ExprPtr e = postfix();
    // Reading the exponent through unary() groups powers from the right and also allows a sign, as
    // in `2 ^ -1`.
    if (accept("^")) e = make(Expr::Kind::Arith, "^", {e, unary()});
    return e;
  }
  ExprPtr postfix() {
    ExprPtr e = primary();
    // One check is enough, since the tokenizer packs a whole chain like `.a[0].b` into one Tail.
    if (peek().type == Token::Type::Tail) e = make(Expr::Kind::PathOn, t_[pos_++].text, {e});
    return e;
  }
  ExprPtr primary() {
    const Token k = peek();
    if (k.type == Token::Type::Number) {
      ++pos_;
      return make(Expr::Kind::Literal, "", {}, k.number);
    }
    if (k.type == Token::Type::String) {
      ++pos_;
      return make(Expr::Kind::Literal, "", {}, k.text);
    }
    if (accept("(")) {
      std::vector<ExprPtr> items{orExpr()};
      while (accept(",")) items.push_back(orExpr());
      expect(")");
      // A single item in parentheses is plain grouping; only two or more make a vector.
      if (items.size() == 1) return items[0];
      return make(Expr::Kind::Vector, "", std::move(items));
    }
    if (k.type != Token::Type::Name) fail(k.text.empty() ? "missing value at the end" : "unexpected '" + k.text + "'");
    ++pos_;
    if (k.text == "true" || k.text == "false") return make(Expr::Kind::Literal, "", {}, k.text == "true");
    if (k.text == "null") return make(Expr::Kind::Literal, "", {}, nullptr);
    if (isWord("(")) {
      // An unknown name is refused while parsing, but the number of arguments is checked only
      // during evaluation.
      if (std::find(kFunctions.begin(), kFunctions.end(), k.text) == kFunctions.end()) fail("unknown function '" + k.text + "'");
      ++pos_;
      std::vector<ExprPtr> args;
      if (!accept(")")) {
        do args.push_back(argument());
        while (accept(","));
        expect(")");
      }
      return make(Expr::Kind::Call, k.text, std::move(args));
    }
    return make(Expr::Kind::Path, k.text);
  }
  // `x -> COND` where a function takes one; any value otherwise.
  ExprPtr argument() {
    if (peek().type == Token::Type::Name && isWord("->", 1)) {
      std::string param = peek().text;
      // A Name token can hold a whole path, whereas a parameter must be a plain word to be found
      // as the first part of one.
      if (param.find_first_of(".[") != std::string::npos) fail("bad parameter name '" + param + "'");
      pos_ += 2;
      return make(Expr::Kind::Lambda, param, {orExpr()});
    }
    return orExpr();
  }

  std::vector<Token> t_;
  // Index of the next unread token; it never moves past End, because no method consumes that one.
  size_t pos_ = 0;
};

// ---- evaluation ------------------------------------------------------------------------------

struct Evaluator {
  // Held by reference, so the state must outlive the evaluation.
  const Json& state;
  // A copy of its own, so binding lambda parameters does not change the caller's names.
  Names names;

  // Only the first part is looked up among the names, and a bound name hides a state section of
  // the same name. With e bound to an entry, `e.health` follows `.health` inside that entry.
  Value path(const std::string& p) {
    size_t end = p.find_first_of(".[");
    std::string first = p.substr(0, end);
    if (auto it = names.find(first); it != names.end())
      return end == std::string::npos ? Value(it->second) : FollowPath(it->second, std::string_view(p).substr(end));
    return FollowPath(state, p);
  }

  // Calls `body` with the lambda's parameter bound to each entry of a list or map.
  template <typename F>
  void each(const Expr& call, F&& visit) {
    if (call.args.size() != 2 || call.args[1]->kind != Expr::Kind::Lambda)
      fail(call.text + "(LIST, x -> CONDITION) needs a list and a condition");
    Value list = eval(*call.args[0]);
    if (!list) return;
    if (!list->is_array() && !list->is_object()) fail(call.text + " needs a list, not " + typeName(*list));
    const Expr& lambda = *call.args[1];
    // Remembers an outer binding of the same name, so a nested lambda can reuse it and the outer
    // one continues unharmed.
    auto saved = names.find(lambda.text) != names.end() ? Value(names[lambda.text]) : std::nullopt;
    for (const auto& entry : *list) {
      names[lambda.text] = entry;
      // The visitor returns false to stop early; an absent condition counts as not fulfilled.
      if (!visit(entry, Truthy(eval(*lambda.args[0])))) break;
    }
    if (saved) names[lambda.text] = *saved;
    else names.erase(lambda.text);
  }

  // Functions that must control the evaluation of their arguments come first: any, all, first,
  // exists, absent and if. For the others the arguments are evaluated up front.
  Value call(const Expr& e) {
    const std::string& f = e.text;
    auto arity = [&](size_t lo, size_t hi) {
      if (e.args.size() < lo || e.args.size() > hi)
        fail(f + " takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) + " values");
    };
    if (f == "any" || f == "all" || f == "first") {
      // Evaluated here as well as in each(), because an absent list must give an absent answer and
      // not the answer for an empty one.
      Value list = eval(*e.args.at(0));
      if (!list) return std::nullopt;
      // These starting values are the answers for an empty list: any is false, all is true and
      // first is absent.
      bool any = false, all = true;
      Value firstHit;
      each(e, [&](const Json& entry, bool hit) {
        any = any || hit;
        all = all && hit;
        if (hit && !firstHit) firstHit = entry;
        return !(f == "first" && hit);
      });
      if (f == "first") return firstHit;
      return Json(f == "any" ? any : all);
    }
    if (f == "exists" || f == "absent") {
      // The one place an absent value is an answer rather than a failure.
      arity(1, 1);
      // A field that holds null is still found; only a path that leads nowhere counts as absent.
      bool found = eval(*e.args[0]).has_value();
      return Json(f == "exists" ? found : !found);
    }
    if (f == "if") {
      arity(3, 3);
      // Only the chosen branch is evaluated, so the other may hold something that would fail.
      return Truthy(eval(*e.args[0])) ? eval(*e.args[1]) : eval(*e.args[2]);
    }
    std::vector<Value> v;
    for (const auto& a : e.args) {
      if (a->kind == Expr::Kind::Lambda) fail("'->' only goes inside any, all and first");
      v.push_back(eval(*a));
    }
    // One absent argument makes the whole call absent. The branches below rely on this when they
    // dereference v without checking.
    for (const auto& a : v)
      if (!a) return std::nullopt;
    if (f == "count") {
      arity(1, 1);
      if (!v[0]->is_array() && !v[0]->is_object()) fail("count needs a list, not " + typeName(*v[0]));
      return Json(v[0]->size());
    }
    if (f == "contains" || f == "startsWith") {
      arity(2, 2);
      if (f == "contains") return Json(containsValue(*v[0], *v[1]));
      if (!v[0]->is_string() || !v[1]->is_string()) fail("startsWith needs two texts");
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      return Json(v[0]->get<std::string>().rfind(v[1]->get<std::string>(), 0) == 0);
    }
    if (f == "replace") {
      arity(3, 3);
      if (!v[0]->is_string() || !v[1]->is_string() || !v[2]->is_string()) fail("replace needs three texts");
      std::string text = v[0]->get<std::string>(), from = v[1]->get<std::string>(), to = v[2]->get<std::string>();
      // An empty text is found at every position, so the loop below would not end.
      if (from.empty()) return Json(text);
      // The search goes on behind the inserted text, so replacing "a" by "aa" in "aa" gives "aaaa"
      // and stops.
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
      return Json(text);
    }
    if (f == "number") {
      arity(1, 1);
      if (v[0]->is_number()) return v[0];
      if (!v[0]->is_string()) fail("number needs a text, not " + typeName(*v[0]));
      auto n = ParseNumber(v[0]->get<std::string>());
      // A text that is no number gives an absent value, while an argument that is no text at all
      // throws.
      if (!n) return std::nullopt;
      return Json(*n);
    }
    if (f == "length" && v[0]->is_string()) {
      // Characters, not bytes: a name with an accent is as long as it looks.
      arity(1, 1);
      const std::string& t = v[0]->get_ref<const std::string&>();
      // Skips UTF-8 continuation bytes, which have the form 10xxxxxx. An é is stored as C3 A9: C3
      // is counted, A9 is not.
      return Json(std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }
    if (f == "length" || f == "distance" || f == "dot") {
      arity(f == "length" ? 1 : 2, f == "length" ? 1 : 2);
      auto a = needVector(v[0], f.c_str());
      if (f == "length") return Json(std::sqrt(std::inner_product(a.begin(), a.end(), a.begin(), 0.0)));
      auto b = needVector(v[1], f.c_str());
      if (a.size() != b.size()) fail(f + " needs vectors of one size");
      double sum = 0;
      // distance adds up squared differences and takes the root below: (0, 0) to (3, 4) gives 9 +
      // 16 = 25, so 5.
      for (size_t i = 0; i < a.size(); ++i) sum += f == "dot" ? a[i] * b[i] : (a[i] - b[i]) * (a[i] - b[i]);
      return Json(f == "dot" ? sum : std::sqrt(sum));
    }
    if (f == "min" || f == "max") {
      if (v.empty()) fail(f + " needs values");
      double best = needNumber(v[0], f.c_str());
      for (const auto& a : v) best = f == "min" ? std::min(best, needNumber(a, f.c_str())) : std::max(best, needNumber(a, f.c_str()));
      return Json(best);
    }
    if (f == "clamp") {
      arity(3, 3);
      // std::clamp is undefined when the upper limit is below the lower, so the upper is raised
      // first: clamp(5, 10, 2) uses 10 and 10 and gives 10.
      return Json(std::clamp(needNumber(v[0], "clamp"), needNumber(v[1], "clamp"), std::max(needNumber(v[1], "clamp"), needNumber(v[2], "clamp"))));
    }
    if (f == "atan") {
      arity(1, 2);
      // With two values, y before x, the quadrant is kept: atan(1, -1) is 135, while atan of the
      // quotient -1 is -45.
      double r = v.size() == 2 ? std::atan2(needNumber(v[0], "atan"), needNumber(v[1], "atan")) : std::atan(needNumber(v[0], "atan"));
      return Json(r * 180.0 / 3.14159265358979323846);  // degrees, like every angle of the report
    }
    arity(1, 1);
    double x = needNumber(v[0], f.c_str());
    if (f == "abs") return Json(std::abs(x));
    if (f == "sqrt") return Json(std::sqrt(x));
    return Json(std::exp(x));
  }

  Value eval(const Expr& e) {
    switch (e.kind) {
      case Expr::Kind::Literal: return e.literal;
      case Expr::Kind::Path: return path(e.text);
      case Expr::Kind::PathOn: {
        Value base = eval(*e.args[0]);
        return base ? FollowPath(*base, e.text) : std::nullopt;
      }
      case Expr::Kind::Negate: {
        Value v = eval(*e.args[0]);
        if (!v) return v;
        // Multiplying by -1 makes negation work for vectors too: -(1, -2) is (-1, 2). A text fails
        // in arith().
        return arith('*', *v, -1.0);
      }
      case Expr::Kind::Arith: {
        Value a = eval(*e.args[0]), b = eval(*e.args[1]);
        if (!a || !b) return std::nullopt;
        return arith(e.text[0], *a, *b);
      }
      case Expr::Kind::Compare:
        return Json(Compare(e.text, eval(*e.args[0]), eval(*e.args[1]), needNumber(eval(*e.args[2]), "within")));
      // && does not evaluate the right side when the left is false, so a check on the left can
      // guard an operand that would throw.
      case Expr::Kind::And: return Json(Truthy(eval(*e.args[0])) && Truthy(eval(*e.args[1])));
      case Expr::Kind::Or: return Json(Truthy(eval(*e.args[0])) || Truthy(eval(*e.args[1])));
      // Absent counts as false, so with a missing path `not a == 5` is true although `a != 5` is
      // false.
      case Expr::Kind::Not: return Json(!Truthy(eval(*e.args[0])));
      case Expr::Kind::Vector: {
        Json r = Json::array();
        // Unlike arithmetic, a vector with an absent component throws instead of becoming absent.
        for (const auto& a : e.args) r.push_back(needNumber(eval(*a), "a vector"));
        return r;
      }
      case Expr::Kind::Call: return call(e);
      case Expr::Kind::Lambda: fail("'->' only goes inside any, all and first");
    }
    return std::nullopt;
  }
};

}  // namespace

ExprPtr ParseExpression(std::string_view text) { return Parser(tokenize(text)).all(); }

// Skips the tokenizer, so the path is taken as written, without its check for closed brackets.
ExprPtr PathExpression(std::string_view path) { return make(Expr::Kind::Path, std::string(path)); }

// Quoting decides the type: an unquoted 5 becomes a number and a quoted one stays text. An
// unquoted word that is no keyword or number is text as well.
ExprPtr LiteralExpression(const std::string& word, bool quoted) {
  if (quoted) return make(Expr::Kind::Literal, "", {}, word);
  if (word == "true" || word == "false") return make(Expr::Kind::Literal, "", {}, word == "true");
  if (word == "null") return make(Expr::Kind::Literal, "", {}, nullptr);
  if (auto n = ParseNumber(word)) return make(Expr::Kind::Literal, "", {}, *n);
  return make(Expr::Kind::Literal, "", {}, word);
}

Value Evaluate(const Expr& e, const Json& state, const Names& names) { return Evaluator{state, names}.eval(e); }

// Collects the first part of each path by walking the tree without evaluating it, so both branches
// of an if() are covered.
void AddPathRoots(const Expr& e, std::set<std::string, std::less<>>& roots) {
  if (e.kind == Expr::Kind::Path) roots.insert(e.text.substr(0, e.text.find_first_of(".[")));
  for (const ExprPtr& a : e.args) AddPathRoots(*a, roots);
}

// An empty path returns the root itself, and the first step that leads nowhere ends the walk with
// an absent value.
Value FollowPath(const Json& root, std::string_view path) {
  const Json* cur = &root;
  Value held;  // keeps values made by a step (selections, lengths) alive
  for (const Step& s : splitPath(path)) {
    Value next = stepInto(*cur, s);
    if (!next) return std::nullopt;
    // cur may point into held, so the old value is replaced only after stepInto has returned its
    // copy.
    held = std::move(next);
    cur = &*held;
  }
  return *cur;
}

// Absent, null, false, 0, an empty text and an empty list or object are false; the text "false" is
// true, because it is not empty.
bool Truthy(const Value& v) {
  if (!v || v->is_null()) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  if (v->is_string()) return !v->get<std::string>().empty();
  return !v->empty();
}

std::string Describe(const Value& v) { return v ? v->dump() : "absent"; }

// Shows the value behind a condition: leading nots are peeled off and, for a comparison, only its
// left side is described. `not health > 50` yields the value of health.
std::string Explain(const Expr& e, const Json& state, const Names& names) {
  const Expr* top = &e;
  while (top->kind == Expr::Kind::Not) top = top->args[0].get();
  if (top->kind == Expr::Kind::Compare) return Describe(Evaluate(*top->args[0], state, names));
  return Describe(Evaluate(*top, state, names));
}

// An absent side makes every operator false, != included. The type checks run from numbers through
// vectors and null to text, and the first that fits decides.
bool Compare(const std::string& op, const Value& a, const Value& b, double tolerance) {
  if (!a || !b) return false;
  if (op == "contains") return containsValue(*a, *b);
  if (op == "!contains") return !containsValue(*a, *b);
  bool ordering = op == "<" || op == "<=" || op == ">" || op == ">=";
  auto order = [&](auto x, auto y) {
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    return x >= y;
  };
  auto x = numeric(*a), y = numeric(*b);
  // A text holding a number (a HUD label) compares with a number as that number.
  if (x && !y && b->is_string()) y = ParseNumber(b->get<std::string>());
  if (y && !x && a->is_string()) x = ParseNumber(a->get<std::string>());
  if (x && y) {
    if (ordering) return order(*x, *y);
    // The tolerance applies to == and != only; orderings such as <= compare exactly.
    bool eq = std::abs(*x - *y) <= tolerance;
    return op == "==" ? eq : !eq;
  }
  if (isVector(*a) && isVector(*b)) {
    if (ordering) fail("vectors have no order; compare a component (.x) or a length()");
    bool eq = a->size() == b->size();
    for (size_t i = 0; eq && i < a->size(); ++i) eq = std::abs((*a)[i].get<double>() - (*b)[i].get<double>()) <= tolerance;
    return op == "==" ? eq : !eq;
  }
  if (a->is_null() || b->is_null()) {
    if (ordering) return false;
    bool eq = a->is_null() && b->is_null();
    return op == "==" ? eq : !eq;
  }
  // Text: a non-text value compares as its JSON.
  std::string s = a->is_string() ? a->get<std::string>() : a->dump();
  std::string t = b->is_string() ? b->get<std::string>() : b->dump();
  // Ordering is defined for two texts only and goes by character, so "10" < "9" holds; for other
  // pairs that get this far it is false.
  if (ordering) return (a->is_string() && b->is_string()) && order(s, t);
  return op == "==" ? s == t : s != t;
}

}  // namespace ScriptedPlay
