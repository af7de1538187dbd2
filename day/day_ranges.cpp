// day_ranges: reference solution of the day problem.
// For every shift s of the day boundary (day of moment a is (a + s) / k), find
// the longest streak of consecutive occupied days, and the smallest s reaching it.
// Idea: sort the moments by residue, largest first. Moving to shift k - r puts
// exactly the moments of residue r one day later, so sweeping the residue
// groups in that order visits every distinct day assignment once, by growing
// shift. The occupied days are kept as maximal runs with a multiset of their
// lengths, so each moved moment costs a few ordered-set steps.
// Structures (one test case; the reader, the bit tree, the sort by residue and
// the counts per length are in day_kit.hpp):
//   a           the moments as (k - 1 - residue, day position) pairs, first in
//               input order, in which shift 0 is built (for sorted moments the
//               positions then ascend, so that pass walks the line once), then
//               sorted by residue, largest first (a radix sort on the residue,
//               or a reversal when the residues ascend, as they do when k
//               exceeds every moment).
//   day position  the days a / k and a / k + 1 that moments can occupy, laid on
//               a line where consecutive days are neighbours and any other two
//               have a free position between them; so runs of positions are
//               runs of days, with the same lengths, and a line of at most
//               3n + 3 positions replaces the day numbers.
//   line        one cell per position holding day_count and the run end below,
//               so that a move reads one cache line; the sweep fetches the
//               cells of a move some moves ahead, since within a residue group
//               the positions ascend in strides too long for the hardware to
//               follow.
//   day_count   occupied day -> moments on it, a count per position (0: free).
//   ranges      the maximal runs of occupied days as an ordered map start ->
//               end (exclusive): the starts in a 64-ary bit tree (ordered set
//               with next and previous element), each run's end kept in the
//               cell of its start. Runs cover exactly the occupied days and
//               never touch.
//   lengths     the multiset of end - start of every run, as a count per
//               length with the lengths that occur in a bit tree; its greatest
//               element is the longest streak of the current shift.
// Time O(n log n) per test case (the bit trees cost O(log_64 n) a step, the
// radix sort O(n) a pass of 11 bits of k), independent of k; memory O(n).
// Input outside the limits (a broken file) ends the program with status 1 and
// one line on stderr naming the test case and the item; the answers of the
// test cases before it stay on stdout.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "day_kit.hpp"
using namespace std;

[[noreturn]] void reject(const string& what) {
  fflush(stdout);
  fprintf(stderr, "day_ranges: %s\n", what.c_str());
  exit(1);
}

size_t read_block(char* to, size_t most) { return fread(to, 1, most, stdin); }

// A position's cell: the moments on its day (day_count) and the end of the run
// starting there (meaningful while that start is in the run map).
struct cell {
  int count = 0, end = 0;
};

// The runs as an ordered map start -> end: the starts in a bit tree, the ends
// in the cells. An iterator holds a start (or the end of the line for end()),
// or, made by lower_bound and upper_bound at no cost, a bound: the first run
// starting at or after it. It walks backwards only, a step being one search;
// two iterators are equal when no run starts between them.
struct run_map {
  struct entry {
    int first, second;
    const entry* operator->() const { return this; }
  };
  struct iterator {
    const run_map* m;
    int p;
    bool bound = false;
    entry operator->() const {
      int s = bound ? m->starts.next(p) : p;
      return {s, m->line[s].end};
    }
    iterator& operator--() { return *this = {m, m->starts.prev(p - 1)}; }
    bool operator==(const iterator& o) const {
      if (!bound && !o.bound) return p == o.p;
      int s = m->starts.next(min(p, o.p));
      return s < 0 || s >= max(p, o.p);
    }
    bool operator!=(const iterator& o) const { return !(*this == o); }
    friend iterator prev(iterator it) { return --it; }
  };
  bit_tree starts;
  vector<cell>& line;
  explicit run_map(vector<cell>& cells) : starts(static_cast<long long>(cells.size())), line(cells) {}
  iterator end() const { return {this, int(line.size())}; }
  iterator begin() const { return {this, 0, true}; }
  iterator find(int l) const { return starts.has(l) ? iterator{this, l} : end(); }
  iterator lower_bound(int x) const { return {this, x, true}; }
  iterator upper_bound(int x) const { return {this, x + 1, true}; }
  void erase(iterator it) { starts.erase(it->first); }
  void set(int l, int r) { starts.insert(l), line[l].end = r; }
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

  int size = last_pos + 3;  // day + 1 of every moment, and one more for add_day
  vector<cell> line(size);
  auto day_count = [&](int x) -> int& { return line[x].count; };
  run_map ranges(line);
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
    if (auto it = ranges.lower_bound(x); it != ranges.begin())
      if (auto before = prev(it); before->second == x) l = before->first;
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

  // Shift 0, built in input order: for sorted moments the positions ascend.
  for (uint64_t v : a)
    if (int x = int(uint32_t(v)); ++day_count(x) == 1) add_day(x);
  int best = lengths.max(), best_shift = 0;

  sort_by_high(a, bit_length(unsigned(k - 1)));
  // The cell and the bit word of the move `ahead` moves on are fetched early.
  const int ahead = 64;
  for (int i = 0; i < n; ++i) {
    int x = int(uint32_t(a[i]));
    if (i + ahead < n) {
      int y = int(uint32_t(a[i + ahead]));
      __builtin_prefetch(&line[y]), __builtin_prefetch(ranges.starts.word_of(y));
    }
    // Move the moment one day later: add the new day before removing the old one.
    if (++day_count(x + 1) == 1) add_day(x + 1);
    if (--day_count(x) == 0) remove_day(x);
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
