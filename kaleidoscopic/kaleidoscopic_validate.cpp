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
// Answer mode (validate.hpp): 4294967295 (no path), or the number of edges l
// (1..n-1, 0 for n = 1) and on the next line l + 1 vertices in 1..n from 1
// to n, each followed by a blank (as the reference prints them). That the
// path exists and is optimal is the output validator's to say.
// Time O(m), memory: the input once.
#include <string_view>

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
  if (validate::Reader* ans = in.answer()) {
    std::string_view first = ans->read_token("the number of edges");
    if (n > 1 && first == "4294967295") {  // no path (for n = 1 there is always one)
      ans->expect_newline();
      return in.accept();
    }
    long long l = ans->to_int(first, n > 1 ? 1 : 0, n - 1, "the number of edges", nullptr);
    ans->expect_newline();
    for (long long i = 0; i <= l; ++i) {
      if (i == 0)
        ans->read_int(1, 1, "the first vertex", nullptr);
      else if (i == l)
        ans->read_int(n, n, "the last vertex", nullptr);
      else
        ans->read_int(1, n, "a vertex", nullptr);
      ans->expect_space();
    }
    ans->expect_newline();
  }
  return in.accept();
}
