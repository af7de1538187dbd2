// day_borders: second reference solution of the day problem (same answers as
// day_ranges). Works on the index order of the sorted moments: `borders` holds
// the indices where a streak begins (plus 0 and n), `streaks` the length of
// every streak. Moving one moment a day forward changes at most the gap before
// and the gap after it, so each move costs a constant number of set and
// multiset operations. After the sweep every moment has moved exactly one day,
// so both structures must be back to their starting contents (self-check).
// Needs the moments in non-decreasing order.
// Structures (one test case; the reader, the bit tree, the sort by shift and
// the counts per length are in day_kit.hpp):
//   by_shift    shift -> ascending indices whose moment moves one day forward
//               at that shift, as one array of (shift, index) pairs sorted by
//               shift, equal shifts in index order (a stable radix sort, or a
//               reversal when the shifts descend, as they do when k exceeds
//               every moment).
//   days        the current day of every moment. The moments themselves are
//               not kept: each becomes its day and its by_shift pair when read.
//   borders     ordered set of indices, a 64-ary bit tree (next and previous
//               element in O(log_64 n)).
//   streaks     multiset of streak lengths, as a count per length (0 .. n + 1)
//               with the lengths that occur in a bit tree for the greatest.
//   init_borders, init_streaks  their copies before the sweep.
// Time O(n log n) per test case (O(n) a radix pass of 11 bits of k), independent
// of k; memory O(n).
// Input outside the limits (a broken file) ends the program with status 1 and
// one line on stderr naming the test case and the item; the answers of the
// test cases before it stay on stdout.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "day_kit.hpp"
using namespace std;

[[noreturn]] void reject(const string& what) {
  cout.flush();
  cerr << "day_borders: " << what << '\n';
  exit(1);
}

size_t read_block(char* to, size_t most) { return size_t(cin.rdbuf()->sgetn(to, streamsize(most))); }

// An ordered set of indices: find() gives the index itself, or end().
struct index_set : bit_tree {
  using bit_tree::bit_tree;
  int end() const { return -1; }
  int find(int i) const { return has(i) ? i : end(); }
};

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  input in;
  int t = read_int(in, [] { return string("test count T"); });
  if (t < 0) reject("test count T = " + to_string(t) + " is negative");
  for (int test = 1; t--; ++test) {
    string at = "test case " + to_string(test);
    int n = read_int(in, [&] { return at + ", n"; });
    if (n < 1 || n > (1 << 30) - 1) reject(at + ": n = " + to_string(n) + " is not in 1..1073741823");
    int k = read_int(in, [&] { return at + ", k"; });
    if (k < 1) reject(at + ": k = " + to_string(k) + " is not positive");
    // Each moment becomes its day and its (shift, index) pair as it is read;
    // the shift is the one at which it moves one day forward. Growing the
    // arrays as the moments arrive keeps a file that promises more moments
    // than it holds from claiming the memory.
    vector<uint64_t> by_shift;
    vector<int> days;
    by_shift.reserve(min(n, 1 << 20)), days.reserve(min(n, 1 << 20));
    for (int i = 1, last = 0; i <= n; ++i) {
      auto item = [&] { return at + ", moment " + to_string(i); };
      int v = read_int(in, item);
      if (v < 0) reject(item() + " = " + to_string(v) + " is negative");
      if (i > 1 && v < last)
        reject(item() + " = " + to_string(v) + " is smaller than the moment before it, " + to_string(last));
      if (v + 1LL + k > (1LL << 31) - 1)
        reject(item() + " = " + to_string(v) + " is too large: moment + k + 1 exceeds 2147483647");
      by_shift.push_back(uint64_t(k - v % k) << 32 | uint32_t(i - 1)), days.push_back(v / k), last = v;
    }
    sort_by_high(by_shift, bit_length(unsigned(k)));

    // borders = {0, n} and every i with days[i] - days[i - 1] >= 2; streaks holds
    // days[R - 1] - days[L] + 1 for every pair of neighbouring borders L < R.
    // Both hold for any contents of days, also while a list is half applied.
    index_set borders(n + 1);
    borders.insert(0), borders.insert(n);
    for (int i = 1; i < n; ++i)
      if (days[i] - days[i - 1] > 1) borders.insert(i);
    length_set streaks(n + 1);  // while a moment moves, a streak may count one day more
    for (int l = 0, r; l != n; l = r) r = borders.next(l + 1), streaks.insert(days[r - 1] - days[l] + 1);
    auto init_borders = borders;
    auto init_streaks = streaks;
    // One copy of x is present by the invariant above.
    auto take = [&](int x) { streaks.erase(x); };

    int best = streaks.max(), best_shift = 0;
    for (size_t g = 0; g < by_shift.size();) {
      int shift = int(by_shift[g] >> 32);
      for (; g < by_shift.size() && int(by_shift[g] >> 32) == shift; ++g) {
        int i = int(uint32_t(by_shift[g]));
        int m = days[i];
        // The gap before i grows from 1 to 2: i begins a streak.
        if (i > 0 && m - days[i - 1] == 1) {
          assert(borders.find(i) == borders.end());
          borders.insert(i);
          int l = borders.prev(i - 1), r = borders.next(i + 1);
          take(days[r - 1] - days[l] + 1);
          streaks.insert(days[i - 1] - days[l] + 1);
          streaks.insert(days[r - 1] - m + 1);
        }
        // The gap after i shrinks from 2 to 1: i + 1 joins i's streak.
        if (i < n - 1 && days[i + 1] - m == 2) {
          auto iter = borders.find(i + 1);
          assert(iter != borders.end());
          int l = borders.prev(iter - 1), r = borders.next(iter + 1);
          borders.erase(iter);
          take(m - days[l] + 1);
          take(days[r - 1] - days[i + 1] + 1);
          streaks.insert(days[r - 1] - days[l] + 1);
        }
        // i begins its streak: that streak gets one day shorter.
        if (auto it = borders.find(i); it != borders.end()) {
          int last = borders.next(it + 1) - 1;
          if (last != i) take(days[last] - m + 1), streaks.insert(days[last] - m);
        }
        // i ends its streak: that streak gets one day longer.
        if (auto it = borders.find(i + 1); it != borders.end()) {
          int start = borders.prev(it - 1);
          if (start != i) take(m - days[start] + 1), streaks.insert(m - days[start] + 2);
        }
        days[i] = m + 1;
      }
      int cur = streaks.max();
      if (cur > best) best = cur, best_shift = shift;
    }
    assert(init_borders == borders);
    assert(init_streaks == streaks);
    cout << best << ' ' << best_shift << '\n';
  }
  int c = in.get();
  while (blank(c)) c = in.get();
  if (c != EOF) reject("data after the last test case");
}
