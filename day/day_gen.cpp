// day_gen: seeded random test generator of the day problem. Writes T test
// cases in the day input format, every moment list sorted non-decreasing and
// inside the limits the day programs rely on. The same arguments always give
// the same bytes. Each test case draws its moments, sorts them, then copies a
// moment's predecessor onto it with the given chance (copying left to right
// keeps the list sorted).
// Parameters (key=value; every one but seed has a default):
//   seed      required, 1 .. 2^64 - 1: the random source's starting state
//   t=1       test cases, 0 .. 2147483647
//   n=10      moments per test case, 1 .. 1073741823 (t * n at most 1073741823)
//   k=10      day length, 1 .. 2147483646
//   max_a=100 moments are drawn in 0 .. max_a; max_a + k + 1 must fit in 32 bits
//   equal=10  percent chance (0 .. 100) that a moment equals its predecessor
//   residues=0  when > 0, the moments of a test case are drawn only from that
//             many distinct residues modulo k, chosen afresh per test case
//             (at most min(k, max_a + 1)); 0: no restriction
//   total=0   when > 0, n = total / t: the moments shared out evenly over the
//             test cases (n must then not be given)
// A bad argument: one line on stderr, nothing on stdout, status 101.
// Generator; time O(t * n log n), memory O(n).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "args.hpp"
#include "rng.hpp"
using namespace std;

int main(int argc, char* argv[]) {
  const vector<string> keys = {"seed", "t", "n", "k", "max_a", "equal", "residues", "total"};
  for (int i = 1; i < argc; ++i) {
    string arg = argv[i];
    if (find(keys.begin(), keys.end(), arg.substr(0, arg.find('='))) == keys.end() || arg.find('=') == string::npos)
      stop("unknown argument " + quoted(arg) + " (keys: seed t n k max_a equal residues total)");
  }
  ArgMap args = read_args(argc - 1, argv + 1);
  uint64_t seed = required(args, "seed");
  uint64_t t = param(args, "t", 1), n = param(args, "n", 10), k = param(args, "k", 10);
  uint64_t max_a = param(args, "max_a", 100), equal = param(args, "equal", 10), residues = param(args, "residues", 0);
  const uint64_t int_max = 2147483647, max_n = (1 << 30) - 1;
  if (uint64_t total = param(args, "total", 0); total > 0) {
    if (args.count("n")) stop("n and total must not both be given");
    if (t == 0) stop("total needs t >= 1");
    n = total / t;
  }
  if (seed == 0) stop("seed must not be 0");
  if (t > int_max) stop("t = " + to_string(t) + " is above 2147483647");
  if (n < 1 || n > max_n) stop("n = " + to_string(n) + " is not in 1..1073741823");
  if (t * n > max_n) stop("t * n = " + to_string(t * n) + " moments is above 1073741823");
  if (k < 1 || k > int_max - 1) stop("k = " + to_string(k) + " is not in 1..2147483646");
  if (max_a > int_max || max_a + k + 1 > int_max)
    stop("max_a = " + to_string(max_a) + " is too large: max_a + k + 1 exceeds 2147483647");
  if (equal > 100) stop("equal = " + to_string(equal) + " is not a percentage");
  uint64_t usable = min(k, max_a + 1);  // residues that have a moment in 0..max_a
  if (residues > usable)
    stop("residues = " + to_string(residues) + " is above min(k, max_a + 1) = " + to_string(usable));

  Rng rng(seed);
  string out = to_string(t) + "\n";
  char buf[16];
  vector<uint64_t> a(n);
  for (uint64_t c = 0; c < t; ++c) {
    if (residues == 0) {
      for (auto& v : a) v = rng.range(0, max_a + 1);
    } else {
      // The first `used` entries of a random permutation of 0..usable-1,
      // by a partial Fisher-Yates shuffle over the touched entries only.
      uint64_t used = min(residues, n);
      unordered_map<uint64_t, uint64_t> moved;
      vector<uint64_t> pool(used);
      for (uint64_t i = 0; i < used; ++i) {
        uint64_t j = rng.range(i, usable);
        auto at = [&](uint64_t x) { auto it = moved.find(x); return it == moved.end() ? x : it->second; };
        uint64_t vi = at(i), vj = at(j);
        moved[j] = vi;
        pool[i] = vj;
      }
      // The first moments take the residues in turn, so that each of them
      // occurs (unless a copy of a predecessor replaces it), the rest draw freely.
      for (uint64_t i = 0; i < n; ++i) {
        uint64_t r = i < used ? pool[i] : pool[rng.range(0, used)];
        a[i] = r + k * rng.range(0, (max_a - r) / k + 1);
      }
    }
    sort(a.begin(), a.end());
    for (uint64_t i = 1; i < n; ++i)
      if (rng.range(0, 100) < equal) a[i] = a[i - 1];
    out += to_string(n) + " " + to_string(k) + "\n";
    for (uint64_t i = 0; i < n; ++i) {
      out.append(buf, to_chars(buf, buf + sizeof buf, a[i]).ptr);
      out += i + 1 < n ? ' ' : '\n';
    }
    if (out.size() > (1 << 20)) fwrite(out.data(), 1, out.size(), stdout), out.clear();
  }
  fwrite(out.data(), 1, out.size(), stdout);
}
