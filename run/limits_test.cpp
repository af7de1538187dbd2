// The hard limits of a run (see process.hpp), each made to fire by
// limits_probe and checked to be reported; that the CPU of children is
// counted; and that nothing of a run is left afterwards, whether the program
// ended, a limit or the time-out ended it, stop_all_runs() was called or the
// caller died. "Left" is looked up in /proc: every probe gets a marker
// argument, which its forked children share.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness.hpp"
#include "process.hpp"

namespace {

namespace fs = std::filesystem;
const std::string probe = PKG_LIMITS_PROBE;
constexpr long long mib = 1 << 20;

std::string new_marker() { return pkg::new_marker("limits"); }
using pkg::marked;

// Waits up to 5 s for `done`.
bool eventually(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A fresh folder for the runs' scratch folders and stdout files, removed at the end.
struct scratch_parent {
  fs::path dir = fs::temp_directory_path() / new_marker();
  scratch_parent() { fs::create_directories(dir); }
  ~scratch_parent() { fs::remove_all(dir); }
  bool empty() const { return fs::is_empty(dir); }
};

struct LimitCase {
  std::string name;
  std::vector<std::string> args;  // the probe's
  pkg::Options options;           // args, workdir_parent and stdout_path are filled in
  bool to_file;                   // stdout to a file in the scratch parent
  std::function<void(const pkg::Result&, long long stdout_file_size)> expect;
};

std::vector<LimitCase> limit_cases() {
  using R = const pkg::Result&;
  return {
      {"CpuOfAllProcessesKillsTheRun", {"spin", "3", "-1"}, {.timeout = 30, .cpu_limit = 0.5}, false,
       [](R r, long long) {
         EXPECT_TRUE(r.cpu_exceeded);
         EXPECT_EQ(r.signal, SIGKILL);
         EXPECT_FALSE(r.timed_out);
         EXPECT_GE(r.cpu_seconds, 0.5);
         EXPECT_LT(r.cpu_seconds, 3);
       }},
      {"CpuUnderTheLimit", {"spin", "1", "0.1"}, {.cpu_limit = 2}, false,
       [](R r, long long) {
         EXPECT_EQ(r.status, 0);
         EXPECT_EQ(r.out, "ok\n");
         EXPECT_FALSE(r.cpu_exceeded);
         EXPECT_GE(r.cpu_seconds, 0.19);
       }},
      {"MemoryPastTheLimitIsRefused", {"touch", "4096"}, {.memory_mb = 64}, false,
       [](R r, long long) {
         EXPECT_TRUE(r.memory_exceeded);
         EXPECT_EQ(r.signal, SIGABRT);
         EXPECT_EQ(r.out, "");
         EXPECT_LT(r.max_rss_kb, 64 << 10);
       }},
      {"MemoryUnderTheLimit", {"touch", "32"}, {.memory_mb = 64}, false,
       [](R r, long long) {
         EXPECT_EQ(r.status, 0);
         EXPECT_EQ(r.out, "ok\n");
         EXPECT_FALSE(r.memory_exceeded);
         EXPECT_GE(r.max_rss_kb, 32 << 10);
       }},
      {"StackIsTheMemoryLimit", {"recurse", "1000000"}, {.memory_mb = 512}, false,
       [](R r, long long) {
         EXPECT_EQ(r.status, 0) << r.err;
         EXPECT_EQ(r.out, "1000000\n");
         EXPECT_FALSE(r.memory_exceeded);
         EXPECT_GT(r.max_rss_kb, 64 << 10) << "the recursion did not use the stack";
       }},
      {"StackOverflowAtTheMemoryLimit", {"recurse", "1000000"}, {.memory_mb = 48}, false,
       [](R r, long long) {
         EXPECT_EQ(r.signal, SIGSEGV);
         EXPECT_TRUE(r.memory_exceeded);
         EXPECT_GE(r.vm_peak_kb, 24 << 10);
       }},
      {"OutputFileCappedBySigxfsz", {"print", std::to_string(10 * mib)}, {.output_limit_bytes = mib}, true,
       [](R r, long long size) {
         EXPECT_TRUE(r.output_exceeded);
         EXPECT_EQ(r.signal, SIGXFSZ);
         EXPECT_EQ(size, mib);
         EXPECT_EQ(r.out, "");
       }},
      {"OutputFileUnderTheCap", {"print", "1000"}, {.output_limit_bytes = mib}, true,
       [](R r, long long size) {
         EXPECT_EQ(r.status, 0);
         EXPECT_FALSE(r.output_exceeded);
         EXPECT_EQ(size, 1000);
       }},
      {"PipedOutputCut", {"print", std::to_string(10 * mib)}, {.output_limit_bytes = mib}, false,
       [](R r, long long) {
         EXPECT_TRUE(r.output_exceeded);
         EXPECT_EQ(r.out.size(), static_cast<size_t>(mib));
         EXPECT_NE(r.signal, 0);
       }},
      {"StderrKeepsItsStart", {"eprint", std::to_string(mib)}, {.output_limit_bytes = 64 * mib}, false,
       [](R r, long long) {
         EXPECT_EQ(r.status, 0);
         EXPECT_FALSE(r.output_exceeded);
         EXPECT_EQ(r.err.size(), 64u << 10);
         EXPECT_EQ(r.err_dropped, mib - (64 << 10));
       }},
      {"TooManyProcessesKillTheRun", {"spin", "20", "-1"}, {.timeout = 30, .max_processes = 5}, false,
       [](R r, long long) {
         EXPECT_TRUE(r.processes_exceeded);
         EXPECT_EQ(r.signal, SIGKILL);
         EXPECT_FALSE(r.timed_out);
       }},
      {"ProcessesUnderTheCap", {"spin", "3", "0.05"}, {.max_processes = 5}, false,
       [](R r, long long) {
         EXPECT_EQ(r.status, 0);
         EXPECT_EQ(r.out, "ok\n");
         EXPECT_FALSE(r.processes_exceeded);
       }},
      {"WorkdirFileCapped", {"write", "8"}, {.output_limit_bytes = 2 * mib, .workdir = true}, false,
       [](R r, long long) {
         EXPECT_TRUE(r.output_exceeded);
         EXPECT_EQ(r.signal, SIGXFSZ);
         EXPECT_EQ(r.workdir_largest, 2 * mib);
         EXPECT_EQ(r.workdir_total, 2 * mib);
       }},
      {"WorkdirMeasuredAndRemoved", {"write", "3"}, {.workdir = true}, false,
       [](R r, long long) {
         EXPECT_EQ(r.status, 0);
         EXPECT_EQ(r.out, "ok\n");
         EXPECT_EQ(r.workdir_largest, 3 * mib);
         EXPECT_EQ(r.workdir_total, 3 * mib);
       }},
  };
}

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class Limits : public testing::TestWithParam<LimitCase> {};

// Each limit fires and is reported; no other limit is reported with it; the
// run ends quickly, nothing of it is left running, and the scratch folder is
// gone.
TEST_P(Limits, FireAndAreReported) {
  const LimitCase& c = GetParam();
  scratch_parent parent;
  std::string marker = new_marker();
  pkg::Options options = c.options;
  options.args = c.args;
  options.args.push_back(marker);
  if (options.workdir) options.workdir_parent = parent.dir.string();
  fs::path out_file = fs::temp_directory_path() / (marker + ".out");
  if (c.to_file) options.stdout_path = out_file.string();
  pkg::Result r = pkg::run(probe, "", options);
  long long size = c.to_file ? static_cast<long long>(fs::file_size(out_file)) : -1;
  if (c.to_file) fs::remove(out_file);
  c.expect(r, size);
  int flags = r.cpu_exceeded + r.memory_exceeded + r.output_exceeded + r.processes_exceeded + r.timed_out + r.stopped;
  EXPECT_LE(flags, 1) << "one limit ended the run";
  EXPECT_LT(r.seconds, 10);
  EXPECT_EQ(marked(marker), 0) << "processes of the run are left";
  EXPECT_TRUE(parent.empty()) << "the scratch folder is left";
}

INSTANTIATE_TEST_SUITE_P(Probe, Limits, testing::ValuesIn(limit_cases()),
                         [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// The CPU of children that the program neither waited for nor outlived (they
// stay zombies until it exits) is counted: four processes of 0.3 s each.
TEST(RunFigures, CpuOfChildrenIsCounted) {
  std::string marker = new_marker();
  pkg::Result r = pkg::run(probe, "", {.args = {"spin", "3", "0.3", marker}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ok\n");
  EXPECT_GE(r.cpu_seconds, 1.15);
  EXPECT_LT(r.cpu_seconds, 3);
}

// With stdout in a file the output never passes through this process: a
// program printing 256 MiB leaves this process's peak size where it was.
TEST(RunFigures, StdoutToFileDoesNotGrowTheCaller) {
  scratch_parent parent;
  fs::path file = parent.dir / "out";
  long before = pkg::own_peak_kb();
  pkg::Result r = pkg::run(probe, "", {.args = {"print", std::to_string(256 * mib)}, .stdout_path = file.string(),
                                       .output_limit_bytes = 1024 * mib});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.output_exceeded);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(256 * mib));
  EXPECT_LT(pkg::own_peak_kb() - before, 32 << 10);
}

struct LeftoverCase {
  std::string name;
  std::vector<std::string> args;
  double timeout;
  std::string out;  // expected stdout
};

void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

class Leftovers : public testing::TestWithParam<LeftoverCase> {};

// When the program exits, its descendants are killed at once: those in
// sessions of their own with their streams closed, and those still holding
// stdout open (the run does not wait for them). A time-out kills them all too.
TEST_P(Leftovers, AreKilledWithTheRun) {
  const LeftoverCase& c = GetParam();
  std::string marker = new_marker();
  std::vector<std::string> args = c.args;
  args.push_back(marker);
  pkg::Result r = pkg::run(probe, "", {.args = args, .timeout = c.timeout});
  EXPECT_EQ(r.out, c.out);
  EXPECT_LT(r.seconds, 5);
  EXPECT_EQ(marked(marker), 0);
  if (c.timeout < 1) EXPECT_TRUE(r.timed_out);
  else EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Probe, Leftovers,
                         testing::Values(LeftoverCase{"NewSessions", {"setsid", "20"}, 30, ""},
                                         LeftoverCase{"HoldingStdout", {"answer", "20"}, 30, "42\n"},
                                         LeftoverCase{"AtTheTimeout", {"spin", "5", "-1"}, 0.3, ""}),
                         [](const testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

std::atomic<int> in_progress{-1};  // what the handler's stop_all_runs() counted
void stop_on_signal(int) { in_progress = pkg::stop_all_runs(); }

// stop_all_runs(), called from a signal handler, ends every run in progress
// in every thread, and counts them until each has removed its folder; later
// runs are not affected.
TEST(Stop, AllRunsFromASignalHandler) {
  struct sigaction action {}, old{};
  action.sa_handler = stop_on_signal;
  sigaction(SIGUSR2, &action, &old);
  std::string marker = new_marker();
  std::vector<pkg::Result> results(3);
  std::vector<std::thread> threads;
  for (auto& r : results) threads.emplace_back([&r, &marker] { r = pkg::run(probe, "", {.args = {"sleep", marker}}); });
  // Each run shows as the helper and the probe.
  EXPECT_TRUE(eventually([&] { return marked(marker) == 6; })) << marked(marker);
  kill(getpid(), SIGUSR2);
  for (auto& t : threads) t.join();
  sigaction(SIGUSR2, &old, nullptr);
  for (const auto& r : results) {
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_LT(r.seconds, 10);
  }
  EXPECT_EQ(in_progress.load(), 3);
  EXPECT_EQ(pkg::stop_all_runs(), 0) << "every run has ended and removed its folder";
  EXPECT_EQ(marked(marker), 0);
  pkg::Result later = pkg::run(probe, "", {.args = {"print", "3"}});
  EXPECT_EQ(later.out, "xxx");
  EXPECT_FALSE(later.stopped);
}

class CallerDeath : public testing::TestWithParam<int> {};

// A caller killed or interrupted while its run goes on takes the run with it.
TEST_P(CallerDeath, EndsTheRun) {
  std::string marker = new_marker();
  std::string caller = PKG_LIMITS_CALLER;
  std::vector<std::string> args_s{caller, probe, "sleep", marker};
  std::vector<char*> argv;
  for (auto& a : args_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, caller.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  // The caller, the helper and the probe.
  EXPECT_TRUE(eventually([&] { return marked(marker) == 3; })) << marked(marker);
  kill(pid, GetParam());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(eventually([&] { return marked(marker) == 0; })) << marked(marker) << " left";
}

INSTANTIATE_TEST_SUITE_P(Signals, CallerDeath, testing::Values(SIGKILL, SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// As root a caller's sandboxed runs take cgroups that pkg_spawn keeps from
// run to run (pkg-slot-PID-K): they go when the caller exits, and those of a
// caller that was killed go with the next caller's, so none is left behind.
TEST(KeptGroups, GoWithTheirCaller) {
  if (geteuid() != 0) GTEST_SKIP() << "cgroups are root's";
  auto groups_of = [](pid_t pid) {
    const std::string prefix = "pkg-slot-" + std::to_string(pid) + "-";
    int n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/sys/fs/cgroup", fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (!it->is_directory(ec)) continue;
      if (it->path().filename().string().rfind(prefix, 0) == 0) ++n;
      if (it.depth() >= 4) it.disable_recursion_pending();
    }
    return n;
  };
  // The folder a killed caller leaves goes to a TMPDIR of the test's own.
  std::vector<std::string> env_s = {"TMPDIR=" + pkg::fresh_dir("limits_test", "kept")};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) env_s.push_back(*e);
  auto start = [&](std::vector<std::string> args_s) {
    std::vector<char*> argv, envp;
    for (auto& a : args_s) argv.push_back(a.data());
    for (auto& e : env_s) envp.push_back(e.data());
    argv.push_back(nullptr), envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    return pid;
  };
  const std::string caller = PKG_LIMITS_CALLER, marker = new_marker();
  pid_t killed = start({caller, "--sandbox", probe, "sleep", marker});
  ASSERT_TRUE(eventually([&] { return groups_of(killed) > 0; })) << "no kept group while the run goes on";
  kill(killed, SIGKILL);
  ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
  EXPECT_TRUE(eventually([&] { return marked(marker) == 0; })) << marked(marker) << " left";
  EXPECT_GT(groups_of(killed), 0) << "a killed caller removed its groups";
  pid_t next = start({caller, "--sandbox", "/bin/true"});
  int status = -1;
  ASSERT_EQ(waitpid(next, &status, 0), next);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(groups_of(next), 0);
  EXPECT_EQ(groups_of(killed), 0);
}

// Every limit but the memory one works with a program built with the
// package's flags, sanitizers included in that build (whose leak check runs
// a second process at exit, hence room for a few).
TEST(AnyBuild, LimitsButMemoryWorkWithPackagePrograms) {
  scratch_parent parent;
  pkg::Result r = pkg::run(std::string(PKG_TEST_DIR) + "/assert_probe", "",
                           {.cpu_limit = 10, .output_limit_bytes = mib, .max_processes = 4, .workdir = true,
                            .workdir_parent = parent.dir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ok\n");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(r.cpu_exceeded || r.output_exceeded || r.processes_exceeded);
  EXPECT_EQ(r.workdir_total, 0);
  EXPECT_TRUE(parent.empty());
}

// The descriptors this process holds, by number.
std::vector<std::string> open_fds() {
  std::vector<std::string> v;
  for (auto& e : fs::directory_iterator("/proc/self/fd")) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// A run that fails before its program starts throws, and leaves no
// descriptor and no folder behind: its folder cannot be made, or (in a child
// whose descriptor limit lets it make only some of the run's pipes) a pipe
// cannot be made. Each such run used to leave its pipes open, so that a
// caller out of descriptors failed every run after.
TEST(RunFailure, LeavesNothingOpen) {
  pkg::run("/bin/true", "", {.timeout = 10});  // what a first run sets up once
  const std::vector<std::string> before = open_fds();
  EXPECT_THROW(pkg::run("/bin/true", "", {.timeout = 10, .workdir = true, .workdir_parent = "/nonexistent/folder"}),
               std::runtime_error);
  EXPECT_EQ(open_fds(), before) << "after a folder that cannot be made";

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for one pipe and a half: the second pipe2 fails.
    std::vector<std::string> fds = open_fds();
    int highest = 0;
    for (auto& f : fds) highest = std::max(highest, std::stoi(f));
    rlimit was{}, low{};
    getrlimit(RLIMIT_NOFILE, &was);
    low = was;
    low.rlim_cur = static_cast<rlim_t>(highest) + 4;
    // Descriptors below the limit that are free would leave more room: none is free.
    for (int fd = 0; fd <= highest; ++fd)
      if (fcntl(fd, F_GETFD) < 0) dup2(0, fd);
    std::vector<std::string> held = open_fds();
    setrlimit(RLIMIT_NOFILE, &low);
    bool threw = false;
    try {
      pkg::run("/bin/true", "", {.timeout = 10});
    } catch (const std::runtime_error&) {
      threw = true;
    }
    setrlimit(RLIMIT_NOFILE, &was);
    _exit(threw && open_fds() == held ? 0 : threw ? 2 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the run did not fail; 2: it left descriptors open";
}

// A sandboxed run's /etc copy goes to the temp dir, and with a TMPDIR that
// names no folder to /tmp: never to the caller's working folder. (The run
// itself then fails, naming the temp dir: it has no folder to run in.) A
// fresh caller, since a process makes its copy once.
TEST(RunFailure, AnInvalidTmpdirLeavesTheWorkingFolderAlone) {
  fs::path here = fs::path(pkg::fresh_dir("limits_tmpdir", "cwd"));
  std::string caller = PKG_LIMITS_CALLER;
  std::string command = "cd '" + here.string() + "' && TMPDIR=/nonexistent/folder '" + caller +
                        "' --sandbox /bin/true > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::is_empty(here)) << "the caller's working folder holds " << fs::directory_iterator(here)->path();
  fs::remove_all(here);
}

}  // namespace
