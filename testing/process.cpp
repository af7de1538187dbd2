#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace pkg {

std::string bin(const std::string& program) { return std::string(PKG_BIN_DIR) + "/" + program; }

namespace {

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

Result run(const std::string& path, const std::string& input, const Options& options) {
  std::signal(SIGPIPE, SIG_IGN);  // the child may stop reading before stdin is drained
  // Close-on-exec everywhere: the child gets exactly its three standard streams.
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) fail("pipe");
  int out_file = -1;
  if (!options.stdout_path.empty()) {
    out_file = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_file < 0) fail("open " + options.stdout_path);
  }

  std::vector<std::string> argv_s{path};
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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_file >= 0 ? out_file : out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // the child sees a closed pipe as a shell would give it
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawn_error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (spawn_error) {
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], out_file})
      if (fd >= 0) close(fd);
    Result r;
    r.status = 127;
    r.err = "exec " + path + ": " + std::strerror(spawn_error) + "\n";
    return r;
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (out_file >= 0) close(out_file);
  set_nonblocking(in[1]);
  set_nonblocking(out[0]);
  set_nonblocking(err[0]);

  Result r;
  size_t written = 0;
  int to_child = in[1];
  if (input.empty()) close(to_child), to_child = -1;
  int from_out = out[0], from_err = err[0];
  auto deadline = start + std::chrono::duration<double>(options.timeout);
  char buf[65536];
  while (from_out >= 0 || from_err >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3];
    int nfds = 0;
    for (int fd : {to_child, from_out, from_err})
      if (fd >= 0) fds[nfds++] = {fd, static_cast<short>(fd == to_child ? POLLOUT : POLLIN), 0};
    int ready = poll(fds, nfds, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) fail("poll");
    for (int i = 0; i < nfds && ready > 0; ++i) {
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      if (fd == to_child) {
        ssize_t w = write(fd, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 && errno != EAGAIN) written = input.size();  // child closed its stdin
        if (written == input.size()) close(fd), to_child = -1;
      } else {
        ssize_t got = read(fd, buf, sizeof buf);
        if (got > 0) {
          (fd == from_out ? r.out : r.err).append(buf, static_cast<size_t>(got));
        } else if (got == 0 || errno != EAGAIN) {
          close(fd);
          (fd == from_out ? from_out : from_err) = -1;
        }
      }
    }
  }
  for (int fd : {to_child, from_out, from_err})
    if (fd >= 0) close(fd);

  int wstatus = 0;
  rusage usage{};
  while (wait4(pid, &wstatus, 0, &usage) < 0)
    if (errno != EINTR) fail("wait4");
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  r.max_rss_kb = usage.ru_maxrss;
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  return r;
}

}  // namespace pkg
