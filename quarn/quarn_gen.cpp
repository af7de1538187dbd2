// quarn_gen: seeded random test generator of the quarn problem. Writes one
// test, "n a b" on one line, inside the contract of all four variants: a and
// b are at least 2 (so the looser bounds of quarn_wa2 and quarn_wa4 fail in
// the end), and every value of every walk stays inside 32 bits. The same
// arguments always give the same bytes.
// Parameters (key=value; every one but seed has a default):
//   seed       required, 1 .. 2^64 - 1: the random source's starting state
//   max_n=100  n is drawn in 0 .. max_n, or in -max_n .. -1 when negative
//   neg=10     percent chance, 0 .. 100, that n is negative (none when max_n = 0)
//   max_a=20   a is drawn in 2 .. max_a, max_a >= 2
//   max_b=20   b is drawn in 2 .. max_b, max_b >= 2
// The walks stay inside 32 bits for every drawable test when
// max_n + max(max_a, max_b) <= 2147483647: with n >= 0, walked coefficient
// c >= 2 and partner coefficient e, the multiplier, the bound and the
// remainder of a walk stay within n + c in absolute value, the partner
// product (q + 1)*e and the distances within n + e. Larger values are refused
// (for some of them, such as max_n = 2147483646 with max_a = max_b = 2, a
// drawable walk does leave 32 bits).
// Draws, in this order: whether n is negative (only when neg > 0 and
// max_n > 0), n, a, b.
// A bad argument: one line on stderr, nothing on stdout, status 101.
// Generator; time and memory O(1).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "args.hpp"
#include "rng.hpp"
using namespace std;

int main(int argc, char* argv[]) {
  const vector<string> keys = {"seed", "max_n", "neg", "max_a", "max_b"};
  for (int i = 1; i < argc; ++i) {
    string arg = argv[i];
    if (arg.find('=') == string::npos || find(keys.begin(), keys.end(), arg.substr(0, arg.find('='))) == keys.end())
      stop("unknown argument " + quoted(arg) + " (keys: seed max_n neg max_a max_b)");
  }
  ArgMap args = read_args(argc - 1, argv + 1);
  uint64_t seed = required(args, "seed");
  uint64_t max_n = param(args, "max_n", 100), neg = param(args, "neg", 10);
  uint64_t max_a = param(args, "max_a", 20), max_b = param(args, "max_b", 20);
  const uint64_t int_max = 2147483647;
  if (seed == 0) stop("seed must not be 0");
  if (neg > 100) stop("neg = " + to_string(neg) + " is not in 0..100");
  if (max_a < 2 || max_a > int_max) stop("max_a = " + to_string(max_a) + " is not in 2..2147483647");
  if (max_b < 2 || max_b > int_max) stop("max_b = " + to_string(max_b) + " is not in 2..2147483647");
  if (max_n > int_max) stop("max_n = " + to_string(max_n) + " is not in 0..2147483647");
  if (max_n + max(max_a, max_b) > int_max)
    stop("max_n + max(max_a, max_b) = " + to_string(max_n + max(max_a, max_b)) +
         " is above 2147483647: a walk could leave 32 bits");

  Rng rng(seed);
  bool negative = neg > 0 && max_n > 0 && rng.range(0, 100) < neg;
  int64_t n = negative ? -static_cast<int64_t>(rng.range(1, max_n + 1)) : static_cast<int64_t>(rng.range(0, max_n + 1));
  uint64_t a = rng.range(2, max_a + 1), b = rng.range(2, max_b + 1);
  printf("%lld %llu %llu\n", static_cast<long long>(n), static_cast<unsigned long long>(a),
         static_cast<unsigned long long>(b));
}
