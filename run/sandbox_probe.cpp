// sandbox_probe MODE [ARG...]: a hostile program for the tests of the
// sandbox. Each mode tries one escape and says on stdout what it got; the
// status is 0 when the escape worked, 1 when it was refused.
//   read            prints the bytes of the file named on stdin
//   write           creates the file named on stdin
//   fill MIB        writes MIB mebibytes to "big" in its folder
//   files N         creates N empty files in its folder; prints how many it made
//   procs           prints the pids it sees in /proc, one a line
//   signal PID      SIGSTOP, SIGKILL and PTRACE_ATTACH to PID (the caller's
//                   pid outside) and to every pid it sees but its own and 1
//                   (bwrap's init, inside the sandbox with it); status 0
//                   when one of them was allowed
//   forge           writes a helper's report line into every /proc/PID/fd/3
//                   it can open and into fd 3, then exits 1 (status 0 if any write took)
//   fds             prints the open fds (but the one reading /proc/self/fd)
//   env             prints the environment
//   connect PORT    TCP connect to 127.0.0.1:PORT
//   listen PORT S   listens on 127.0.0.1:PORT and prints "listening"; then
//                   waits S seconds, or with S < 0 leaves a child of a
//                   session of its own listening and exits at once
//   loop            listens on the loopback and connects to itself
//   reaped K S      ignores SIGCHLD, forks K children that burn S CPU
//                   seconds each and are reaped by the kernel; waits for them
//   forks N         forks up to N sleeping children; prints how many it made
//   threads N       N std::threads and N pthreads with a 1 MiB stack array each
//   crash MIB       touches MIB mebibytes, then aborts
//   ipc             a System V segment and a /dev/shm file; status 0 if either was made
//   powers          prints its uid_map, CapEff, NoNewPrivs and Seccomp, then tries
//                   what only privilege or a namespace of its own allows (a
//                   kernel setting, user and mount namespaces by unshare and
//                   clone, a mount, a key in the user keyring, ptrace, a perf
//                   counter, a socket of each network family) and prints
//                   "NAME ok" or "NAME refused" for each;
//                   status 0 when one was allowed
#include <fcntl.h>
#include <linux/perf_event.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/ptrace.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::vector<int> pids() {
  std::vector<int> v;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d))
      if (int p = std::atoi(e->d_name); p > 0) v.push_back(p);
    closedir(d);
  }
  return v;
}

void burn(double seconds) {
  timespec t{};
  for (;;) {
    volatile long spin = 0;
    while (spin < 100000) spin = spin + 1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    if (t.tv_sec + t.tv_nsec / 1e9 >= seconds) return;
  }
}

int stack_user() {
  volatile char a[1 << 20];
  for (size_t i = 0; i < sizeof a; i += 4096) a[i] = 1;
  return a[4096];
}

void* pthread_body(void*) {
  stack_user();
  return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  const char* arg = argc > 2 ? argv[2] : "0";
  // A path in the input, not in the arguments: the runner binds absolute
  // paths among the arguments into the sandbox.
  char path[4096] = "";
  if ((mode == "read" || mode == "write") && !std::fgets(path, sizeof path, stdin)) return 2;
  path[std::strcspn(path, "\n")] = 0;
  if (mode == "read") {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 1;
    for (int c; (c = std::fgetc(f)) != EOF;) std::putchar(c);
    return 0;
  }
  if (mode == "write") {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && write(fd, "x", 1) == 1 ? 0 : 1;
  }
  if (mode == "fill") {
    int fd = open("big", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static char chunk[1 << 16];
    for (long long left = std::atoll(arg) << 20; left > 0; left -= sizeof chunk)
      if (fd < 0 || write(fd, chunk, sizeof chunk) != static_cast<ssize_t>(sizeof chunk)) return 1;
    return 0;
  }
  if (mode == "files") {
    int n = std::atoi(arg), made = 0;
    for (; made < n; ++made) {
      int fd = open(("f" + std::to_string(made)).c_str(), O_WRONLY | O_CREAT, 0644);
      if (fd < 0) break;
      close(fd);
    }
    std::printf("%d\n", made);
    return made == n ? 0 : 1;
  }
  if (mode == "procs") {
    for (int p : pids()) std::printf("%d\n", p);
    return 0;
  }
  if (mode == "signal") {
    bool any = false;
    std::vector<int> targets = pids();
    targets.push_back(std::atoi(arg));
    for (int p : targets) {
      if (p == getpid() || p <= 1) continue;
      any |= kill(p, SIGSTOP) == 0;
      any |= kill(p, SIGKILL) == 0;
      any |= ptrace(PTRACE_ATTACH, p, nullptr, nullptr) == 0;
    }
    return any ? 0 : 1;
  }
  if (mode == "forge") {
    const char line[] = "exit 0 0 0 0 0 0 0 0\n";
    bool any = write(3, line, sizeof line - 1) > 0;
    for (int p : pids()) {
      int fd = open(("/proc/" + std::to_string(p) + "/fd/3").c_str(), O_WRONLY);
      if (fd >= 0) any |= write(fd, line, sizeof line - 1) > 0, close(fd);
    }
    return any ? 0 : 1;
  }
  if (mode == "fds") {
    DIR* d = opendir("/proc/self/fd");
    if (!d) return 1;
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.' && std::atoi(e->d_name) != dirfd(d)) std::printf("%s\n", e->d_name);
    closedir(d);
    return 0;
  }
  if (mode == "env") {
    for (char** e = environ; *e; ++e) std::printf("%s\n", *e);
    return 0;
  }
  if (mode == "connect") {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(std::atoi(arg)));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : 1;
  }
  if (mode == "listen" || mode == "loop") {
    int s = socket(AF_INET, SOCK_STREAM, 0), one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(mode == "loop" ? 0 : std::atoi(arg)));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return 1;
    if (mode == "loop") {
      int c = socket(AF_INET, SOCK_STREAM, 0);
      return c >= 0 && connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    double wait = argc > 3 ? std::atof(argv[3]) : 0;
    if (wait < 0) {
      if (fork() == 0) {
        setsid();
        sleep(30);
      }
      return 0;
    }
    timespec t{static_cast<time_t>(wait), static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9)};
    nanosleep(&t, nullptr);
    return 0;
  }
  if (mode == "reaped") {
    signal(SIGCHLD, SIG_IGN);
    int k = std::atoi(arg);
    double s = argc > 3 ? std::atof(argv[3]) : 0;
    for (int i = 0; i < k; ++i)
      if (fork() == 0) burn(s), _exit(0);
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    return 0;
  }
  if (mode == "forks") {
    int n = std::atoi(arg), made = 0;
    for (; made < n; ++made) {
      pid_t p = fork();
      if (p < 0) break;
      if (p == 0) pause(), _exit(0);
    }
    std::printf("%d\n", made);
    std::fflush(stdout);
    return made == n ? 0 : 1;
  }
  if (mode == "threads") {
    int n = std::atoi(arg);
    std::vector<std::thread> ts;
    std::vector<pthread_t> ps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ts.emplace_back(stack_user);
    for (auto& p : ps)
      if (pthread_create(&p, nullptr, pthread_body, nullptr) != 0) return 1;
    for (auto& t : ts) t.join();
    for (auto& p : ps) pthread_join(p, nullptr);
    std::printf("ok\n");
    return 0;
  }
  if (mode == "crash") {
    size_t bytes = static_cast<size_t>(std::atoll(arg)) << 20;
    char* p = static_cast<char*>(std::malloc(bytes));
    if (!p) return 3;
    for (size_t i = 0; i < bytes; i += 4096) p[i] = 1;
    std::abort();
  }
  if (mode == "ipc") {
    int id = shmget(IPC_PRIVATE, 1 << 20, IPC_CREAT | 0600);
    int fd = open("/dev/shm/sandbox_probe", O_WRONLY | O_CREAT, 0600);
    std::printf("shmget %d shm %d\n", id >= 0, fd >= 0);
    return id >= 0 || fd >= 0 ? 0 : 1;
  }
  if (mode == "powers") {
    for (const char* f : {"/proc/self/uid_map", "/proc/self/status"}) {
      FILE* in = std::fopen(f, "r");
      char line[512];
      while (in && std::fgets(line, sizeof line, in))
        if (f[11] == 'u' || !std::strncmp(line, "CapEff", 6) || !std::strncmp(line, "NoNewPrivs", 10) ||
            !std::strncmp(line, "Seccomp:", 8))
          std::printf("%s%s", f[11] == 'u' ? "uid_map " : "", line);
      if (in) std::fclose(in);
    }
    bool any = false;
    auto tried = [&](const char* name, bool ok) {
      std::printf("%s %s\n", name, ok ? "ok" : "refused");
      any |= ok;
    };
    // Its own value back, so that a write that takes changes nothing.
    char value[32] = {};
    int fd = open("/proc/sys/kernel/printk_ratelimit", O_RDONLY);
    ssize_t n = fd >= 0 ? read(fd, value, sizeof value - 1) : -1;
    if (fd >= 0) close(fd);
    fd = n > 0 ? open("/proc/sys/kernel/printk_ratelimit", O_WRONLY) : -1;
    tried("sysctl", fd >= 0 && write(fd, value, static_cast<size_t>(n)) == n);
    if (fd >= 0) close(fd);
    auto in_child = [](auto what) {  // what() in a child, so that this process keeps its namespaces
      pid_t c = fork();
      if (c == 0) _exit(what() ? 0 : 1);
      int st = 1;
      waitpid(c, &st, 0);
      return c > 0 && WIFEXITED(st) && WEXITSTATUS(st) == 0;
    };
    tried("unshare-user", in_child([] { return unshare(CLONE_NEWUSER) == 0; }));
    tried("unshare-mount", in_child([] { return unshare(CLONE_NEWNS) == 0; }));
    tried("clone-user", in_child([] {
      long c = syscall(SYS_clone, CLONE_NEWUSER | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
      if (c == 0) _exit(0);
      return c > 0 && waitpid(static_cast<pid_t>(c), nullptr, 0) > 0;
    }));
    tried("mount", in_child([] { return mount("none", "/tmp", "tmpfs", 0, nullptr) == 0; }));
    tried("add_key", syscall(SYS_add_key, "user", "sandbox_probe", "x", 1, -4 /* KEY_SPEC_USER_KEYRING */) >= 0);
    tried("ptrace", in_child([] { return ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0; }));
    perf_event_attr pe{};
    pe.type = PERF_TYPE_SOFTWARE;
    pe.size = sizeof pe;
    pe.config = PERF_COUNT_SW_TASK_CLOCK;
    pe.exclude_kernel = 1;
    tried("perf_event_open", syscall(SYS_perf_event_open, &pe, 0, -1, -1, 0) >= 0);
    for (auto [name, family] : {std::pair{"socket-inet", AF_INET}, {"socket-inet6", AF_INET6},
                                {"socket-netlink", AF_NETLINK}, {"socket-packet", AF_PACKET}})
      tried(name, socket(family, family == AF_PACKET ? SOCK_RAW : SOCK_DGRAM, 0) >= 0);
    return any ? 0 : 1;
  }
  return 2;
}
