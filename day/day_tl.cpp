// day_tl: slow on purpose. Same answers as day_ranges, computed straight from
// the definition: for every shift s = 0 .. k - 1 it recomputes every day number
// and scans for the longest streak, also for shifts that give the same days.
// A k of 0 or less examines no shift and prints -1 -1.
// Needs the moments in non-decreasing order.
// Time O(n * k) per test case; memory O(n).
#include <algorithm>
#include <iostream>
#include <vector>
using namespace std;

// Longest streak of a non-decreasing array of day numbers (n >= 2): a
// difference of 0 stays on the day, 1 extends the streak, 2 or more ends it.
int longest_run(const vector<int>& days) {
  int run = 1, cur = 1;
  for (size_t j = 0; j + 1 < days.size(); ++j) {
    int diff = days[j + 1] - days[j];
    if (diff >= 2)
      cur = 1;
    else
      cur += diff;
    run = max(run, cur);
  }
  return run;
}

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

    vector<int> days(n);
    int best = -1, best_shift = -1;
    for (int s = 0; s < k; ++s) {
      for (int j = 0; j < n; ++j) days[j] = (a[j] + s) / k;
      int cur = n >= 2 ? longest_run(days) : 1;
      if (cur > best) best = cur, best_shift = s;
    }
    cout << best << ' ' << best_shift << '\n';
  }
}
