// Contest limits of the kaleidoscopic problem, the one place they are
// written: the input validator and the output checker include this header,
// the package check and the statement read it as text. Format: one
// "constexpr long long NAME = DIGITS;" per line, nothing else on the line but
// a comment.
// Weights lie in 1..max_w, so every spread is below 2^31 and the search's
// 32-bit spread never wraps. Loops and parallel edges are allowed.
#pragma once

constexpr long long max_n = 100000;      // vertices, at least 1
constexpr long long max_m = 200000;      // edges, at least 0
constexpr long long max_w = 1000000000;  // every weight, at least 1
