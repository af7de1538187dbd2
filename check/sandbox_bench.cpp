// sandbox_bench: what the sandbox costs, against no sandbox in the same run.
//
//   start-up  a run of /bin/true through the runner with a judge's limits,
//             sandboxed and bare (pkg_spawn alone): milliseconds per run, one
//             at a time and `jobs` at once (then the wall time of all the
//             runs over their number), beside bwrap alone
//             (`bwrap --unshare-all --ro-bind / / /bin/true`, started and
//             waited for here); then once more one at a time with `crowd`
//             idle processes more on the machine, whose number the start-up
//             must not depend on;
//   package   the main job's package phase, package_check fresh=1 mutants=0
//             growth=0 into a scratch folder, sandboxed and with
//             PKG_SANDBOX_WITHOUT=bwrap,cgroup,tmpfs (every run bare),
//             alternating, `rounds` of each; the least of each and the ratio.
// The figures depend on the machine and its load: run it on an idle one.
// Exits 1 when a run fails.
//
// Arguments (key=value): runs=200, jobs=<cores>, crowd=2000, rounds=3, package=1.
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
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

// Milliseconds per call of once(), `runs` calls on `jobs` threads; a call
// that fails (once() gives false) ends the benchmark, naming `what`.
template <class F>
double per_run_ms(int runs, int jobs, F once, const string& what) {
  atomic<int> next{0}, bad{0};
  auto start = chrono::steady_clock::now();
  vector<thread> pool;
  for (int j = 0; j < jobs; ++j)
    pool.emplace_back([&] {
      while (next++ < runs)
        if (!once()) ++bad;
    });
  for (auto& t : pool) t.join();
  if (bad) fail(to_string(bad.load()) + " runs of " + what + " failed");
  return 1000 * chrono::duration<double>(chrono::steady_clock::now() - start).count() / runs;
}

// Milliseconds per run of /bin/true, `runs` runs on `jobs` threads.
double startup_ms(bool sandboxed, int runs, int jobs) {
  pkg::Options o{.timeout = 30, .cpu_limit = 2, .memory_mb = 1024, .output_limit_bytes = 64 << 20,
                 .sandbox = sandboxed ? 1 : 0};
  pkg::run("/bin/true", "", o);  // the sandbox's one-time set-up is not counted
  return per_run_ms(runs, jobs, [&] { return pkg::run("/bin/true", "", o).status == 0; }, "/bin/true");
}

extern char** environ;

// Milliseconds per run of bwrap alone, as startup_ms counts them.
double bwrap_ms(int runs, int jobs) {
  static const char* const argv[] = {"/usr/bin/bwrap", "--unshare-all", "--ro-bind", "/", "/", "/bin/true", nullptr};
  auto once = [] {
    pid_t pid;
    int st = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
  };
  if (!once()) fail("bwrap --unshare-all --ro-bind / / /bin/true failed");
  return per_run_ms(runs, jobs, once, "bwrap alone");
}

// The processes on the machine, as /proc lists them.
int processes() {
  int n = 0;
  for (auto& e : fs::directory_iterator("/proc"))
    if (isdigit(static_cast<unsigned char>(e.path().filename().string()[0]))) ++n;
  return n;
}

// `n` idle children, each waiting for its end; they die with this process.
vector<pid_t> crowd(int n) {
  vector<pid_t> v;
  for (int i = 0; i < n; ++i) {
    pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (;;) pause();
    }
    v.push_back(pid);
  }
  return v;
}

void disperse(const vector<pid_t>& v) {
  for (pid_t p : v) kill(p, SIGKILL);
  for (pid_t p : v)
    while (waitpid(p, nullptr, 0) < 0 && errno == EINTR) {
    }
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
  int more = static_cast<int>(param(a, "crowd", 2000));
  printf("%-34s %12s %12s %12s %8s\n", "", "sandboxed", "bare", "bwrap alone", "ratio");
  // Sandboxed over bwrap alone: what the runner adds to the namespaces.
  auto row = [&](const string& name, int at) {
    double s = startup_ms(true, runs, at), b = startup_ms(false, runs, at), w = bwrap_ms(runs, at);
    printf("%-34s %9.2f ms %9.2f ms %9.2f ms %7.2fx\n", name.c_str(), s, b, w, s / w);
    fflush(stdout);
  };
  int machine = processes();
  for (int at : {1, jobs}) row("start-up, " + to_string(at) + " at once, " + to_string(machine) + " processes", at);
  if (more > 0) {
    vector<pid_t> idle = crowd(more);
    row("start-up, 1 at once, " + to_string(processes()) + " processes", 1);
    disperse(idle);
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
