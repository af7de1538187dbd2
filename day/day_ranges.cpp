// day_ranges: reference solution of the day problem.
// For every shift s of the day boundary (day of moment a is (a + s) / k), find
// the longest streak of consecutive occupied days, and the smallest s reaching it.
// Idea: sort the moments by residue, largest first. Moving to shift k - r puts
// exactly the moments of residue r one day later, so sweeping the residue
// groups in that order visits every distinct day assignment once, by growing
// shift. The occupied days are kept as maximal runs with a multiset of their
// lengths, so each moved moment costs a few ordered-set steps.
// Structures (one test case):
//   a           the moments as (k - 1 - residue, day position) pairs, sorted
//               by residue, largest first (a radix sort on the residue, or a
//               reversal when the residues ascend, as they do when k exceeds
//               every moment).
//   day position  the days a / k and a / k + 1 that moments can occupy, laid on
//               a line where consecutive days are neighbours and any other two
//               have a free position between them; so runs of positions are
//               runs of days, with the same lengths, and a line of at most
//               3n + 3 positions replaces the day numbers.
//   day_count   occupied day -> moments on it, a count per position (0: free).
//   ranges      the maximal runs of occupied days as an ordered map start ->
//               end (exclusive): the starts in a 64-ary bit tree (ordered set
//               with next and previous element), each run's end kept at its
//               start. Runs cover exactly the occupied days and never touch.
//   lengths     the multiset of end - start of every run, as a count per
//               length with the lengths that occur in a bit tree; its greatest
//               element is the longest streak of the current shift.
// Time O(n log n) per test case (the bit trees cost O(log_64 n) a step, the
// radix sort O(n) a pass of 11 bits of k), independent of k; memory O(n).
// Input outside the limits (a broken file) ends the program with status 1 and
// one line on stderr naming the test case and the item; the answers of the
// test cases before it stay on stdout.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
using namespace std;

[[noreturn]] void reject(const string& what) {
  fflush(stdout);
  fprintf(stderr, "day_ranges: %s\n", what.c_str());
  exit(1);
}

bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Standard input in blocks, so that most tokens are parsed in place.
struct input {
  vector<char> buf = vector<char>(1 << 16);
  size_t pos = 0, len = 0;
  bool eof = false;
  // At least `want` bytes after pos, unless the input ends first.
  void need(size_t want) {
    if (len - pos >= want || eof) return;
    memmove(buf.data(), buf.data() + pos, len - pos);
    len -= pos, pos = 0;
    while (len < want && !eof) {
      size_t got = fread(buf.data() + len, 1, buf.size() - len, stdin);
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
    else digits = true, v = min(v * 10 + (c - '0'), 1LL << 32);
  }
  if (neg) v = -v;
  if (!number || !digits) reject(where() + ": \"" + text + "\" is not a decimal integer");
  if (v < -(1LL << 31) || v >= 1LL << 31) reject(where() + ": " + text + " does not fit in 32 bits");
  return int(v);
}

// Ordered set of integers in [0, size): bit words in a 64-ary tree, a bit of
// an upper word telling whether its child word is non-zero. Insert, erase and
// the next or previous element cost O(log_64 size).
struct bit_tree {
  vector<vector<uint64_t>> level;  // level[0]: one bit per integer
  explicit bit_tree(long long size) {
    do level.emplace_back(size = (size + 63) / 64);
    while (size > 1);
  }
  bool has(int x) const { return level[0][x >> 6] >> (x & 63) & 1; }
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
  // The smallest element >= x, or -1.
  int next(int x) const {
    for (size_t h = 0; h < level.size(); ++h, x = (x >> 6) + 1) {
      if (size_t(x >> 6) >= level[h].size()) return -1;
      if (uint64_t w = level[h][x >> 6] & ~0ULL << (x & 63)) {
        x = (x & ~63) | countr_zero(w);
        while (h--) x = x << 6 | countr_zero(level[h][x]);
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
        x = (x & ~63) | (63 - countl_zero(w));
        while (h--) x = x << 6 | (63 - countl_zero(level[h][x]));
        return x;
      }
    }
    return -1;
  }
};

// Sorts v by the high 32 bits, which are below 2^bits, keeping the order of
// equal keys: nothing to do when the keys ascend already, a reversal when they
// descend, else an LSD radix sort of 11 bits a pass.
void sort_by_high(vector<uint64_t>& v, int bits) {
  auto high = [](uint64_t x) { return x >> 32; };
  bool up = true, down = true;
  for (size_t i = 1; i < v.size() && (up || down); ++i)
    up = up && high(v[i - 1]) <= high(v[i]), down = down && high(v[i - 1]) >= high(v[i]);
  if (up) return;
  if (down) {
    reverse(v.begin(), v.end());
    for (size_t i = 0, j; i < v.size(); i = j) {  // equal keys back in their order
      for (j = i + 1; j < v.size() && high(v[j]) == high(v[i]); ++j) {
      }
      reverse(v.begin() + i, v.begin() + j);
    }
    return;
  }
  vector<uint64_t> tmp(v.size());
  for (int low = 32; low < 32 + bits; low += 11) {
    vector<size_t> start(2049);
    for (uint64_t x : v) ++start[(x >> low & 2047) + 1];
    for (int d = 0; d < 2048; ++d) start[d + 1] += start[d];
    for (uint64_t x : v) tmp[start[x >> low & 2047]++] = x;
    v.swap(tmp);
  }
}

// The runs as an ordered map start -> end: an iterator holds its entry
// (first = start, second = end) and walks backwards only.
struct run_map {
  struct iterator {
    const run_map* m;
    pair<int, int> e;
    const pair<int, int>* operator->() const { return &e; }
    iterator& operator--() { return *this = m->at(m->starts.prev(e.first - 1)); }
    bool operator==(const iterator& o) const { return e.first == o.e.first; }
    friend iterator prev(iterator it) { return --it; }
  };
  bit_tree starts;
  vector<int> end_of;  // end of the run starting at a position
  explicit run_map(int size) : starts(size), end_of(size) {}
  iterator at(int s) const { return s < 0 ? end() : iterator{this, {s, end_of[s]}}; }
  iterator end() const { return {this, {int(end_of.size()), 0}}; }
  iterator begin() const { return at(starts.next(0)); }
  iterator find(int l) const { return starts.has(l) ? at(l) : end(); }
  iterator lower_bound(int x) const { return at(starts.next(x)); }
  iterator upper_bound(int x) const { return at(starts.next(x + 1)); }
  void erase(iterator it) { starts.erase(it->first); }
  void set(int l, int r) { starts.insert(l), end_of[l] = r; }
};

// The multiset of lengths as a count per length; find() gives the length
// itself, or end() when no copy is present.
struct length_set {
  vector<int> count;
  bit_tree present;  // the lengths whose count is not 0
  explicit length_set(int max_len) : count(max_len + 1), present(max_len + 1) {}
  int end() const { return -1; }
  int find(int len) const { return count[len] ? len : end(); }
  void erase(int len) {
    if (--count[len] == 0) present.erase(len);
  }
  int top = 0;  // no length above it occurs
  void insert(int len) {
    if (count[len]++ == 0) present.insert(len), top = std::max(top, len);
  }
  // The greatest length, searched from top down: mostly within one word.
  int max() { return top = present.prev(top); }
};

void solve(input& in, int test) {
  string at = "test case " + to_string(test);
  int n = read_int(in, [&] { return at + ", n"; });
  if (n < 1 || n > (1 << 30) - 1) reject(at + ": n = " + to_string(n) + " is not in 1..1073741823");
  int k = read_int(in, [&] { return at + ", k"; });
  if (k < 1) reject(at + ": k = " + to_string(k) + " is not positive");
  // The moments come in any order. Growing the array as they arrive keeps a
  // file that promises more moments than it holds from claiming the memory.
  vector<int> moments;
  moments.reserve(min(n, 1 << 20));
  bool ascending = true;
  for (int i = 1; i <= n; ++i) {
    auto item = [&] { return at + ", moment " + to_string(i); };
    int v = read_int(in, item);
    if (v < 0) reject(item() + " = " + to_string(v) + " is negative");
    if (v + 1LL + k > (1LL << 31) - 1)
      reject(item() + " = " + to_string(v) + " is too large: moment + k + 1 exceeds 2147483647");
    if (i > 1 && v < moments.back()) ascending = false;
    moments.push_back(v);
  }

  // Day positions, given to the days in ascending order: a position never
  // exceeds its day, so positions fit where days do.
  int last_day = -3, last_pos = -3;
  auto position = [&](int d) {
    if (d != last_day) last_pos += d == last_day + 1 ? 1 : d == last_day + 2 ? 2 : 3, last_day = d;
    return last_pos;
  };
  vector<uint64_t> a(n);
  auto key = [&](int v, int pos) { return uint64_t(k - 1 - v % k) << 32 | uint32_t(pos); };
  if (ascending) {
    for (int i = 0; i < n; ++i) a[i] = key(moments[i], position(moments[i] / k));
  } else {
    vector<int> days(n);
    for (int i = 0; i < n; ++i) days[i] = moments[i] / k;
    sort(days.begin(), days.end());
    days.erase(unique(days.begin(), days.end()), days.end());
    vector<int> pos(days.size());
    for (size_t j = 0; j < days.size(); ++j) pos[j] = position(days[j]);
    for (int i = 0; i < n; ++i)
      a[i] = key(moments[i], pos[lower_bound(days.begin(), days.end(), moments[i] / k) - days.begin()]);
  }
  vector<int>().swap(moments);
  sort_by_high(a, bit_width(unsigned(k - 1)));

  int size = last_pos + 3;  // day + 1 of every moment, and one more for add_day
  vector<int> day_count(size);
  run_map ranges(size);
  length_set lengths(n + 1);  // a moved moment briefly stands on two days

  auto erase_range = [&](int l) {
    auto it = ranges.find(l);
    if (it == ranges.end()) return;
    auto lit = lengths.find(it->second - l);
    assert(lit != lengths.end());
    lengths.erase(lit);
    ranges.erase(it);
  };
  auto set_range = [&](int l, int r) {
    erase_range(l);
    if (l != r) ranges.set(l, r), lengths.insert(r - l);
  };
  // Day x became occupied: merge with the run starting at x + 1 and the one ending at x.
  auto add_day = [&](int x) {
    int r = x + 1;
    auto next = ranges.find(x + 1);
    if (next != ranges.end()) r = next->second, erase_range(x + 1);
    int l = x;
    auto it = ranges.lower_bound(x);
    if (it != ranges.begin() && prev(it)->second == x) l = prev(it)->first;
    set_range(l, r);
  };
  // Day x became empty: split its run [s, e) into [s, x) and [x + 1, e).
  auto remove_day = [&](int x) {
    auto it = ranges.upper_bound(x);
    assert(it != ranges.begin());
    --it;
    assert(it->first <= x && x < it->second);
    int s = it->first, e = it->second;
    set_range(x + 1, e);
    set_range(s, x);
  };

  for (uint64_t v : a)
    if (int x = int(uint32_t(v)); ++day_count[x] == 1) add_day(x);
  int best = lengths.max(), best_shift = 0;

  for (int i = 0; i < n; ++i) {
    int x = int(uint32_t(a[i]));
    // Move the moment one day later: add the new day before removing the old one.
    if (++day_count[x + 1] == 1) add_day(x + 1);
    if (--day_count[x] == 0) remove_day(x);
    bool group_end = i + 1 == n || a[i + 1] >> 32 != a[i] >> 32;
    if (group_end) {
      int cur = lengths.max();
      if (cur > best) best = cur, best_shift = int(a[i] >> 32) + 1;  // k - residue
    }
  }
  printf("%d %d\n", best, best_shift);
}

int main() {
  input in;
  int t = read_int(in, [] { return string("test count T"); });
  if (t < 0) reject("test count T = " + to_string(t) + " is negative");
  for (int test = 1; t--; ++test) solve(in, test);
  int c = in.get();
  while (blank(c)) c = in.get();
  if (c != EOF) reject("data after the last test case");
}
