// Contest limits of the journey problem, the one place they are written: the
// input validator includes this header, the package check and the statement
// read it as text. Format: one "constexpr long long NAME = DIGITS;" per line,
// nothing else on the line but a comment.
// All values are positive, so no term divides by zero, b + v stays in 32 bits
// and every term of a cost is positive (the double sums lose no precision to
// cancellation).
#pragma once

constexpr long long max_n = 1000000;     // values, at least 1
constexpr long long max_a = 1000000000;  // a, at least 1
constexpr long long max_b = 1000000000;  // b, at least 1
constexpr long long max_v = 1000000000;  // every value, at least 1, non-decreasing
