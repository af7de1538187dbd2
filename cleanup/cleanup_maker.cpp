// cleanup_maker: random test generator of the cleanup problem; writes one test,
// a list of distinct words, the same bytes for the same arguments.
//
// Parameters (key=value arguments, any order, the last of a key wins):
//   seed     required, 1 to 2^64-1: the random state
//   k        printed as the test's k; absent or not a number: drawn in 1..max_k
//   max_k    needed only when k is drawn; 1 to 2^64-2
//   max_n    required, 1 to 2^64-2: the word count n is drawn in 1..max_n
//   max_c    alphabet size, default 26 (also when not a number); bytes are (97 + c) mod 256
//   type     "default" (words of random lengths 1..max_len) or "same_pref"
//            (n words of length 300000 / n that differ in their last 10 bytes at most)
//   max_len  required for type "default": longest word
// Draws, in this order: k (when drawn), n, the words, the shuffle. Every failed
// check prints one line on stderr and exits with status 101 before any output.
//
// Words are kept in an ordered set of std::string, whose order is that of
// unsigned bytes (char_traits<char> compares like memcmp); the set gives the
// ascending list that a Fisher-Yates pass with raw next() % (i + 1) shuffles.
// Type same_pref stops before its loop when fewer than n distinct well-formed
// words can be reached, since the loop could not end.
// Time O(L log W) for L <= 300000 characters in W words; memory O(L).
// Role: generator.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "args.hpp"
#include "rng.hpp"

using namespace std;

const uint64_t budget = 300000;  // word characters of a test
const uint64_t tail_limit = 10;  // same_pref: trailing positions that may change
const int changes = 10;          // same_pref: character changes per copy
const int max_attempts = 100;    // default: duplicate candidates in a row that end construction

// Draws in 1..max, that is Rng::range from 1 to max + 1 with the bound wrapping:
// max 0 or 2^64-1 gives an empty range, which stops with the key named.
uint64_t draw_up_to(Rng& rng, uint64_t max, const string& key) {
  if (max == 0 || max == UINT64_MAX) stop("argument \"" + key + "\" must be 1 to 18446744073709551614, got " + to_string(max));
  return rng.range(1, max + 1);
}

// Number of distinct tails of `tail_window` bytes, each byte any value of the
// alphabet, that end a well-formed word after a prefix leaving the UTF-8
// automaton in `prefix_state`; saturated at `cap` so that nothing overflows.
uint64_t reachable_tails(int prefix_state, uint64_t tail_window, uint64_t max_c, uint64_t cap) {
  if (prefix_state < 0) return 0;
  vector<uint64_t> ways(8, 0);
  ways[prefix_state] = 1;
  uint64_t values = min<uint64_t>(max_c, 256);  // (97 + c) mod 256 repeats above 256
  for (uint64_t pos = 0; pos < tail_window; ++pos) {
    vector<uint64_t> next(8, 0);
    for (int s = 0; s < 8; ++s) {
      if (!ways[s]) continue;
      for (uint64_t c = 0; c < values; ++c) {
        int t = utf8_step(s, static_cast<unsigned char>(97 + c));
        if (t >= 0) next[t] = min(cap, next[t] + ways[s]);
      }
    }
    ways = next;
  }
  return ways[0];
}

set<string> build_default(Rng& rng, uint64_t n, uint64_t max_c, uint64_t max_len) {
  set<string> words;
  uint64_t total_len = 0;
  // limit and attempts are renewed after each new word only: a duplicate
  // keeps the limit and counts towards the end of construction.
  uint64_t limit = min(budget, max_len);
  int attempts = 0;
  while (words.size() < n && total_len < budget && attempts < max_attempts) {
    if (limit == 0) stop("argument \"max_len\" is 0: no word length can be drawn");
    uint64_t len = rng.range(1, limit + 1);
    if (max_c == 0) stop("argument \"max_c\" is 0: no character can be drawn");
    string w = random_word(rng, len, max_c);
    check_text(w);
    if (!words.insert(w).second) {
      ++attempts;
      continue;
    }
    total_len += len;
    limit = min(budget - total_len, max_len);
    attempts = 0;
  }
  return words;
}

set<string> build_same_pref(Rng& rng, uint64_t n, uint64_t max_c) {
  uint64_t word_len = budget / n;
  if (word_len > 0 && max_c == 0) stop("argument \"max_c\" is 0: no character can be drawn");
  string base_word = random_word(rng, word_len, max_c);
  uint64_t tail_window = min(word_len, tail_limit);
  if (tail_window == 0) stop("type \"same_pref\" with n = " + to_string(n) + " above 300000: words would be empty");
  // Every copy is base_word with its last tail_window bytes redrawn, so a
  // copy is known by its tail: the set below holds tails only (same order,
  // same duplicates, less copying), and a copy's text check resumes from the
  // UTF-8 automaton's state after the common prefix.
  uint64_t prefix_len = word_len - tail_window;
  int prefix_state = utf8_run(0, string_view(base_word).substr(0, prefix_len));
  if (prefix_state < 0) stop("generated word is not well-formed UTF-8 text");  // every copy would fail
  // The loop can only end when n distinct well-formed tails exist; otherwise
  // it would draw duplicates for ever, so that case stops here, before it.
  uint64_t reachable = reachable_tails(prefix_state, tail_window, max_c, n);
  if (reachable < n)
    stop("type \"same_pref\": n = " + to_string(n) + " distinct words wanted, only " + to_string(reachable) +
         " reachable with max_c = " + to_string(max_c) + " and " + to_string(tail_window) + " changing positions");
  set<string> tails;
  while (tails.size() < n) {
    string t = base_word.substr(prefix_len);
    for (int change = 0; change < changes; ++change) {
      uint64_t p = tail_window - 1 - rng.range(0, tail_window);
      t[p] = static_cast<char>(static_cast<unsigned char>(97 + rng.range(0, max_c)));
    }
    if (utf8_run(prefix_state, t) != 0) stop("generated word is not well-formed UTF-8 text");
    tails.insert(t);
  }
  set<string> words;
  for (const string& t : tails) words.insert(words.end(), base_word.substr(0, prefix_len) + t);
  return words;
}

// Every write is checked; the buffer is flushed once, at the end.
void put(const string& s) {
  if (fwrite(s.data(), 1, s.size(), stdout) != s.size()) stop("writing the test to standard output failed");
}

int main(int argc, char* argv[]) {
  ArgMap arg_map = read_args(argc, argv);

  uint64_t seed = required(arg_map, "seed");
  if (seed == 0) stop("argument \"seed\" must not be 0");
  Rng rng(seed);

  uint64_t k;
  auto given_k = arg_map.count("k") ? parse_number(arg_map["k"]) : nullopt;
  if (given_k) k = *given_k;
  else k = draw_up_to(rng, required(arg_map, "max_k"), "max_k");

  uint64_t max_n = required(arg_map, "max_n");
  auto given_c = arg_map.count("max_c") ? parse_number(arg_map["max_c"]) : nullopt;
  uint64_t max_c = given_c ? *given_c : 26;
  string type = arg_map.count("type") ? arg_map["type"] : "default";
  uint64_t n = draw_up_to(rng, max_n, "max_n");

  if (type != "default" && type != "same_pref")
    stop("argument \"type\" is " + quoted(type) + ", expected \"default\" or \"same_pref\"");
  set<string> words = type == "default" ? build_default(rng, n, max_c, required(arg_map, "max_len"))
                                        : build_same_pref(rng, n, max_c);

  vector<string> list(words.begin(), words.end());
  for (size_t i = 1; i < list.size(); ++i) swap(list[i], list[rng.next() % (i + 1)]);

  // A reader that went away is a failed write like any other (status 101),
  // not a silent death by SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  static char buffer[8192];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  put(to_string(list.size()) + " " + to_string(k) + "\r\n");
  for (const string& w : list) {
    put(w);
    put("\r\n");
  }
  if (fflush(stdout) != 0 || ferror(stdout)) stop("flushing the test to standard output failed");
  return 0;
}
