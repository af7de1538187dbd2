// first_tl_nextperm: the first problem, slow on purpose.
// Prints the same answers as first_main (expected columns scored per row,
// modulo 998244353), but fills the finish-time table by walking every one of
// the i! orders of each row's non-zero cells (std::next_permutation on their
// column indices), adding 1/i! at each cell's running sum while it is <= k.
// The crediting phase (first.hpp) is the same as first_main's.
// Time O(n i! i) for the rows (i non-zero cells per row) plus O(n m k) for
// crediting; memory O(n m k) residues.
#include <algorithm>
#include <iostream>
#include <vector>

#include "first.hpp"
#include "modular.hpp"
using namespace std;

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  Test test = read_test("first_tl_nextperm");
  int n = test.n, m = test.m, k = test.k;
  auto& a = test.a;
  FinishProb finish_prob(test);

  for (int r = 0; r < n; ++r) {
    vector<int> ids;  // columns of the row's non-zero cells, in the current order
    for (int c = 0; c < m; ++c)
      if (a[r][c] != 0) ids.push_back(c);
    int i = static_cast<int>(ids.size());
    mint weight = 1;  // 1 / i!, the probability of one order
    for (int t = 1; t <= i; ++t) weight *= mint(t).inv();
    if (i >= 1) do {
        // Walk the order while the running sum stays <= k.
        long long sum = a[r][ids[0]];
        for (int pos = 0; sum <= k;) {
          finish_prob(r, ids[pos])[sum] += weight;
          if (++pos == i) break;
          sum += a[r][ids[pos]];
        }
      } while (next_permutation(ids.begin(), ids.end()));
  }

  credit_and_print(test, finish_prob);
}
