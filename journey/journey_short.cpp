// journey_short: journey_main printing 9 decimals instead of 13. Its answers
// differ from the .ans by at most 5e-10, inside the check's tolerance 1e-6,
// so the package check sees an accepted output that is not the .ans.
// journey_main's comment, as it stands there:
// journey_main: reference solution of the journey problem.
// For a non-decreasing sequence v of n values and integers a, b, split point j
// (0..n) costs sum_{i<j} [2a/(b+v[i]) + (a/v[j]) * (b-v[i])/(b+v[i])] +
// sum_{i>=j} a/v[i] (for j = n the factor a/v[j] is 0); print the smallest
// cost divided by n with 13 decimals (here: 9).
// Idea: each i < j contributes a linear function of T = a/v[j], so prefix sums
// P (slopes) and Q (constants) and a suffix sum R (a/v[i]) give every cost in
// O(1): cost(j) = T * P[j] + (Q[j] + R[j]).
// Plain IEEE double evaluation in exactly this order; the build forbids fused
// multiply-add, so the printed digits are reproducible.
// Time O(n), memory O(n). Fast streams.
// Input outside the contract ends with status 1, one line on stderr and no
// output: a missing or non-integer token, n < 1, v[i] = 0, b + v[i] = 0,
// b - v[i] or b + v[i] outside 32 bits, data after the last value. These are
// checked while reading, before the sortedness assertion, so an unsorted
// sequence that is otherwise valid always ends on the assertion.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>
using namespace std;

[[noreturn]] void reject(const string& what) {
  cerr << "journey_short: " << what << "\n";
  exit(1);
}

bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the next token from cin's buffer as a signed 32-bit decimal integer
// (optional sign, then digits, then a blank or the end); anything else is
// rejected with where() naming the item.
template <class Where>
int read_int(Where where) {
  streambuf* in = cin.rdbuf();
  int c = in->sgetc();
  while (blank(c)) c = in->snextc();
  if (c == EOF) reject("the input ends early: " + where() + " is missing");
  string text;  // the token as written (its start), for the message
  bool neg = c == '-', digits = false, number = true;
  long long x = 0;  // saturates above 2^32, enough to see that it does not fit
  if (c == '-' || c == '+') text += char(c), c = in->snextc();
  for (; c != EOF && !blank(c); c = in->snextc()) {
    if (text.size() < 24) text += c >= ' ' && c <= '~' ? char(c) : '?';
    if (c < '0' || c > '9') number = false;
    else digits = true, x = min(x * 10 + (c - '0'), 1LL << 32);
  }
  if (neg) x = -x;
  if (!number || !digits) reject(where() + ": \"" + text + "\" is not a decimal integer");
  if (x < INT32_MIN || x > INT32_MAX) reject(where() + ": " + text + " does not fit in 32 bits");
  return int(x);
}

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  int n = read_int([] { return string("n"); });
  if (n < 1) reject("n = " + to_string(n) + ", but the sequence needs at least one value");
  int a = read_int([] { return string("a"); });
  int b = read_int([] { return string("b"); });
  // Growing the array as the values arrive keeps a file that promises more
  // values than it holds from claiming the memory.
  vector<int> v;
  v.reserve(min(n, 1 << 16));
  for (int i = 0; i < n; ++i) {
    auto item = [&] { return "v[" + to_string(i) + "]"; };
    int x = read_int(item);
    long long sum = (long long)b + x, diff = (long long)b - x;
    if (x == 0) reject(item() + " = 0: a / v[i] divides by zero");
    if (sum == 0) reject("b + " + item() + " = 0: the terms divide by zero");
    if (sum < INT32_MIN || sum > INT32_MAX)
      reject("b + " + item() + " = " + to_string(sum) + " does not fit in 32 bits");
    if (diff < INT32_MIN || diff > INT32_MAX)
      reject("b - " + item() + " = " + to_string(diff) + " does not fit in 32 bits");
    v.push_back(x);
  }
  int c = cin.rdbuf()->sgetc();
  while (blank(c)) c = cin.rdbuf()->snextc();
  if (c != EOF) reject("data after the last value v[" + to_string(n - 1) + "]");
  assert(is_sorted(v.begin(), v.end()));

  // P[j] = sum_{i<j} (b-v[i])/(b+v[i]), Q[j] = sum_{i<j} 2a/(b+v[i]),
  // R[j] = sum_{i>=j} a/v[i]; b-v[i] and b+v[i] are 32-bit integers.
  vector<double> P(size_t(n) + 1), Q(size_t(n) + 1), R(size_t(n) + 1);
  for (int i = 0; i < n; ++i) {
    P[i + 1] = P[i] + double(b - v[i]) / double(b + v[i]);
    Q[i + 1] = Q[i] + 2.0 * a / double(b + v[i]);
  }
  for (int i = n - 1; i >= 0; --i) R[i] = R[i + 1] + double(a) / v[i];

  // Strict minimum: an equal cost keeps the earlier split, a NaN never wins.
  double best = 1e30;
  for (long long j = 0; j <= n; ++j) {
    double w = j < n ? double(a) / v[j] : 0.0;
    double f = w * P[j] + (Q[j] + R[j]);
    if (best > f) best = f;
  }
  cout << fixed << setprecision(9) << best / n << '\n';
}
