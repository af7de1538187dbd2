// day_kit: the parts that day_ranges and day_borders share: the checked token
// reader, the 64-ary bit tree, the stable sort by key and the counts per length.
// Each program defines reject() (its message and exit) and read_block() (its
// own way to standard input) before it uses the reader.
// Structures and their invariants:
//   input       a window buf[pos, len) of standard input not yet consumed;
//               eof once a read returned nothing. Bytes before pos are read.
//   bit_tree    ordered set of integers in [0, size): bit x of level[0] is set
//               exactly when x is an element, and bit j of level[h + 1] exactly
//               when word j of level[h] is not 0. The last level is one word.
//   length_set  multiset of lengths in [0, max_len]: count[len] copies of len,
//               and len in `present` exactly when count[len] > 0; no length
//               above `top` occurs.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Ends the program on input outside the limits: the answers so far stay on
// stdout, one line "<program>: <what>" goes to stderr, the status is 1.
[[noreturn]] void reject(const std::string& what);
// Reads at most `most` bytes of standard input into `to`; 0 at the end.
size_t read_block(char* to, size_t most);

inline bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Standard input in blocks, so that most tokens are parsed in place.
struct input {
  std::vector<char> buf = std::vector<char>(1 << 16);
  size_t pos = 0, len = 0;
  bool eof = false;
  // At least `want` bytes after pos, unless the input ends first.
  void need(size_t want) {
    if (len - pos >= want || eof) return;
    memmove(buf.data(), buf.data() + pos, len - pos);
    len -= pos, pos = 0;
    while (len < want && !eof) {
      size_t got = read_block(buf.data() + len, buf.size() - len);
      len += got, eof = got == 0;
    }
  }
  int get() {
    if (pos == len) need(1);
    return pos < len ? static_cast<unsigned char>(buf[pos++]) : EOF;
  }
};

// Reads the next token as a signed 32-bit decimal integer (optional sign, then
// digits); anything else is rejected with where() naming the item.
template <class Where>
int read_int(input& in, Where where) {
  using std::string;
  int c = in.get();
  while (blank(c)) c = in.get();
  if (c == EOF) reject(where() + ": the input ends early");
  // Most tokens: a sign and at most 18 digits, then a blank or the end.
  --in.pos;
  in.need(24);
  const char* s = in.buf.data() + in.pos;
  size_t left = in.len - in.pos, first = s[0] == '-' || s[0] == '+', j = first;
  long long v = 0;
  while (j < left && j - first < 18 && s[j] >= '0' && s[j] <= '9') v = v * 10 + (s[j++] - '0');
  if (j > first && (j == left || blank(static_cast<unsigned char>(s[j])))) {
    in.pos += j;
    if (s[0] == '-') v = -v;
    if (v < -(1LL << 31) || v >= 1LL << 31) reject(where() + ": " + string(s, j) + " does not fit in 32 bits");
    return int(v);
  }
  // Any other token, one byte at a time.
  c = in.get();
  string text;  // the token as written, for the message
  bool neg = c == '-', digits = false, number = true;
  v = 0;  // saturates above 2^32, enough to see that it does not fit
  if (c == '-' || c == '+') text += char(c), c = in.get();
  for (; c != EOF && !blank(c); c = in.get()) {
    if (text.size() < 20) text += c >= ' ' && c <= '~' ? char(c) : '?';
    if (c < '0' || c > '9') number = false;
    else digits = true, v = std::min(v * 10 + (c - '0'), 1LL << 32);
  }
  if (neg) v = -v;
  if (!number || !digits) reject(where() + ": \"" + text + "\" is not a decimal integer");
  if (v < -(1LL << 31) || v >= 1LL << 31) reject(where() + ": " + text + " does not fit in 32 bits");
  return int(v);
}

// Ordered set of integers in a 64-ary tree of bit words. Insert, erase and
// the next or previous element cost O(log_64 size), has() one word.
struct bit_tree {
  std::vector<std::vector<uint64_t>> level;
  explicit bit_tree(long long size) {
    do level.emplace_back(size = (size + 63) / 64);
    while (size > 1);
  }
  bool has(int x) const { return level[0][x >> 6] >> (x & 63) & 1; }
  // The word holding x, for a prefetch ahead of use.
  const uint64_t* word_of(int x) const { return &level[0][x >> 6]; }
  void insert(int x) {
    for (auto& w : level) {
      bool was = w[x >> 6];
      w[x >> 6] |= 1ULL << (x & 63);
      if (was) return;
      x >>= 6;
    }
  }
  void erase(int x) {
    for (auto& w : level) {
      if (w[x >> 6] &= ~(1ULL << (x & 63))) return;
      x >>= 6;
    }
  }
  // The smallest element >= x, or -1. The builtins count zeros of words that
  // are not 0 (a word below a set bit is not 0), where they are defined.
  int next(int x) const {
    for (size_t h = 0; h < level.size(); ++h, x = (x >> 6) + 1) {
      if (size_t(x >> 6) >= level[h].size()) return -1;
      if (uint64_t w = level[h][x >> 6] & ~0ULL << (x & 63)) {
        x = (x & ~63) | __builtin_ctzll(w);
        while (h--) x = x << 6 | __builtin_ctzll(level[h][x]);
        return x;
      }
    }
    return -1;
  }
  // The greatest element <= x, or -1.
  int prev(int x) const {
    for (size_t h = 0; h < level.size(); ++h, x = (x >> 6) - 1) {
      if (x < 0) return -1;
      if (uint64_t w = level[h][x >> 6] & ~0ULL >> (63 - (x & 63))) {
        x = (x & ~63) | (63 - __builtin_clzll(w));
        while (h--) x = x << 6 | (63 - __builtin_clzll(level[h][x]));
        return x;
      }
    }
    return -1;
  }
  bool operator==(const bit_tree& o) const { return level == o.level; }
};

// The number of bits of x (0 for 0): keys below 2^bit_length(x) hold x.
inline int bit_length(unsigned x) { return x ? 32 - __builtin_clz(x) : 0; }

// Sorts v by the high 32 bits, which are below 2^bits, keeping the order of
// equal keys: nothing to do when the keys ascend already, a reversal when they
// descend, else an LSD radix sort of 11 bits a pass.
inline void sort_by_high(std::vector<uint64_t>& v, int bits) {
  auto high = [](uint64_t x) { return x >> 32; };
  bool up = true, down = true;
  for (size_t i = 1; i < v.size() && (up || down); ++i)
    up = up && high(v[i - 1]) <= high(v[i]), down = down && high(v[i - 1]) >= high(v[i]);
  if (up) return;
  if (down) {
    std::reverse(v.begin(), v.end());
    for (size_t i = 0, j; i < v.size(); i = j) {  // equal keys back in their order
      for (j = i + 1; j < v.size() && high(v[j]) == high(v[i]); ++j) {
      }
      std::reverse(v.begin() + i, v.begin() + j);
    }
    return;
  }
  std::vector<uint64_t> tmp(v.size());
  for (int low = 32; low < 32 + bits; low += 11) {
    std::vector<size_t> start(2049);
    for (uint64_t x : v) ++start[(x >> low & 2047) + 1];
    for (int d = 0; d < 2048; ++d) start[d + 1] += start[d];
    for (uint64_t x : v) tmp[start[x >> low & 2047]++] = x;
    v.swap(tmp);
  }
}

// The multiset of lengths as a count per length; find() gives the length
// itself, or end() when no copy is present.
struct length_set {
  std::vector<int> count;
  bit_tree present;
  int top = 0;
  explicit length_set(int max_len) : count(max_len + 1), present(max_len + 1) {}
  int end() const { return -1; }
  int find(int len) const { return count[len] ? len : end(); }
  void erase(int len) {
    if (--count[len] == 0) present.erase(len);
  }
  void insert(int len) {
    if (count[len]++ == 0) present.insert(len), top = std::max(top, len);
  }
  // The greatest length, searched from top down: mostly within one word.
  int max() { return top = present.prev(top); }
  bool operator==(const length_set& o) const { return count == o.count; }
};
