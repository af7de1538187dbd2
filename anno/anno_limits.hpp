// Contest limits of the anno problem, the one place they are written: the
// input validator includes this header, the package check and the statement
// read it as text. Format: one "constexpr long long NAME = DIGITS;" per line,
// nothing else on the line but a comment.
// Two years of at most max_year are at most 2 max_year - 1 apart, inside 32 bits.
#pragma once

constexpr long long max_year = 1000000000;  // the year of a date, at least 1
