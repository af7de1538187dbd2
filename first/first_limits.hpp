// Contest limits of the first problem, the one place they are written: the
// input validator includes this header, the package check and the statement
// read it as text. Format: one "constexpr long long NAME = DIGITS;" per line,
// nothing else on the line but a comment.
// The reference costs about n m^2 k steps and n m (k + 1) residues of memory.
// Many columns and a small bound keep the reference near half a second on the
// largest tables while the program that rebuilds its subset table per cell
// (m times the work per row) is several times slower.
#pragma once

constexpr long long max_n = 10;          // rows, at least 1
constexpr long long max_m = 200;         // columns, at least 1
constexpr long long max_k = 400;         // the time bound, at least 0
constexpr long long max_a = 1000000000;  // every cell, at least 0
