// Contest limits of the day problem, the one place they are written: the
// input validator includes this header, the package check and the statement
// read it as text. Format (kept simple so that it can be read without a
// compiler): one "constexpr long long NAME = DIGITS;" per line, nothing else
// on the line but a comment.
// Chosen so that the slower reference stays well under a second on the
// largest tests, and so that every moment + k + 1 fits in 32 bits.
#pragma once

constexpr long long max_t = 100000;        // test cases in one file, at least 1
constexpr long long max_n = 1000000;       // moments in one test case, at least 1
constexpr long long max_total_n = 1000000; // moments in all test cases together
constexpr long long max_k = 1000000000;    // day length, at least 1
constexpr long long max_a = 1000000000;    // every moment, at least 0
