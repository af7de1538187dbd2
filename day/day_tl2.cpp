// day_tl2: slow on purpose. Same answers as day_ranges, but after each shift
// at which the day assignment changes (one per residue that occurs) it moves
// that residue's moments a day forward and rescans the whole array of day
// numbers for the longest streak.
// Needs the moments in non-decreasing order.
// Time O(n * g) per test case, g = number of distinct residues (quadratic in n
// when all residues differ); memory O(n).
#include <algorithm>
#include <iostream>
#include <map>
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

    // Shift -> ascending indices whose moment moves one day forward at that shift.
    map<int, vector<int>> by_shift;
    for (int i = 0; i < n; ++i) by_shift[k - a[i] % k].push_back(i);
    vector<int> days(n);
    for (int i = 0; i < n; ++i) days[i] = a[i] / k;

    int best = n >= 2 ? longest_run(days) : 1, best_shift = 0;
    for (auto& [s, list] : by_shift) {
      for (int i : list) ++days[i];
      if (n >= 2) {
        int cur = longest_run(days);
        if (cur > best) best = cur, best_shift = s;
      }
    }
    cout << best << ' ' << best_shift << '\n';
  }
}
