// kaleidoscopic_validate: input validator of the kaleidoscopic problem (exit
// 42 valid, 43 with one line on stderr naming the fault and its line and
// column).
// Layout, exactly as kaleidoscopic_gen writes it:
//   n m
//   m lines "x y w", one edge each
// Checks: 1 <= n <= max_n, 0 <= m <= max_m, both endpoints in 1..n (loops and
// parallel edges are allowed), 1 <= w <= max_w.
// Coverage: n, m and w (every weight; no line without edges). The endpoints
// are bounded by n, not by a limit, and are not reported.
// Time O(m), memory: the input once.
#include "kaleidoscopic_limits.hpp"
#include "validate.hpp"

int main(int argc, char** argv) {
  validate::Reader in("kaleidoscopic_validate", argc, argv);
  long long n = in.read_int(1, max_n, "n");
  in.expect_space();
  long long m = in.read_int(0, max_m, "m");
  in.expect_newline();
  for (long long e = 0; e < m; ++e) {
    in.read_int(1, n, "x", nullptr);
    in.expect_space();
    in.read_int(1, n, "y", nullptr);
    in.expect_space();
    in.read_int(1, max_w, "w");
    in.expect_newline();
  }
  in.expect_eof();
  return in.accept();
}
