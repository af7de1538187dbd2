// journey_gen: seeded random test generator of the journey problem. Writes one
// test in the journey input format: "n a b", then the n values of v on one
// line, sorted non-decreasing. All numbers are positive, so no divisor is 0
// and b - v[i], b + v[i] stay in 32 bits. The same arguments always give the
// same bytes.
// Parameters (key=value; every one but seed has a default):
//   seed       required, 1 .. 2^64 - 1: the random source's starting state
//   n=5        number of values, 1 .. 100000000 (the values are held in memory)
//   max_a=10   a is drawn in 1 .. max_a, max_a at most 2147483647
//   max_b=10   b is drawn in 1 .. max_b, max_b at most 2147483647
//   max_v=10   each value is drawn in 1 .. max_v; max_b + max_v at most 2147483647
// Draws, in this order: a, b, then the n values, which are then sorted.
// A bad argument: one line on stderr, nothing on stdout, status 101.
// Generator; time O(n log n), memory O(n).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "args.hpp"
#include "rng.hpp"
using namespace std;

int main(int argc, char* argv[]) {
  const vector<string> keys = {"seed", "n", "max_a", "max_b", "max_v"};
  for (int i = 1; i < argc; ++i) {
    string arg = argv[i];
    if (arg.find('=') == string::npos || find(keys.begin(), keys.end(), arg.substr(0, arg.find('='))) == keys.end())
      stop("unknown argument " + quoted(arg) + " (keys: seed n max_a max_b max_v)");
  }
  ArgMap args = read_args(argc - 1, argv + 1);
  uint64_t seed = required(args, "seed");
  uint64_t n = param(args, "n", 5), max_a = param(args, "max_a", 10);
  uint64_t max_b = param(args, "max_b", 10), max_v = param(args, "max_v", 10);
  const uint64_t int_max = 2147483647, max_n = 100000000;
  if (seed == 0) stop("seed must not be 0");
  if (n < 1 || n > max_n) stop("n = " + to_string(n) + " is not in 1..100000000");
  if (max_a < 1 || max_a > int_max) stop("max_a = " + to_string(max_a) + " is not in 1..2147483647");
  if (max_b < 1 || max_b > int_max) stop("max_b = " + to_string(max_b) + " is not in 1..2147483647");
  if (max_v < 1 || max_v > int_max) stop("max_v = " + to_string(max_v) + " is not in 1..2147483647");
  if (max_b + max_v > int_max)
    stop("max_b + max_v = " + to_string(max_b + max_v) + " is above 2147483647: b + v[i] would not fit in 32 bits");

  Rng rng(seed);
  uint64_t a = rng.range(1, max_a + 1), b = rng.range(1, max_b + 1);
  vector<uint32_t> v(n);
  for (auto& x : v) x = uint32_t(rng.range(1, max_v + 1));
  sort(v.begin(), v.end());

  string out = to_string(n) + " " + to_string(a) + " " + to_string(b) + "\n";
  char buf[16];
  for (uint64_t i = 0; i < n; ++i) {
    out.append(buf, to_chars(buf, buf + sizeof buf, v[i]).ptr);
    out += i + 1 < n ? ' ' : '\n';
    if (out.size() > (1 << 20)) fwrite(out.data(), 1, out.size(), stdout), out.clear();
  }
  fwrite(out.data(), 1, out.size(), stdout);
}
