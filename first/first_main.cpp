// first_main: reference solution of the first problem.
// Each row takes its non-zero cells in a uniformly random order; a row scores a
// column when its cell there finishes (running sum of its taken cells) at a
// time <= k no later than any other row's cell in that column. Prints, per row,
// the expected number of columns it scores, modulo 998244353.
// Idea: cell (r, c) finishes at time s + x (x its value) when the set of cells
// taken before it sums to s; a set of j of the other i - 1 cells comes first
// with probability j! (i - 1 - j)! / i!. A table of subset counts by size and
// sum is built once per row and each cell is removed and re-added in place.
// The crediting phase (first.hpp) then sweeps the times of each column.
// Time O(n m i k) for the rows (i <= m non-zero cells per row) plus O(n m k)
// for crediting; memory O(n m k) residues.
#include <algorithm>
#include <iostream>
#include <vector>

#include "first.hpp"
#include "modular.hpp"
using namespace std;

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  Test test = read_test("first_main");
  int n = test.n, m = test.m, k = test.k;
  auto& a = test.a;
  FinishProb finish_prob(test);

  for (int r = 0; r < n; ++r) {
    int i = static_cast<int>(count_if(a[r].begin(), a[r].end(), [](int x) { return x != 0; }));
    // subset_ways[j][s]: number of j-element sets of the cells currently in
    // the table whose values sum to s (s <= k).
    vector<vector<mint>> subset_ways(i + 1, vector<mint>(k + 1));
    subset_ways[0][0] = 1;
    auto add = [&](int x) {
      for (int j = i; j >= 1; --j)
        for (int s = k - x; s >= 0; --s) subset_ways[j][s + x] += subset_ways[j - 1][s];
    };
    for (int x : a[r])
      if (x != 0) add(x);
    for (int c = 0; c < m; ++c) {
      int x = a[r][c];
      if (x == 0) continue;
      // Remove the cell (ascending j undoes add); the table then counts sets
      // of the row's other i - 1 cells.
      for (int j = 0; j < i; ++j)
        for (int s = 0; s <= k - x; ++s) subset_ways[j + 1][s + x] -= subset_ways[j][s];
      mint* finish = finish_prob(r, c);
      for (int j = 0; j < i; ++j) {
        mint before = fact[j] * fact[i - 1 - j] * inv_fact[i];  // P(exactly a given j-set comes first)
        for (int s = 0; s <= k - x; ++s) finish[s + x] += subset_ways[j][s] * before;
      }
      add(x);
    }
  }

  credit_and_print(test, finish_prob);
}
