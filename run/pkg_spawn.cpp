// pkg_spawn [-c SECONDS] [-m MIB] [-f BYTES] [-n PROCESSES] [-W SECONDS] [-g | -G NAME]
//           [-t DIR -b BYTES -i FILES [-u UID] [-v DIR]] [-w DIR... -B BYTES -F FILES]
//           [-N FD] [-d DIR] [-p PARENT] [--] PROGRAM ARGS...
// pkg_spawn -X NAME
// Runs PROGRAM in a fresh process under the given limits, ends the run, and
// reports its resource use on file descriptor 3.
//
// Why a helper: Linux counts into a process's peak resident size (ru_maxrss)
// the size of the address space it had when it called exec. A child that the
// runner starts directly therefore reports at least its caller's own size.
// This helper is small and static and forks PROGRAM before it allocates
// anything, so the figure is the program's own. Being the program's parent it
// is also the one place that can see and end the whole run:
//   - It is a child subreaper: every descendant of PROGRAM whose parent dies,
//     even one that started a session of its own, is reparented to it. So
//     "no child left" (ECHILD) means no descendant left.
//   - The run ends when PROGRAM ends, when a limit is passed, or when the
//     helper gets SIGUSR1 (the runner ends it: time-out, output cap) or
//     SIGTERM, SIGINT, SIGHUP (stopped: the caller is going away; SIGTERM is
//     also its parent-death signal). Ending it kills the run's cgroup (-g),
//     PROGRAM's process group while PROGRAM's pid is still held (so the group
//     id cannot be reused), then every descendant (those its cgroup lists,
//     else those found below it in /proc), round after round, until none is
//     left, and reaps them all. Only then does it
//     report, so the runner never waits for a leftover that holds stdout.
//   - Its CPU figure is the user+system time of every process of the run:
//     with -g the cgroup's own count, which no process of the run can leave;
//     else the rusage of each one it reaps (which holds that process's
//     waited-for descendants), and, while the run goes on, those plus the
//     /proc times of the live descendants. The larger is reported (a process
//     that ignores SIGCHLD loses its children's times from its rusage).
// The runner runs a sandboxed program as PROGRAM = bwrap (see process.cpp):
// the helper stays outside bwrap's namespaces, so nothing of the run can
// signal, trace or see it, and fd 3 is closed before bwrap starts.
// Limits (each off unless given), set in the forked child before exec:
//   -c SECONDS  CPU of the whole run, polled every 10 ms; the run is killed
//               past it. RLIMIT_CPU (SECONDS rounded up, plus 1) is the
//               per-process backstop.
//   -m MIB      memory: with -g the cgroup's limit on touched memory (swap
//               included), and an oom kill in it is reported; else RLIMIT_AS
//               of each process, and the largest VmPeak and VmHWM of the
//               run's processes polled (a process killed before it was
//               waited for leaves no rusage). RLIMIT_STACK is
//               unlimited either way, so a thread gets glibc's usual default
//               stack and the main thread's stack may grow to the limit.
//   -f BYTES    RLIMIT_FSIZE: no file the run writes grows past BYTES; the
//               writer gets SIGXFSZ.
//   -n N        at most N processes of the run alive at once: with -g the
//               cgroup's pids.max (N plus bwrap's two; a fork past it fails
//               and the run is killed), else counted from /proc on every poll.
//   -W SECONDS  wall time from the start; the run is killed past it.
//   -g          the run in a cgroup of its own (v1 cpuacct, pids, freezer,
//               and memory with -m, below this process's own groups, or one
//               cgroup v2 group), removed at the end. Without cgroups (not
//               root, not mounted) the helper says so and polls /proc as
//               above.
//   -G NAME     as -g, but in v1 the cpuacct, pids and freezer groups are
//               named NAME and kept for the next run of that name (one at a
//               time): made when missing, taken when there and empty (their
//               counts start again), never removed here. Making and removing
//               a group costs a run more than the rest of its cgroup. The
//               memory group, whose pages outlive the run, is the run's own.
//   -X NAME     no run: removes the kept groups NAME, and those of runners
//               that are gone (named pkg-slot-PID-..., PID not alive).
//   -t DIR -b BYTES -i FILES  a tmpfs of BYTES and FILES inodes on DIR, in a
//               mount namespace of the helper's own (root only), so the
//               folder's cap holds whatever writes it; the largest file and
//               the total left are measured there and reported.
//   -u UID      with -t: the tmpfs's root belongs to UID (uid and gid), the
//               run's own uid on the machine when the caller is root.
//   -v DIR      with -t: the run's device nodes (null, zero, full, random,
//               urandom, as the system's, mode 0666) on a small read-only
//               tmpfs of their own mounted on DIR in that mount namespace,
//               all owned by nobody (65534), for the sandbox to bind as its
//               /dev: one mount in place of a bind per node. The run does not
//               start ("error E") when they cannot be made, nor without -t,
//               for then DIR would be the machine's own.
//   -w DIR -B BYTES -F FILES  folders on disk the run may write (each -w
//               one): the bytes (file sizes) and entries below them all,
//               polled like the limits above and once more at the end; the
//               run is killed past BYTES or FILES (or past 64 levels down).
//               RLIMIT_FSIZE (-f) bounds one file; this bounds them all.
//   -N FD       the run's network namespace: the helper joins the one open
//               on FD (root: an empty one that the runner keeps for its
//               next run) before it starts PROGRAM, and closes FD. The run
//               does not start ("error E") when it cannot join it.
//   -d DIR      PROGRAM starts in DIR.
//   -p PID      the runner's pid: if the helper's parent is already another
//               process when it starts, the caller is gone and nothing runs.
// With any limit, core dumps are off (RLIMIT_CORE 0).
// The report on fd 3 (not passed on to PROGRAM): its lines, their writers
// and the runner's readers are in spawn_report.hpp.
// PROGRAM gets the helper's stdin, stdout, stderr and environment, no other
// fd, SIGPIPE at its default, an empty signal mask and SIGKILL as its
// parent-death signal. Where prctl or /proc is missing the helper still runs
// PROGRAM and reports; it then kills only PROGRAM's process group and polls
// no limit itself.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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
#include <ctime>
#include <string>
#include <vector>

#include "spawn_report.hpp"

extern char** environ;

namespace {

namespace spawn = pkg::spawn;

// One line of the report on fd 3.
void say(const spawn::Line& l) {
  if (write(3, l.text, static_cast<size_t>(l.size)) < 0) return;  // the runner is gone: nothing to tell
}

void say_error(int e) { say(spawn::end_line({.how = spawn::End::How::error, .value = e})); }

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

// VmPeak and VmHWM (peak address space and peak resident size) of `pid`, in KiB; 0 when gone.
void vm_peaks(pid_t pid, long& peak, long& hwm) {
  peak = hwm = 0;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return;
  char line[256];
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmPeak: %ld", &peak) != 1 && std::sscanf(line, "VmHWM: %ld", &hwm) == 1) break;
  std::fclose(f);
}

// The whole file (small), or "" when it cannot be read.
std::string slurp(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
  close(fd);
  return s;
}

bool put(const std::string& path, const std::string& value) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
  close(fd);
  return ok;
}

// The number after "key " in a "key value" file such as memory.events.
long long field(const std::string& text, const char* key) {
  std::string k = std::string(key) + " ";
  for (size_t at = 0; (at = text.find(k, at)) != std::string::npos; at += k.size())
    if (at == 0 || text[at - 1] == '\n') return std::atoll(text.c_str() + at + k.size());
  return 0;
}

// The run's cgroup: one folder per v1 controller (cpuacct, pids, freezer,
// and memory for a limit), each below this process's own group of that
// controller, or one v2 group where the unified hierarchy has the
// controllers. Every process of the run starts in it and cannot leave it
// (it runs without privilege), so its CPU, peak memory and process count
// are the run's.
struct cgroup {
  bool v2 = false;
  std::string cpu, mem, pids, freezer;  // folders made here; v2: all the same
  std::string leaf;                     // "/" and the name of cpu, pids and freezer
  bool kept = false;                    // those are kept for the next run (-G)
  long long refused = 0;                // pids.events "max" when the run started

  // This process's group of `controller` from /proc/self/cgroup ("" for v2).
  static std::string own(const std::string& controller) {
    std::string t = slurp("/proc/self/cgroup");
    for (size_t at = 0; at < t.size();) {
      size_t end = t.find('\n', at);
      if (end == std::string::npos) end = t.size();
      std::string line = t.substr(at, end - at);
      at = end + 1;
      size_t a = line.find(':'), b = line.find(':', a + 1);
      if (a == std::string::npos || b == std::string::npos) continue;
      std::string names = line.substr(a, b - a + 1), want = controller;  // ":a,b:", ",a,"
      names.front() = names.back() = ',';
      want.insert(0, 1, ',').push_back(',');
      if (names.find(want) != std::string::npos) return line.substr(b + 1);
    }
    return "";
  }

  // parent/name made, or there already when `existing` may be taken.
  static std::string make(const std::string& parent, const std::string& name, bool existing = false) {
    std::string dir = parent + (parent.back() == '/' ? "" : "/") + name;
    return mkdir(dir.c_str(), 0700) == 0 || (existing && errno == EEXIST) ? dir : "";
  }

  // This process's own v1 group of `controller`, below which a run's goes.
  static std::string v1_parent(const char* controller) {
    return "/sys/fs/cgroup/" + std::string(controller) + own(controller);
  }

  // Makes the groups (with `keep`, takes the kept ones of that name) and
  // sets the limits; false (nothing left behind) when cgroups cannot be
  // used here.
  bool open(long long memory_mb, long processes, const char* keep) {
    if (geteuid() != 0) return false;
    char name[64];
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::snprintf(name, sizeof name, "pkg-run-%d-%ld", static_cast<int>(getpid()), t.tv_nsec);
    leaf = std::string("/") + name;
    std::string root = "/sys/fs/cgroup";
    std::string ctl = slurp(root + "/cgroup.controllers");
    if (ctl.find("memory") != std::string::npos && ctl.find("pids") != std::string::npos) {
      std::string t2 = slurp("/proc/self/cgroup");
      size_t at = t2.find("0::");
      if (at == std::string::npos) return false;
      std::string self = t2.substr(at + 3, t2.find('\n', at) - at - 3);
      v2 = true;
      // A v2 group with processes cannot hand controllers to new children,
      // so the run's group is a sibling: below the parent of ours.
      std::string parent = root + self.substr(0, self.rfind('/'));
      cpu = mem = pids = freezer = make(parent, name);
      if (cpu.empty()) return false;
    } else {
      // A memory group costs more to make than the others together; it is
      // made only for a limit.
      if (memory_mb > 0) mem = make(v1_parent("memory"), name);
      if (!keep || !take(keep)) {
        cpu = make(v1_parent("cpuacct"), name);
        pids = make(v1_parent("pids"), name);
        freezer = make(v1_parent("freezer"), name);
      }
      if (cpu.empty() || (memory_mb > 0 && mem.empty()) || pids.empty() || freezer.empty()) return close(), false;
    }
    if (memory_mb > 0) {
      std::string bytes = std::to_string(memory_mb << 20);
      bool ok = v2 ? put(mem + "/memory.max", bytes) && (put(mem + "/memory.swap.max", "0") || true)
                   : put(mem + "/memory.limit_in_bytes", bytes) &&
                         (put(mem + "/memory.memsw.limit_in_bytes", bytes) || true);
      if (!ok) return close(), false;
    }
    if (processes > 0 && !put(pids + "/pids.max", std::to_string(processes + 2))) return close(), false;
    if (processes <= 0 && kept && !put(pids + "/pids.max", "max")) return close(), false;
    return true;
  }

  // The kept groups `name`, made or taken: empty (a process left there by a
  // run whose helper was killed is killed now), thawed, the CPU count at 0
  // and the refused forks counted from here. False when they are not all
  // there and empty: the run then has groups of its own.
  bool take(const char* name) {
    const std::string own_leaf = leaf;
    auto refuse = [&] {
      cpu.clear(), pids.clear(), freezer.clear(), leaf = own_leaf;
      return false;
    };
    cpu = make(v1_parent("cpuacct"), name, true);
    pids = make(v1_parent("pids"), name, true);
    freezer = make(v1_parent("freezer"), name, true);
    if (cpu.empty() || pids.empty() || freezer.empty()) return refuse();
    leaf = std::string("/") + name;  // what kill_all checks a process against
    for (int i = 0; i < 100 && !procs().empty(); ++i) {
      kill_all();
      timespec ms{0, 1000000};
      nanosleep(&ms, nullptr);
    }
    bool thawed = slurp(freezer + "/freezer.state").rfind("THAWED", 0) == 0 || put(freezer + "/freezer.state", "THAWED");
    if (!procs().empty() || !thawed || !put(cpu + "/cpuacct.usage", "0")) return refuse();
    refused = field(slurp(pids + "/pids.events"), "max");
    return kept = true;
  }

  // Called in the forked child before exec: into every group.
  bool join() const {
    std::string me = std::to_string(getpid());
    for (const std::string* d : {&cpu, &mem, &pids, &freezer})
      if (!d->empty() && !put(*d + "/cgroup.procs", me)) return false;
    return true;
  }

  long long cpu_us() const {
    if (v2) return field(slurp(cpu + "/cpu.stat"), "usage_usec");
    return std::atoll(slurp(cpu + "/cpuacct.usage").c_str()) / 1000;
  }
  long long peak_kb() const {
    if (mem.empty()) return 0;
    return std::atoll(slurp(mem + (v2 ? "/memory.peak" : "/memory.max_usage_in_bytes")).c_str()) >> 10;
  }
  bool oom_killed() const {
    if (mem.empty()) return false;
    return field(slurp(mem + (v2 ? "/memory.events" : "/memory.oom_control")), "oom_kill") > 0;
  }
  bool forks_refused() const { return field(slurp(pids + "/pids.events"), "max") > refused; }

  std::vector<pid_t> procs() const {
    std::vector<pid_t> v;
    std::string t = slurp(pids + "/cgroup.procs");
    for (const char* p = t.c_str(); *p;) {
      char* end;
      long pid = std::strtol(p, &end, 10);
      if (end == p) break;
      v.push_back(static_cast<pid_t>(pid));
      p = end;
    }
    return v;
  }

  // Whether process `pid` is in the groups (every process of the run is in
  // all of them).
  bool holds(pid_t pid) const {
    return slurp("/proc/" + std::to_string(pid) + "/cgroup").find(leaf + "\n") != std::string::npos;
  }

  // Kills every process in the group. A pid listed there may end and pass
  // to another process before the kill, so each one is pinned first (a
  // pidfd), then checked to be in the group still, and signalled through
  // the pidfd: one that has ended meanwhile is not hit, nor whatever took
  // its pid. Where pidfds are missing the group is frozen instead, so that
  // none forks or exits between the listing and the kill (a freeze and a
  // thaw cost more than the rest of a run's end: each switches a kernel-wide
  // key). An empty group stays empty (only its own processes fork into it).
  void kill_all() const {
    if (v2 && put(cpu + "/cgroup.kill", "1")) return;
    std::vector<pid_t> listed = procs();
    if (listed.empty()) return;
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
    bool pinned = true;
    for (pid_t p : listed) {
      int fd = static_cast<int>(syscall(SYS_pidfd_open, p, 0));
      if (fd < 0) {
        pinned = errno == ESRCH;  // ended and reaped: nothing to kill
        if (!pinned) break;
        continue;
      }
      if (holds(p)) syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
      ::close(fd);
    }
    if (pinned) return;
#endif
    const char* state = v2 ? "/cgroup.freeze" : "/freezer.state";
    bool frozen = put(freezer + state, v2 ? "1" : "FROZEN");
    for (pid_t p : procs()) kill(p, SIGKILL);
    if (frozen) put(freezer + state, v2 ? "0" : "THAWED");
  }

  // Removes the groups once their processes are gone (reaped by then); kept
  // ones stay.
  void close() {
    for (std::string* d : {&cpu, &mem, &pids, &freezer}) {
      if (d->empty() || (kept && d != &mem)) continue;
      for (int i = 0; i < 1000 && rmdir(d->c_str()) < 0 && errno == EBUSY; ++i) {
        timespec ms{0, 1000000};
        nanosleep(&ms, nullptr);
      }
      std::string gone = *d;
      for (std::string* e : {&cpu, &mem, &pids, &freezer})
        if (*e == gone) e->clear();
    }
  }
};

// Every process below this one, zombies included; false when /proc cannot
// be read. The list costs what the run holds, not what the machine does: the
// run's cgroup lists its processes (none can leave it); without one, every
// descendant is reached from this helper through its parent's
// task/TID/children (a subreaper, it is the parent of every orphan of the
// run), each file a list the kernel holds per thread. A process that forks
// or ends while the lists are read may be missed; the callers look again,
// poll after poll and round after round. A kernel without those files has
// every process of the machine read instead.
bool descendants(std::vector<proc>& out, const cgroup* group) {
  out.clear();
  if (group) {
    for (pid_t pid : group->procs()) {
      proc p;
      if (read_stat(pid, p)) out.push_back(p);
    }
    return true;
  }
  static const bool listed = [] {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/children", static_cast<int>(getpid()));
    return access(path, R_OK) == 0;
  }();
  if (listed) {
    std::vector<pid_t> todo{getpid()};
    while (!todo.empty() && out.size() < 100000) {
      pid_t parent = todo.back();
      todo.pop_back();
      char path[64];
      std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(parent));
      DIR* dir = opendir(path);
      if (!dir) continue;  // gone meanwhile
      while (dirent* e = readdir(dir)) {
        int tid = std::atoi(e->d_name);
        if (tid <= 0) continue;
        std::string kids = slurp(std::string(path) + "/" + e->d_name + "/children");
        for (const char* c = kids.c_str(); *c;) {
          char* end;
          long pid = std::strtol(c, &end, 10);
          if (end == c) break;
          c = end;
          proc p;
          // Still the child listed, not a pid passed on meanwhile.
          if (pid > 0 && read_stat(static_cast<pid_t>(pid), p) && p.ppid == parent) {
            out.push_back(p);
            todo.push_back(p.pid);
          }
        }
      }
      closedir(dir);
    }
    return true;
  }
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

// pkg_spawn -X NAME: the kept groups NAME go, and those of runners that
// are gone (pkg-slot-PID-...). A group that still holds a process stays.
int remove_kept(const char* name) {
  for (const char* controller : {"cpuacct", "pids", "freezer"}) {
    std::string parent = cgroup::v1_parent(controller);
    rmdir((parent + "/" + name).c_str());
    DIR* dir = opendir(parent.c_str());
    if (!dir) continue;
    while (dirent* e = readdir(dir)) {
      long pid = 0;
      if (std::sscanf(e->d_name, "pkg-slot-%ld-", &pid) == 1 && pid > 0 && kill(static_cast<pid_t>(pid), 0) < 0 &&
          errno == ESRCH)
        rmdir((parent + "/" + e->d_name).c_str());
    }
    closedir(dir);
  }
  return 0;
}

// The largest file and the total bytes below `dir`.
void sizes(const std::string& dir, long long& largest, long long& total, int depth = 0) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    std::string path = dir + "/" + e->d_name;
    struct stat st{};
    if (lstat(path.c_str(), &st) < 0) continue;
    if (S_ISREG(st.st_mode)) largest = std::max<long long>(largest, st.st_size), total += st.st_size;
    if (S_ISDIR(st.st_mode) && depth < 64) sizes(path, largest, total, depth + 1);
  }
  closedir(d);
}

// Adds the sizes and the entries below `dir` to `bytes` and `entries`;
// false as soon as either passes its cap, or a folder lies over 64 levels
// down, so that a walk costs at most `files` entries.
bool tally(const std::string& dir, long long& bytes, long long& entries, long long max_bytes, long long max_entries,
           int depth = 0) {
  DIR* d = opendir(dir.c_str());
  if (!d) return true;  // gone, or not a folder: nothing below it
  bool ok = depth < 64;
  while (ok)
    if (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      std::string path = dir + "/" + e->d_name;
      struct stat st{};
      if (lstat(path.c_str(), &st) < 0) continue;
      ok = ++entries <= max_entries && (bytes += S_ISREG(st.st_mode) ? st.st_size : 0) <= max_bytes &&
           (!S_ISDIR(st.st_mode) || tally(path, bytes, entries, max_bytes, max_entries, depth + 1));
    } else {
      break;
    }
  closedir(d);
  return ok;
}

// The device nodes a program may open, as the system has them, on a tmpfs
// mounted on `dir` (in this helper's own mount namespace): made here, by
// root outside any user namespace, a node can be opened from the sandbox's
// user namespace (one made there cannot); bound, the tmpfs stays read-only
// and its nodes' owner, nobody, is not the run's, so the run can change
// neither the folder nor a node. False, with errno, when that fails.
bool make_devices(const char* dir) {
  constexpr uid_t nobody = 65534;
  static const char* const names[] = {"null", "zero", "full", "random", "urandom"};
  dev_t rdev[5];
  for (int i = 0; i < 5; ++i) {
    struct stat st{};
    if (stat((std::string("/dev/") + names[i]).c_str(), &st) < 0) return false;
    if (!S_ISCHR(st.st_mode)) return errno = ENODEV, false;
    rdev[i] = st.st_rdev;
  }
  if (mount("tmpfs", dir, "tmpfs", MS_NOSUID | MS_NOEXEC, "size=4k,nr_inodes=16,mode=0555") < 0) return false;
  for (int i = 0; i < 5; ++i) {
    std::string node = std::string(dir) + "/" + names[i];
    if (mknod(node.c_str(), S_IFCHR | 0666, rdev[i]) < 0 || chmod(node.c_str(), 0666) < 0 ||
        chown(node.c_str(), nobody, nobody) < 0)
      return false;
  }
  return chown(dir, nobody, nobody) == 0 &&
         mount(nullptr, dir, nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NOEXEC, nullptr) == 0;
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
  double wall = 0;
  bool cgroups = false;
  const char* tmpfs = nullptr;  // -t
  long long tmpfs_bytes = 0, tmpfs_files = 0;
  long owner = -1;                // -u
  const char* devices = nullptr;  // -v
  const char* keep = nullptr;     // -G
  std::vector<const char*> watched;  // -w
  long long watched_bytes = 0, watched_files = 0;  // -B, -F
  int net = -1;                   // -N
  const char* dir = nullptr;
  pid_t parent = 0;
  bool any() const { return cpu > 0 || memory_mb > 0 || file_bytes > 0 || processes > 0 || wall > 0; }
  bool polled() const { return cpu > 0 || processes > 0 || memory_mb > 0 || wall > 0 || !watched.empty(); }
};

struct run {
  limits lim;
  cgroup group;
  bool grouped = false;  // the run is in `group`
  timespec started{};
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
      if (WIFSIGNALED(st) && WTERMSIG(st) == SIGXFSZ) flags |= spawn::file_size;
      if (WIFSIGNALED(st) && WTERMSIG(st) == SIGXCPU) flags |= spawn::cpu_limit;
      if (si.si_pid == program) program_done = true, status = st;
    }
  }

  // The -w folders hold no more than -B bytes and -F entries.
  bool within_watched() const {
    long long bytes = 0, entries = 0;
    for (const char* d : lim.watched)
      if (!tally(d, bytes, entries, lim.watched_bytes, lim.watched_files)) return false;
    return true;
  }

  // One poll of the limits; false when one was passed.
  bool check() {
    if (lim.wall > 0) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      if ((now.tv_sec - started.tv_sec) + (now.tv_nsec - started.tv_nsec) / 1e9 > lim.wall) return flags |= spawn::wall_limit, false;
    }
    if (!within_watched()) return flags |= spawn::writable_over, false;
    if (grouped) {
      polled_us = std::max(polled_us, group.cpu_us());
      if (lim.cpu > 0 && polled_us > lim.cpu * 1e6) return flags |= spawn::cpu_limit, false;
      if (lim.processes > 0 && group.forks_refused()) return flags |= spawn::process_limit, false;
      return true;
    }
    if (lim.cpu <= 0 && lim.processes <= 0 && lim.memory_mb <= 0) return true;
    std::vector<proc> all;
    if (!descendants(all, nullptr)) return true;
    long long live_us = 0;
    long alive = 0;
    for (const proc& p : all) {
      live_us += p.ticks * tick_us, alive += p.state != 'Z';
      // The run's processes' peaks, seen while they live: one killed
      // before its parent waited for it leaves no rusage.
      long peak = 0, hwm = 0;
      if (lim.memory_mb > 0 && p.state != 'Z') vm_peaks(p.pid, peak, hwm);
      vm_peak = std::max(vm_peak, peak), maxrss = std::max(maxrss, hwm);
    }
    polled_us = std::max(polled_us, cpu_us + live_us);
    if (lim.cpu > 0 && polled_us > lim.cpu * 1e6) return flags |= spawn::cpu_limit, false;
    if (lim.processes > 0 && alive > lim.processes) return flags |= spawn::process_limit, false;
    return true;
  }

  // Kills whatever is left of the run and reaps it all; never hangs.
  void end() {
    if (grouped) group.kill_all();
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
      if (grouped) group.kill_all();
      bool seen = false;
      if (descendants(all, grouped ? &group : nullptr))
        for (const proc& p : all)
          if (p.state != 'Z') kill_verified(p), seen = true;
      blind = seen ? 0 : blind + 1;
      sigtimedwait(&chld, nullptr, &ms);
    }
    if (grouped) {
      polled_us = std::max(polled_us, group.cpu_us());
      if (lim.processes > 0 && group.forks_refused()) flags |= spawn::process_limit;
      if (lim.memory_mb > 0 && group.oom_killed()) flags |= spawn::oom_kill;
    }
    if (lim.cpu > 0 && std::max(cpu_us, polled_us) > lim.cpu * 1e6) flags |= spawn::cpu_limit;
    if (!within_watched()) flags |= spawn::writable_over;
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
      case 'W': r.lim.wall = std::atof(v); break;
      case 'g': r.lim.cgroups = true, --i; break;  // takes no value
      case 'G': r.lim.cgroups = true, r.lim.keep = v; break;
      case 'X': return remove_kept(v);
      case 't': r.lim.tmpfs = v; break;
      case 'b': r.lim.tmpfs_bytes = std::atoll(v); break;
      case 'i': r.lim.tmpfs_files = std::atoll(v); break;
      case 'u': r.lim.owner = std::atol(v); break;
      case 'v': r.lim.devices = v; break;
      case 'w': r.lim.watched.push_back(v); break;
      case 'B': r.lim.watched_bytes = std::atoll(v); break;
      case 'F': r.lim.watched_files = std::atoll(v); break;
      case 'N': r.lim.net = std::atoi(v); break;
      case 'd': r.lim.dir = v; break;
      case 'p': r.lim.parent = std::atoi(v); break;
      default: return 2;
    }
  }
  if (i < argc && std::strcmp(argv[i], "--") == 0) ++i;
  if (i >= argc || fcntl(3, F_SETFD, FD_CLOEXEC) < 0 || (r.lim.net >= 0 && r.lim.net <= 3)) return 2;
  char** command = argv + i;

  // Signals that end the run wait, blocked, for sigtimedwait below.
  sigset_t waited, old;
  sigemptyset(&waited);
  for (int s : {SIGCHLD, SIGUSR1, SIGTERM, SIGINT, SIGHUP}) sigaddset(&waited, s);
  sigprocmask(SIG_BLOCK, &waited, &old);
  signal(SIGPIPE, SIG_IGN);  // the runner may be gone when the report is written
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (r.lim.parent && getppid() != r.lim.parent) return 3;

  // The capped folder: a tmpfs that only this helper's mount namespace (and
  // the sandbox made from it) sees; it goes when the namespace does.
  if (r.lim.tmpfs) {
    char opts[160];
    int n = std::snprintf(opts, sizeof opts, "size=%lld,nr_inodes=%lld,mode=0755", r.lim.tmpfs_bytes,
                          r.lim.tmpfs_files);
    if (r.lim.owner > 0) std::snprintf(opts + n, sizeof opts - n, ",uid=%ld,gid=%ld", r.lim.owner, r.lim.owner);
    if (unshare(CLONE_NEWNS) < 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) < 0 ||
        mount("tmpfs", r.lim.tmpfs, "tmpfs", MS_NOSUID | MS_NODEV, opts) < 0) {
      char what[160];
      std::snprintf(what, sizeof what, "tmpfs folder (%s): its size and files are not capped", std::strerror(errno));
      say(spawn::missing_line(what));
      r.lim.tmpfs = nullptr;
    }
  }
  if (r.lim.net >= 0) {
    int joined = setns(r.lim.net, CLONE_NEWNET);
    int e = errno;
    close(r.lim.net);
    if (joined < 0) {
      say_error(e);
      return 0;
    }
  }
  if (r.lim.devices && (!r.lim.tmpfs || !make_devices(r.lim.devices))) {
    say_error(r.lim.tmpfs ? errno : EPERM);
    return 0;
  }
  if (r.lim.cgroups) {
    r.grouped = r.group.open(r.lim.memory_mb, r.lim.processes, r.lim.keep);
    if (!r.grouped)
      say(spawn::missing_line("cgroup: CPU of reaped children not counted, process cap polled, memory as address space"));
  }
  clock_gettime(CLOCK_MONOTONIC, &r.started);

  // The child reports a failed chdir or exec on a close-on-exec pipe.
  int failed[2];
  if (pipe2(failed, O_CLOEXEC)) return 2;
  r.program = fork();
  if (r.program < 0) {
    say_error(errno);
    r.group.close();
    return 0;
  }
  if (r.program == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (r.grouped && !r.group.join()) {
      int e = errno;
      if (write(failed[1], &e, sizeof e) < 0) _exit(127);
      _exit(127);
    }
    if (r.lim.any()) limit(RLIMIT_CORE, 0);
    if (r.lim.cpu > 0) {
      rlim_t s = static_cast<rlim_t>(std::ceil(r.lim.cpu)) + 1;
      rlimit cpu{s, s + 1};
      setrlimit(RLIMIT_CPU, &cpu);
    }
    if (r.lim.memory_mb > 0) {
      if (!r.grouped) limit(RLIMIT_AS, static_cast<rlim_t>(r.lim.memory_mb) << 20);
      limit(RLIMIT_STACK, RLIM_INFINITY);
    }
    if (r.lim.file_bytes > 0) limit(RLIMIT_FSIZE, static_cast<rlim_t>(r.lim.file_bytes));
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Nothing but 0, 1 and 2 (and the close-on-exec pipe) reaches PROGRAM,
    // whatever the caller's other threads left open.
    // close_range (Linux 5.9) reaches every descriptor, however high; where
    // it is missing, the first 64 Ki are closed one by one.
    const unsigned keep = static_cast<unsigned>(failed[1]);
    if ((keep > 3 && syscall(SYS_close_range, 3u, keep - 1, 0u) != 0) ||
        syscall(SYS_close_range, keep + 1, ~0u, 0u) != 0)
      for (int fd = 3; fd < 65536; ++fd)
        if (fd != failed[1]) close(fd);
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
    say_error(e);
    r.group.close();
    return 0;
  }
  say(spawn::pid_line(r.program));

  bool polling = r.lim.polled();
  timespec tick{0, 10000000};
  for (;;) {
    int sig = sigtimedwait(&waited, nullptr, polling ? &tick : nullptr);
    if (sig == SIGUSR1) break;
    if (sig == SIGTERM || sig == SIGINT || sig == SIGHUP) {
      r.flags |= spawn::stopped;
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
  long long largest = 0, total = 0, peak = r.grouped ? r.group.peak_kb() : 0;
  if (r.lim.tmpfs) sizes(r.lim.tmpfs, largest, total);
  r.group.close();
  bool by_signal = WIFSIGNALED(r.status);
  say(spawn::end_line({.how = by_signal ? spawn::End::How::signal : spawn::End::How::exit,
                        .value = by_signal ? WTERMSIG(r.status) : WEXITSTATUS(r.status),
                        .cpu_us = cpu,
                        .rss_kb = r.maxrss,
                        .vm_kb = r.vm_peak,
                        .flags = r.flags,
                        .largest = largest,
                        .total = total,
                        .peak_kb = peak}));
  return 0;
}
