// The lexer and the mutation rules. The rules are lexical with a little
// context, not a parse: a `<` opens a template argument list when the name
// before it is a known template (or a cast, or `template`), or when its
// matching `>` follows on the same line with only type-like tokens between;
// `*` and `&&` are binary operators only after a value (a name that is no
// keyword, a literal, `)` or `]`) with the same spacing on both sides, which
// tells `a * b` from `mint* p` and `T *p`. A replacement that would fuse with
// a neighbouring token (or open a comment) is dropped: each mutant differs
// from the text in exactly one token.
#include "mutants.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <set>
#include <string_view>

namespace pkg {

using std::string;
using std::string_view;
using std::vector;

namespace {

bool ident_start(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool ident_char(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Operators and punctuators, longest first within each first byte's choices.
const vector<string_view> operators = {"<<=", ">>=", "<=>", "->*", "...", "->", "::", "&&", "||",
                                       "++",  "--",  "<<",  ">>",  "<=",  ">=", "==", "!=", "+=",
                                       "-=",  "*=",  "/=",  "%=",  "&=",  "|=", "^=", ".*", "##"};

// The end of a quoted literal starting at `i` (the opening quote), past a
// user-defined suffix; an unclosed literal ends at its line's end.
size_t quoted_end(const string& s, size_t i) {
  char q = s[i];
  for (++i; i < s.size() && s[i] != q && s[i] != '\n'; ++i)
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
  if (i < s.size() && s[i] == q) ++i;
  while (i < s.size() && ident_char(s[i])) ++i;
  return i;
}

// The end of a raw string whose `"` is at `i`: R"delim( ... )delim".
size_t raw_end(const string& s, size_t i) {
  size_t open = s.find('(', i);
  if (open == string::npos) return s.size();
  string close(1, ')');
  close.append(s, i + 1, open - i - 1).push_back('"');
  size_t end = s.find(close, open);
  if (end == string::npos) return s.size();
  end += close.size();
  while (end < s.size() && ident_char(s[end])) ++end;
  return end;
}

// The end of a pp-number starting at `i`: digits, letters, '.', digit
// separators and the signs of exponents.
size_t number_end(const string& s, size_t i) {
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if ((c == '+' || c == '-') && string_view("eEpP").find(s[i - 1]) != string_view::npos) continue;
    if (c == '\'' && i + 1 < s.size() && ident_char(s[i + 1])) continue;
    if (!ident_char(c) && c != '.') break;
  }
  return i;
}

}  // namespace

vector<Token> lex(const string& s) {
  vector<Token> out;
  size_t i = 0, line_start = 0;
  int line = 1;
  bool fresh_line = true;  // only blanks since the line began: a '#' starts a directive
  auto add = [&](TokenKind kind, size_t end) {
    out.push_back({kind, i, end - i, line, int(i - line_start) + 1});
    for (; i < end; ++i)
      if (s[i] == '\n') ++line, line_start = i + 1;
  };
  while (i < s.size()) {
    unsigned char c = s[i];
    if (std::isspace(c)) {
      if (c == '\n') ++line, line_start = i + 1, fresh_line = true;
      ++i;
      continue;
    }
    bool directive = fresh_line && c == '#';
    fresh_line = false;
    if (directive) {
      size_t e = i;
      while (e < s.size() && s[e] != '\n') e += s[e] == '\\' && e + 1 < s.size() ? 2 : 1;
      add(TokenKind::preproc, e);
    } else if (s.compare(i, 2, "//") == 0) {
      size_t e = s.find('\n', i);
      add(TokenKind::comment, e == string::npos ? s.size() : e);
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      add(TokenKind::comment, e == string::npos ? s.size() : e + 2);
    } else if (c == '"' || c == '\'') {
      add(c == '"' ? TokenKind::string : TokenKind::character, quoted_end(s, i));
    } else if (digit(c) || (c == '.' && i + 1 < s.size() && digit(s[i + 1]))) {
      add(TokenKind::number, number_end(s, i));
    } else if (ident_start(c)) {
      size_t e = i;
      while (e < s.size() && ident_char(s[e])) ++e;
      string_view word(s.data() + i, e - i);
      char next = e < s.size() ? s[e] : 0;
      bool raw = word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
      bool prefix = word == "L" || word == "u" || word == "U" || word == "u8";
      if (raw && next == '"')
        add(TokenKind::string, raw_end(s, e));
      else if (prefix && (next == '"' || next == '\''))
        add(next == '"' ? TokenKind::string : TokenKind::character, quoted_end(s, e));
      else
        add(TokenKind::ident, e);
    } else {
      size_t len = 1;
      for (string_view op : operators)
        if (s.compare(i, op.size(), op) == 0) {
          len = op.size();
          break;
        }
      add(TokenKind::op, i + len);
    }
  }
  for (size_t k = 0; k < out.size(); ++k) {
    Token& t = out[k];
    size_t end = t.offset + t.size;
    t.space_before = t.offset == 0 || std::isspace((unsigned char)s[t.offset - 1]) ||
                     (k > 0 && out[k - 1].kind == TokenKind::comment);
    t.space_after = end == s.size() || std::isspace((unsigned char)s[end]) ||
                    (k + 1 < out.size() && out[k + 1].kind == TokenKind::comment);
  }
  return out;
}

string SourceMutant::apply(const string& text) const {
  assert(text.compare(offset, from.size(), from) == 0);
  return text.substr(0, offset) + to + text.substr(offset + from.size());
}

namespace {

const std::set<string_view> keywords = {"alignas",       "alignof",     "and",
                                        "and_eq",        "asm",         "auto",
                                        "bitand",        "bitor",       "bool",
                                        "break",         "case",        "catch",
                                        "char",          "char8_t",     "char16_t",
                                        "char32_t",      "class",       "compl",
                                        "concept",       "const",       "consteval",
                                        "constexpr",     "constinit",   "const_cast",
                                        "continue",      "co_await",    "co_return",
                                        "co_yield",      "decltype",    "default",
                                        "delete",        "do",          "double",
                                        "dynamic_cast",  "else",        "enum",
                                        "explicit",      "export",      "extern",
                                        "false",         "float",       "for",
                                        "friend",        "goto",        "if",
                                        "inline",        "int",         "long",
                                        "mutable",       "namespace",   "new",
                                        "noexcept",      "not",         "not_eq",
                                        "nullptr",       "operator",    "or",
                                        "or_eq",         "private",     "protected",
                                        "public",        "register",    "reinterpret_cast",
                                        "requires",      "return",      "short",
                                        "signed",        "sizeof",      "static",
                                        "static_assert", "static_cast", "struct",
                                        "switch",        "template",    "this",
                                        "thread_local",  "throw",       "true",
                                        "try",           "typedef",     "typeid",
                                        "typename",      "union",       "unsigned",
                                        "using",         "virtual",     "void",
                                        "volatile",      "wchar_t",     "while",
                                        "xor",           "xor_eq"};

// Keywords that may end a value, like a name does.
const std::set<string_view> value_keywords = {"this", "true", "false", "nullptr"};

// Keywords that start or continue a declaration: a name after one is declared.
const std::set<string_view> declaring = {
    "auto",      "bool",      "char",     "char8_t",  "char16_t", "char32_t", "const",
    "constexpr", "consteval", "double",   "float",    "inline",   "int",      "long",
    "short",     "signed",    "static",   "unsigned", "void",     "volatile", "wchar_t",
    "struct",    "class",     "typename", "friend",   "virtual",  "explicit"};

// Names that are followed by `<` only as templates.
const std::set<string_view> templates = {"template",
                                         "static_cast",
                                         "dynamic_cast",
                                         "const_cast",
                                         "reinterpret_cast",
                                         "bit_cast",
                                         "vector",
                                         "array",
                                         "map",
                                         "set",
                                         "multimap",
                                         "multiset",
                                         "unordered_map",
                                         "unordered_set",
                                         "pair",
                                         "tuple",
                                         "priority_queue",
                                         "queue",
                                         "deque",
                                         "stack",
                                         "list",
                                         "function",
                                         "basic_string",
                                         "numeric_limits",
                                         "optional",
                                         "variant",
                                         "span",
                                         "bitset",
                                         "greater",
                                         "less",
                                         "hash",
                                         "unique_ptr",
                                         "shared_ptr",
                                         "make_pair",
                                         "make_tuple",
                                         "get",
                                         "is_same_v",
                                         "conditional_t",
                                         "enable_if_t",
                                         "decay_t",
                                         "common_type_t",
                                         "min",
                                         "max",
                                         "swap",
                                         "declval"};

// Tokens that may stand between the brackets of a template argument list.
bool type_like(const Token& t, string_view text) {
  if (t.kind == TokenKind::ident || t.kind == TokenKind::number) return true;
  static const std::set<string_view> ops = {"::", ",", "*", "&", "<", ">",
                                            ">>", "(", ")", "[", "]", "..."};
  return t.kind == TokenKind::op && ops.count(text);
}

struct Context {
  const string& text;
  vector<Token> code;  // the tokens that are neither comments nor directives
  vector<char> angle;  // code[k] is a template bracket
  vector<char> keep;   // code[k] must not be mutated (an undecided bracket)

  string_view at(size_t k) const {
    if (k >= code.size()) return {};
    return string_view(text.data() + code[k].offset, code[k].size);
  }
  bool is(size_t k, string_view s) const { return k < code.size() && at(k) == s; }
  bool name(size_t k) const {  // an identifier that is no keyword
    return k < code.size() && code[k].kind == TokenKind::ident && !keywords.count(at(k));
  }
  // code[k] ends a value, so an operator after it is binary.
  bool value_end(size_t k) const {
    if (k >= code.size()) return false;
    const Token& t = code[k];
    if (t.kind == TokenKind::number || t.kind == TokenKind::string ||
        t.kind == TokenKind::character)
      return true;
    if (t.kind == TokenKind::ident) return !keywords.count(at(k)) || value_keywords.count(at(k));
    return at(k) == ")" || at(k) == "]";
  }
  bool after_operator(size_t k) const { return k > 0 && is(k - 1, "operator"); }
  // A binary `*` or `&&` at k: after a value, not after a template's closing
  // bracket, with whitespace on both sides or on neither.
  bool binary(size_t k) const {
    return k > 0 && value_end(k - 1) && !after_operator(k) &&
           code[k].space_before == code[k].space_after && !is(k + 1, ")") && !is(k + 1, ",") &&
           !is(k + 1, ">");
  }

  // Whether the operands of code[k] (its neighbours up to the enclosing
  // bracket, `,` or `;`, nested brackets skipped) hold a string literal or
  // a to_string / string call: then `+` concatenates and `-` would not compile.
  bool strings_around(size_t k) const {
    auto stringy = [&](size_t j) {
      return code[j].kind == TokenKind::string || is(j, "to_string") || is(j, "string");
    };
    for (int dir : {-1, 1}) {
      int depth = 0;
      for (size_t j = k + dir; j < code.size(); j += dir) {
        string_view t = at(j);
        bool open = t == "(" || t == "[" || t == "{", close = t == ")" || t == "]" || t == "}";
        if (dir < 0 ? open : close) {
          if (depth-- == 0) break;
        } else if (dir < 0 ? close : open) {
          ++depth;
        } else if (depth == 0) {
          if (t == ";" || t == ",") break;
          if (stringy(j)) return true;
        }
        if (j == 0 && dir < 0) break;
      }
    }
    return false;
  }

  // Marks the template brackets: each `<` whose list is found, and the `>`
  // or `>>` that closes it.
  void find_angles() {
    angle.assign(code.size(), 0);
    keep.assign(code.size(), 0);
    for (size_t k = 1; k < code.size(); ++k) {
      if (!is(k, "<") || after_operator(k) || code[k - 1].kind != TokenKind::ident) continue;
      bool known = templates.count(at(k - 1)) > 0;
      if (!known && keywords.count(at(k - 1))) continue;
      int depth = 1, parens = 0;
      size_t j = k + 1;
      for (; j < code.size(); ++j) {
        string_view t = at(j);
        if (!known && (code[j].line != code[k].line || !type_like(code[j], t))) break;
        if (t == ";" || t == "{" || t == "}") break;
        if (t == "(") ++parens;
        if (t == ")" && --parens < 0) break;
        if (parens > 0) continue;
        if (t == "<") ++depth;
        if (t == ">") --depth;
        if (t == ">>") depth -= 2;
        if (depth <= 0) break;
      }
      if (j < code.size() && depth <= 0) {
        angle[k] = angle[j] = 1;
      } else if (known) {
        keep[k] = 1;
      }
    }
  }
};

struct Rule {
  string_view from;
  vector<string_view> to;
};

// Replacements of operators, in the order their mutants are listed.
const vector<Rule> op_rules = {{"<", {"<=", ">", "!="}},
                               {"<=", {"<", ">=", "=="}},
                               {">", {">=", "<", "!="}},
                               {">=", {">", "<=", "=="}},
                               {"==", {"!="}},
                               {"!=", {"=="}},
                               {"+", {"-"}},
                               {"-", {"+"}},
                               {"*", {"/"}},
                               {"/", {"*"}},
                               {"%", {"/"}},
                               {"+=", {"-="}},
                               {"-=", {"+="}},
                               {"*=", {"/="}},
                               {"/=", {"*="}},
                               {"%=", {"/="}},
                               {"<<=", {">>="}},
                               {">>=", {"<<="}},
                               {"&=", {"|="}},
                               {"|=", {"&="}},
                               {"^=", {"|="}},
                               {"++", {"--"}},
                               {"--", {"++"}},
                               {"&&", {"||"}},
                               {"||", {"&&"}}};

const vector<Rule> word_rules = {{"true", {"false"}},     {"false", {"true"}},
                                 {"break", {"continue"}}, {"continue", {"break"}},
                                 {"min", {"max"}},        {"max", {"min"}}};

// The replacements of a decimal integer literal (digits, then an integer
// suffix): 0 -> 1, 1 -> 0 and 2, n -> n - 1 and n + 1. Other numbers (hex,
// octal, binary, floating, digit separators, very long) give none.
vector<string> literal_mutants(string_view t) {
  size_t d = 0;
  while (d < t.size() && digit(t[d])) ++d;
  string_view digits = t.substr(0, d), suffix = t.substr(d);
  if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0')) return {};
  static const std::set<string_view> suffixes = {
      "",    "u",  "U",  "l",  "L",   "ul",  "uL",  "Ul",  "UL",  "lu",  "lU",
      "Lu",  "LU", "ll", "LL", "ull", "uLL", "Ull", "ULL", "llu", "llU", "LLu",
      "LLU", "z",  "Z",  "uz", "uZ",  "Uz",  "UZ",  "zu",  "Zu",  "zU",  "ZU"};
  if (!suffixes.count(suffix)) return {};
  long long v = std::stoll(string(digits));
  vector<string> out;
  if (v > 0) out.push_back(std::to_string(v - 1) + string(suffix));
  out.push_back(std::to_string(v + 1) + string(suffix));
  return out;
}

// Whether `min` / `max` at k calls the function (std::min, min, max<T>,
// numeric_limits<T>::max) rather than declaring or calling a member of that name.
bool min_max_call(const Context& c, size_t k) {
  if (!c.is(k + 1, "(") && !c.is(k + 1, "<")) return false;
  if (k == 0) return false;
  if (c.is(k - 1, "::"))
    return k >= 2 && (c.is(k - 2, "std") || c.is(k - 2, ">"));  // numeric_limits<T>::max
  if (c.is(k - 1, ".") || c.is(k - 1, "->") || c.is(k - 1, "~") || c.name(k - 1)) return false;
  return !(c.code[k - 1].kind == TokenKind::ident && declaring.count(c.at(k - 1)));
}

// The replacements of code token k by the rules above.
vector<string> replacements(const Context& c, size_t k) {
  const Token& t = c.code[k];
  string_view s = c.at(k);
  if (t.kind == TokenKind::number) return literal_mutants(s);
  const auto& rules = t.kind == TokenKind::op ? op_rules : word_rules;
  if (t.kind != TokenKind::op && t.kind != TokenKind::ident) return {};
  auto rule = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return r.from == s; });
  if (rule == rules.end() || c.angle[k] || c.keep[k] || c.after_operator(k)) return {};
  if ((s == "*" || s == "&&") && !c.binary(k)) return {};
  if ((s == "+" || s == "+=") && c.strings_around(k)) return {};
  // s += 'c' and s += char(c) append to a string.
  if (s == "+=" && (c.is(k + 1, "char") ||
                    (k + 1 < c.code.size() && c.code[k + 1].kind == TokenKind::character)))
    return {};
  if ((s == "min" || s == "max") && !min_max_call(c, k)) return {};
  return {rule->to.begin(), rule->to.end()};
}

}  // namespace

vector<SourceMutant> mutants(const string& text) {
  vector<Token> all = lex(text);
  Context c{text, {}, {}, {}};
  vector<size_t> index;  // position in `all` of each code token
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].kind != TokenKind::comment && all[i].kind != TokenKind::preproc)
      c.code.push_back(all[i]), index.push_back(i);
  c.find_angles();

  vector<SourceMutant> out;
  for (size_t k = 0; k < c.code.size(); ++k) {
    const Token& t = c.code[k];
    string from(c.at(k));
    // The text from the token before to the token after: replaced, it must
    // still lex as three tokens, the middle one the replacement.
    size_t i = index[k];
    size_t lo = i > 0 ? all[i - 1].offset : t.offset;
    size_t hi = i + 1 < all.size() ? all[i + 1].offset + all[i + 1].size : t.offset + t.size;
    size_t around = (i > 0) + 1 + (i + 1 < all.size());
    for (const string& to : replacements(c, k)) {
      string window = text.substr(lo, t.offset - lo) + to +
                      text.substr(t.offset + t.size, hi - t.offset - t.size);
      vector<Token> w = lex(window);
      size_t mid = i > 0 ? 1 : 0;
      if (w.size() != around || window.compare(w[mid].offset, w[mid].size, to) != 0) continue;
      int id = int(out.size());
      out.push_back({id, t.offset, t.line, t.column, from, to,
                     "line " + std::to_string(t.line) + ": " + from + " -> " + to});
    }
  }
  return out;
}

vector<SourceMutant> sample(const vector<SourceMutant>& all, size_t count, uint64_t seed) {
  if (count >= all.size()) return all;
  // splitmix64: the same sequence for a seed on every platform.
  uint64_t state = seed;
  auto next = [&] {
    uint64_t z = state += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  };
  vector<size_t> order(all.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[next() % (i + 1)]);
  order.resize(count);
  std::sort(order.begin(), order.end());
  vector<SourceMutant> out;
  for (size_t i : order) out.push_back(all[i]);
  return out;
}

}  // namespace pkg
