// What the three first-problem programs share: reading the test, the table of
// finish-time probabilities, and the crediting phase that turns that table
// into the answers. The programs differ only in how they fill the table.
#pragma once

#include <cstddef>
#include <ctime>
#include <iostream>
#include <vector>

#include "modular.hpp"

// One test: an n x m matrix a of non-negative cells and the bound k.
struct Test {
  int n = 0, m = 0, k = 0;
  std::vector<std::vector<int>> a;
};

// Reads n, m, k, grows fact/inv_fact to cover 0..m (C(m, 0)), then reads a
// row by row.
inline Test read_test() {
  Test t;
  std::cin >> t.n >> t.m >> t.k;
  if (t.m >= 0) C(t.m, 0);
  t.a.assign(t.n, std::vector<int>(t.m));
  for (auto& row : t.a)
    for (int& x : row) std::cin >> x;
  return t;
}

// finish_prob: n x m x (k + 1) residues in one block, all 0 at first.
// (*this)(r, c)[t] is the probability that cell (r, c) finishes at time t.
struct FinishProb {
  std::size_t m, width;
  std::vector<mint> p;
  FinishProb(const Test& t)
      : m(t.m), width(static_cast<std::size_t>(t.k) + 1), p(static_cast<std::size_t>(t.n) * m * width) {}
  mint* operator()(int r, int c) { return p.data() + (r * m + c) * width; }
};

// The crediting phase, then the output: one answer line per row on stdout,
// then the processor-clock line on stderr.
// A column goes to every row finishing it first (ties all score), so row r
// gains, for each time t, q = P(r finishes c at t) times the probability
// that every other row finishes c at t or later, or never.
inline void credit_and_print(const Test& test, FinishProb& finish_prob) {
  int n = test.n, m = test.m, k = test.k;
  std::vector<mint> answer(n);
  for (int c = 0; c < m; ++c) {
    // not_before[r]: probability that row r has not finished column c at any
    // time in 1..t-1 (1 for a row whose cell there is 0).
    std::vector<mint> not_before(n, 1);
    for (int t = 1; t <= k; ++t) {
      mint prod = 1;  // all rows, as they stood at the start of time t
      for (mint x : not_before) prod *= x;
      for (int r = 0; r < n; ++r) {
        mint q = finish_prob(r, c)[t];
        if (q) {
          answer[r] += q * (prod / not_before[r]);  // fails "m == 1" on a zero residue
          not_before[r] -= q;
        }
      }
    }
  }
  for (mint x : answer) std::cout << x << '\n';
  std::cout.flush();
  std::cerr << "time = " << 1000 * static_cast<long long>(std::clock()) / CLOCKS_PER_SEC << " ms\n";
}
