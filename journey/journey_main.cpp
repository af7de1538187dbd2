// journey_main: reference solution of the journey problem.
// For a non-decreasing sequence v of n values and integers a, b, split point j
// (0..n) costs sum_{i<j} [2a/(b+v[i]) + (a/v[j]) * (b-v[i])/(b+v[i])] +
// sum_{i>=j} a/v[i] (for j = n the factor a/v[j] is 0); print the smallest
// cost divided by n with 13 decimals.
// Idea: each i < j contributes a linear function of T = a/v[j], so prefix sums
// P (slopes) and Q (constants) and a suffix sum R (a/v[i]) give every cost in
// O(1): cost(j) = T * P[j] + (Q[j] + R[j]).
// Plain IEEE double evaluation in exactly this order; the build forbids fused
// multiply-add, so the printed digits are reproducible.
// Time O(n), memory O(n).
#include <algorithm>
#include <cassert>
#include <iomanip>
#include <iostream>
#include <vector>
using namespace std;

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  int n, a, b;
  cin >> n >> a >> b;
  vector<int> v(n);
  for (int& x : v) cin >> x;
  assert(is_sorted(v.begin(), v.end()));

  // P[j] = sum_{i<j} (b-v[i])/(b+v[i]), Q[j] = sum_{i<j} 2a/(b+v[i]),
  // R[j] = sum_{i>=j} a/v[i]; b-v[i] and b+v[i] are 32-bit integers.
  vector<double> P(n + 1), Q(n + 1), R(n + 1);
  for (int i = 0; i < n; ++i) {
    P[i + 1] = P[i] + double(b - v[i]) / double(b + v[i]);
    Q[i + 1] = Q[i] + 2.0 * a / double(b + v[i]);
  }
  for (int i = n - 1; i >= 0; --i) R[i] = R[i + 1] + double(a) / v[i];

  // Strict minimum: an equal cost keeps the earlier split, a NaN never wins.
  double best = 1e30;
  for (int j = 0; j <= n; ++j) {
    double w = j < n ? double(a) / v[j] : 0.0;
    double f = w * P[j] + (Q[j] + R[j]);
    if (best > f) best = f;
  }
  cout << fixed << setprecision(13) << best / n << '\n';
}
