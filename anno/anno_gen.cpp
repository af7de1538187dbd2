// anno_gen: seeded random test generator of the anno problem. Writes one test
// in the anno input format: two dates on two lines, each "AD <year>" or
// "<year> BC" with the year in 1 .. max_year, so that both years and their
// distance fit in 32 bits. The same arguments always give the same bytes.
// Parameters (key=value; every one but seed has a default):
//   seed          required, 1 .. 2^64 - 1: the random source's starting state
//   max_year=3000 years are drawn in 1 .. max_year, max_year at most 1073741824
//                 (the distance is at most 2 * max_year - 1)
//   bc=50         percent chance (0 .. 100) that a date is written BC
// Draws, per date in order: the year, then the BC chance.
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
  const vector<string> keys = {"seed", "max_year", "bc"};
  for (int i = 1; i < argc; ++i) {
    string arg = argv[i];
    if (arg.find('=') == string::npos || find(keys.begin(), keys.end(), arg.substr(0, arg.find('='))) == keys.end())
      stop("unknown argument " + quoted(arg) + " (keys: seed max_year bc)");
  }
  ArgMap args = read_args(argc - 1, argv + 1);
  uint64_t seed = required(args, "seed");
  uint64_t max_year = param(args, "max_year", 3000), bc = param(args, "bc", 50);
  if (seed == 0) stop("seed must not be 0");
  if (max_year < 1 || max_year > (1u << 30))
    stop("max_year = " + to_string(max_year) + " is not in 1..1073741824");
  if (bc > 100) stop("bc = " + to_string(bc) + " is not a percentage");

  Rng rng(seed);
  string out;
  for (int date = 0; date < 2; ++date) {
    string year = to_string(rng.range(1, max_year + 1));
    out += rng.range(0, 100) < bc ? year + " BC\n" : "AD " + year + "\n";
  }
  fwrite(out.data(), 1, out.size(), stdout);
}
