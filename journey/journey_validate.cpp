// journey_validate: input validator of the journey problem (exit 42 valid, 43
// with one line on stderr naming the fault and its line and column).
// Layout, exactly as journey_gen writes it:
//   n a b
//   v_1 v_2 ... v_n
// Checks: 1 <= n <= max_n, 1 <= a <= max_a, 1 <= b <= max_b, every value in
// 1..max_v, the values non-decreasing. What the solution divides by and forms
// in 32 bits is checked on its own, so that the message says so whatever the
// limits: v != 0, b + v != 0, and b + v, b - v fit in 32 bits.
// Coverage: n, a, b and v (every value).
// Answer mode (validate.hpp): one line, a decimal number (digits without a
// leading zero, optionally a point and digits) x with 0 <= x <= a: the split
// point 0 costs sum a / v_i <= n a, so the least cost divided by n is at
// most a.
// Time O(n), memory: the input once.
#include <cstdlib>
#include <string>
#include <string_view>

#include "journey_limits.hpp"
#include "validate.hpp"

int main(int argc, char** argv) {
  validate::Reader in("journey_validate", argc, argv);
  long long n = in.read_int(1, max_n, "n");
  in.expect_space();
  long long a = in.read_int(1, max_a, "a");
  in.expect_space();
  long long b = in.read_int(1, max_b, "b");
  in.expect_newline();
  const long long int_max = 2147483647, int_min = -int_max - 1;
  long long prev = 0;
  for (long long i = 0; i < n; ++i) {
    if (i > 0) in.expect_space();
    long long v = in.read_int(1, max_v, "value", "v");
    auto bad = [&](const std::string& why) {
      validate::fail(in.last(), "value " + std::to_string(v) + why);
    };
    if (i > 0 && v < prev)
      bad(" is below the one before it, " + std::to_string(prev) +
          " (the values must not decrease)");
    if (v == 0) bad(": the cost divides by the value, which is 0");
    if (b + v == 0) bad(": the cost divides by b + value, which is 0");
    if (b + v > int_max || b + v < int_min || b - v > int_max || b - v < int_min)
      bad(": b + value or b - value does not fit in 32 bits");
    prev = v;
  }
  in.expect_newline();
  in.expect_eof();
  if (validate::Reader* ans = in.answer()) {
    std::string_view x = ans->read_token("the cost");
    auto digits = [](std::string_view s) {
      return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    size_t point = x.find('.');
    if (!digits(x.substr(0, point)) || (point != std::string_view::npos && !digits(x.substr(point + 1))))
      validate::fail(ans->last(), "the cost is not a decimal number: " + validate::quoted(x));
    if (x[0] == '0' && point != 1 && x.size() > 1)
      validate::fail(ans->last(), "the cost has a leading zero: " + validate::quoted(x));
    if (std::strtod(std::string(x).c_str(), nullptr) > static_cast<double>(a))
      validate::fail(ans->last(), "the cost " + std::string(x) + " is above a = " + std::to_string(a) +
                                      ", what the split point 0 costs at most");
    ans->expect_newline();
  }
  return in.accept();
}
