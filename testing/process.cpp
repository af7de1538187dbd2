#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace pkg {

std::string bin(const std::string& program) { return std::string(PKG_BIN_DIR) + "/" + program; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

Result run(const std::string& path, const std::string& input, const Options& options) {
  std::signal(SIGPIPE, SIG_IGN);  // the child may stop reading before stdin is drained
  // Close-on-exec everywhere: the child gets exactly its three standard
  // streams, and pkg_spawn its report pipe as fd 3.
  int in[2], out[2], err[2], rep[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC) || pipe2(rep, O_CLOEXEC))
    fail("pipe");
  int out_file = -1;
  if (!options.stdout_path.empty()) {
    out_file = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_file < 0) fail("open " + options.stdout_path);
  }

  // The program is started by pkg_spawn, a small static helper, so that its
  // peak memory is its own: a child exec'd straight from this process would
  // count this process's size into its ru_maxrss.
  const std::string spawn = PKG_SPAWN;
  std::vector<std::string> argv_s{spawn, path};
  argv_s.insert(argv_s.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Sanitizer reports get exit statuses of their own, distinct from the
  // programs' statuses 1 and 101, unless the caller configured them.
  std::vector<std::string> env_s;
  bool asan = false, ubsan = false;
  for (char** e = environ; *e; ++e) {
    env_s.push_back(*e);
    asan |= env_s.back().rfind("ASAN_OPTIONS=", 0) == 0;
    ubsan |= env_s.back().rfind("UBSAN_OPTIONS=", 0) == 0;
  }
  if (!asan) env_s.push_back("ASAN_OPTIONS=exitcode=86:detect_leaks=1");
  if (!ubsan) env_s.push_back("UBSAN_OPTIONS=exitcode=87:halt_on_error=1:print_stacktrace=1");
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  // posix_spawn instead of fork: no copy of a large (sanitizer) address space.
  // The helper leads a process group of its own, so that a time-out can kill
  // whatever is left of the run.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_file >= 0 ? out_file : out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_adddup2(&actions, rep[1], 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // the child sees a closed pipe as a shell would give it
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawn_error = posix_spawn(&pid, spawn.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (spawn_error) {
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], rep[0], rep[1], out_file})
      if (fd >= 0) close(fd);
    Result r;
    r.status = 127;
    r.err = "exec " + spawn + ": " + std::strerror(spawn_error) + "\n";
    return r;
  }
  for (int fd : {in[0], out[1], err[1], rep[1], out_file})
    if (fd >= 0) close(fd);
  set_nonblocking(in[1]);
  set_nonblocking(out[0]);
  set_nonblocking(err[0]);
  set_nonblocking(rep[0]);

  Result r;
  std::string report;  // pkg_spawn's lines
  pid_t program = 0;   // the program's pid, once reported
  size_t written = 0;
  int to_child = in[1];
  if (input.empty()) close(to_child), to_child = -1;
  int from_out = out[0], from_err = err[0], from_rep = rep[0];
  auto deadline = start + std::chrono::duration<double>(options.timeout);
  char buf[65536];
  // Reads what is ready on the open pipes for up to `wait_ms` and feeds stdin.
  auto pump = [&](int wait_ms) {
    pollfd fds[4];
    int nfds = 0;
    for (int fd : {to_child, from_out, from_err, from_rep})
      if (fd >= 0) fds[nfds++] = {fd, static_cast<short>(fd == to_child ? POLLOUT : POLLIN), 0};
    int ready = poll(fds, nfds, wait_ms);
    if (ready < 0 && errno != EINTR) fail("poll");
    for (int i = 0; i < nfds && ready > 0; ++i) {
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      if (fd == to_child) {
        ssize_t w = write(fd, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 && errno != EAGAIN) written = input.size();  // child closed its stdin
        if (written == input.size()) close(fd), to_child = -1;
        continue;
      }
      int& open_fd = fd == from_out ? from_out : fd == from_err ? from_err : from_rep;
      ssize_t got = read(fd, buf, sizeof buf);
      if (got > 0) {
        (fd == from_out ? r.out : fd == from_err ? r.err : report).append(buf, static_cast<size_t>(got));
      } else if (got == 0 || errno != EAGAIN) {
        close(fd);
        open_fd = -1;
      }
    }
    if (!program && report.rfind("pid ", 0) == 0) program = std::atoi(report.c_str() + 4);
  };
  // The run is over when the helper has closed its report, that is after the
  // program ended, and the program's streams are drained.
  while (from_out >= 0 || from_err >= 0 || from_rep >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      // Kill the program only, so that the helper still reports its figures.
      r.timed_out = true;
      kill(program ? program : -pid, SIGKILL);
      break;
    }
    pump(static_cast<int>(std::min<long long>(left.count(), 1000)));
  }
  for (int* fd : {&to_child, &from_out, &from_err})
    if (*fd >= 0) close(*fd), *fd = -1;
  auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (from_rep >= 0 && std::chrono::steady_clock::now() < grace) pump(100);
  if (from_rep >= 0) close(from_rep);
  kill(-pid, SIGKILL);  // anything the run left behind in its group

  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0)
    if (errno != EINTR) fail("waitpid");
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // The helper's last line: "exit S U M", "signal S U M" or "error E".
  std::string last = report.substr(report.rfind('\n', report.size() - 2) + 1);
  char kind[8] = "";
  long long value = 0, cpu_us = 0, kb = 0;
  int fields = std::sscanf(last.c_str(), "%7s %lld %lld %lld", kind, &value, &cpu_us, &kb);
  if (fields == 2 && std::strcmp(kind, "error") == 0) {
    r.status = 127;
    r.err = "exec " + path + ": " + std::strerror(static_cast<int>(value)) + "\n";
  } else if (fields == 4 && (std::strcmp(kind, "exit") == 0 || std::strcmp(kind, "signal") == 0)) {
    (kind[0] == 'e' ? r.status : r.signal) = static_cast<int>(value);
    r.cpu_seconds = static_cast<double>(cpu_us) / 1e6;
    r.max_rss_kb = static_cast<long>(kb);
  } else {
    // No report: the helper itself did not finish; say how it ended.
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  }
  return r;
}

}  // namespace pkg
