// pkg_spawn [-c SECONDS] [-m MIB] [-f BYTES] [-n PROCESSES] [-d DIR] [-p PARENT] [--] PROGRAM ARGS...
// Runs PROGRAM in a fresh process under the given limits, ends the run, and
// reports its resource use on file descriptor 3.
//
// Why a helper: Linux counts into a process's peak resident size (ru_maxrss)
// the size of the address space it had when it called exec. A child that the
// harness starts directly therefore reports at least the harness's own size.
// This helper is small and static and forks PROGRAM before it allocates
// anything, so the figure is the program's own. Being the program's parent it
// is also the one place that can see and end the whole run:
//   - It is a child subreaper: every descendant of PROGRAM whose parent dies,
//     even one that started a session of its own, is reparented to it. So
//     "no child left" (ECHILD) means no descendant left.
//   - The run ends when PROGRAM ends, when a limit is passed, or when the
//     helper gets SIGUSR1 (the harness ends it: time-out, output cap) or
//     SIGTERM, SIGINT, SIGHUP (stopped: the caller is going away; SIGTERM is
//     also its parent-death signal). Ending it kills PROGRAM's process group
//     while PROGRAM's pid is still held (so the group id cannot be reused),
//     then every descendant found in /proc, round after round, until none is
//     left, and reaps them all. Only then does it report, so the harness never
//     waits for a leftover that holds stdout open.
//   - Its CPU figure is the user+system time of every process of the run: the
//     rusage of each one it reaps (which holds that process's waited-for
//     descendants), and, while the run goes on, those plus the /proc times of
//     the live descendants. The larger of the two is reported (a process that
//     ignores SIGCHLD loses its children's times from its rusage).
// Limits (each off unless given), set in the forked child before exec:
//   -c SECONDS  CPU of the whole run, polled every 10 ms from /proc; the run is
//               killed past it. RLIMIT_CPU (SECONDS rounded up, plus 1) is the
//               per-process backstop where /proc cannot be read.
//   -m MIB      RLIMIT_AS and RLIMIT_STACK of each process; PROGRAM's VmPeak
//               is polled for the report.
//   -f BYTES    RLIMIT_FSIZE: no file the run writes grows past BYTES; the
//               writer gets SIGXFSZ.
//   -n N        at most N processes of the run alive at once (counted from
//               /proc on every poll); the run is killed past it.
//   -d DIR      PROGRAM starts in DIR.
//   -p PID      the harness's pid: if the helper's parent is already another
//               process when it starts, the caller is gone and nothing runs.
// With any limit, core dumps are off (RLIMIT_CORE 0).
// Protocol on fd 3 (not passed on to PROGRAM), one line each:
//   "pid P"                        as soon as PROGRAM runs
//   "exit S U M V F" or "signal S U M V F" when the run ended: PROGRAM's exit
//       status or signal, CPU of the run in microseconds, the largest peak RSS
//       of one of its processes in KiB, PROGRAM's peak address space in KiB
//       (0 unless -m), and flags: 1 CPU limit, 2 process limit, 4 a process
//       died of SIGXFSZ, 8 stopped by a signal to the helper
//   "error E"                      PROGRAM could not be started (errno E)
// PROGRAM gets the helper's stdin, stdout, stderr and environment, SIGPIPE
// at its default, an empty signal mask and SIGKILL as its parent-death signal.
// Where prctl or /proc is missing the helper still runs PROGRAM and reports;
// it then kills only PROGRAM's process group and polls no limit itself.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

struct proc {
  pid_t pid = 0, ppid = 0;
  char state = '?';
  long long ticks = 0;  // utime + stime + cutime + cstime, clock ticks
  unsigned long long start = 0;
};

// /proc/PID/stat, or false when the process is gone.
bool read_stat(pid_t pid, proc& p) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[1024];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return false;
  buf[n] = 0;
  const char* s = std::strrchr(buf, ')');  // the command name may hold anything
  if (!s) return false;
  long long ut, st, cut, cst;
  int ppid;
  if (std::sscanf(s + 2, "%c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld %lld %lld %*d %*d %*d %*d %llu",
                  &p.state, &ppid, &ut, &st, &cut, &cst, &p.start) != 7)
    return false;
  p.pid = pid;
  p.ppid = ppid;
  p.ticks = ut + st + cut + cst;
  return true;
}

// Every process below this one, zombies included; false when /proc cannot be read.
bool descendants(std::vector<proc>& out) {
  out.clear();
  DIR* dir = opendir("/proc");
  if (!dir) return false;
  std::vector<proc> all;
  while (dirent* e = readdir(dir)) {
    proc p;
    pid_t pid = std::atoi(e->d_name);
    if (pid > 0 && read_stat(pid, p)) all.push_back(p);
  }
  closedir(dir);
  std::sort(all.begin(), all.end(), [](const proc& a, const proc& b) { return a.ppid < b.ppid; });
  std::vector<pid_t> todo{getpid()};
  while (!todo.empty()) {
    pid_t parent = todo.back();
    todo.pop_back();
    auto lo = std::lower_bound(all.begin(), all.end(), parent, [](const proc& a, pid_t v) { return a.ppid < v; });
    for (auto it = lo; it != all.end() && it->ppid == parent; ++it) {
      out.push_back(*it);
      todo.push_back(it->pid);
    }
  }
  return true;
}

// SIGKILL to `p` if it is still the process that was scanned: the pidfd
// pins the process, the start time proves it is the same one, so a pid that
// was freed and reused meanwhile is never hit. Without pidfds (old kernels)
// the start time is checked just before kill.
void kill_verified(const proc& p) {
  int fd = -1;
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
  fd = static_cast<int>(syscall(SYS_pidfd_open, p.pid, 0));
#endif
  proc now;
  if (read_stat(p.pid, now) && now.start == p.start) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
    if (fd >= 0) syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
#endif
    if (fd < 0) kill(p.pid, SIGKILL);
  }
  if (fd >= 0) close(fd);
}

long vm_peak_kb(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmPeak: %ld", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

void limit(int resource, rlim_t value) {
  rlimit old{};
  getrlimit(resource, &old);
  rlimit now{value, value};
  if (old.rlim_max != RLIM_INFINITY && old.rlim_max < value) now.rlim_cur = now.rlim_max = old.rlim_max;
  setrlimit(resource, &now);
}

struct limits {
  double cpu = 0;
  long long memory_mb = 0, file_bytes = 0;
  long processes = 0;
  const char* dir = nullptr;
  pid_t parent = 0;
  bool any() const { return cpu > 0 || memory_mb > 0 || file_bytes > 0 || processes > 0; }
};

struct run {
  limits lim;
  pid_t program = 0;
  bool program_done = false;
  int status = 0;
  long long cpu_us = 0;     // rusage of every reaped process
  long long polled_us = 0;  // largest total seen while polling
  long maxrss = 0, vm_peak = 0;
  unsigned flags = 0;
  long tick_us = 1000000 / std::max(1L, sysconf(_SC_CLK_TCK));

  void count(const rusage& ru) {
    cpu_us += (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000LL + ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
    maxrss = std::max(maxrss, ru.ru_maxrss);
  }

  // Reaps every child that has ended. Returns false once no child is left.
  bool reap() {
    for (;;) {
      siginfo_t si{};
      if (waitid(P_ALL, 0, &si, WEXITED | WNOHANG | WNOWAIT) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (si.si_pid == 0) return true;
      // PROGRAM's group dies with it; its zombie still holds the group id.
      if (si.si_pid == program && !program_done) kill(-program, SIGKILL);
      int st = 0;
      rusage ru{};
      if (wait4(si.si_pid, &st, 0, &ru) < 0) continue;
      count(ru);
      if (WIFSIGNALED(st) && WTERMSIG(st) == SIGXFSZ) flags |= 4;
      if (WIFSIGNALED(st) && WTERMSIG(st) == SIGXCPU) flags |= 1;
      if (si.si_pid == program) program_done = true, status = st;
    }
  }

  // One poll of the limits; false when one was passed.
  bool check() {
    if (lim.memory_mb > 0) vm_peak = std::max(vm_peak, vm_peak_kb(program));
    if (lim.cpu <= 0 && lim.processes <= 0) return true;
    std::vector<proc> all;
    if (!descendants(all)) return true;
    long long live_us = 0;
    long alive = 0;
    for (const proc& p : all) live_us += p.ticks * tick_us, alive += p.state != 'Z';
    polled_us = std::max(polled_us, cpu_us + live_us);
    if (lim.cpu > 0 && polled_us > lim.cpu * 1e6) return flags |= 1, false;
    if (lim.processes > 0 && alive > lim.processes) return flags |= 2, false;
    return true;
  }

  // Kills whatever is left of the run and reaps it all; never hangs.
  void end() {
    if (!program_done) kill(-program, SIGKILL), kill(program, SIGKILL);
    std::vector<proc> all;
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    timespec ms{0, 1000000};
    // Children left that /proc does not show (no /proc, or an empty one):
    // the group was killed; wait a little for it, then give up on the rest.
    int blind = 0;
    for (int round = 0; round < 3000 && reap() && blind < 100; ++round) {
      bool seen = false;
      if (descendants(all))
        for (const proc& p : all)
          if (p.state != 'Z') kill_verified(p), seen = true;
      blind = seen ? 0 : blind + 1;
      sigtimedwait(&chld, nullptr, &ms);
    }
    if (lim.cpu > 0 && std::max(cpu_us, polled_us) > lim.cpu * 1e6) flags |= 1;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  run r;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (std::strcmp(argv[i], "--") == 0) break;
    const char* v = argv[i + 1];
    switch (argv[i][1]) {
      case 'c': r.lim.cpu = std::atof(v); break;
      case 'm': r.lim.memory_mb = std::atoll(v); break;
      case 'f': r.lim.file_bytes = std::atoll(v); break;
      case 'n': r.lim.processes = std::atol(v); break;
      case 'd': r.lim.dir = v; break;
      case 'p': r.lim.parent = std::atoi(v); break;
      default: return 2;
    }
  }
  if (i < argc && std::strcmp(argv[i], "--") == 0) ++i;
  if (i >= argc || fcntl(3, F_SETFD, FD_CLOEXEC) < 0) return 2;
  char** command = argv + i;

  // Signals that end the run wait, blocked, for sigtimedwait below.
  sigset_t waited, old;
  sigemptyset(&waited);
  for (int s : {SIGCHLD, SIGUSR1, SIGTERM, SIGINT, SIGHUP}) sigaddset(&waited, s);
  sigprocmask(SIG_BLOCK, &waited, &old);
  signal(SIGPIPE, SIG_IGN);  // the harness may be gone when the report is written
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (r.lim.parent && getppid() != r.lim.parent) return 3;

  // The child reports a failed chdir or exec on a close-on-exec pipe.
  int failed[2];
  if (pipe2(failed, O_CLOEXEC)) return 2;
  r.program = fork();
  if (r.program < 0) {
    dprintf(3, "error %d\n", errno);
    return 0;
  }
  if (r.program == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (r.lim.any()) limit(RLIMIT_CORE, 0);
    if (r.lim.cpu > 0) {
      rlim_t s = static_cast<rlim_t>(std::ceil(r.lim.cpu)) + 1;
      rlimit cpu{s, s + 1};
      setrlimit(RLIMIT_CPU, &cpu);
    }
    if (r.lim.memory_mb > 0) {
      limit(RLIMIT_AS, static_cast<rlim_t>(r.lim.memory_mb) << 20);
      limit(RLIMIT_STACK, static_cast<rlim_t>(r.lim.memory_mb) << 20);
    }
    if (r.lim.file_bytes > 0) limit(RLIMIT_FSIZE, static_cast<rlim_t>(r.lim.file_bytes));
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!r.lim.dir || chdir(r.lim.dir) == 0) execve(command[0], command, environ);
    int e = errno;
    if (write(failed[1], &e, sizeof e) < 0) _exit(127);
    _exit(127);
  }
  close(failed[1]);
  int e = 0;
  ssize_t got;
  while ((got = read(failed[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  close(failed[0]);
  if (got == sizeof e) {
    while (waitpid(r.program, nullptr, 0) < 0 && errno == EINTR) {
    }
    dprintf(3, "error %d\n", e);
    return 0;
  }
  dprintf(3, "pid %d\n", static_cast<int>(r.program));

  bool polling = r.lim.cpu > 0 || r.lim.processes > 0 || r.lim.memory_mb > 0;
  timespec tick{0, 10000000};
  for (;;) {
    int sig = sigtimedwait(&waited, nullptr, polling ? &tick : nullptr);
    if (sig == SIGUSR1) break;
    if (sig == SIGTERM || sig == SIGINT || sig == SIGHUP) {
      r.flags |= 8;
      break;
    }
    r.reap();
    if (r.program_done || (polling && !r.check())) break;
  }
  r.end();

  if (!r.program_done) {  // killed in end(), so it ends; only its figures are wanted
    rusage ru{};
    while (wait4(r.program, &r.status, 0, &ru) < 0 && errno == EINTR) {
    }
    r.count(ru);
  }
  long long cpu = std::max(r.cpu_us, r.polled_us);
  bool by_signal = WIFSIGNALED(r.status);
  dprintf(3, "%s %d %lld %ld %ld %u\n", by_signal ? "signal" : "exit",
          by_signal ? WTERMSIG(r.status) : WEXITSTATUS(r.status), cpu, r.maxrss, r.vm_peak, r.flags);
  return 0;
}
