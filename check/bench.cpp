// day_bench: speed and memory of the day references against a floor.
//
// Generates three tests of one test case each with day_gen (seeded):
//   light  n random sorted moments below 10^9, k = 10^9 + 7 (few moves)
//   heavy  the same moments, k = 100 (about one occupied day per moment,
//          every moment moves)
//   equal  moments below 10^9 of which 95 % equal their predecessor, k = 100
//          (held to the heavy goal)
//   few    the package's largest test, secret/07_largest_few_residues, as its
//          generator call writes it: seed 7 and n = 10^6 whatever the
//          arguments, moments up to 10^9, k = 100 (held to the heavy goal)
// and runs day_floor (scanf and a sort by residue, nothing else) and both
// references on each, in the same run. Prints per shape and program the CPU
// time (user + system, the best of `reps` runs), its ratio to the floor's and
// the peak resident memory, with the goal of each reference beside it. Exits
// 1 when a run fails or the references disagree; missing a goal is reported,
// not an error: the figures depend on the machine.
//
// Arguments (key=value): seed=1, n=1000000, reps=3.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "args.hpp"
#include "process.hpp"

using namespace std;

// A program the build made, in its bin/ folder.
static std::string bin(const std::string& program) { return std::string(PKG_BIN_DIR) + "/" + program; }

struct Shape {
  string name;
  vector<string> args;  // day_gen arguments besides seed and n
  bool fixed = false;   // args are the whole call: the seed and n arguments do not apply
};

struct Goal {
  double light, heavy, mb;  // ratio to the floor on light and heavy; peak MB
};

// CPU seconds (best of reps) and peak memory of one program on one input.
struct Figure {
  double cpu = 1e30;
  double mb = 0;
  string out;
};

[[noreturn]] void fail(const string& what) {
  fprintf(stderr, "day_bench: %s\n", what.c_str());
  exit(1);
}

Figure measure(const string& program, const string& input, int reps) {
  Figure f;
  for (int r = 0; r < reps; ++r) {
    pkg::Result res = pkg::run(bin(program), input, {.timeout = 120});
    if (res.timed_out || res.status != 0)
      fail(program + " failed (status " + to_string(res.status) + ", signal " + to_string(res.signal) +
           (res.timed_out ? ", timed out" : "") + "): " + res.err);
    f.cpu = min(f.cpu, res.cpu_seconds);
    f.mb = max(f.mb, res.max_rss_kb * 1024.0 / 1e6);
    f.out = res.out;
  }
  return f;
}

int main(int argc, char* argv[]) {
  ArgMap args = read_args(argc - 1, argv + 1);
  for (auto& [key, value] : args)
    if (key != "seed" && key != "n" && key != "reps") fail("unknown argument " + key + " (keys: seed n reps)");
  uint64_t seed = param(args, "seed", 1), n = param(args, "n", 1000000), reps = param(args, "reps", 3);
  if (seed == 0 || n == 0 || n > 1000000 || reps == 0 || reps > 100)
    fail("seed must not be 0, n must be in 1..1000000, reps in 1..100");

  const vector<Shape> shapes = {
      {"light", {"k=1000000007", "max_a=999999999", "equal=0"}},
      {"heavy", {"k=100", "max_a=999999999", "equal=0"}},
      {"equal", {"k=100", "max_a=999999999", "equal=95"}},
      {"few", {"seed=7", "t=1", "n=1000000", "k=100", "max_a=1000000000", "equal=0"}, true},
  };
  const vector<string> programs = {"day_floor", "day_ranges", "day_borders"};
  const map<string, Goal> goals = {{"day_ranges", {0.5, 5, 48}}, {"day_borders", {0.5, 3, 48}}};

  printf("day benchmark: n = %llu, seed = %llu (few: 10^6 and 7), CPU time the best of %llu runs, peak MB = 10^6 bytes\n",
         static_cast<unsigned long long>(n), static_cast<unsigned long long>(seed),
         static_cast<unsigned long long>(reps));
  printf("%-6s %-12s %8s %8s %6s %8s %6s\n", "shape", "program", "cpu s", "x floor", "goal", "peak MB", "goal");
  bool agree = true;
  for (const Shape& shape : shapes) {
    vector<string> gen_args;
    if (!shape.fixed) gen_args = {"seed=" + to_string(seed), "t=1", "n=" + to_string(n)};
    gen_args.insert(gen_args.end(), shape.args.begin(), shape.args.end());
    pkg::Result gen = pkg::run(bin("day_gen"), "", {.args = gen_args, .timeout = 120});
    if (gen.status != 0) fail("day_gen " + shape.name + " failed: " + gen.err);

    double floor_cpu = 0;
    string answer;
    for (const string& program : programs) {
      Figure f = measure(program, gen.out, static_cast<int>(reps));
      if (program == "day_floor") floor_cpu = max(f.cpu, 1e-3);
      double ratio = f.cpu / floor_cpu;
      string time_goal = "", mb_goal = "";
      if (auto g = goals.find(program); g != goals.end()) {
        double want = shape.name == "light" ? g->second.light : g->second.heavy;
        char buf[32];
        snprintf(buf, sizeof buf, "%s%.1f", ratio <= want ? "<=" : "> ", want);
        time_goal = buf;
        snprintf(buf, sizeof buf, "%s%.0f", f.mb <= g->second.mb ? "<=" : "> ", g->second.mb);
        mb_goal = buf;
        if (answer.empty()) answer = f.out;
        if (f.out != answer) agree = false;
      }
      printf("%-6s %-12s %8.3f %8.2f %6s %8.1f %6s\n", shape.name.c_str(), program.c_str(), f.cpu, ratio,
             time_goal.c_str(), f.mb, mb_goal.c_str());
      fflush(stdout);
    }
  }
  if (!agree) fail("the references print different answers");
  printf("the references agree on every shape\n");
}
