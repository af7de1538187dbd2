// first_gen: seeded random test generator of the first problem.
// Writes "n m k" and an n x m matrix; each cell is 0 with probability zero%,
// otherwise drawn uniformly in 1..max_a. Every draw comes from the package's
// xorshift source (cleanup/rng.hpp), so the same arguments give the same bytes.
// Time and memory O(n m).
//
// Parameters (key=value):
//   seed   required, not 0 (the xorshift state must not be 0)
//   n      rows, default 3
//   m      columns, default 3
//   k      time bound, default 5
//   max_a  largest cell value, 1..2147483647, default 3
//   zero   percent of zero cells, 0..100, default 30
//   spread when > 0, max_a = k * spread / 100 (max_a must then not be given);
//          0..100, default 0
// n, m and k are at most 2147483647 and (n + 1)(m + 1)(k + 1) is at most
// 2^27, the largest test the first-problem programs accept.
// A bad argument: one line on stderr, nothing on stdout, status 101.
#include <cstdint>
#include <iostream>
#include <string>

#include "args.hpp"
#include "first.hpp"  // max_size, the programs' limit
#include "rng.hpp"
using namespace std;

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i)
    if (string(argv[i]).find('=') == string::npos) stop("argument " + quoted(argv[i]) + " is not key=value");
  ArgMap args = read_args(argc - 1, argv + 1);
  for (const auto& [key, value] : args)
    if (key != "seed" && key != "n" && key != "m" && key != "k" && key != "max_a" && key != "zero" && key != "spread")
      stop("unknown argument " + quoted(key));
  uint64_t seed = required(args, "seed");
  uint64_t n = param(args, "n", 3), m = param(args, "m", 3), k = param(args, "k", 5);
  uint64_t max_a = param(args, "max_a", 3), zero = param(args, "zero", 30);
  const uint64_t int_max = 2147483647, size_limit = max_size;
  if (uint64_t spread = param(args, "spread", 0); spread > 0) {
    if (args.count("max_a")) stop("max_a and spread must not both be given");
    if (spread > 100 || k > int_max) stop("spread must be at most 100 and k at most 2147483647");
    max_a = k * spread / 100;
  }
  if (seed == 0) stop("seed must not be 0");
  if (n > int_max || m > int_max || k > int_max) stop("n, m and k must be at most 2147483647");
  if ((n + 1) * (m + 1) > size_limit || (n + 1) * (m + 1) * (k + 1) > size_limit)
    stop("(n + 1)(m + 1)(k + 1) must be at most " + to_string(size_limit));
  if (max_a < 1 || max_a > int_max) stop("max_a must be in 1..2147483647");
  if (zero > 100) stop("zero must be a percentage, 0..100");

  ios::sync_with_stdio(false);
  Rng rng(seed);
  cout << n << " " << m << " " << k << "\n";
  for (uint64_t r = 0; r < n; ++r) {
    for (uint64_t c = 0; c < m; ++c) {
      uint64_t x = rng.range(0, 100) < zero ? 0 : rng.range(1, max_a + 1);
      cout << (c ? " " : "") << x;
    }
    cout << "\n";
  }
}
