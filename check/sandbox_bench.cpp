// sandbox_bench: what the sandbox costs, against no sandbox in the same run.
//
//   start-up  a run of /bin/true through the runner with a judge's limits,
//             sandboxed and bare (pkg_spawn alone): milliseconds per run, one
//             at a time and `jobs` at once (then the wall time of all the
//             runs over their number);
//   package   the main job's package phase, package_check fresh=1 mutants=0
//             growth=0 into a scratch folder, sandboxed and with
//             PKG_SANDBOX_WITHOUT=bwrap,cgroup,tmpfs (every run bare),
//             alternating, `rounds` of each; the least of each and the ratio.
// The figures depend on the machine and its load: run it on an idle one.
// Exits 1 when a run fails.
//
// Arguments (key=value): runs=200, jobs=<cores>, rounds=3, package=1.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "args.hpp"
#include "process.hpp"

using namespace std;

// A program the build made, in its bin/ folder.
static std::string bin(const std::string& program) { return std::string(PKG_BIN_DIR) + "/" + program; }

namespace fs = std::filesystem;

[[noreturn]] void fail(const string& what) {
  fprintf(stderr, "sandbox_bench: %s\n", what.c_str());
  exit(1);
}

// Milliseconds per run of /bin/true, `runs` runs on `jobs` threads.
double startup_ms(bool sandboxed, int runs, int jobs) {
  pkg::Options o{.timeout = 30, .cpu_limit = 2, .memory_mb = 1024, .output_limit_bytes = 64 << 20,
                 .sandbox = sandboxed ? 1 : 0};
  pkg::run("/bin/true", "", o);  // the sandbox's one-time set-up is not counted
  atomic<int> next{0}, bad{0};
  auto start = chrono::steady_clock::now();
  vector<thread> pool;
  for (int j = 0; j < jobs; ++j)
    pool.emplace_back([&] {
      while (next++ < runs)
        if (pkg::Result r = pkg::run("/bin/true", "", o); r.status != 0) ++bad;
    });
  for (auto& t : pool) t.join();
  if (bad) fail(to_string(bad.load()) + " runs of /bin/true failed");
  return 1000 * chrono::duration<double>(chrono::steady_clock::now() - start).count() / runs;
}

// The package phase of one fresh main job, in seconds.
double package_phase(bool sandboxed) {
  char dir[] = "/tmp/sandbox_bench-XXXXXX";
  if (!mkdtemp(dir)) fail("mkdtemp");
  if (sandboxed)
    unsetenv("PKG_SANDBOX_WITHOUT");
  else
    setenv("PKG_SANDBOX_WITHOUT", "bwrap,cgroup,tmpfs", 1);
  pkg::Result r = pkg::run(bin("package_check"), "",
                           {.args = {"fresh=1", "mutants=0", "growth=0", string("out=") + dir + "/out"},
                            .timeout = 1800, .sandbox = 0});
  unsetenv("PKG_SANDBOX_WITHOUT");
  std::error_code ec;
  fs::remove_all(dir, ec);
  size_t at = r.out.find("package phase ");
  if (r.status != 0 || at == string::npos)
    fail("package_check failed (status " + to_string(r.status) + "): " + r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0) + r.err);
  return atof(r.out.c_str() + at + 14);
}

int main(int argc, char** argv) {
  ArgMap a = read_args(argc, argv);
  int runs = static_cast<int>(max<uint64_t>(1, param(a, "runs", 200)));
  int jobs = static_cast<int>(max<uint64_t>(1, param(a, "jobs", max(1u, thread::hardware_concurrency()))));
  int rounds = static_cast<int>(param(a, "rounds", 3));
  bool package = param(a, "package", 1) != 0;
  printf("%-34s %12s %12s %8s\n", "", "sandboxed", "bare", "ratio");
  for (int at : {1, jobs}) {
    double s = startup_ms(true, runs, at), b = startup_ms(false, runs, at);
    printf("%-34s %9.2f ms %9.2f ms %7.1fx\n", ("start-up, " + to_string(at) + " at once").c_str(), s, b, s / b);
    fflush(stdout);
  }
  if (!package) return 0;
  double best_s = 1e30, best_b = 1e30;
  for (int r = 1; r <= rounds; ++r) {
    double s = package_phase(true), b = package_phase(false);
    best_s = min(best_s, s), best_b = min(best_b, b);
    printf("%-34s %10.1f s %10.1f s %+7.0f%%\n", ("package phase, round " + to_string(r)).c_str(), s, b,
           100 * (s / b - 1));
    fflush(stdout);
  }
  printf("%-34s %10.1f s %10.1f s %+7.0f%%\n", "package phase, least", best_s, best_b, 100 * (best_s / best_b - 1));
}
