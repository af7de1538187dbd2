// Runs a program as a user or a judge would: stdin text and arguments in;
// stdout bytes, stderr text, exit status, time and peak memory out, with a
// time-out so that a hanging program is killed and reported instead of
// waited for, and, on request, a judge's hard limits.
//
// Every run goes through pkg_spawn (see pkg_spawn.cpp), a small static helper
// that forks the program, is the parent of the whole run (a child subreaper:
// descendants that lose their parent, even in a session of their own, come
// back to it), ends the run and reports. A run ends when the program (the
// first process) ends: then every descendant still alive is killed at once,
// so run() never waits for a leftover holding stdout, and nothing of
// the run is left afterwards. It also ends at the time-out, at a limit, or by
// stop_all_runs(). CPU time and peak memory are the run's own (see Result).
//
// The limits, all off by default, and what enforces each:
//   timeout        wall time, watched here; the helper is told to end the run.
//   cpu_limit      user+system time of ALL the run's processes together: the
//                  helper adds the rusage of every process it reaps to the
//                  /proc times of the live ones every 10 ms and kills the run
//                  past the limit. RLIMIT_CPU (limit rounded up, plus 1 s) on
//                  each process is the backstop. cpu_exceeded is also set
//                  when the final total is over the limit.
//   memory_mb      sandboxed with a memory cgroup: the touched memory of the
//                  whole run (swap included); past it the kernel kills a
//                  process (an oom kill), and only that is memory_exceeded.
//                  Otherwise RLIMIT_AS of each process: one budget for all a
//                  process maps, stack included, and the kernel refuses the
//                  request at once. Costs: a reserved but untouched mapping
//                  counts too, so sanitizer-built programs (terabytes of
//                  shadow reserved) cannot run under it; the limit is per
//                  process, max_processes bounds the rest. RLIMIT_STACK is
//                  unlimited either way: the main thread's stack grows up to
//                  the limit and a thread gets glibc's usual default stack.
//   output_limit_bytes  RLIMIT_FSIZE: no file the run writes (stdout_path, the
//                  workdir, anywhere) grows past it; the writer gets SIGXFSZ.
//                  Piped stdout is cut here at the same size. Either sets
//                  output_exceeded. With it stderr keeps its first 64 KiB; the
//                  rest is read and dropped.
//   max_processes  processes of the run alive at once, counted by the helper
//                  from /proc every 10 ms; the run is killed past it.
//                  RLIMIT_NPROC is not used: it counts all the user's
//                  processes and root ignores it. A fork burst between two
//                  polls can pass the cap briefly; it is still killed whole.
//   workdir        the program starts in a fresh empty folder (under
//                  workdir_parent, else the temp dir), removed afterwards; its
//                  files are capped by output_limit_bytes, and the largest
//                  file and the total left are reported. Relative program
//                  paths are resolved first; relative arguments are the
//                  caller's business.
//   wall_limit     wall time from the start, watched by the helper; the run
//                  is killed past it and wall_exceeded says so. Sandboxed
//                  runs with a cpu_limit get cpu_limit + 0.5 s by default.
//
// The sandbox (Options::sandbox, default sandbox_all()'s setting): the run
// happens in bubblewrap's namespaces, as a judgehost runs a submission. It
// sees a read-only file system of /usr (and the /bin, /lib* links), a few
// /etc files, /proc of its own pid namespace, a /dev of five nodes (null,
// zero, full, random, urandom: as root a read-only tmpfs of its own, else
// the machine's nodes bound), the program,
// the `readable` paths (read-only) and the `writable` ones, and its folder:
// a fresh one with an unpredictable name, capped in bytes and files (a
// tmpfs, when root), the only place it can write besides `writable`; it is
// its working folder, HOME and TMPDIR. No network, private IPC and
// /dev/shm, no capabilities, no_new_privs and a seccomp filter (see
// pkg_enter.cpp), as root a uid and gid of the run's own on the machine
// (the run's folder and `writable` are given to it; what it reads must be
// readable by others), else the caller's uid (the same inside, mapped alone), the
// environment PATH, HOME, TMPDIR, LANG=C.UTF-8 (and ASAN_/UBSAN_OPTIONS),
// fds 0, 1, 2 only. stdout_path is opened here and passed as fd 1, so the
// run cannot reach or replace it. The helper stays outside the namespaces,
// so the run cannot signal, trace or see it, and puts the run in a cgroup
// (CPU of every process, pids.max, memory). As root a run's network
// namespace and (v1) its cpuacct, pids and freezer groups are taken over
// from an earlier run of this process that has ended, never shared by two
// runs at once; the groups go when this process exits. A sandboxed run always has its
// folder and a process cap (max_processes, else 256). A program whose path
// is a script names its interpreter on the first line; a program and a
// script's interpreter outside the system folders are bound read-only as
// their files alone, never the folder that holds them (what else an
// interpreter needs, the caller names in `readable`). An argument that is
// the absolute path of an existing file or folder is bound read-only too
// (unless `writable` lists it), so a checker reads its files and a compiler
// its sources without more said. bwrap turns a death by signal S into status 128 + S;
// such a status is reported as the signal.
// A protection that cannot be had is named in Result::missing, and the run
// goes on without it: no bwrap, or bwrap cannot make namespaces (no user
// namespaces): today's unsandboxed run; no cgroup (not root, not mounted):
// CPU and the process cap polled from /proc, memory as address space; not
// root: the folder is an uncapped folder on disk; root without the tmpfs:
// the machine's device nodes are bound, and the run (uid 0 outside its
// namespace) could set their modes. PKG_SANDBOX_WITHOUT in the
// caller's environment (a comma list of "bwrap", "cgroup", "tmpfs") forces
// that for tests; "netns" there gives each run a network namespace that
// bwrap makes, in place of one of the kept ones.
//
// Where a mechanism is missing the run degrades, it never hangs: without
// /proc the helper polls nothing (RLIMIT_CPU and RLIMIT_AS still hold; the
// process cap, the CPU sum of live children and vm_peak_kb do not), and at
// the end kills only the program's process group, so descendants that left
// it live on and the run lasts until the time-out if they hold its streams;
// without the subreaper (prctl), descendants that leave the program's group
// and outlive their parent are not found either; without pidfds the helper
// checks a process's start time just before it kills it. A run with a limit
// turns core dumps off.
//
// The run does not outlive its caller: the helper has SIGTERM as its
// parent-death signal and then kills the run. Linux sends that signal when
// the *thread* that started the helper ends, so a caller must keep that
// thread alive for the run; run() does, since it waits for the end of the
// run. pkg::run may be called from several threads at once.
#pragma once

#include <string>
#include <vector>

namespace pkg {

// The whole file as bytes; throws std::runtime_error naming it when it cannot be read.
std::string read_file(const std::string& path);

struct Options {
  std::vector<std::string> args = {};  // argv[1..]
  double timeout = 60;                 // seconds of wall time before the run is killed
  std::string stdout_path = {};        // when set, stdout goes to this file instead of a pipe
  double cpu_limit = 0;                // CPU seconds of all the run's processes; 0: none
  long memory_mb = 0;                  // address space and stack of each process, MiB; 0: none
  long long output_limit_bytes = 0;    // largest file or piped stdout; 0: none
  int max_processes = 0;               // processes of the run alive at once; 0: any
  bool workdir = false;                // start in a fresh empty folder, removed afterwards
  std::string workdir_parent = {};     // where that folder is made; empty: the temp dir
  double wall_limit = 0;               // wall seconds, the helper kills past it; 0: see above
  int sandbox = -1;                    // 1: in the sandbox, 0: not, -1: sandbox_all()'s setting
  std::vector<std::string> readable = {};  // sandboxed: bound read-only at the same path
  std::vector<std::string> writable = {};  // sandboxed: bound read-write at the same path
  long long folder_bytes = 0;          // sandboxed: the folder's cap; 0: output_limit_bytes, else 256 MiB
  long folder_files = 0;               // sandboxed: files (inodes) in it; 0: 4096
  long long writable_bytes = 0;        // the `writable` folders' bytes together; 0: not bounded (see below)
  long writable_files = 0;             // and their entries, with writable_bytes; 0: 4096
  bool judged = false;                 // a judged submission: see below
};
// Options::writable_bytes: the helper adds up the file sizes and entries
// below the `writable` folders every 10 ms and once at the end, and kills
// the run past writable_bytes or writable_files (or a folder over 64 levels
// down): writable_exceeded. output_limit_bytes bounds one file; this bounds
// the folders, which are on the machine's disk, not the run's tmpfs.
// Options::judged, where no cgroup counts the run (not root, or
// PKG_SANDBOX_WITHOUT=cgroup): the sandboxed program is one process (its
// threads allowed): it can neither fork nor exec another program (see
// pkg_enter.cpp), so the CPU and memory the kernel reports of it are the
// whole run's. And a failed run under memory_mb that showed no refused
// allocation is run once more at twice the limit: memory_exceeded when that
// run's peak RSS passes memory_mb (it touches past the limit).

struct Result {
  std::string out, err;
  int status = -1;         // exit status when the program exited normally, else -1
  int signal = 0;          // the signal that ended it, else 0
  bool timed_out = false;  // killed after Options::timeout
  double seconds = 0;      // wall time
  double cpu_seconds = 0;  // user + system time of all the run's processes
  long max_rss_kb = 0;     // largest peak resident memory of one of the run's
                           // processes (the program's own, not this process's
                           // size: see pkg_spawn.cpp), in KiB
  // Set only when the limit was asked for:
  bool cpu_exceeded = false;        // the run's CPU passed cpu_limit (killed, or over at the end)
  bool memory_exceeded = false;     // see below
  bool output_exceeded = false;     // a file hit output_limit_bytes (SIGXFSZ) or stdout was cut
  bool processes_exceeded = false;  // more than max_processes at once; the run was killed
  long vm_peak_kb = 0;              // the program's peak address space, polled (memory_mb only)
  // memory_exceeded, with a memory cgroup: the kernel killed a process of
  // the run at the limit, or the program failed after "std::bad_alloc" at
  // the end of its stderr (an allocation refused). Without one: a process's
  // peak RSS passed memory_mb, or the program failed (a signal or a non-zero
  // status, not from another limit) after a refused allocation showed:
  // "std::bad_alloc" at the end of its stderr, or an address space of at
  // least half the limit (a stack overflow or a refused growth) in a run
  // that is not judged (a judged one is run again instead, above). The
  // caller judges MLE or RTE from it.
  bool wall_exceeded = false;       // killed at wall_limit
  bool writable_exceeded = false;   // the `writable` folders passed writable_bytes or writable_files
  bool stopped = false;             // ended by stop_all_runs() or a signal to the helper
  long long err_dropped = 0;        // stderr bytes read past the kept 64 KiB
  long long workdir_largest = 0;    // bytes of the largest file left in the workdir
  long long workdir_total = 0;      // bytes of all files left there
  long memory_peak_kb = 0;          // the memory cgroup's peak (all processes, tmpfs files), else 0
  bool sandboxed = false;           // it ran in bwrap's namespaces
  std::vector<std::string> missing; // protections asked for and not had, one sentence each
};

// Whether `path` lies in the system folders every sandbox shows read-only
// (/usr, and /bin, /sbin, /lib* where they are folders or links).
bool in_system(const std::string& path);

// The process-wide default of Options::sandbox (off at start). package_check
// turns it on once in main, so every run it makes is sandboxed.
void sandbox_all(bool on);

// Runs `path` (a full path) with `input` on stdin. Never hangs:
// a run still going after the time-out is killed and reported, with the
// time and memory it had used.
Result run(const std::string& path, const std::string& input, const Options& options = {});

// Ends every run in progress (and one being started at that moment): each
// returns with `stopped` set and its figures. Async-signal-safe: it only
// reads lock-free atomics and sends signals, so a caller's SIGINT/SIGTERM
// handler may call it. Runs started after it returns are not affected.
// Returns how many runs were in progress, each counted from before its
// folder is made until it is removed: 0 when none can leave anything more.
int stop_all_runs();

// Removes what this process keeps in the temp dir for its sandboxes (its
// copies of /etc files and of pkg_enter, pkg-box-*), for a process that is about to _exit: a
// sandboxed run started after it fails.
void remove_sandbox_files();

// Every protection that a run of this process asked for and did not get
// (Result::missing), each sentence once, sorted: what a report names.
std::vector<std::string> missing_protections();

// The files besides the program whose bytes decide what a run does: the
// supervisor (pkg_spawn), the run's last step inside the sandbox
// (pkg_enter, which sets its uid and system-call filter) and bwrap, when
// installed.
std::vector<std::string> runner_files();

}  // namespace pkg
