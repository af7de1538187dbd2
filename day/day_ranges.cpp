// day_ranges: reference solution of the day problem.
// For every shift s of the day boundary (day of moment a is (a + s) / k), find
// the longest streak of consecutive occupied days, and the smallest s reaching it.
// Idea: sort the moments by residue, largest first. Moving to shift k - r puts
// exactly the moments of residue r one day later, so sweeping the residue
// groups in that order visits every distinct day assignment once, by growing
// shift. The occupied days are kept as maximal runs with a multiset of their
// lengths, so each moved moment costs O(log n).
// Time O(n log n) per test case, independent of k; memory O(n).
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <vector>
using namespace std;

void solve() {
  int n, k;
  scanf("%d%d", &n, &k);
  vector<int> a(n);
  for (int& v : a) scanf("%d", &v);
  sort(a.begin(), a.end(), [&](int x, int y) { return x % k > y % k; });

  map<int, int> day_count;  // occupied day -> moments on it; no zero counts
  // Maximal runs of occupied days, start -> end (exclusive): they cover exactly
  // the keys of day_count and never touch (no run ends where another starts).
  // lengths holds end - start of every run.
  map<int, int> ranges;
  multiset<int> lengths;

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
    if (l != r) ranges[l] = r, lengths.insert(r - l);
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

  for (int v : a)
    if (++day_count[v / k] == 1) add_day(v / k);
  int best = *lengths.rbegin(), best_shift = 0;

  for (int i = 0; i < n; ++i) {
    int v = a[i];
    // Move v one day later: add the new day before removing the old one.
    if (++day_count[v / k + 1] == 1) add_day(v / k + 1);
    auto it = day_count.find(v / k);
    if (--it->second == 0) day_count.erase(it), remove_day(v / k);
    bool group_end = i + 1 == n || a[i + 1] % k != v % k;
    if (group_end) {
      int cur = *lengths.rbegin();
      if (cur > best) best = cur, best_shift = k - v % k;
    }
  }
  printf("%d %d\n", best, best_shift);
}

int main() {
  int t = 0;
  scanf("%d", &t);
  while (t--) solve();
}
