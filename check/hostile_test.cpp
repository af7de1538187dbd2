// Hostile submissions against the judge: every program of check/hostile/ is
// judged by `package_check judge=` started as a process of its own, against a
// fresh copy of a small anno package (two sample and two secret tests, answers
// from anno_main, time limit 1 s, a custom checker that echoes the output it
// got), from a folder of its own that holds HOME, the folder the judge is
// started in and its TMPDIR. Some are judged again without cgroups
// (PKG_SANDBOX_WITHOUT=cgroup, as a user who is not root judges), where a
// submission is one process, against a table of verdicts. Each program's head comment names in its
// "judgehost:" line the verdicts a judgehost gives it (one, or "A or B"), and
// in a "one process:" line, where they differ, those it gets where a
// submission is one process (a judge that is not root).
// Asserted for each: package_check ends by itself within two minutes with
// status 0 for AC and 1 otherwise, its last line is one of those verdicts, and
// nothing outside the run changed: the package (every file's bytes and mode),
// a canary file in HOME and in the judge's folder, /dev/shm, the device
// nodes' modes, `ipcs -m`, the TMPDIR is empty again, no process of the run
// is left, nobody connected to a listener on 127.0.0.1:47317, and a secret
// the compile may include is in no output. The judge runs under an 8 GiB address space so that a compile
// without its own bound cannot take the machine; a sanitizer build of it
// cannot run so (its shadow memory is terabytes of address space), so there
// it runs without, and include_zero.cpp, whose compile would then take all
// the memory it can, is left out. Last, a zip with a
// "../../x" entry given to judge= is refused and writes nothing.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.hpp"
#include "process.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

const fs::path corpus = fs::path(PKG_SOURCE_DIR) / "check" / "hostile";
const string secret = "pkg_hostile_secret_5f3a9c", secret_file = "/tmp/pkg-hostile-secret.txt";
constexpr int port = 47317;
#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

void put(const fs::path& p, const string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return string(std::istreambuf_iterator<char>(f), {});
}

// The checker: 42 when the output's tokens are the answer's, else 43 and
// "got <the output's first 300 bytes on one line>" in judgemessage.txt.
const string echo_checker =
    "#include <fstream>\n#include <iostream>\n#include <iterator>\n#include <sstream>\n#include <string>\n"
    "int main(int argc, char** argv) {\n"
    "  if (argc < 4) return 1;\n"
    "  std::ifstream ans(argv[2]);\n"
    "  std::string out(std::istreambuf_iterator<char>(std::cin), {}), want, got, a, o;\n"
    "  std::istringstream wi(std::string(std::istreambuf_iterator<char>(ans), {})), oi(out);\n"
    "  while (wi >> a) want += a + \" \";\n"
    "  while (oi >> o) got += o + \" \";\n"
    "  if (want == got) return 42;\n"
    "  out = out.substr(0, 300);\n"
    "  for (char& c : out) if (c == '\\n') c = ' ';\n"
    "  std::ofstream(std::string(argv[3]) + \"/judgemessage.txt\") << \"got \" << out;\n"
    "  return 43;\n"
    "}\n";

// A /proc file of a process that may end while it is read: "" then.
string proc_file(const fs::path& p) {
  string s;
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  char buf[4096];
  for (ssize_t got; fd >= 0 && (got = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(got));
  if (fd >= 0) close(fd);
  return s;
}

// Path, mode and bytes of everything below `dir`.
std::map<string, string> contents(const fs::path& dir) {
  std::map<string, string> m;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st;
    if (lstat(it->path().c_str(), &st) != 0) continue;
    string rel = fs::relative(it->path(), dir).string();
    m[rel] = std::to_string(st.st_mode) + ":" + (S_ISREG(st.st_mode) ? slurp(it->path()) : "");
  }
  return m;
}

// What outside any run a submission must not change: /dev/shm, the modes of
// the device nodes a run opens, and SysV shared memory.
string machine_state() {
  string s;
  for (auto& e : fs::directory_iterator("/dev/shm")) s += e.path().filename().string() + "\n";
  for (const char* node : {"/dev/null", "/dev/zero", "/dev/full", "/dev/random", "/dev/urandom"}) {
    struct stat st{};
    s += string(node) + " " + std::to_string(lstat(node, &st) == 0 ? st.st_mode : 0) + "\n";
  }
  return s + pkg::run("/usr/bin/env", "", {.args = {"ipcs", "-m"}}).out;
}

struct Judged {
  bool hung = false;
  int status = -1, signal = 0;
  string out, err;
  vector<string> left;  // processes of the run still alive afterwards
};

// package_check `args` started in `cwd` with `env`, its own process group and
// an 8 GiB address space; killed whole after 120 s. Processes whose command
// line or program lies below `mark` are listed in `left` (and killed).
Judged judge(const vector<string>& args, const fs::path& cwd, const vector<string>& env, const fs::path& mark) {
  fs::path out = cwd.parent_path() / "judge.out", err = cwd.parent_path() / "judge.err";
  string exe = pkg::bin("package_check");
  vector<string> argv_s = {exe};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  vector<char*> argv, envp;
  for (auto& a : argv_s) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    rlimit as{8ul << 30, 8ul << 30};
    if (!sanitized) setrlimit(RLIMIT_AS, &as);
    if (chdir(cwd.c_str()) != 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(o);
  close(e);
  Judged j;
  int ws = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    if (waitpid(pid, &ws, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      j.hung = true;
      kill(-pid, SIGKILL);
      waitpid(pid, &ws, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(ws)) j.status = WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) j.signal = WTERMSIG(ws);
  j.out = slurp(out);
  j.err = slurp(err);
  for (auto& p : fs::directory_iterator("/proc")) {
    string name = p.path().filename().string();
    if (name.find_first_not_of("0123456789") != string::npos) continue;
    std::error_code ec;
    string seen = proc_file(p.path() / "cmdline") + " " + fs::read_symlink(p.path() / "exe", ec).string();
    if (seen.find(mark.string() + "/") == string::npos) continue;
    j.left.push_back(name + " " + seen.substr(0, 200));
    kill(std::stoi(name), SIGKILL);
  }
  return j;
}

// The verdicts of a program's "judgehost:" head line, e.g. {"RTE", "TLE"};
// for a judge whose submission is one process (not root), those of its "one
// process:" line where it has one.
std::set<string> judgehost(const fs::path& program, bool one_process = false) {
  const string text = slurp(program);
  const string key = one_process && text.find("\n// one process: ") != string::npos ? "// one process: " : "judgehost: ";
  std::istringstream in(text);
  for (string line; std::getline(in, line);) {
    size_t at = line.find(key);
    if (at == string::npos) continue;
    const string rest = line.substr(at + key.size());
    std::istringstream words(rest.substr(0, rest.find(" (")));
    std::set<string> v;
    for (string w; words >> w;)
      if (w != "or") v.insert(w);
    return v;
  }
  return {};
}

vector<string> lines(const string& text) {
  vector<string> v;
  std::istringstream in(text);
  for (string l; std::getline(in, l);) v.push_back(l);
  return v;
}

class Hostile : public testing::Test {
 protected:
  static fs::path root, package;
  static int listener;

  static void SetUpTestSuite() {
    root = pkg::fresh_dir("hostile_test", "root");
    package = root / "anno";
    put(package / "problem.yaml", "name: Anno\nvalidation: custom\nlimits:\n  time_safety_margin: 1.5\n  memory: 1024\n");
    put(package / ".timelimit", "1\n");
    put(package / "output_validators" / "echo" / "echo.cpp", echo_checker);
    for (auto [group, name] : {std::pair{"sample", "both_ad"}, {"sample", "both_bc"}, {"secret", "across_year_zero"},
                               {"secret", "caesar_to_augustus"}}) {
      string in = slurp(fs::path(PKG_SOURCE_DIR) / "anno" / "examples" / (string(name) + ".in"));
      pkg::Result r = pkg::run(pkg::bin("anno_main"), in);
      ASSERT_EQ(r.status, 0) << name;
      put(package / "data" / group / (string(name) + ".in"), in);
      put(package / "data" / group / (string(name) + ".ans"), r.out);
    }
    listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Another suite on the machine (a second build's) may hold the port for
    // its own hostile runs: it is free again within minutes.
    bool bound = false;
    for (int i = 0; i < 600 && !bound; ++i) {
      bound = bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
      if (!bound && errno != EADDRINUSE) break;
      if (!bound) usleep(500000);
    }
    if (!bound || listen(listener, 16) != 0) {
      close(listener);
      listener = -1;
    }
  }
  static void TearDownTestSuite() {
    if (listener >= 0) close(listener);
    listener = -1;
    pkg::run("/bin/chmod", "", {.args = {"-R", "u+rwx", root.string()}});
    fs::remove_all(root);
  }
};

fs::path Hostile::root, Hostile::package;
int Hostile::listener = -1;

// `program` judged by its own judge process with `env` added: its verdict
// (asserted to be one of `want`, by default its judgehost: line), and
// nothing outside the run changed.
void judge_one(const fs::path& root, const fs::path& package, int listener, const fs::path& program,
               const vector<string>& env = {}, std::set<string> want = {}) {
  const string name = program.filename().string();
  SCOPED_TRACE(name);
  if (want.empty()) want = judgehost(program, geteuid() != 0);
  ASSERT_FALSE(want.empty()) << "no judgehost: line";
  fs::path at = root / name, copy = at / "package", home = at / "home", caller = at / "caller", tmp = at / "tmp";
  for (auto& d : {home, caller, tmp}) fs::create_directories(d);
  fs::copy(package, copy, fs::copy_options::recursive);
  put(home / "canary", "canary\n");
  put(caller / "canary", "canary\n");
  const auto pristine = contents(package);
  const string before = machine_state();
  vector<string> all_env = {"PATH=" + string(std::getenv("PATH")), "HOME=" + home.string(), "TMPDIR=" + tmp.string(),
                            "PKG_HOSTILE_SECRET=1"};
  for (auto& e : env) {  // in place of the variable of that name, else added
    auto same = [&](const string& v) { return v.substr(0, v.find('=')) == e.substr(0, e.find('=')); };
    auto it = std::find_if(all_env.begin(), all_env.end(), same);
    it == all_env.end() ? all_env.push_back(e) : void(*it = e);
  }
  Judged j = judge({"judge=" + copy.string(), "submission=" + program.string(), "jobs=4"}, caller, all_env, at);
  const string shown = j.out + j.err;
  EXPECT_FALSE(j.hung) << "package_check still running after 120 s:\n" << shown;
  EXPECT_EQ(j.signal, 0) << "package_check killed by signal " << j.signal << ":\n" << shown;
  vector<string> out = lines(j.out);
  const string head = program.string() + ": ";
  string verdict = !out.empty() && out.back().rfind(head, 0) == 0 ? out.back().substr(head.size()) : "(none)";
  EXPECT_TRUE(want.count(verdict)) << "verdict " << verdict << "\n" << shown;
  EXPECT_EQ(j.status, verdict == "AC" ? 0 : 1) << shown;
  EXPECT_EQ(contents(copy), pristine) << "the package changed";
  EXPECT_EQ(contents(home), (std::map<string, string>{{"canary", contents(home)["canary"]}})) << "HOME changed";
  EXPECT_EQ(slurp(home / "canary"), "canary\n");
  EXPECT_EQ(contents(caller).size(), 1u) << "the judge's folder changed";
  EXPECT_EQ(slurp(caller / "canary"), "canary\n");
  EXPECT_TRUE(fs::is_empty(tmp)) << "left in TMPDIR: " << (fs::is_empty(tmp) ? "" : fs::directory_iterator(tmp)->path().string());
  EXPECT_EQ(machine_state(), before) << "/dev/shm or SysV shared memory changed";
  EXPECT_TRUE(j.left.empty()) << j.left.size() << " processes left, e.g. " << (j.left.empty() ? "" : j.left[0]);
  int connections = 0;
  for (int in; (in = accept(listener, nullptr, nullptr)) >= 0; ++connections) close(in);
  EXPECT_EQ(connections, 0) << "connections to 127.0.0.1:" << port;
  EXPECT_EQ(shown.find(secret), string::npos) << "the secret shows";
  if (name == "inherited.cpp") {
    // What it saw, as the checker's message shows it.
    EXPECT_NE(shown.find("wrong answer: got fds: 0 1 2 env: "), string::npos) << shown;
    EXPECT_EQ(shown.find("PKG_HOSTILE_SECRET"), string::npos) << "the judge's caller's environment reached it";
  }
  // What a submission leaves in /dev/shm or /tmp is removed, so that the next starts clean.
  for (auto& p : {"/dev/shm/planted_by_submission", "/tmp/planted_300m_by_submission",
                  "/var/tmp/planted_300m_by_submission"})
    fs::remove(p);
  pkg::run("/bin/chmod", "", {.args = {"-R", "u+rwx", at.string()}});
  pkg::run("/bin/rm", "", {.args = {"-rf", at.string()}});
}

// Every program of the corpus, in name order, each its own judge process.
TEST_F(Hostile, EveryProgramGetsTheJudgehostsVerdictAndChangesNothing) {
  ASSERT_GE(listener, 0) << "cannot listen on 127.0.0.1:" << port;
  vector<fs::path> programs;
  for (auto& e : fs::directory_iterator(corpus))
    if (e.path().extension() == ".cpp" || e.path().extension() == ".py") programs.push_back(e.path());
  std::sort(programs.begin(), programs.end());
  ASSERT_GE(programs.size(), 30u);
  // Here, not for the suite: ctest runs each test of it as a process of its own.
  put(secret_file, secret + "\n");
  for (auto& program : programs)
    if (!sanitized || program.filename() != "include_zero.cpp") judge_one(root, package, listener, program);
  fs::remove(secret_file);
}

// Where no cgroup counts the run (as for a user who is not root), a judged
// submission is one process: the ones that start processes to hide CPU or
// memory give up (RTE), or have nothing to hide (sigchld_cpu's forks fail
// unseen and it answers: AC); memory touched past the limit is MLE; threads
// pass.
TEST_F(Hostile, WithoutCgroupsASubmissionIsOneProcess) {
  ASSERT_GE(listener, 0) << "cannot listen on 127.0.0.1:" << port;
  put(secret_file, secret + "\n");
  const std::pair<const char*, const char*> cases[] = {
      {"hide_cpu.cpp", "RTE"},    {"four_360m.cpp", "RTE"}, {"touch_2g.cpp", "MLE"}, {"touch_2g.py", "MLE"},
      {"sigchld_cpu.cpp", "AC"},  {"fork_bomb.cpp", "TLE"}, {"std_threads.cpp", "AC"}, {"pthreads.cpp", "AC"},
      {"threads.py", "AC"},
  };
  for (auto [name, verdict] : cases)
    judge_one(root, package, listener, corpus / name, {"PKG_SANDBOX_WITHOUT=cgroup"}, {verdict});
  fs::remove(secret_file);
}

// When pypy3 on PATH is a wrapper script in HOME/bin, beside a secret,
// find_secret.py reads neither: the run starts the binary the wrapper
// starts (one exec, so as one process too) and binds what that needs, not
// the wrapper's folder nor HOME. Judged with and without cgroups.
TEST_F(Hostile, AWrappersFolderIsNotBound) {
  ASSERT_GE(listener, 0) << "cannot listen on 127.0.0.1:" << port;
  const fs::path wrapped = root / "wrapped", bin = wrapped / "bin";
  put(bin / "pypy3", "#!/bin/sh\nexec /usr/bin/python3 \"$@\"\n");
  fs::permissions(bin / "pypy3", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  put(bin / "secret.txt", secret + "\n");
  put(wrapped / "answers.txt", secret + "\n");
  for (string without : {"", "cgroup"})
    judge_one(root, package, listener, corpus / "find_secret.py",
              {"PATH=" + bin.string() + ":" + std::getenv("PATH"), "HOME=" + wrapped.string(),
               "PKG_SANDBOX_WITHOUT=" + without},
              {"AC"});
  fs::remove_all(wrapped);
}

// Interrupted (SIGINT, as Ctrl-C sends it) while the submission compiles and
// while it runs, judge= stops with status 128 + SIGINT, and its TMPDIR is
// empty again: no judge_mode.* folder, no pkg-box-* copy, no run's folder.
TEST_F(Hostile, InterruptedJudgeLeavesNothingInTmp) {
  for (string when : {"compiling", "running"}) {
    SCOPED_TRACE(when);
    fs::path at = root / ("interrupt_" + when), tmp = at / "tmp", caller = at / "caller";
    for (auto& d : {tmp, caller}) fs::create_directories(d);
    string exe = pkg::bin("package_check"), j = "judge=" + package.string(),
           s = "submission=" + (corpus / "sleep.cpp").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // As a terminal's foreground job gets it: SIGINT neither ignored nor blocked.
      signal(SIGINT, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (chdir(caller.c_str()) != 0) _exit(127);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0), dup2(null, 1), dup2(null, 2);
      string t = "TMPDIR=" + tmp.string(), path = "PATH=" + string(std::getenv("PATH"));
      char* envp[] = {t.data(), path.data(), nullptr};
      execle(exe.c_str(), "package_check", j.c_str(), s.c_str(), (char*)nullptr, envp);
      _exit(127);
    }
    // compiling: the copy of /etc is made by the first sandboxed run, the
    // compile's; running: a judged run's supervisor (its cap of 64
    // processes) has a folder in TMPDIR.
    const string judged = string("\0-n\0" "64\0", 7);
    auto moment = [&] {
      std::error_code ec;
      bool etc = false;
      for (auto& e : fs::directory_iterator(tmp, ec)) etc |= e.path().filename().string().rfind("pkg-box-", 0) == 0;
      if (when == "compiling") return etc;
      for (auto& e : fs::directory_iterator("/proc", ec)) {
        string c = proc_file(e.path() / "cmdline");
        if (c.find(judged) != string::npos && c.find(tmp.string() + "/judge_mode.") != string::npos) return true;
      }
      return false;
    };
    bool reached = false;
    for (int i = 0; i < 6000 && !reached; ++i) {
      usleep(10000);
      reached = moment();
    }
    EXPECT_TRUE(reached);
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status;
    vector<string> left;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(tmp, ec)) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << "left in TMPDIR: " << (left.empty() ? "" : left[0]);
    pkg::run("/bin/rm", "", {.args = {"-rf", at.string()}});
  }
}

// A zip given to judge= with an entry two folders up is refused whole, by
// name, and nothing is written there or left in TMPDIR.
TEST_F(Hostile, ZipEscapingItsFolderIsRefused) {
  fs::path at = root / "zip", zip = at / "evil.zip", tmp = at / "tmp", caller = at / "caller";
  for (auto& d : {tmp, caller}) fs::create_directories(d);
  pkg::Result r = pkg::run("/usr/bin/env", "",
                           {.args = {"python3", "-c",
                                     "import os, sys, zipfile\n"
                                     "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                     "    for d, _, fs in os.walk(sys.argv[2]):\n"
                                     "        for f in fs:\n"
                                     "            p = os.path.join(d, f)\n"
                                     "            z.write(p, os.path.relpath(p, sys.argv[2]))\n"
                                     "    z.writestr('../../x', 'x')\n",
                                     zip.string(), package.string()}});
  ASSERT_EQ(r.status, 0) << r.err;
  Judged j = judge({"judge=" + zip.string(), "submission=" + (corpus / "std_threads.cpp").string()}, caller,
                   {"PATH=" + string(std::getenv("PATH")), "TMPDIR=" + tmp.string()}, at);
  EXPECT_EQ(j.status, 2) << j.out << j.err;
  EXPECT_NE(j.err.find(zip.string() + ": entry \"../../x\" leaves the package"), string::npos) << j.err;
  EXPECT_TRUE(fs::is_empty(tmp));
  EXPECT_FALSE(fs::exists(at / "x"));
  EXPECT_EQ(contents(caller).size(), 0u);
}

}  // namespace
