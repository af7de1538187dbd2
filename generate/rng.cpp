// Random source and text check; see rng.hpp.
#include "rng.hpp"

#include <cstdio>
#include <cstdlib>

Rng::Rng(std::uint64_t seed) : state(seed) {}

std::uint64_t Rng::next() {
  std::uint64_t x = state;
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  return state = x;
}

std::uint64_t Rng::range(std::uint64_t from, std::uint64_t to) {
  if (from >= to)
    stop("empty random range [" + std::to_string(from) + ", " + std::to_string(to) + ")");
  return from + next() % (to - from);
}

std::string random_word(Rng& rng, std::uint64_t length, std::uint64_t max_c) {
  std::string w;  // no reserve: a huge length with max_c 0 must reach the stop, not throw
  for (std::uint64_t i = 0; i < length; ++i)
    w += static_cast<char>(static_cast<unsigned char>(97 + rng.range(0, max_c)));
  return w;
}

int utf8_step(int state, unsigned char b) {
  if (state == 0) {
    if (b < 0x80) return 0;
    if (b >= 0xC2 && b <= 0xDF) return 1;
    if (b == 0xE0) return 2;
    if (b == 0xED) return 4;
    if (b >= 0xE1 && b <= 0xEF) return 3;
    if (b == 0xF0) return 5;
    if (b >= 0xF1 && b <= 0xF3) return 6;
    if (b == 0xF4) return 7;
    return -1;
  }
  if (state < 0) return -1;
  // The allowed range of the next continuation byte; the narrow ranges after
  // E0, ED, F0 and F4 rule out overlong forms, surrogates and > U+10FFFF.
  static const unsigned char lo[8] = {0, 0x80, 0xA0, 0x80, 0x80, 0x90, 0x80, 0x80};
  static const unsigned char hi[8] = {0, 0xBF, 0xBF, 0xBF, 0x9F, 0xBF, 0xBF, 0x8F};
  static const int after[8] = {0, 0, 1, 1, 1, 3, 3, 3};
  if (b < lo[state] || b > hi[state]) return -1;
  return after[state];
}

int utf8_run(int state, std::string_view s) {
  for (char ch : s) {
    if (state < 0) break;
    state = utf8_step(state, static_cast<unsigned char>(ch));
  }
  return state;
}

bool is_utf8(std::string_view s) { return utf8_run(0, s) == 0; }

void check_text(std::string_view s) {
  if (!is_utf8(s)) stop("generated word is not well-formed UTF-8 text");
}

void stop(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  std::exit(101);
}
