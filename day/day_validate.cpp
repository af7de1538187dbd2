// day_validate: input validator of the day problem (exit 42 valid, 43 with one
// line on stderr naming the fault and its line and column).
// Layout, exactly as day_gen writes it:
//   T
//   n k            (one such pair of lines per test case)
//   a_1 a_2 ... a_n
// Checks: 1 <= T <= max_t; per test case 1 <= n <= max_n, 1 <= k <= max_k,
// 0 <= a_i <= max_a, a_i >= a_(i-1), a_i + k + 1 <= 2^31 - 1; the moments of
// all test cases together at most max_total_n.
// Coverage: T, n, k, a (every moment) and total_n (the moments of the file).
// Answer mode (validate.hpp): one line "L s" per test case, 1 <= L <= n (some
// day is occupied, at most n are) and 0 <= s < k.
// Time O(total n), memory: the input once.
#include <string>
#include <utility>
#include <vector>

#include "day_limits.hpp"
#include "validate.hpp"

int main(int argc, char** argv) {
  validate::Reader in("day_validate", argc, argv);
  long long t = in.read_int(1, max_t, "T");
  in.expect_newline();
  long long total = 0;
  std::vector<std::pair<long long, long long>> cases;  // n and k of each test case
  for (long long c = 0; c < t; ++c) {
    long long n = in.read_int(1, max_n, "n");
    if ((total += n) > max_total_n)
      validate::fail(in.last(),
                     "the test cases hold " + std::to_string(total) +
                         " moments so far, more than max_total_n = " + std::to_string(max_total_n));
    in.expect_space();
    long long k = in.read_int(1, max_k, "k");
    in.expect_newline();
    long long prev = 0;
    for (long long i = 0; i < n; ++i) {
      if (i > 0) in.expect_space();
      long long a = in.read_int(0, max_a, "moment", "a");
      if (a < prev)
        validate::fail(in.last(), "moment " + std::to_string(a) + " is below the one before it, " +
                                      std::to_string(prev) + " (the moments must not decrease)");
      if (a + k + 1 > 2147483647)
        validate::fail(in.last(),
                       "moment " + std::to_string(a) + " + k + 1 does not fit in 32 bits");
      prev = a;
    }
    in.expect_newline();
    cases.push_back({n, k});
  }
  in.note("total_n", total, 1, max_total_n);
  in.expect_eof();
  if (validate::Reader* ans = in.answer())
    for (auto [n, k] : cases) {
      ans->read_int(1, n, "the streak length", nullptr);
      ans->expect_space();
      ans->read_int(0, k - 1, "the shift", nullptr);
      ans->expect_newline();
    }
  return in.accept();
}
