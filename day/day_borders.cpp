// day_borders: second reference solution of the day problem (same answers as
// day_ranges). Works on the index order of the sorted moments: `borders` holds
// the indices where a streak begins (plus 0 and n), `streaks` the length of
// every streak. Moving one moment a day forward changes at most the gap before
// and the gap after it, so each move costs a constant number of set and
// multiset operations. After the sweep every moment has moved exactly one day,
// so both structures must be back to their starting contents (self-check).
// Needs the moments in non-decreasing order.
// Time O(n log n) per test case, independent of k; memory O(n).
#include <cassert>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <vector>
using namespace std;

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  int t = 0;
  cin >> t;
  while (t--) {
    int n, k;
    cin >> n >> k;
    vector<int> a(n);
    for (int& v : a) cin >> v;

    // Shift -> ascending indices whose moment moves one day forward at that shift.
    map<int, vector<int>> by_shift;
    for (int i = 0; i < n; ++i) by_shift[k - a[i] % k].push_back(i);
    vector<int> days(n);
    for (int i = 0; i < n; ++i) days[i] = a[i] / k;

    // borders = {0, n} and every i with days[i] - days[i - 1] >= 2; streaks holds
    // days[R - 1] - days[L] + 1 for every pair of neighbouring borders L < R.
    // Both hold for any contents of days, also while a list is half applied.
    set<int> borders = {0, n};
    for (int i = 1; i < n; ++i)
      if (days[i] - days[i - 1] > 1) borders.insert(i);
    multiset<int> streaks;
    for (auto it = borders.begin(); *it != n; ++it) streaks.insert(days[*next(it) - 1] - days[*it] + 1);
    auto init_borders = borders;
    auto init_streaks = streaks;
    // One copy of x is present by the invariant above.
    auto take = [&](int x) { streaks.erase(streaks.find(x)); };

    int best = *streaks.rbegin(), best_shift = 0;
    for (auto& [shift, list] : by_shift) {
      for (int i : list) {
        int m = days[i];
        // The gap before i grows from 1 to 2: i begins a streak.
        if (i > 0 && m - days[i - 1] == 1) {
          assert(borders.find(i) == borders.end());
          auto it = borders.insert(i).first;
          int l = *prev(it), r = *next(it);
          take(days[r - 1] - days[l] + 1);
          streaks.insert(days[i - 1] - days[l] + 1);
          streaks.insert(days[r - 1] - m + 1);
        }
        // The gap after i shrinks from 2 to 1: i + 1 joins i's streak.
        if (i < n - 1 && days[i + 1] - m == 2) {
          auto iter = borders.find(i + 1);
          assert(iter != borders.end());
          int l = *prev(iter), r = *next(iter);
          borders.erase(iter);
          take(m - days[l] + 1);
          take(days[r - 1] - days[i + 1] + 1);
          streaks.insert(days[r - 1] - days[l] + 1);
        }
        // i begins its streak: that streak gets one day shorter.
        if (auto it = borders.find(i); it != borders.end()) {
          int last = *next(it) - 1;
          if (last != i) take(days[last] - m + 1), streaks.insert(days[last] - m);
        }
        // i ends its streak: that streak gets one day longer.
        if (auto it = borders.find(i + 1); it != borders.end()) {
          int start = *prev(it);
          if (start != i) take(m - days[start] + 1), streaks.insert(m - days[start] + 2);
        }
        days[i] = m + 1;
      }
      int cur = *streaks.rbegin();
      if (cur > best) best = cur, best_shift = shift;
    }
    assert(init_borders == borders);
    assert(init_streaks == streaks);
    cout << best << ' ' << best_shift << '\n';
  }
}
