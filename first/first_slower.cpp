// first_slower: the first problem, slow on purpose.
// Prints the same answers as first_main (expected columns scored per row,
// modulo 998244353) by the same counting of the sets of cells taken before a
// cell, but it rebuilds the table of subset counts from nothing for every
// cell instead of removing and re-adding the cell in place.
// The crediting phase (first.hpp) is the same as first_main's.
// Time O(n m m i k) for the rows (i <= m non-zero cells per row) plus O(n m k)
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
  Test test = read_test("first_slower");
  int n = test.n, m = test.m, k = test.k;
  auto& a = test.a;
  FinishProb finish_prob(test);

  for (int r = 0; r < n; ++r) {
    int i = static_cast<int>(count_if(a[r].begin(), a[r].end(), [](int x) { return x != 0; }));
    for (int c = 0; c < m; ++c) {
      int x = a[r][c];
      if (x == 0) continue;
      // subset_ways[j][s]: number of j-element sets of the row's other cells
      // added so far whose values sum to s (s <= k).
      vector<vector<mint>> subset_ways(i + 1, vector<mint>(k + 1));
      subset_ways[0][0] = 1;
      int added = 0;
      for (int c2 = 0; c2 < m; ++c2) {
        int y = a[r][c2];
        if (c2 == c || y == 0) continue;
        for (int j = added; j >= 0; --j)
          for (int s = k - y; s >= 0; --s) subset_ways[j + 1][s + y] += subset_ways[j][s];
        ++added;
      }
      mint* finish = finish_prob(r, c);
      for (int j = 0; j < i; ++j) {
        mint before = fact[j] * fact[i - 1 - j] * inv_fact[i];  // P(exactly a given j-set comes first)
        for (int s = 0; s <= k - x; ++s) finish[s + x] += subset_ways[j][s] * before;
      }
    }
  }

  credit_and_print(test, finish_prob);
}
