// Contest limits of the first problem, the one place they are written: the
// input validator includes this header, the package check and the statement
// read it as text. Format: one "constexpr long long NAME = DIGITS;" per line,
// nothing else on the line but a comment.
// The reference costs about n m^2 k steps and n m (k + 1) residues of memory.
// Many columns and a small bound keep the reference near 0.2 s on the largest
// tables (well under 0.4 x a 1 s limit, far from where the derived limit
// would change) while the program that rebuilds its subset table per cell (m
// times the work per row) is more than twice over the cut-off of 1.5 s.
#pragma once

constexpr long long max_n = 10;          // rows, at least 1
constexpr long long max_m = 300;         // columns, at least 1
constexpr long long max_k = 60;          // the time bound, at least 0
constexpr long long max_a = 1000000000;  // every cell, at least 0
