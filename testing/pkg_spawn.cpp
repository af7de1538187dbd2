// pkg_spawn PROGRAM ARGS...: runs PROGRAM in a fresh process and reports its
// resource use on file descriptor 3.
// Why: Linux counts into a process's peak resident size (ru_maxrss) the size
// of the address space it had when it called exec. A child that the harness
// starts directly (posix_spawn or fork, then exec) therefore reports at least
// the harness's own size. This helper is small and static; the program it
// starts inherits only the helper's few pages, so the figure is the
// program's own.
// Protocol on fd 3 (not passed on to PROGRAM), one line each:
//   "pid P"                       as soon as PROGRAM runs
//   "exit S U M" or "signal S U M" when it ended: exit status or signal,
//                                 CPU time in microseconds, peak RSS in KiB
//   "error E"                     PROGRAM could not be started (errno E)
// The helper keeps stdin, stdout, stderr, the environment and the signal
// dispositions as it got them, and exits 0 after reporting. The harness
// starts it in a process group of its own, so a time-out kills both.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  FILE* report = fdopen(3, "w");
  if (!report) return 2;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, 3);
  pid_t pid = 0;
  int error = posix_spawn(&pid, argv[1], &actions, nullptr, argv + 1, environ);
  if (error) {
    std::fprintf(report, "error %d\n", error);
    return 0;
  }
  std::fprintf(report, "pid %d\n", static_cast<int>(pid));
  std::fflush(report);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) return 2;
  long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
                  usage.ru_stime.tv_usec;
  if (WIFSIGNALED(status))
    std::fprintf(report, "signal %d %lld %ld\n", WTERMSIG(status), cpu, usage.ru_maxrss);
  else
    std::fprintf(report, "exit %d %lld %ld\n", WEXITSTATUS(status), cpu, usage.ru_maxrss);
  return 0;
}
