// day_ranges: reference solution of the day problem.
// For every shift s of the day boundary (day of moment a is (a + s) / k), find
// the longest streak of consecutive occupied days, and the smallest s reaching it.
// Idea: sort the moments by residue, largest first. Moving to shift k - r puts
// exactly the moments of residue r one day later, so sweeping the residue
// groups in that order visits every distinct day assignment once, by growing
// shift. The occupied days are kept as maximal runs with a multiset of their
// lengths, so each moved moment costs O(log n).
// Time O(n log n) per test case, independent of k; memory O(n).
// Input outside the limits (a broken file) ends the program with status 1 and
// one line on stderr naming the test case and the item; the answers of the
// test cases before it stay on stdout.
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>
using namespace std;

[[noreturn]] void reject(const string& what) {
  fflush(stdout);
  fprintf(stderr, "day_ranges: %s\n", what.c_str());
  exit(1);
}

bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the next token as a signed 32-bit decimal integer (optional sign, then
// digits); anything else is rejected with where() naming the item.
template <class Where>
int read_int(Where where) {
  int c = getchar_unlocked();
  while (blank(c)) c = getchar_unlocked();
  if (c == EOF) reject(where() + ": the input ends early");
  string text;  // the token as written, for the message
  bool neg = c == '-', digits = false, number = true;
  long long v = 0;  // saturates above 2^32, enough to see that it does not fit
  if (c == '-' || c == '+') text += char(c), c = getchar_unlocked();
  for (; c != EOF && !blank(c); c = getchar_unlocked()) {
    if (text.size() < 20) text += c >= ' ' && c <= '~' ? char(c) : '?';
    if (c < '0' || c > '9') number = false;
    else digits = true, v = min(v * 10 + (c - '0'), 1LL << 32);
  }
  if (neg) v = -v;
  if (!number || !digits) reject(where() + ": \"" + text + "\" is not a decimal integer");
  if (v < -(1LL << 31) || v >= 1LL << 31) reject(where() + ": " + text + " does not fit in 32 bits");
  return int(v);
}

void solve(int test) {
  string at = "test case " + to_string(test);
  int n = read_int([&] { return at + ", n"; });
  if (n < 1 || n > (1 << 30) - 1) reject(at + ": n = " + to_string(n) + " is not in 1..1073741823");
  int k = read_int([&] { return at + ", k"; });
  if (k < 1) reject(at + ": k = " + to_string(k) + " is not positive");
  // The moments come in any order. Growing the array as they arrive keeps a
  // file that promises more moments than it holds from claiming the memory.
  vector<int> a;
  a.reserve(min(n, 1 << 16));
  for (int i = 1; i <= n; ++i) {
    auto item = [&] { return at + ", moment " + to_string(i); };
    int v = read_int(item);
    if (v < 0) reject(item() + " = " + to_string(v) + " is negative");
    if (v + 1LL + k > (1LL << 31) - 1)
      reject(item() + " = " + to_string(v) + " is too large: moment + k + 1 exceeds 2147483647");
    a.push_back(v);
  }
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
  int t = read_int([] { return string("test count T"); });
  if (t < 0) reject("test count T = " + to_string(t) + " is negative");
  for (int test = 1; t--; ++test) solve(test);
  int c = getchar_unlocked();
  while (blank(c)) c = getchar_unlocked();
  if (c != EOF) reject("data after the last test case");
}
