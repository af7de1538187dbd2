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
  std::string w;
  w.reserve(length);
  for (std::uint64_t i = 0; i < length; ++i)
    w += static_cast<char>(static_cast<unsigned char>(97 + rng.range(0, max_c)));
  return w;
}

bool is_utf8(std::string_view s) {
  size_t i = 0, n = s.size();
  auto at = [&](size_t j) { return static_cast<unsigned char>(s[j]); };
  while (i < n) {
    unsigned b = at(i);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // Lead byte: number of continuation bytes and the allowed range of the
    // first one, which rules out overlong forms, surrogates and > U+10FFFF.
    size_t extra;
    unsigned lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) extra = 1;
    else if (b == 0xE0) extra = 2, lo = 0xA0;
    else if (b >= 0xE1 && b <= 0xEC) extra = 2;
    else if (b == 0xED) extra = 2, hi = 0x9F;
    else if (b >= 0xEE && b <= 0xEF) extra = 2;
    else if (b == 0xF0) extra = 3, lo = 0x90;
    else if (b >= 0xF1 && b <= 0xF3) extra = 3;
    else if (b == 0xF4) extra = 3, hi = 0x8F;
    else return false;
    if (n - i - 1 < extra) return false;
    if (at(i + 1) < lo || at(i + 1) > hi) return false;
    for (size_t j = 2; j <= extra; ++j)
      if (at(i + j) < 0x80 || at(i + j) > 0xBF) return false;
    i += extra + 1;
  }
  return true;
}

void check_text(std::string_view s) {
  if (!is_utf8(s)) stop("generated word is not well-formed UTF-8 text");
}

void stop(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  std::exit(101);
}
