// day_borders: second reference solution of the day problem (same answers as
// day_ranges). Works on the index order of the sorted moments: `borders` holds
// the indices where a streak begins (plus 0 and n), `streaks` the length of
// every streak. Moving one moment a day forward changes at most the gap before
// and the gap after it, so each move costs a constant number of set and
// multiset operations. After the sweep every moment has moved exactly one day,
// so both structures must be back to their starting contents (self-check).
// Needs the moments in non-decreasing order.
// Time O(n log n) per test case, independent of k; memory O(n).
// Input outside the limits (a broken file) ends the program with status 1 and
// one line on stderr naming the test case and the item; the answers of the
// test cases before it stay on stdout.
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>
using namespace std;

[[noreturn]] void reject(const string& what) {
  cout.flush();
  cerr << "day_borders: " << what << '\n';
  exit(1);
}

bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the next token as a signed 32-bit decimal integer (optional sign, then
// digits); anything else is rejected with where() naming the item.
template <class Where>
int read_int(Where where) {
  streambuf& in = *cin.rdbuf();
  int c = in.sbumpc();
  while (blank(c)) c = in.sbumpc();
  if (c == EOF) reject(where() + ": the input ends early");
  string text;  // the token as written, for the message
  bool neg = c == '-', digits = false, number = true;
  long long v = 0;  // saturates above 2^32, enough to see that it does not fit
  if (c == '-' || c == '+') text += char(c), c = in.sbumpc();
  for (; c != EOF && !blank(c); c = in.sbumpc()) {
    if (text.size() < 20) text += c >= ' ' && c <= '~' ? char(c) : '?';
    if (c < '0' || c > '9') number = false;
    else digits = true, v = min(v * 10 + (c - '0'), 1LL << 32);
  }
  if (neg) v = -v;
  if (!number || !digits) reject(where() + ": \"" + text + "\" is not a decimal integer");
  if (v < -(1LL << 31) || v >= 1LL << 31) reject(where() + ": " + text + " does not fit in 32 bits");
  return int(v);
}

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  int t = read_int([] { return string("test count T"); });
  if (t < 0) reject("test count T = " + to_string(t) + " is negative");
  for (int test = 1; t--; ++test) {
    string at = "test case " + to_string(test);
    int n = read_int([&] { return at + ", n"; });
    if (n < 1 || n > (1 << 30) - 1) reject(at + ": n = " + to_string(n) + " is not in 1..1073741823");
    int k = read_int([&] { return at + ", k"; });
    if (k < 1) reject(at + ": k = " + to_string(k) + " is not positive");
    // Growing the array as the moments arrive keeps a file that promises more
    // moments than it holds from claiming the memory.
    vector<int> a;
    a.reserve(min(n, 1 << 16));
    for (int i = 1; i <= n; ++i) {
      auto item = [&] { return at + ", moment " + to_string(i); };
      int v = read_int(item);
      if (v < 0) reject(item() + " = " + to_string(v) + " is negative");
      if (i > 1 && v < a.back())
        reject(item() + " = " + to_string(v) + " is smaller than the moment before it, " + to_string(a.back()));
      if (v + 1LL + k > (1LL << 31) - 1)
        reject(item() + " = " + to_string(v) + " is too large: moment + k + 1 exceeds 2147483647");
      a.push_back(v);
    }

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
  int c = cin.rdbuf()->sbumpc();
  while (blank(c)) c = cin.rdbuf()->sbumpc();
  if (c != EOF) reject("data after the last test case");
}
