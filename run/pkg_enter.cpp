// pkg_enter UID -- PROGRAM ARGS...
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
// Refused means an error return, so a program that tries learns nothing it
// can use and goes on. Any step that fails ends here with status 127 and a
// line on stderr: the program never runs with less than all of them.
#include <errno.h>
#include <grp.h>
#include <seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void filter() {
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
  if ((rc = seccomp_load(ctx)) < 0) die("seccomp_load", -rc);
  seccomp_release(ctx);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: pkg_enter UID -- PROGRAM ARGS...\n");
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
  filter();
  execvp(argv[3], argv + 3);
  die(argv[3], errno);
}
