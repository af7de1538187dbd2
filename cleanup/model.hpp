// The cleanup generator written a second time, straight from its description
// and independently of the program's units, for byte-for-byte comparison in
// the tests: its own argument reading, number syntax, xorshift, UTF-8 decoder
// and an ordered set with an explicit unsigned byte comparison.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace model {

// Argument strings go through one linear run: they become a key/value map, from which k, the word
// count n and the words are settled, with one Gen supplying every random value. The order of draws
// fixes the output: k when it is not given, then n, then the words, then the shuffle. Words
// collect in a byte-ordered set, so the shuffle starts from sorted order. A failed check throws
// Stop, which run turns into a stopped Outcome that still carries the draw count.
struct Outcome {
  bool stopped = false;  // a failed check: status 101, nothing on stdout
  std::string out;       // the test, when not stopped
  std::uint64_t draws = 0;
};

// Accepts one optional leading plus and then digits alone, so "++7" and "" give nullopt.
inline std::optional<std::uint64_t> number(const std::string& text) {
  std::string d = text.size() && text[0] == '+' ? text.substr(1) : text;
  if (d.empty() || d.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // Stopping at size - 1 keeps one digit of an all-zero text: "007" becomes "7" and "000" becomes
  // "0".
  d.erase(0, std::min(d.find_first_not_of('0'), d.size() - 1));
  const std::string top = "18446744073709551615";
  // With leading zeros gone, texts of equal length compare as numbers do, so stoull cannot go out
  // of range.
  if (d.size() > top.size() || (d.size() == top.size() && d > top)) return std::nullopt;
  return std::stoull(d);
}

inline bool well_formed(const std::string& w) {
  for (size_t i = 0; i < w.size();) {
    unsigned b = static_cast<unsigned char>(w[i]);
    size_t len;
    std::uint32_t cp;
    if (b < 0x80) len = 1, cp = b;
    else if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07;
    else return false;
    if (i + len > w.size()) return false;
    for (size_t j = 1; j < len; ++j) {
      unsigned c = static_cast<unsigned char>(w[i + j]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    // Indexed by sequence length, this rejects overlong forms: C1 BF decodes to 0x7F, below the
    // 0x80 that two bytes need.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

struct Less {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  }
};

struct Stop {};

struct Gen {
  std::uint64_t x, draws = 0;
  std::uint64_t next() {
    ++draws;
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  }
  std::uint64_t in(std::uint64_t from, std::uint64_t to) {  // [from, to)
    // Throwing before next() leaves the draw uncounted. It also catches a wrapped bound: a maximum
    // of 2^64-1 plus 1 is 0.
    if (from >= to) throw Stop{};
    return from + next() % (to - from);
  }
  std::string word(std::uint64_t len, std::uint64_t max_c) {
    std::string w;
    for (std::uint64_t i = 0; i < len; ++i) w += static_cast<char>((97 + in(0, max_c)) % 256);
    return w;
  }
};

// `candidate_cap` bounds the same_pref loop so that a fault cannot hang a test.
inline Outcome run(const std::vector<std::string>& argv, std::uint64_t candidate_cap = 100000000) {
  std::map<std::string, std::string> a;
  for (const std::string& s : argv) {
    auto eq = s.find('=');
    if (eq == std::string::npos) continue;
    auto eq2 = s.find('=', eq + 1);
    a[s.substr(0, eq)] = s.substr(eq + 1, eq2 == std::string::npos ? std::string::npos : eq2 - eq - 1);
  }
  auto get = [&](const std::string& key) -> std::optional<std::uint64_t> {
    return a.count(key) ? number(a[key]) : std::nullopt;
  };
  Gen g{0};
  try {
    auto seed = get("seed");
    // Zero is a fixed point of xorshift, so such a seed would yield zeros forever.
    if (!seed || *seed == 0) throw Stop{};
    g.x = *seed;
    std::uint64_t k;
    // A malformed k counts as absent and falls through to max_k; a usable k costs no draw.
    if (get("k")) {
      k = *get("k");
    } else {
      auto max_k = get("max_k");
      if (!max_k) throw Stop{};
      k = g.in(1, *max_k + 1);
    }
    auto max_n = get("max_n");
    if (!max_n) throw Stop{};
    std::uint64_t max_c = get("max_c").value_or(26);
    std::string type = a.count("type") ? a["type"] : "default";
    std::uint64_t n = g.in(1, *max_n + 1);
    // Checked after n is drawn, so an unknown type stops with that draw counted.
    if (type != "default" && type != "same_pref") throw Stop{};
    std::set<std::string, Less> words;
    if (type == "default") {
      auto max_len = get("max_len");
      if (!max_len) throw Stop{};
      std::uint64_t total = 0, limit = std::min<std::uint64_t>(300000, *max_len), attempts = 0;
      // The 100 attempts are consecutive duplicates, since an insertion resets them; the list may
      // therefore end with fewer than n words.
      while (!(words.size() >= n || total >= 300000 || attempts == 100)) {
        std::uint64_t len = g.in(1, limit + 1);
        std::string w = g.word(len, max_c);
        if (!well_formed(w)) throw Stop{};
        if (words.count(w)) {
          ++attempts;
          continue;
        }
        words.insert(w);
        total += len;
        // Keeps the total within 300000: at 299990 with max_len 50, the next length is at most 10.
        limit = std::min<std::uint64_t>(300000 - total, *max_len);
        attempts = 0;
      }
    } else {
      std::uint64_t len = 300000 / n;
      std::string base = g.word(len, max_c);
      std::uint64_t window = std::min<std::uint64_t>(len, 10);
      // Distinct tails: (distinct byte values) ^ window, saturated.
      std::uint64_t values = std::min<std::uint64_t>(max_c, 256), tails = 1;
      for (std::uint64_t i = 0; i < window; ++i) tails = std::min<std::uint64_t>(tails * values, 1ULL << 40);
      // For n = 2000 and max_c = 2, len is 150 and ten tail bytes give 1024 words, too few, so the
      // loop below could never finish. An n above 300000 makes len and window 0.
      if (window == 0 || tails < n) throw Stop{};
      for (std::uint64_t cand = 0; words.size() < n; ++cand) {
        if (cand == candidate_cap) throw Stop{};
        std::string w = base;
        for (int t = 0; t < 10; ++t) {
          // The position is drawn before its byte. Positions may repeat, and the later byte then
          // wins.
          std::uint64_t p = len - 1 - g.in(0, window);
          w[p] = static_cast<char>((97 + g.in(0, max_c)) % 256);
        }
        if (!well_formed(w)) throw Stop{};
        words.insert(w);
      }
    }
    std::vector<std::string> list(words.begin(), words.end());
    // Draws once per index from 1 up, so a single word needs no draw.
    for (size_t i = 1; i < list.size(); ++i) std::swap(list[i], list[g.next() % (i + 1)]);
    Outcome o;
    o.out = std::to_string(list.size()) + " " + std::to_string(k) + "\r\n";
    for (auto& w : list) o.out += w + "\r\n";
    o.draws = g.draws;
    return o;
  } catch (Stop) {
    return Outcome{true, "", g.draws};
  }
}

}  // namespace model
