// What the three first-problem programs share: reading the test, the table of
// finish-time probabilities, and the crediting phase that turns that table
// into the answers. The programs differ only in how they fill the table.
#pragma once

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <vector>

#include "modular.hpp"

// One test: an n x m matrix a of non-negative cells and the bound k.
struct Test {
  int n = 0, m = 0, k = 0;
  std::vector<std::vector<int>> a;
};

// Largest accepted (n + 1)(m + 1)(k + 1): 2^27 residues, 512 MiB. It bounds
// every table the programs allocate: finish_prob (n m (k + 1)), a row's
// subset_ways ((m + 1)(k + 1)), the matrix and answers ((n + 1)(m + 1)),
// fact and inv_fact (m + 1 each), and the m k steps of the crediting phase
// even when n = 0; it also keeps every index and sum below 2^31. The tables
// are zero-filled, so an oversized request would not fail cleanly: with
// Linux overcommit the process gets killed when the pages are touched.
inline constexpr std::int64_t max_size = std::int64_t{1} << 27;

// Reads one test: n, m and k, grows fact/inv_fact to cover 0..m (C(m, 0)),
// then the cells row by row. Input outside the contract (input ending early,
// a token that is not a 32-bit integer, a negative count or cell, a test
// above max_size, or data after the last cell; whitespace may follow) stops
// the program with status 1 and one line "<program>: <what and where>" on
// stderr, before anything is printed.
inline Test read_test(const char* program) {
  auto reject = [&](const std::string& message) {
    std::cerr << program << ": " << message << '\n';
    std::exit(1);
  };
  long long token = 0;  // tokens read so far, for the messages
  int row = -1, column = -1;  // the cell being read, counted from 0; -1 while reading n, m, k
  const char* name = "";      // n, m or k
  auto where = [&] {
    std::string place = row < 0 ? std::string(name)
                                : "cell at row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
    return place + " (token " + std::to_string(token) + ")";
  };
  // Tokens are taken straight from the stream buffer (as fast as formatted
  // reads of ints, and the whole token is seen for the message).
  std::streambuf& in = *std::cin.rdbuf();
  std::string text;
  // The next token into `text`; empty at the end of the input.
  auto scan = [&] {
    ++token;
    int ch = in.sgetc();
    while (ch != EOF && std::isspace(ch)) ch = in.snextc();
    text.clear();
    while (ch != EOF && !std::isspace(ch)) text += static_cast<char>(ch), ch = in.snextc();
  };
  auto shown = [&] { return text.size() > 24 ? text.substr(0, 20) + "..." : text; };
  // The next token as an int: optional sign, decimal digits, in range.
  auto next = [&] {
    scan();
    if (text.empty()) reject("input ends early: no " + where());
    std::string_view digits = text;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    int x = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), x);
    if (error != std::errc() || end != digits.data() + digits.size())
      reject(where() + " is \"" + shown() + "\", not a 32-bit integer");
    if (x < 0) reject(where() + " is negative: " + std::to_string(x));
    return x;
  };
  auto count = [&](const char* count_name) {
    name = count_name;
    return next();
  };
  Test t;
  t.n = count("n");
  t.m = count("m");
  t.k = count("k");
  // (n + 1)(m + 1)(k + 1) in 64 bits: each factor is at most 2^31, and the
  // last product is only formed when the first is within max_size.
  std::int64_t rows_columns = (std::int64_t{t.n} + 1) * (std::int64_t{t.m} + 1);
  if (rows_columns > max_size || rows_columns * (std::int64_t{t.k} + 1) > max_size)
    reject("n = " + std::to_string(t.n) + ", m = " + std::to_string(t.m) + ", k = " + std::to_string(t.k) +
           " is too large: (n + 1)(m + 1)(k + 1) is above " + std::to_string(max_size));
  C(t.m, 0);
  t.a.assign(t.n, std::vector<int>(t.m));
  for (row = 0; row < t.n; ++row)
    for (column = 0; column < t.m; ++column) t.a[row][column] = next();
  scan();
  if (!text.empty())
    reject("data after " +
           (t.n && t.m ? "the last cell (row " + std::to_string(t.n) + ", column " + std::to_string(t.m) + ")"
                       : std::string("k")) +
           ": token " + std::to_string(token) + " is \"" + shown() + "\"");
  return t;
}

// finish_prob: n x m x (k + 1) residues in one block, all 0 at first.
// (*this)(r, c)[t] is the probability that cell (r, c) finishes at time t.
struct FinishProb {
  std::size_t m, width;
  std::vector<mint> p;
  explicit FinishProb(const Test& t)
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
