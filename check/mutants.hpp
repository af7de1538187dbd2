// One-token mutants of a C++ source text, for measuring how strong a
// package's tests are: a mutant of an accepted program that still passes
// every test shows data that cannot tell a small fault from the right code.
// A small lexer finds the tokens (comments, string, character and raw string
// literals and preprocessor lines are single tokens and never mutated); each
// operator, decimal literal and a few keywords and names give one mutant per
// replacement. Template angle brackets and the `*` / `&&` of declarations are
// told from operators by context, so that few mutants fail to compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pkg {

enum class TokenKind { ident, number, op, string, character, comment, preproc };

struct Token {
  TokenKind kind;
  size_t offset, size;                             // bytes of the text
  int line, column;                                // 1-based, of the first byte
  bool space_before = false, space_after = false;  // whitespace or a comment touches it
};

// The tokens of `text` in order; whitespace is dropped. Never fails: a byte
// that starts no token is an op token of one byte, an unclosed comment or
// literal runs to the end of the text.
std::vector<Token> lex(const std::string& text);

struct SourceMutant {
  int id;            // index among all mutants of the text, in source order
  size_t offset;     // of the replaced token
  int line, column;  // 1-based, of the replaced token
  std::string from, to;
  std::string description;  // "line 42: < -> <="

  // `text` (the text the mutant was made from) with the token replaced.
  std::string apply(const std::string& text) const;
};

// Every mutant of `text`, in source order: by offset, and the replacements of
// one token in a fixed order.
std::vector<SourceMutant> mutants(const std::string& text);

// `count` of the mutants chosen by a seeded shuffle of the list's own
// (the same on every machine), returned in source order; all of them when
// count >= the list's size.
std::vector<SourceMutant> sample(const std::vector<SourceMutant>& all, size_t count, uint64_t seed);

}  // namespace pkg
