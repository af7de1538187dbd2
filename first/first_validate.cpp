// first_validate: input validator of the first problem (exit 42 valid, 43 with
// one line on stderr naming the fault and its line and column).
// Layout, exactly as first_gen writes it:
//   n m k
//   n rows of m cells, one blank between two cells
// Checks: 1 <= n <= max_n, 1 <= m <= max_m, 0 <= k <= max_k, every cell in
// 0..max_a, and (n + 1)(m + 1)(k + 1) at most 2^27, the largest test whose
// tables the programs allocate.
// Coverage: n, m, k and a (every cell). The product bound is no limit of
// first_limits.hpp (the limits keep it far below 2^27) and is not reported.
// Answer mode (validate.hpp): n lines, each a residue 0..998244352 (the
// expected score modulo the prime 998244353).
// Time O(n m), memory: the input once.
#include <string>

#include "first_limits.hpp"
#include "validate.hpp"

int main(int argc, char** argv) {
  validate::Reader in("first_validate", argc, argv);
  long long n = in.read_int(1, max_n, "n");
  in.expect_space();
  long long m = in.read_int(1, max_m, "m");
  in.expect_space();
  long long k = in.read_int(0, max_k, "k");
  if ((n + 1) * (m + 1) * (k + 1) > (1LL << 27))
    validate::fail(in.last(),
                   "(n + 1)(m + 1)(k + 1) = " + std::to_string((n + 1) * (m + 1) * (k + 1)) +
                       " is above 2^27, the largest test the programs take");
  in.expect_newline();
  for (long long r = 0; r < n; ++r) {
    for (long long c = 0; c < m; ++c) {
      if (c > 0) in.expect_space();
      in.read_int(0, max_a, "cell", "a");
    }
    in.expect_newline();
  }
  in.expect_eof();
  if (validate::Reader* ans = in.answer())
    for (long long r = 0; r < n; ++r) {
      ans->read_int(0, 998244352, "the expected score", nullptr);
      ans->expect_newline();
    }
  return in.accept();
}
