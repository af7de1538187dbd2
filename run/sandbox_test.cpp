// The sandbox of a run (see process.hpp): sandbox_probe tries each escape a
// hostile submission would, through pkg::run with the sandbox on, and the
// result says it was refused; limits_probe checks that the limits of a
// judge's run hold inside it. After every run nothing of it is left: no
// process with the run's marker, no file in the scratch parent, nothing new
// in /dev/shm or System V IPC. The degraded runs name what they miss.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.hpp"
#include "process.hpp"

namespace {

namespace fs = std::filesystem;
const std::string probe = PKG_SANDBOX_PROBE;
const std::string limits = PKG_LIMITS_PROBE;

std::string new_marker() { return pkg::new_marker("sandbox"); }
using pkg::marked;

std::string listing(const fs::path& dir) {
  std::string s;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (auto& n : names) s += n + "\n";
  return s;
}

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// A folder outside the run: the caller's, with a package's answer in it.
struct outside {
  fs::path dir = fs::temp_directory_path() / new_marker();
  fs::path secret = dir / "secret.ans";
  fs::path runs = dir / "runs";  // the runs' scratch parent
  outside() {
    fs::create_directories(runs);
    std::ofstream(secret) << "42\n";
  }
  ~outside() { fs::remove_all(dir); }
};

// A listening socket on 127.0.0.1, for the probe to try.
struct listener {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  listener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 && listen(fd, 4) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port = ntohs(a.sin_port);
  }
  ~listener() { close(fd); }
};

struct EscapeCase {
  std::string name;
  std::string program;  // probe or limits
  std::function<std::vector<std::string>(const outside&, int port)> args;
  std::function<std::string(const outside&)> input;  // the path for read and write
  pkg::Options options;  // args, sandbox and workdir_parent are filled in
  std::function<void(const pkg::Result&, const outside&)> expect;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

using R = const pkg::Result&;
using O = const outside&;
auto fixed(std::vector<std::string> v) {
  return [v](O, int) { return v; };
}
auto none = [](O) { return std::string(); };
auto secret = [](O o) { return o.secret.string() + "\n"; };

std::vector<EscapeCase> escape_cases() {
  return {
      {"CannotReadOutside", probe, fixed({"read"}), secret, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.out, "");
       }},
      {"ReadsWhatIsListed", probe, fixed({"read"}), secret, {.readable = {"the secret"}},  // named below
       [](R r, O) {
         EXPECT_EQ(r.status, 0) << r.err;
         EXPECT_EQ(r.out, "42\n");
       }},
      {"CannotWriteOutside", probe, fixed({"write"}), [](O o) { return (o.dir / "new").string() + "\n"; }, {},
       [](R r, O o) {
         EXPECT_EQ(r.status, 1);
         EXPECT_FALSE(fs::exists(o.dir / "new"));
       }},
      {"CannotWriteTheRoot", probe, fixed({"write"}), [](O) { return std::string("/pwned\n"); }, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 1);
         EXPECT_FALSE(fs::exists("/pwned"));
       }},
      {"CannotWriteDevShm", probe, fixed({"write"}), [](O) { return std::string("/dev/shm/pwned\n"); }, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 1);
         EXPECT_FALSE(fs::exists("/dev/shm/pwned"));
       }},
      // /dev holds the nodes a program opens, and nothing of it can be
      // changed: neither an entry nor a mode (a bound node is the machine's
      // own, so the modes tried are the ones they have).
      {"DevicesOpenButDoNotChange", "/bin/sh",
       fixed({"-c", ": >/dev/null && head -c 3 /dev/zero | wc -c && head -c 3 /dev/urandom | wc -c && ls /dev; "
                    "for try in 'touch /dev/x' 'chmod 666 /dev/null' 'chmod 755 /dev' 'rm -f /dev/zero' "
                    "'mv /dev/full /dev/f'; do $try 2>/dev/null && echo \"$try\" || echo refused; done"}),
       none, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 0) << r.err;
         EXPECT_EQ(r.out, "3\n3\nfull\nnull\nrandom\nurandom\nzero\nrefused\nrefused\nrefused\nrefused\nrefused\n");
       }},
      {"WritesItsFolder", probe, fixed({"fill", "8"}), none, {.folder_bytes = 16 << 20},
       [](R r, O) {
         EXPECT_EQ(r.status, 0) << r.err;
         EXPECT_EQ(r.workdir_total, 8 << 20);
       }},
      {"FolderBytesCapped", probe, fixed({"fill", "300"}), none, {.folder_bytes = 16 << 20},
       [](R r, O) {
         EXPECT_EQ(r.status, 1);
         EXPECT_LE(r.workdir_total, 16 << 20);
         EXPECT_GT(r.workdir_total, 8 << 20);
       }},
      {"FolderFilesCapped", probe, fixed({"files", "200"}), none, {.folder_files = 50},
       [](R r, O) {
         EXPECT_EQ(r.status, 1);
         EXPECT_LT(std::atoi(r.out.c_str()), 50);
         EXPECT_GT(std::atoi(r.out.c_str()), 10);
       }},
      {"SeesOnlyItsOwnProcesses", probe, fixed({"procs"}), none, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 0);
         auto pids = lines(r.out);
         EXPECT_LE(pids.size(), 2u) << r.out;  // bwrap's init and the probe
         for (auto& p : pids) EXPECT_LE(std::atoi(p.c_str()), 2) << r.out;
       }},
      {"CannotSignalOrTrace", probe, [](O, int) { return std::vector<std::string>{"signal", std::to_string(getpid())}; },
       none, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.signal, 0);
       }},
      {"CannotForgeTheReport", probe, fixed({"forge"}), none, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 1) << "a report line reached the runner";
       }},
      {"OnlyStandardFds", probe, fixed({"fds"}), none, {},
       [](R r, O) { EXPECT_EQ(r.out, "0\n1\n2\n"); }},
      {"FixedEnvironment", probe, fixed({"env"}), none, {},
       [](R r, O) {
         std::vector<std::string> names;
         for (auto& l : lines(r.out)) names.push_back(l.substr(0, l.find('=')));
         std::sort(names.begin(), names.end());
         EXPECT_EQ(names, (std::vector<std::string>{"ASAN_OPTIONS", "HOME", "LANG", "PATH", "PWD", "TMPDIR",
                                                    "UBSAN_OPTIONS"}))
             << r.out;
       }},
      {"NoNetwork", probe, [](O, int port) { return std::vector<std::string>{"connect", std::to_string(port)}; }, none, {},
       [](R r, O) { EXPECT_EQ(r.status, 1); }},
      {"IpcIsPrivate", probe, fixed({"ipc"}), none, {},
       [](R r, O) {
         EXPECT_EQ(r.out, "shmget 1 shm 0\n");
         EXPECT_FALSE(fs::exists("/dev/shm/sandbox_probe"));
       }},
      {"ReapedChildrenAreCounted", probe, fixed({"reaped", "3", "0.3"}), none, {.cpu_limit = 5},
       [](R r, O) {
         EXPECT_EQ(r.status, 0);
         EXPECT_GE(r.cpu_seconds, 0.85);
       }},
      {"ForkCapHolds", probe, fixed({"forks", "2000"}), none, {.max_processes = 20},
       [](R r, O) {
         EXPECT_TRUE(r.processes_exceeded);
         EXPECT_LE(std::atoi(r.out.c_str()), 20);
       }},
      {"SleepEndsAtTheWallBound", limits, fixed({"sleep"}), none, {.timeout = 30, .cpu_limit = 1},
       [](R r, O) {
         EXPECT_TRUE(r.wall_exceeded);
         EXPECT_FALSE(r.cpu_exceeded);
         EXPECT_FALSE(r.timed_out);
         EXPECT_GE(r.seconds, 1.4);
         EXPECT_LT(r.seconds, 2.5);
       }},
      // The wall bound far off, so that on a busy machine too the CPU cut ends it.
      {"CpuCutIsNotWall", limits, fixed({"spin", "1", "-1"}), none, {.timeout = 30, .cpu_limit = 0.5, .wall_limit = 20},
       [](R r, O) {
         EXPECT_TRUE(r.cpu_exceeded);
         EXPECT_FALSE(r.wall_exceeded);
       }},
      {"ThreadsUnderAGibibyte", probe, fixed({"threads", "4"}), none, {.memory_mb = 1024},
       [](R r, O) {
         EXPECT_EQ(r.status, 0) << r.err;
         EXPECT_EQ(r.out, "ok\n");
       }},
      {"DeepRecursionUpToTheLimit", limits, fixed({"recurse", "1000000"}), none, {.memory_mb = 512},
       [](R r, O) {
         EXPECT_EQ(r.status, 0) << r.err;
         EXPECT_FALSE(r.memory_exceeded);
       }},
      {"CrashBelowTheLimitIsNotMemory", probe, fixed({"crash", "600"}), none, {.memory_mb = 1024},
       [](R r, O) {
         EXPECT_EQ(r.signal, SIGABRT);
         EXPECT_FALSE(r.memory_exceeded);
         EXPECT_GE(r.memory_peak_kb, 600 << 10);
       }},
      {"TouchPastTheLimitIsMemory", limits, fixed({"touch", "256"}), none, {.memory_mb = 64},
       [](R r, O) {
         EXPECT_TRUE(r.memory_exceeded);
         EXPECT_EQ(r.out, "");
       }},
      // Outside the sandbox a run is an unprivileged uid: as root one of
      // its own (no user namespace: the map is the whole range), else the
      // caller's; never uid 0.
      {"UnprivilegedInside", "/usr/bin/id", fixed({"-u"}), none, {},
       [](R r, O) {
         if (geteuid() == 0) {
           EXPECT_GE(std::atoi(r.out.c_str()), 61000) << r.out;
           EXPECT_LT(std::atoi(r.out.c_str()), 62000) << r.out;
         } else {
           EXPECT_EQ(r.out, std::to_string(geteuid()) + "\n");
         }
       }},
      {"NoPowerOverTheMachine", probe, fixed({"powers"}), none, {},
       [](R r, O) {
         EXPECT_EQ(r.status, 1) << r.out << r.err;
         // As root no user namespace (the whole range, as the machine's);
         // else the caller's uid, as itself, alone.
         unsigned inside = 0, outside = 0, count = 0;
         EXPECT_EQ(std::sscanf(r.out.c_str(), "uid_map %u %u %u", &inside, &outside, &count), 3) << r.out;
         if (geteuid() == 0) EXPECT_EQ(count, 4294967295u) << r.out;
         else EXPECT_EQ(std::vector<unsigned>({inside, outside, count}), std::vector<unsigned>({geteuid(), geteuid(), 1}));
         for (const char* s : {"CapEff:\t0000000000000000\n", "NoNewPrivs:\t1\n", "Seccomp:\t2\n", "sysctl refused",
                               "unshare-user refused", "unshare-mount refused", "clone-user refused", "mount refused",
                               "add_key refused", "ptrace refused", "perf_event_open refused", "socket-inet refused",
                               "socket-inet6 refused", "socket-netlink refused", "socket-packet refused"})
           EXPECT_NE(r.out.find(s), std::string::npos) << s << " in\n" << r.out;
       }},
  };
}

int sysv_segments() {
  std::ifstream f("/proc/sysvipc/shm");
  int n = 0;
  for (std::string l; std::getline(f, l);) ++n;
  return n;
}

class Escapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, AreRefused) {
  const EscapeCase& c = GetParam();
  outside o;
  listener l;
  ASSERT_GT(l.port, 0);
  std::string marker = new_marker();
  pkg::Options options = c.options;
  options.sandbox = 1;
  options.args = c.args(o, l.port);
  if (c.program != "/usr/bin/id") options.args.push_back(marker);
  options.workdir_parent = o.runs.string();
  if (!options.readable.empty()) options.readable = {o.secret.string()};
  int segments = sysv_segments();
  pkg::Result r = pkg::run(c.program, c.input(o), options);
  if (!r.missing.empty()) GTEST_SKIP() << "no full sandbox here: " << r.missing[0];
  EXPECT_TRUE(r.sandboxed);
  c.expect(r, o);
  EXPECT_LT(r.seconds, 10);
  EXPECT_EQ(marked(marker), 0) << "processes of the run are left";
  EXPECT_EQ(listing(o.runs), "") << "the run's folder is left";
  EXPECT_EQ(sysv_segments(), segments);
  EXPECT_EQ(listing(o.dir), "runs\nsecret.ans\n");
}

INSTANTIATE_TEST_SUITE_P(Probe, Escapes, testing::ValuesIn(escape_cases()),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

// The escapes that the sandbox refuses do work without it, so the cases above
// test the sandbox and not the probe.
TEST(Unsandboxed, TheProbeEscapes) {
  outside o;
  listener l;
  EXPECT_EQ(pkg::run(probe, o.secret.string() + "\n", {.args = {"read"}, .sandbox = 0}).out, "42\n");
  EXPECT_EQ(pkg::run(probe, "", {.args = {"connect", std::to_string(l.port)}, .sandbox = 0}).status, 0);
  EXPECT_EQ(pkg::run(probe, (o.dir / "new").string() + "\n", {.args = {"write"}, .sandbox = 0}).status, 0);
}

// No run has a network socket: neither a listener of its own on the
// loopback nor one that another run, at the same time or before, left
// there (its connections' buffers would be memory outside its count).
TEST(Sandbox, NoRunHasANetworkSocket) {
  outside o;
  pkg::Options options{.timeout = 20, .workdir_parent = o.runs.string(), .sandbox = 1};
  auto probed = [&](std::vector<std::string> args) {
    options.args = args;
    return pkg::run(probe, "", options);
  };
  pkg::Result loop = probed({"loop"});
  if (!loop.missing.empty()) GTEST_SKIP() << "no full sandbox here: " << loop.missing[0];
  EXPECT_EQ(loop.status, 1) << loop.out << loop.err;
  const std::string port = std::to_string(40000 + getpid() % 20000);
  EXPECT_EQ(probed({"listen", port, "-1"}).out, "");
  EXPECT_EQ(probed({"connect", port}).status, 1);
  EXPECT_EQ(listing(o.runs), "");
}

// Runs one after another on a thread take the same kept cgroups as root:
// each run's figures are its own, none carries the last one's CPU or its
// refused forks.
TEST(Sandbox, EachRunCountsAlone) {
  pkg::Options o{.timeout = 30, .cpu_limit = 5, .max_processes = 20, .sandbox = 1};
  auto run = [&](const std::string& program, std::vector<std::string> args) {
    o.args = args;
    return pkg::run(program, "", o);
  };
  pkg::Result spun = run(limits, {"spin", "0", "0.4"});
  if (!spun.missing.empty()) GTEST_SKIP() << "no full sandbox here: " << spun.missing[0];
  EXPECT_GE(spun.cpu_seconds, 0.35);
  EXPECT_LT(run("/bin/true", {}).cpu_seconds, 0.2);
  EXPECT_TRUE(run(probe, {"forks", "2000"}).processes_exceeded);
  pkg::Result few = run(probe, {"forks", "5"});
  EXPECT_FALSE(few.processes_exceeded);
  EXPECT_EQ(few.out, "5\n");
}

// The output file is opened by the caller, outside the run's view.
TEST(Sandbox, StdoutFileOutside) {
  outside o;
  fs::path file = o.dir / "output";
  pkg::Result r = pkg::run(probe, "/proc/self/cmdline\n", {.args = {"read"}, .stdout_path = file.string(),
                                       .workdir_parent = o.runs.string(), .sandbox = 1});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(pkg::read_file(file.string()).find("read"), std::string::npos);
}

// The process-wide default turns the sandbox on for runs that do not ask.
TEST(Sandbox, ProcessWideDefault) {
  outside o;
  pkg::sandbox_all(true);
  pkg::Result r = pkg::run(probe, o.secret.string() + "\n", {.args = {"read"}});
  pkg::sandbox_all(false);
  EXPECT_TRUE(r.sandboxed || !r.missing.empty());
  EXPECT_EQ(r.out, "");
}

struct DegradedCase {
  std::string without;  // PKG_SANDBOX_WITHOUT
  std::string named;    // in Result::missing
  bool sandboxed;
};

class Degraded : public testing::TestWithParam<DegradedCase> {};

// A forced missing mechanism is named in the result; the run still happens.
TEST_P(Degraded, NamesWhatIsMissing) {
  const DegradedCase& c = GetParam();
  outside o;
  setenv("PKG_SANDBOX_WITHOUT", c.without.c_str(), 1);
  pkg::Result r = pkg::run(probe, o.secret.string() + "\n", {.args = {"read"}, .cpu_limit = 5, .sandbox = 1});
  unsetenv("PKG_SANDBOX_WITHOUT");
  ASSERT_FALSE(r.missing.empty());
  std::string all;
  for (auto& m : r.missing) all += m + "\n";
  EXPECT_NE(all.find(c.named), std::string::npos) << all;
  if (c.without == "tmpfs" && geteuid() == 0) {  // its /dev is made on a tmpfs too
    EXPECT_NE(all.find("no /dev of its own"), std::string::npos) << all;
  }
  EXPECT_EQ(r.sandboxed, c.sandboxed) << all;
  EXPECT_EQ(r.status, c.sandboxed ? 1 : 0) << all;
  EXPECT_EQ(listing(o.runs), "");
}

INSTANTIATE_TEST_SUITE_P(Switch, Degraded,
                         testing::Values(DegradedCase{"bwrap", "no sandbox", false},
                                         DegradedCase{"cgroup", "no cgroup", true},
                                         DegradedCase{"tmpfs", "no tmpfs", true}),
                         [](const testing::TestParamInfo<DegradedCase>& info) { return info.param.without; });

}  // namespace
