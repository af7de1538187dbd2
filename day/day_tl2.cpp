// day_tl2: slow on purpose. Same answers as day_ranges, but after each shift
// at which the day assignment changes (one per residue that occurs) it moves
// that residue's moments a day forward and rescans the whole array of day
// numbers for the longest streak.
// Needs the moments in non-decreasing order.
// Time O(n * g) per test case, g = number of distinct residues (quadratic in n
// when all residues differ); memory O(n).
// Input outside the limits (a broken file) ends the program with status 1 and
// one line on stderr naming the test case and the item; the answers of the
// test cases before it stay on stdout.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>
using namespace std;

[[noreturn]] void reject(const string& what) {
  cout.flush();
  cerr << "day_tl2: " << what << '\n';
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
  int c = cin.rdbuf()->sbumpc();
  while (blank(c)) c = cin.rdbuf()->sbumpc();
  if (c != EOF) reject("data after the last test case");
}
