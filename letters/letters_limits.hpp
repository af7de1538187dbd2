// Contest limits of the letters problem, the one place they are written: the
// input validator includes this header, the package check and the statement
// read it as text. Format: one "constexpr long long NAME = DIGITS;" per line,
// nothing else on the line but a comment.
#pragma once

constexpr long long max_h = 2000;  // rows of the picture, at least 1
constexpr long long max_w = 2000;  // columns of the picture, at least 1
