// pkg_enter UID [-1] -- PROGRAM ARGS...
// The last step into the sandbox: bwrap starts this, inside the run's
// namespaces, and it turns itself into the run's program after making it
// nobody in particular:
//   - UID > 0 (the caller is root: bwrap runs without a user namespace and
//     keeps only CAP_SETUID and CAP_SETGID for this step): the uid and gid
//     become UID, with no supplementary group. Leaving uid 0 clears every
//     capability, so the program is an unprivileged user of the machine,
//     one that owns nothing outside its folder. UID 0: the caller is not
//     root, bwrap's user namespace already maps the run to the caller's
//     own uid and dropped every capability.
//   - no_new_privs: no exec gains a privilege (set-uid files, file caps).
//   - a seccomp filter refuses, with EPERM, the calls a contest program never
//     needs and that reach past its own process: Docker's default profile's
//     deny list (every call it allows only with a capability, or never):
//     mounts and the new mount API, pivot_root, swapon/off, reboot, kexec,
//     module loading, keyrings, bpf, perf_event_open, userfaultfd,
//     io_uring, ptrace, process_vm_readv/writev, kcmp, pidfd_getfd,
//     open_by_handle_at, name_to_handle_at, clock and time setting, acct,
//     quotactl, iopl/ioperm, lookup_dcookie, sysfs, ustat, uselib; plus
//     unshare, setns and namespace flags on clone (no namespace of its
//     own: no user namespace whose root could mount or own a cgroup
//     hierarchy). clone3 gets ENOSYS (its flags sit behind a pointer the
//     filter cannot read), so glibc falls back to clone; threads (clone
//     with CLONE_THREAD) and plain forks pass. socket() of any family but
//     AF_UNIX gets EAFNOSUPPORT: a program needs no network, and a
//     connection's buffers are kernel memory outside the run's memory
//     count (loopback TCP could park hundreds of MiB there); so the run's
//     network namespace, kept from run to run as root, holds nothing of it.
//     A call of another ABI (i386, x32) kills the process: the filter
//     speaks the native one only.
//   - -1 (one process: a judged run that no cgroup counts): the program
//     starts no process. fork, vfork and clone without CLONE_THREAD get
//     EPERM (threads pass: their CPU and memory are the process's own, which
//     the kernel reports whole); execve and execveat go to a listener
//     (seccomp user notification) that a thread of this process holds. It
//     lets the first one through, this process's own exec of PROGRAM, and
//     ends; that exec closes the listener (it is close-on-exec) and kills
//     the thread, and with no listener left the kernel answers every later
//     exec with ENOSYS. So the program itself starts (an interpreter given
//     as PROGRAM, or a script the kernel hands to its #! interpreter, is one
//     exec) and it can run nothing else. PROGRAM is looked up on PATH here,
//     before the filter, so that one exec is the one that starts it.
// Refused means an error return, so a program that tries learns nothing it
// can use and goes on. Any step that fails ends here with status 127 and a
// line on stderr: the program never runs with less than all of them.
#include <errno.h>
#include <grp.h>
#include <pthread.h>
#include <seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void die(const char* what, int e) {
  std::fprintf(stderr, "pkg_enter: %s: %s\n", what, std::strerror(e));
  _exit(127);
}

// Calls refused with EPERM; a name unknown to this libseccomp or kernel ABI is skipped.
const char* const refused[] = {
    "mount", "umount", "umount2", "pivot_root", "fsopen", "fsconfig", "fsmount", "fspick", "move_mount",
    "open_tree", "mount_setattr", "swapon", "swapoff", "reboot", "kexec_load", "kexec_file_load",
    "init_module", "finit_module", "delete_module", "create_module", "query_module", "get_kernel_syms",
    "add_key", "request_key", "keyctl", "bpf", "perf_event_open", "userfaultfd", "io_uring_setup",
    "io_uring_enter", "io_uring_register", "ptrace", "process_vm_readv", "process_vm_writev", "kcmp",
    "pidfd_getfd", "open_by_handle_at", "name_to_handle_at", "settimeofday", "clock_settime", "clock_adjtime",
    "adjtimex", "stime", "acct", "quotactl", "quotactl_fd", "iopl", "ioperm", "lookup_dcookie", "sysfs",
    "_sysctl", "ustat", "uselib", "nfsservctl", "vm86", "vm86old", "unshare", "setns", "vhangup",
    "fanotify_init", "syslog",
};

// The filter, loaded; with `one`, the listener of its exec notifications
// (close-on-exec), else -1.
int filter(bool one) {
  scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
  if (!ctx) die("seccomp_init", ENOMEM);
  int rc = 0;
  for (const char* name : refused) {
    int nr = seccomp_syscall_resolve_name(name);
    if (nr != __NR_SCMP_ERROR && (rc = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), nr, 0)) < 0) die(name, -rc);
  }
  static const scmp_datum_t namespaces[] = {CLONE_NEWNS,  CLONE_NEWUSER,   CLONE_NEWPID, CLONE_NEWNET,
                                            CLONE_NEWIPC, CLONE_NEWUTS,    CLONE_NEWCGROUP,
                                            0x80 /* CLONE_NEWTIME */};
  for (scmp_datum_t flag : namespaces)
    if ((rc = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                               SCMP_A0(SCMP_CMP_MASKED_EQ, flag, flag))) < 0)
      die("clone rule", -rc);
  if ((rc = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0)) < 0) die("clone3 rule", -rc);
  if ((rc = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EAFNOSUPPORT), SCMP_SYS(socket), 1,
                             SCMP_A0(SCMP_CMP_NE, AF_UNIX))) < 0)
    die("socket rule", -rc);
  if (one) {
    for (int nr : {SCMP_SYS(fork), SCMP_SYS(vfork)})
      if (nr != __NR_SCMP_ERROR && (rc = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), nr, 0)) < 0) die("fork rule", -rc);
    if ((rc = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                               SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0))) < 0)
      die("clone rule", -rc);
    for (int nr : {SCMP_SYS(execve), SCMP_SYS(execveat)})
      if ((rc = seccomp_rule_add(ctx, SCMP_ACT_NOTIFY, nr, 0)) < 0) die("exec rule", -rc);
  }
  if ((rc = seccomp_load(ctx)) < 0) die("seccomp_load", -rc);
  int listener = -1;
  if (one && (listener = seccomp_notify_fd(ctx)) < 0) die("seccomp_notify_fd", -listener);
  seccomp_release(ctx);
  return listener;
}

// The listener's thread: lets the first exec through, then ends.
void* first_exec(void* fd) {
  seccomp_notif* req = nullptr;
  seccomp_notif_resp* resp = nullptr;
  int listener = static_cast<int>(reinterpret_cast<intptr_t>(fd));
  if (seccomp_notify_alloc(&req, &resp) != 0) return nullptr;  // no answer: the exec waits, bwrap's end ends it
  while (seccomp_notify_receive(listener, req) != 0)
    if (errno != EINTR) return nullptr;
  resp->id = req->id;
  resp->val = 0;
  resp->error = 0;
  resp->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
  seccomp_notify_respond(listener, resp);
  return nullptr;
}

// PROGRAM's path: itself when it holds a slash, else the first executable
// of that name on PATH, as execvp looks (or PROGRAM, to fail on exec).
std::string on_path(const char* program) {
  if (std::strchr(program, '/')) return program;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(at, end - at);
    std::string p = (dir.empty() ? "." : dir) + "/" + program;
    if (access(p.c_str(), X_OK) == 0) return p;
    at = end + 1;
  }
  return program;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool one = argc > 2 && std::strcmp(argv[2], "-1") == 0;
  if (one) argv[2] = argv[1], ++argv, --argc;  // the rest as without -1
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: pkg_enter UID [-1] -- PROGRAM ARGS...\n");
    return 127;
  }
  char* end = nullptr;
  long uid = std::strtol(argv[1], &end, 10);
  if (*end || uid < 0 || uid > 0x7fffffff) die("uid", EINVAL);
  if (uid > 0) {
    if (setgroups(0, nullptr) < 0) die("setgroups", errno);
    if (setresgid(static_cast<gid_t>(uid), static_cast<gid_t>(uid), static_cast<gid_t>(uid)) < 0)
      die("setresgid", errno);
    if (setresuid(static_cast<uid_t>(uid), static_cast<uid_t>(uid), static_cast<uid_t>(uid)) < 0)
      die("setresuid", errno);
  }
  if (geteuid() == 0) die("uid 0", EPERM);  // root is never the run
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) < 0) die("no_new_privs", errno);
  if (!one) {
    filter(false);
    execvp(argv[3], argv + 3);
    die(argv[3], errno);
  }
  const std::string program = on_path(argv[3]);
  int listener = filter(true);
  pthread_t t;
  if (int e = pthread_create(&t, nullptr, first_exec, reinterpret_cast<void*>(static_cast<intptr_t>(listener))))
    die("pthread_create", e);
  execv(program.c_str(), argv + 3);
  die(argv[3], errno);
}
