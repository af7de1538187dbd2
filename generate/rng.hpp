// Random source of the cleanup generator (and of every other generator of the
// package): one xorshift64 state, draws in a half-open range by plain
// remainder, random words over a small alphabet, and the UTF-8 text check.
// Every failure ends the program through stop(): one line on stderr, status 101.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Rng {
  std::uint64_t state;  // never 0: the seed is not 0 and a step keeps a non-zero state non-zero
  explicit Rng(std::uint64_t seed);
  // One xorshift64 step with the shifts 13, 7, 17; returns the new state.
  std::uint64_t next();
  // from + next() % (to - from); stops without drawing when from >= to.
  std::uint64_t range(std::uint64_t from, std::uint64_t to);
};

// `length` bytes, each (97 + range(0, max_c)) mod 256, drawn from position 0 on.
// Length 0 draws nothing; max_c 0 stops at the first position.
std::string random_word(Rng& rng, std::uint64_t length, std::uint64_t max_c);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no stray continuation bytes and no truncated sequences.
bool is_utf8(std::string_view s);
// The automaton behind is_utf8: state 0 is "between characters", 1 to 7 are
// inside a character (which continuation bytes may come next), -1 rejects
// for good. A text is well-formed when its bytes lead from 0 back to 0.
int utf8_step(int state, unsigned char b);
// The state after the bytes of `s`, starting from `state`.
int utf8_run(int state, std::string_view s);
// Returns when `s` is well-formed UTF-8, else stops.
void check_text(std::string_view s);

// Writes `message` and a newline to stderr and exits with status 101.
[[noreturn]] void stop(const std::string& message);
