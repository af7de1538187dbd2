#include "process.hpp"
#include "tree.hpp"
#include "spawn_report.hpp"

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace pkg {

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

// The helpers of the runs in progress, for stop_all_runs: a slot holds a
// helper's pid, 0 when free, and -pid while stop_all_runs signals it. A run
// frees its slot before it reaps its helper, and waits while the slot is
// being signalled, so a signalled pid is always still the helper's.
constexpr int slots = 512;
std::atomic<pid_t> running[slots];
std::atomic<unsigned> stops{0};  // stop_all_runs calls so far
// Runs in progress, each from before its folder is made until it is
// removed: while one is, the run may still leave something behind.
std::atomic<int> in_flight{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free);

int enroll(pid_t helper) {
  for (int i = 0; i < slots; ++i) {
    pid_t none = 0;
    if (running[i].compare_exchange_strong(none, helper)) return i;
  }
  return -1;  // more runs at once than slots: this one cannot be stopped
}

void leave(int slot, pid_t helper) {
  if (slot < 0) return;
  for (pid_t mine = helper; !running[slot].compare_exchange_weak(mine, 0); mine = helper) sched_yield();
}

std::atomic<bool> sandbox_default{false};
std::string staged;              // the folder of the sandboxes' own files in the temp dir, once made
std::atomic<bool> staged_made{false};

// What every sandbox shares, found once: bwrap, whether it can make its
// namespaces here, and the read-only system part of its command line.
struct sandbox_base {
  std::string bwrap;             // "" when it cannot be used
  std::string why;               // then: the missing protection, named
  std::vector<std::string> args; // bwrap's options up to the run's own binds
  std::string staged;            // its folder of copied files ("" when none could be made)
};

// The first line of `path` names an interpreter: "#!/x/y args".
std::string interpreter(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string line;
  if (!f || !std::getline(f, line) || line.rfind("#!", 0) != 0) return "";
  size_t a = line.find_first_not_of(" \t", 2);
  if (a == std::string::npos) return "";
  return line.substr(a, line.find_first_of(" \t\r", a) - a);
}


// The strings as a null-terminated argv or envp; valid while `strings` is.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// bwrap's path, "" when it is not installed.
std::string find_bwrap() {
  for (const char* c : {"/usr/bin/bwrap", "/bin/bwrap", "/usr/local/bin/bwrap"})
    if (access(c, X_OK) == 0) return c;
  return "";
}

const char* const pkg_enter = PKG_ENTER;

// Where pkg_enter is bound in the sandbox (on bwrap's own root, made for it).
constexpr const char* enter_at = "/enter";

// bwrap's options that every run shares: namespaces and a session of its
// own, an empty environment, pkg_enter, and /usr with the /bin, /lib*
// beside it read-only (a link where the system has a link). As root bwrap
// makes no user namespace (one made by root maps the run to uid 0 outside)
// and keeps CAP_SETUID and CAP_SETGID alone, for pkg_enter to become the
// run's own uid; else bwrap's user namespace maps the run to the caller's
// uid and no capability is kept.
std::vector<std::string> system_args(const std::string& bwrap, const std::string& enter) {
  namespace fs = std::filesystem;
  std::vector<std::string> a = {bwrap, "--die-with-parent", "--new-session", "--clearenv", "--cap-drop", "ALL",
                                "--hostname", "run"};
  if (geteuid() == 0)
    a.insert(a.end(), {"--unshare-ipc", "--unshare-pid", "--unshare-net", "--unshare-uts", "--unshare-cgroup-try",
                       "--cap-add", "CAP_SETUID", "--cap-add", "CAP_SETGID"});
  else
    a.push_back("--unshare-all");
  a.insert(a.end(), {"--ro-bind", enter, enter_at, "--ro-bind", "/usr", "/usr"});
  for (const char* d : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    std::error_code ec;
    if (fs::is_symlink(d, ec))
      a.insert(a.end(), {"--symlink", fs::read_symlink(d, ec).string(), d});
    else if (fs::is_directory(d, ec))
      a.insert(a.end(), {"--ro-bind", d, d});
  }
  return a;
}

// Removes the staged folders in `tmp` (pkg-box-*, this user's) that no
// live process holds: one that was killed ran no atexit. A folder made in
// the last minute is left alone (its maker may not hold it yet).
void remove_stale_staged(const std::filesystem::path& tmp) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    struct stat st;
    if (n.rfind("pkg-box-", 0) != 0 || lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != geteuid() || st.st_mtime > time(nullptr) - 60)
      continue;
    int fd = open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::error_code gone;
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(it->path(), gone);
    if (fd >= 0) close(fd);
  }
}

// The files every sandbox binds that are not the system's, copied into a
// fresh folder of this process, pkg-box-XXXXXX in the temp dir: etc/, the
// /etc files a program needs (bound whole: one mount per run in place of one
// per file, and every mount is paid by every run), and enter, pkg_enter.
// Copied, so that what a run can read of its mounts (/proc/self/mountinfo)
// names of the machine the temp dir and a random name, neither the
// checkout nor this process's pid. This process holds an flock on the
// folder while it lives, so that one left by a process that was killed is
// found and removed by the next. "" when the folder cannot be made.
std::string stage() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A TMPDIR that names no folder would put the copy in the working folder.
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec || tmp.empty()) tmp = "/tmp";
  remove_stale_staged(tmp);
  std::string dir = (tmp / "pkg-box-XXXXXX").string();
  if (!mkdtemp(dir.data())) return "";
  int held = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // kept open: the lock lasts as this process
  if (held < 0 || flock(held, LOCK_EX) != 0) {
    if (held >= 0) close(held);
    fs::remove_all(dir, ec);
    return "";
  }
  const fs::perms open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir, open_to_all, ec);
  const fs::path etc = fs::path(dir) / "etc";
  fs::create_directory(etc, ec);
  fs::permissions(etc, open_to_all, ec);
  for (const char* f : {"ld.so.cache", "ld.so.conf", "ld.so.conf.d", "alternatives", "localtime", "passwd", "group",
                        "nsswitch.conf"})
    if (fs::exists(fs::symlink_status(fs::path("/etc") / f, ec)))
      fs::copy(fs::path("/etc") / f, etc / f, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  fs::copy_file(pkg_enter, fs::path(dir) / "enter", ec);
  fs::permissions(fs::path(dir) / "enter", open_to_all, ec);
  return dir;
}

// Where pkg_spawn -v mounts a run's device nodes, in its own mount namespace
// (hiding the machine's /dev/shm there, which no run sees anyway).
constexpr const char* devices_at = "/dev/shm";

// The run's /dev: the device nodes a program may open, not bwrap's --dev (a
// tmpfs with a dozen mounts of its own). With `made`, the read-only tmpfs
// that pkg_spawn made of them (one mount), else each node bound one by one
// on the read-only root (a mount each, and every mount is paid by every
// run). Either way the run makes no other /dev entry (and no /dev/shm:
// shared memory is not there at all).
void add_devices(std::vector<std::string>& a, bool made) {
  if (made) {
    a.insert(a.end(), {"--dev-bind", devices_at, "/dev"});
    return;
  }
  for (const char* d : {"/dev/null", "/dev/zero", "/dev/full", "/dev/random", "/dev/urandom"})
    if (access(d, F_OK) == 0) a.insert(a.end(), {"--dev-bind", d, d});
}

// Whether bwrap can make its namespaces here at all (user namespaces may be
// off): /bin/true run under `args` and a read-only root.
bool namespaces_work(const std::string& bwrap, std::vector<std::string> args) {
  args.insert(args.end(), {"--remount-ro", "/", "--", "/bin/true"});
  std::vector<char*> argv = pointers(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int st = -1;
  char* none[] = {nullptr};
  if (posix_spawn(&pid, bwrap.c_str(), &actions, nullptr, argv.data(), none) == 0)
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

const sandbox_base& base() {
  static sandbox_base b;
  static std::once_flag once;
  std::call_once(once, [] {
    b.bwrap = find_bwrap();
    if (b.bwrap.empty()) {
      b.why = "no sandbox: bwrap (bubblewrap) is not installed; the run sees the whole machine";
      return;
    }
    b.staged = stage();
    staged = b.staged;
    staged_made = true;
    std::error_code ec;
    const bool copied = !b.staged.empty() && std::filesystem::is_regular_file(b.staged + "/enter", ec);
    b.args = system_args(b.bwrap, copied ? b.staged + "/enter" : pkg_enter);
    if (!b.staged.empty()) {
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(b.staged, ec);
      });
      b.args.insert(b.args.end(), {"--ro-bind", b.staged + "/etc", "/etc"});
    }
    b.args.insert(b.args.end(), {"--proc", "/proc"});
    std::vector<std::string> probe = b.args;
    add_devices(probe, false);
    if (!namespaces_work(b.bwrap, probe)) {
      b.why = "no sandbox: bwrap cannot make its namespaces here (user namespaces off?); the run sees the whole machine";
      b.bwrap.clear();
    }
  });
  return b;
}

// PKG_SANDBOX_WITHOUT lists `what`: a test forces the degraded path.
bool without(const char* what) {
  const char* v = std::getenv("PKG_SANDBOX_WITHOUT");
  if (!v) return false;
  std::string list = std::string(",") + v + ",";
  return list.find(std::string(",") + what + ",") != std::string::npos;
}

constexpr size_t err_keep = 64 << 10;  // stderr kept of a run with an output limit
constexpr size_t tail_keep = 4 << 10;  // end of stderr kept to recognise a refused allocation

}  // namespace

void sandbox_all(bool on) { sandbox_default = on; }

void remove_sandbox_files() {
  std::error_code ec;
  if (staged_made && !staged.empty()) std::filesystem::remove_all(staged, ec);
}

int stop_all_runs() {
  int busy = in_flight.load();
  stops.fetch_add(1);
  for (auto& slot : running) {
    pid_t helper = slot.load();
    if (helper > 0 && slot.compare_exchange_strong(helper, -helper)) {
      kill(helper, SIGTERM);
      slot.store(helper);
    }
  }
  return std::max(busy, in_flight.load());
}

namespace {

std::mutex missing_lock;
std::set<std::string> missing_seen;  // every Result::missing sentence of this process's runs

const char* const pkg_spawn = PKG_SPAWN;

// The run's descriptors, all close-on-exec, so that the helper gets exactly
// the four the spawn gives it and no other program this process starts gets
// any. Each pipe is {read end, write end}. The helper's ends (in[0], out[1]
// or out_file, err[1], rep[1]) become its fds 0, 1, 2, 3, and this process
// closes its copies as soon as the helper runs, so a read end here sees its
// end of file only when nothing of the run holds the other end any more
// (out[0] at once when stdout goes to out_file). The other ends (in[1],
// out[0], err[0], rep[0]) are this process's: the watch closes each at its
// end (all input written, end of file) or when the run is over.
struct run_fds {
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, rep[2] = {-1, -1};
  int out_file = -1;  // stdout_path opened here, else -1: stdout is out[1]
  // Every end still open, closed: a run that fails before its helper runs
  // leaves none behind.
  void close_all() {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1], &rep[0], &rep[1], &out_file})
      if (*fd >= 0) close(*fd), *fd = -1;
  }
};

run_fds open_fds(const Options& options) {
  run_fds f;
  auto fail_closing = [&](const std::string& what) {
    int e = errno;
    f.close_all();
    errno = e;
    fail(what);
  };
  for (int* ends : {f.in, f.out, f.err, f.rep})
    if (pipe2(ends, O_CLOEXEC)) fail_closing("pipe");
  if (!options.stdout_path.empty()) {
    f.out_file = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f.out_file < 0) fail_closing("open " + options.stdout_path);
  }
  return f;
}

// What a sandboxed run borrows as root and hands to the next run when it is
// over, one run at a time: an empty network namespace, made here and kept
// open, and the name of a set of cgroups that pkg_spawn keeps (-G). To make
// and remove either costs a run more than any other part of its sandbox.
// Nothing of a run is left in them when they are handed on: the helper has
// killed every process of it, and with them their Unix sockets (the only
// ones pkg_enter lets a run make: no TCP connection, no TIME_WAIT); the
// run's uid has no privilege over the namespace's settings; and pkg_spawn
// starts the groups' counts again.
// Each lease also names the run's uid (and gid) on the machine: one of its
// own per lease, first_uid + K, never 0 and never the caller's.
struct lease {
  int net = -1;       // -1: none could be made
  std::string group;  // pkg-slot-PID-K
  int uid = 0;        // as root: first_uid + K; else 0 (the run is the caller, mapped by bwrap)
};

constexpr int first_uid = 61000, uids = 1000;

// What a run is, decided before anything of it starts.
struct plan {
  bool sandboxed = false;         // in bwrap's namespaces
  bool tmpfs = false;             // its folder is a capped tmpfs that pkg_spawn mounts
  bool devices = false;           // pkg_spawn makes its /dev (-v)
  int processes = 0;              // pkg_spawn's process cap; 0: none
  bool one = false;               // one process: no fork, no exec but its start (pkg_enter -1)
  std::filesystem::path scratch;  // the run's folder; empty: none
  lease held;                     // its network namespace (-N, else bwrap makes one) and kept cgroups (-G, else -g)
};

std::mutex leases_lock;
std::vector<lease> free_leases;
std::vector<std::string> groups_named;  // every group name handed out, removed at exit

// A new empty network namespace with its loopback up, as bwrap makes it; -1
// when it cannot be made. Made on a thread of its own, which ends in it.
int make_net() {
  int fd = -1;
  std::thread([&] {
    if (unshare(CLONE_NEWNET) != 0) return;
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq lo{};
    std::strcpy(lo.ifr_name, "lo");
    bool up = s >= 0 && ioctl(s, SIOCGIFFLAGS, &lo) == 0 && (lo.ifr_flags |= IFF_UP, ioctl(s, SIOCSIFFLAGS, &lo) == 0);
    if (s >= 0) close(s);
    int ns = up ? open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC) : -1;
    // Above the descriptors that start_helper moves to 0-3 first.
    if (ns >= 0) fd = fcntl(ns, F_DUPFD_CLOEXEC, 10), close(ns);
  }).join();
  return fd;
}

// At exit: pkg_spawn -X removes the kept groups of every name handed out
// (and those of runners that were killed).
void remove_groups() {
  std::lock_guard g(leases_lock);
  for (auto& name : groups_named) {
    const char* argv[] = {pkg_spawn, "-X", name.c_str(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, pkg_spawn, nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
  }
}

lease take_lease() {
  lease l;
  if (geteuid() != 0) return l;
  {
    std::lock_guard g(leases_lock);
    if (!free_leases.empty()) {
      l = free_leases.back();
      free_leases.pop_back();
      return l;
    }
    static int made = 0;
    l.uid = first_uid + made % uids;
    l.group = "pkg-slot-" + std::to_string(getpid()) + "-" + std::to_string(made++);
    if (groups_named.empty()) std::atexit(remove_groups);
    groups_named.push_back(l.group);
  }
  if (!without("netns")) l.net = make_net();
  return l;
}

// Back to the free ones after a run the helper ended and reported (`over`);
// else dropped, for a process of the run may still be in them.
void give_lease(lease l, bool over) {
  if (l.group.empty() && l.net < 0) return;
  if (!over) {
    if (l.net >= 0) close(l.net);
    return;
  }
  std::lock_guard g(leases_lock);
  free_leases.push_back(l);
}

thread_local bool probing_devices = false;  // this thread's run is the one of devices_work()

// Whether pkg_spawn -v can make a run's device nodes here and the run can
// open them: found once, by a sandboxed run that uses them (a container may
// refuse the mount or the nodes). When not, each node is bound from the
// machine's /dev instead.
bool devices_work() {
  static bool works = false;
  static std::once_flag once;
  std::call_once(once, [] {
    probing_devices = true;
    try {
      works = run("/bin/sh", "", {.args = {"-c", ": </dev/null >/dev/zero"}, .timeout = 10, .sandbox = 1}).status == 0;
    } catch (const std::exception&) {
    }
    probing_devices = false;
  });
  return works;
}

// Whether the run is sandboxed and how; each protection asked for and not
// had is named in r.missing.
plan choose(const Options& options, Result& r) {
  plan p;
  const bool sandboxed_ask = options.sandbox < 0 ? sandbox_default.load() : options.sandbox > 0;
  if (sandboxed_ask && without("bwrap"))
    r.missing.push_back("no sandbox: bwrap was turned off (PKG_SANDBOX_WITHOUT); the run sees the whole machine");
  else if (sandboxed_ask && !base().why.empty())
    r.missing.push_back(base().why);
  p.sandboxed = sandboxed_ask && r.missing.empty();
  p.tmpfs = p.sandboxed && geteuid() == 0 && !without("tmpfs");
  p.devices = p.tmpfs && (probing_devices || devices_work());
  if (p.sandboxed && without("cgroup"))
    r.missing.push_back("no cgroup (turned off by PKG_SANDBOX_WITHOUT): CPU of reaped children not counted, "
                        "process cap polled, memory as address space");
  if (p.sandboxed && !p.tmpfs)
    r.missing.push_back("no tmpfs folder (not root): the run's folder is on disk, its size and files not capped");
  // As root the run is uid 0 outside its namespace, the owner of the
  // machine's nodes; otherwise it owns none of them.
  if (p.sandboxed && geteuid() == 0 && !p.devices)
    r.missing.push_back("no /dev of its own: the machine's device nodes are bound, and the run could set their modes");
  p.processes = options.max_processes > 0 ? options.max_processes : p.sandboxed ? 256 : 0;
  p.one = options.judged && p.sandboxed && (geteuid() != 0 || without("cgroup"));
  return p;
}

// A fresh folder with an unpredictable name, under workdir_parent, else the temp dir.
std::filesystem::path make_folder(const Options& options) {
  namespace fs = std::filesystem;
  fs::path parent = options.workdir_parent.empty() ? fs::temp_directory_path() : fs::path(options.workdir_parent);
  std::string name = (parent / "pkg-run-XXXXXX").string();
  if (!mkdtemp(name.data())) fail("mkdtemp " + name);
  return name;
}

// bwrap's command line for one run, up to the program: the shared part, its
// /dev, then read-only what the program needs from outside the system
// folders (itself or its installation, its interpreter's, `readable`, the
// files its arguments name), `writable`, its folder, and the fixed
// environment.
void add_sandbox_args(const std::string& program, const Options& options, const plan& p,
                      std::vector<std::string>& argv_s) {
  namespace fs = std::filesystem;
  const sandbox_base& b = base();
  const std::string dir = p.scratch.string();
  argv_s.insert(argv_s.end(), b.args.begin(), b.args.end());
  if (p.held.net >= 0) argv_s.push_back("--share-net");  // the helper's, joined before bwrap starts
  add_devices(argv_s, p.devices);
  // The binds, after a folder (mode 0755) for each folder above them:
  // bwrap would make those 0700 and its own, which a run of another uid
  // than bwrap's cannot pass.
  std::vector<std::string> binds;
  std::set<std::string> above;
  auto bind = [&](const char* how, const std::string& p) {
    binds.insert(binds.end(), {how, p, p});
    for (fs::path d = fs::path(p).parent_path(); d.has_relative_path(); d = d.parent_path()) above.insert(d.string());
  };
  auto ro = [&](const std::string& p) { bind("--ro-bind", p); };
  auto listed = [&](const std::string& p) {
    return std::find(options.writable.begin(), options.writable.end(), p) != options.writable.end();
  };
  std::error_code ec;
  if (program[0] == '/' && !in_system(program)) ro(program);
  if (std::string i = interpreter(program); !i.empty() && i[0] == '/' && !in_system(i)) ro(i);
  for (auto& p : options.readable) ro(p);
  for (auto& a : options.args)
    if (a.size() > 1 && a[0] == '/' && !in_system(a) && !listed(a) && fs::exists(a, ec)) ro(a);
  for (auto& p : options.writable) bind("--bind", p);
  bind("--bind", dir);
  for (auto& d : above) argv_s.insert(argv_s.end(), {"--perms", "0755", "--dir", d});  // sorted: parents first
  argv_s.insert(argv_s.end(), binds.begin(), binds.end());
  argv_s.insert(argv_s.end(), {"--remount-ro", "/", "--chdir", dir, "--setenv", "PATH",
                               "/usr/local/bin:/usr/bin:/bin", "--setenv", "HOME", dir, "--setenv", "TMPDIR", dir,
                               "--setenv", "LANG", "C.UTF-8"});
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* v = std::getenv(name);
    std::string value = v ? v
                        : name[0] == 'A' ? "exitcode=86:detect_leaks=1"
                                         : "exitcode=87:halt_on_error=1:print_stacktrace=1";
    argv_s.insert(argv_s.end(), {"--setenv", name, value});
  }
  argv_s.insert(argv_s.end(), {"--", enter_at, std::to_string(p.held.uid)});
  if (p.one) argv_s.push_back("-1");
  argv_s.push_back("--");
}

// As root the run's folder (on disk, when not a tmpfs) and the `writable`
// paths become the run's uid's, the only things on the machine it owns.
void own(const plan& p, const Options& options) {
  auto give = [&](const std::string& path) {
    if (chown(path.c_str(), p.held.uid, p.held.uid) != 0) fail("chown " + path);
  };
  give(p.scratch.string());
  for (auto& w : options.writable) give(w);
}

// The program is started by pkg_spawn, a small static helper, so that its
// peak memory is its own (a child exec'd straight from this process would
// count this process's size into its ru_maxrss) and so that the whole run
// can be watched and ended (see pkg_spawn.cpp). Its command line: the limits
// it keeps, "--", bwrap and its options when sandboxed, then the program and
// its arguments.
std::vector<std::string> helper_args(const std::string& path, const Options& options, const plan& p) {
  namespace fs = std::filesystem;
  std::vector<std::string> argv_s{pkg_spawn, "-p", std::to_string(getpid())};
  auto option = [&](const char* flag, const std::string& value) { argv_s.insert(argv_s.end(), {flag, value}); };
  if (options.cpu_limit > 0) option("-c", std::to_string(options.cpu_limit));
  if (options.memory_mb > 0) option("-m", std::to_string(options.memory_mb));
  if (options.output_limit_bytes > 0) option("-f", std::to_string(options.output_limit_bytes));
  if (p.processes > 0) option("-n", std::to_string(p.processes));
  const double wall = options.wall_limit > 0                 ? options.wall_limit
                      : p.sandboxed && options.cpu_limit > 0 ? options.cpu_limit + 0.5
                                                             : 0;
  if (wall > 0) option("-W", std::to_string(wall));
  if (p.sandboxed && !without("cgroup")) p.held.group.empty() ? argv_s.push_back("-g") : option("-G", p.held.group);
  if (p.tmpfs) {
    long long bytes = options.folder_bytes > 0          ? options.folder_bytes
                      : options.output_limit_bytes > 0 ? options.output_limit_bytes
                                                       : 256LL << 20;
    option("-t", p.scratch.string());
    option("-b", std::to_string(bytes));
    option("-i", std::to_string(options.folder_files > 0 ? options.folder_files : 4096));
    if (p.held.uid > 0) option("-u", std::to_string(p.held.uid));
    if (p.devices) option("-v", devices_at);
  }
  if (options.writable_bytes > 0 && !options.writable.empty()) {
    for (auto& w : options.writable) option("-w", w);
    option("-B", std::to_string(options.writable_bytes));
    option("-F", std::to_string(options.writable_files > 0 ? options.writable_files : 4096));
  }
  if (p.held.net >= 0) option("-N", "4");  // start_helper puts it there
  if (!p.scratch.empty() && !p.sandboxed) option("-d", p.scratch.string());
  bool relative = (!p.scratch.empty() || p.sandboxed) && path.find('/') != std::string::npos && path[0] != '/';
  const std::string program = relative ? fs::absolute(path).string() : path;
  argv_s.push_back("--");
  if (p.sandboxed) add_sandbox_args(program, options, p, argv_s);
  argv_s.push_back(program);
  argv_s.insert(argv_s.end(), options.args.begin(), options.args.end());
  return argv_s;
}

// This process's environment for the helper. Sanitizer reports get exit
// statuses of their own, distinct from the programs' statuses 1 and 101,
// unless the caller configured them. A sandboxed run gets none: bwrap's
// init, inside the sandbox, keeps what it was started with, and the program
// gets the fixed one of add_sandbox_args.
std::vector<std::string> helper_env(const plan& p) {
  std::vector<std::string> env_s;
  if (p.sandboxed) return env_s;
  bool asan = false, ubsan = false;
  for (char** e = environ; *e; ++e) {
    env_s.push_back(*e);
    asan |= env_s.back().rfind("ASAN_OPTIONS=", 0) == 0;
    ubsan |= env_s.back().rfind("UBSAN_OPTIONS=", 0) == 0;
  }
  if (!asan) env_s.push_back("ASAN_OPTIONS=exitcode=86:detect_leaks=1");
  if (!ubsan) env_s.push_back("UBSAN_OPTIONS=exitcode=87:halt_on_error=1:print_stacktrace=1");
  return env_s;
}

// A helper started, or posix_spawn's error (then nothing was started).
struct helper {
  int error = 0;
  pid_t pid = 0;
  int slot = -1;  // its slot in `running`; -1: none free
  std::chrono::steady_clock::time_point start;  // just before the spawn
};

// Starts pkg_spawn with the helper's ends of `f` as its fds 0-3 (and the
// network namespace `net`, if any, as its fd 4) and enrolls
// it for stop_all_runs; a stop_all_runs that ran while it started is passed
// on to it. posix_spawn instead of fork: no copy of a large (sanitizer)
// address space. The helper leads a process group of its own, and starts
// with the signals that end a run blocked, so that one sent at once waits
// for it.
helper start_helper(const run_fds& f, int net, std::vector<std::string>& argv_s, std::vector<std::string>& env_s) {
  std::vector<char*> argv = pointers(argv_s), envp = pointers(env_s);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, f.in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, f.out_file >= 0 ? f.out_file : f.out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, f.err[1], 2);
  posix_spawn_file_actions_adddup2(&actions, f.rep[1], 3);
  if (net >= 0) posix_spawn_file_actions_adddup2(&actions, net, 4);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, blocked;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // the child sees a closed pipe as a shell would give it
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigemptyset(&blocked);
  for (int s : {SIGCHLD, SIGUSR1, SIGTERM, SIGINT, SIGHUP}) sigaddset(&blocked, s);
  posix_spawnattr_setsigmask(&attr, &blocked);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  helper h;
  h.start = std::chrono::steady_clock::now();
  unsigned epoch = stops.load();
  h.error = posix_spawn(&h.pid, pkg_spawn, &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (h.error) return h;
  h.slot = enroll(h.pid);
  if (stops.load() != epoch) kill(h.pid, SIGTERM);  // stop_all_runs ran while this one started
  return h;
}

// Keeps up to `cap` bytes of a stream in `to`; true when bytes were dropped.
bool keep(std::string& to, const char* data, size_t n, size_t cap) {
  size_t room = cap - std::min(cap, to.size());
  to.append(data, std::min(n, room));
  return n > room;
}

// The run seen from here while it goes on: feeds its stdin, drains its
// stdout, stderr and the helper's report, and tells the helper to end the
// run at the time-out or when piped stdout passes its cap. It holds this
// process's ends of the pipes, each -1 once closed; close_rest() closes
// what is still open.
class watch {
 public:
  using instant = decltype(std::chrono::steady_clock::now() + std::chrono::duration<double>());

  std::string report;  // pkg_spawn's lines
  std::string tail;    // the end of stderr

  watch(const helper& h, const run_fds& f, const std::string& input, const Options& options, Result& r)
      : pid_(h.pid),
        input_(input),
        r_(r),
        to_child_(f.in[1]),
        from_out_(f.out[0]),
        from_err_(f.err[0]),
        from_rep_(f.rep[0]),
        deadline_(h.start + std::chrono::duration<double>(options.timeout)),
        give_up_(deadline_),
        out_cap_(options.output_limit_bytes > 0 && f.out_file < 0 ? static_cast<size_t>(options.output_limit_bytes)
                                                                  : std::string::npos),
        err_cap_(options.output_limit_bytes > 0 ? err_keep : std::string::npos) {
    set_nonblocking(to_child_);
    set_nonblocking(from_out_);
    set_nonblocking(from_err_);
    set_nonblocking(from_rep_);
    if (input.empty()) close(to_child_), to_child_ = -1;
  }

  // The run is over when the helper has ended it, that is reported and
  // exited, and the program's streams are drained; or when the helper,
  // told to end the run, has not within 5 s (then it is killed, see reap).
  void until_end() {
    while (from_out_ >= 0 || from_err_ >= 0 || from_rep_ >= 0) {
      auto now = std::chrono::steady_clock::now();
      if (!ending_ && now >= deadline_) r_.timed_out = true, end_run();
      if (ending_ && now >= give_up_) break;  // the helper does not answer: killed below
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>((ending_ ? give_up_ : deadline_) - now);
      pump(static_cast<int>(std::clamp<long long>(left.count(), 1, 1000)));
    }
  }

  void close_rest() {
    for (int fd : {to_child_, from_out_, from_err_, from_rep_})
      if (fd >= 0) close(fd);
  }

 private:
  void end_run() {
    if (ending_) return;
    ending_ = true;
    kill(pid_, SIGUSR1);  // the helper is not reaped yet: the pid is its own
    give_up_ = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  }

  // Reads what is ready on the open pipes for up to `wait_ms` and feeds stdin.
  void pump(int wait_ms) {
    pollfd fds[4];
    int nfds = 0;
    for (int fd : {to_child_, from_out_, from_err_, from_rep_})
      if (fd >= 0) fds[nfds++] = {fd, static_cast<short>(fd == to_child_ ? POLLOUT : POLLIN), 0};
    int ready = poll(fds, nfds, wait_ms);
    if (ready < 0 && errno != EINTR) fail("poll");
    for (int i = 0; i < nfds && ready > 0; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == to_child_)
        feed();
      else
        take(fds[i].fd);
    }
  }

  // Writes what the pipe takes of the input; closes it when all is written
  // or the child closed its stdin.
  void feed() {
    ssize_t w = write(to_child_, input_.data() + written_, input_.size() - written_);
    if (w > 0) written_ += static_cast<size_t>(w);
    if (w < 0 && errno != EAGAIN) written_ = input_.size();  // child closed its stdin
    if (written_ == input_.size()) close(to_child_), to_child_ = -1;
  }

  // Reads one chunk of stdout, stderr or the report; closes the pipe at its
  // end of file or an error.
  void take(int fd) {
    int& open_fd = fd == from_out_ ? from_out_ : fd == from_err_ ? from_err_ : from_rep_;
    ssize_t got = read(fd, buf_, sizeof buf_);
    if (got > 0) {
      auto n = static_cast<size_t>(got);
      if (fd == from_rep_) {
        report.append(buf_, n);
      } else if (fd == from_out_) {
        if (keep(r_.out, buf_, n, out_cap_) && !r_.output_exceeded) r_.output_exceeded = true, end_run();
      } else {
        size_t before = r_.err.size();
        if (keep(r_.err, buf_, n, err_cap_)) r_.err_dropped += static_cast<long long>(n - (r_.err.size() - before));
        tail.append(buf_, n);
        if (tail.size() > 2 * tail_keep) tail.erase(0, tail.size() - tail_keep);
      }
    } else if (got == 0 || errno != EAGAIN) {
      close(fd);
      open_fd = -1;
    }
  }

  const pid_t pid_;  // the helper
  const std::string& input_;
  Result& r_;
  int to_child_, from_out_, from_err_, from_rep_;
  size_t written_ = 0;   // bytes of the input fed
  bool ending_ = false;  // the helper was told to end the run
  const instant deadline_;
  instant give_up_;  // when the helper was told to end the run: the end of waiting for it
  const size_t out_cap_, err_cap_;
  char buf_[65536];
};

// Kills the group of a helper that did not finish (it is not reaped yet, so
// the group is still its own), frees its slot before it is reaped, as
// stop_all_runs needs, and reaps it. Its wait status.
int reap(const helper& h) {
  kill(-h.pid, SIGKILL);
  leave(h.slot, h.pid);
  int wstatus = 0;
  while (waitpid(h.pid, &wstatus, 0) < 0)
    if (errno != EINTR) fail("waitpid");
  return wstatus;
}

// The last line of the helper's report (spawn_report.hpp): how the program
// ended and the run's figures, into `r`; without one, how the helper itself
// ended (`wstatus`). The memory cgroup's peak in KiB, 0 without one.
long long read_end(const std::string& report, const std::string& path, const Options& options, const plan& p,
                   int wstatus, Result& r) {
  const std::optional<spawn::End> end = spawn::end_of(report);
  if (!end) {
    // No report: the helper itself did not finish; say how it ended.
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
    return 0;
  }
  if (end->how == spawn::End::How::error) {
    r.status = 127;
    r.err = "exec " + path + ": " + std::strerror(static_cast<int>(end->value)) + "\n";
  } else {
    (end->how == spawn::End::How::exit ? r.status : r.signal) = static_cast<int>(end->value);
    // bwrap passes a death by signal S on as status 128 + S.
    if (p.sandboxed && r.status > 128 && r.status <= 128 + 64) r.signal = r.status - 128, r.status = -1;
    // The program is bwrap's child, not the helper's: a death by SIGXFSZ
    // shows only in that status.
    if (p.sandboxed && r.signal == SIGXFSZ && options.output_limit_bytes > 0) r.output_exceeded = true;
    r.sandboxed = p.sandboxed;
    r.cpu_seconds = static_cast<double>(end->cpu_us) / 1e6;
    r.max_rss_kb = static_cast<long>(end->rss_kb);
    r.vm_peak_kb = static_cast<long>(end->vm_kb);
    r.memory_peak_kb = static_cast<long>(end->peak_kb);
    if (p.tmpfs) r.workdir_largest = end->largest, r.workdir_total = end->total;
    const unsigned flags = end->flags;
    r.cpu_exceeded = options.cpu_limit > 0 && (flags & spawn::cpu_limit);
    r.processes_exceeded = p.processes > 0 && (flags & spawn::process_limit);
    r.output_exceeded |= options.output_limit_bytes > 0 && (flags & spawn::file_size);
    r.stopped = flags & spawn::stopped;
    r.wall_exceeded = flags & spawn::wall_limit;
    r.writable_exceeded = options.writable_bytes > 0 && (flags & spawn::writable_over);
    if (options.memory_mb > 0 && (flags & spawn::oom_kill)) r.memory_exceeded = true;
  }
  return end->peak_kb;
}

// memory_exceeded under memory_mb (see Result), once the run's other
// figures are in: the failures that follow a refused allocation, with a
// memory cgroup (`memory_group`) on top of its oom kill, else besides a
// peak RSS past the limit.
void judge_memory(const Options& options, bool memory_group, const std::string& tail, Result& r) {
  if (options.memory_mb <= 0) return;
  bool failed = r.signal != 0 || r.status != 0;
  bool other =
      r.timed_out || r.cpu_exceeded || r.processes_exceeded || r.output_exceeded || r.stopped || r.wall_exceeded ||
      r.writable_exceeded;
  bool bad_alloc = tail.find("std::bad_alloc") != std::string::npos;
  if (memory_group) {
    r.memory_exceeded |= failed && !other && bad_alloc;
    return;
  }
  // A judged run is run again at twice the limit for its evidence (see
  // run()), so a large mapping alone (a crash after touching 600 of 1024
  // MiB) does not make it a memory verdict; any other run takes a mapping of
  // half the limit and more as a refusal.
  long limit_kb = options.memory_mb << 10;
  bool refused = bad_alloc || (!options.judged && r.vm_peak_kb * 2 >= limit_kb);
  r.memory_exceeded = r.max_rss_kb > limit_kb || (failed && !other && refused);
}

// One run, step by step. What each way out leaves:
//  - before the helper is started (a pipe, stdout_path, the folder, the
//    program's absolute path): an exception, after the descriptors made so
//    far are closed and the folder, if made, is removed;
//  - the helper cannot be started: every descriptor closed, the folder
//    removed, status 127 and why in err;
//  - the helper cannot start the program: its "error" line, status 127;
//  - poll fails: an exception, after the run is ended (the helper's group
//    killed and reaped, its slot freed, the ends closed, the folder removed);
//  - waitpid fails: an exception, the slot freed, the folder left;
//  - every other end, a stop included (stop_all_runs or a signal to the
//    helper: it ends the run as at any end and reports it as stopped): the
//    helper has killed and reaped the run (every process of it, given /proc
//    and the subreaper) and removed its cgroup, if any (a tmpfs folder goes
//    with its mount namespace); this process's ends are closed, the helper
//    is reaped and the folder removed. A helper that did not answer within
//    5 s is killed with its group and reaped; what it had not ended of the
//    run yet is not looked for.
// A caller killed outright leaves its run's folder behind: the helper ends
// the run at its parent-death signal, and nothing removes the folder.
Result run_once(const std::string& path, const std::string& input, const Options& options) {
  struct counted {
    counted() { ++in_flight; }
    ~counted() { --in_flight; }
  } flight;
  std::signal(SIGPIPE, SIG_IGN);  // the child may stop reading before stdin is drained
  Result r;
  run_fds f = open_fds(options);
  plan p;
  std::vector<std::string> argv_s, env_s;
  try {
    p = choose(options, r);
    if (options.workdir || p.sandboxed) p.scratch = make_folder(options);
    if (p.sandboxed) p.held = take_lease();
    if (p.held.uid > 0) own(p, options);
    argv_s = helper_args(path, options, p);
    env_s = helper_env(p);
  } catch (...) {  // before anything runs: the descriptors, the folder and the namespace go
    f.close_all();
    if (!p.scratch.empty()) remove_tree(p.scratch);
    give_lease(p.held, false);
    throw;
  }

  helper h = start_helper(f, p.held.net, argv_s, env_s);
  if (h.error) {
    f.close_all();
    if (!p.scratch.empty()) remove_tree(p.scratch);
    give_lease(p.held, true);  // nothing ran
    r.status = 127;
    r.err = std::string("exec ") + pkg_spawn + ": " + std::strerror(h.error) + "\n";
    return r;
  }
  for (int fd : {f.in[0], f.out[1], f.err[1], f.rep[1], f.out_file})
    if (fd >= 0) close(fd);

  watch w(h, f, input, options, r);
  try {
    w.until_end();
  } catch (...) {  // a failed poll: the run is ended and cleared as at any end, and the error passed on
    w.close_rest();
    reap(h);
    if (!p.scratch.empty()) remove_tree(p.scratch);
    give_lease(p.held, false);
    throw;
  }
  w.close_rest();
  int wstatus = reap(h);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - h.start).count();
  if (!p.scratch.empty()) {
    TreeSizes left;
    remove_tree(p.scratch, p.tmpfs ? nullptr : &left);
    if (!p.tmpfs) r.workdir_largest = left.largest, r.workdir_total = left.total;
  }

  for (std::string& m : spawn::missing_of(w.report)) r.missing.push_back(std::move(m));
  const long long peak = read_end(w.report, path, options, p, wstatus, r);
  give_lease(p.held, spawn::ended(w.report));
  judge_memory(options, peak > 0, w.tail, r);
  return r;
}

}  // namespace

Result run(const std::string& path, const std::string& input, const Options& options) {
  Result r = run_once(path, input, options);
  // A judged run without a memory cgroup that failed under RLIMIT_AS: the
  // same run at twice the limit shows whether it touches past the limit.
  if (options.judged && options.memory_mb > 0 && r.memory_peak_kb == 0 && !r.memory_exceeded &&
      (r.signal != 0 || r.status != 0) && !r.timed_out && !r.cpu_exceeded && !r.output_exceeded && !r.stopped &&
      !r.wall_exceeded && !r.processes_exceeded && !r.writable_exceeded) {
    Options again = options;
    again.memory_mb = options.memory_mb * 2;
    again.cpu_limit = options.cpu_limit * 2;  // time to get there
    again.timeout = options.timeout * 2;
    again.wall_limit = options.wall_limit * 2;
    again.judged = false;
    Result twice = run_once(path, input, again);
    r.memory_exceeded = twice.max_rss_kb > options.memory_mb << 10;
  }
  if (!r.missing.empty()) {
    std::lock_guard g(missing_lock);
    missing_seen.insert(r.missing.begin(), r.missing.end());
  }
  return r;
}

bool in_system(const std::string& path) {
  for (const char* d : {"/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/lib32/", "/libx32/"})
    if (path.rfind(d, 0) == 0) return true;
  return false;
}

std::vector<std::string> missing_protections() {
  std::lock_guard g(missing_lock);
  return {missing_seen.begin(), missing_seen.end()};
}

std::vector<std::string> runner_files() {
  std::vector<std::string> files = {pkg_spawn, pkg_enter};
  if (std::string b = find_bwrap(); !b.empty()) files.push_back(b);
  return files;
}

}  // namespace pkg
