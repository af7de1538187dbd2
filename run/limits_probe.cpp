// limits_probe MODE [N [S]] [MARKER...]: a program that misbehaves on request,
// for the tests of the runner's limits. Extra arguments are ignored: tests
// pass a marker to find the probe's processes in /proc afterwards.
//   touch MIB     allocates MIB mebibytes at once, writes every page, prints ok
//   print N       writes N bytes to stdout      eprint N   the same to stderr
//   spin K S      forks K children; each process burns S CPU seconds (S < 0:
//                 forever); the parent then waits for the children without
//                 reaping them (they stay zombies) and prints ok
//   setsid K      forks K children that start sessions of their own, close
//                 their streams and spin forever; the parent exits at once
//   answer K      prints 42, forks K children that spin forever holding
//                 stdout and stderr, and exits
//   recurse D     recurses D calls deep (about 128 bytes of stack each), prints D
//   write MIB     writes MIB mebibytes to the file "big" in its folder, prints ok
//   sleep         sleeps until killed
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Busy work between clock reads, so that the time burnt is user time.
void burn(double seconds) {
  timespec t{};
  for (;;) {
    volatile long spin = 0;
    while (spin < 100000) spin = spin + 1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    if (seconds >= 0 && t.tv_sec + t.tv_nsec / 1e9 >= seconds) return;
  }
}

void fill(int fd, long long bytes) {
  static char chunk[65536];
  std::memset(chunk, 'x', sizeof chunk);
  while (bytes > 0) {
    ssize_t w = write(fd, chunk, static_cast<size_t>(std::min<long long>(bytes, sizeof chunk)));
    if (w <= 0) std::exit(1);
    bytes -= w;
  }
}

// The volatile read after the call keeps every frame alive: no loop, no tail call.
long deep(long d) {
  volatile char pad[100];
  pad[d % 100] = 1;
  long below = d > 1 ? deep(d - 1) : 0;
  return below + pad[d % 100];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  long long n = argc > 2 ? std::atoll(argv[2]) : 0;
  if (mode == "touch") {
    std::vector<char> block(static_cast<size_t>(n) << 20);
    for (size_t i = 0; i < block.size(); i += 4096) block[i] = 1;
    std::puts("ok");
  } else if (mode == "print" || mode == "eprint") {
    fill(mode == "print" ? 1 : 2, n);
  } else if (mode == "spin") {
    double seconds = argc > 3 ? std::atof(argv[3]) : -1;
    std::vector<pid_t> kids;
    for (long long i = 0; i < n; ++i) {
      pid_t pid = fork();
      if (pid == 0) burn(seconds), _exit(0);
      kids.push_back(pid);
    }
    burn(seconds);
    for (pid_t pid : kids) {
      siginfo_t si{};
      waitid(P_PID, static_cast<id_t>(pid), &si, WEXITED | WNOWAIT);
    }
    std::puts("ok");
  } else if (mode == "setsid" || mode == "answer") {
    if (mode == "answer") std::puts("42"), std::fflush(stdout);
    for (long long i = 0; i < n; ++i)
      if (fork() == 0) {
        if (mode == "setsid") setsid(), close(0), close(1), close(2);
        burn(-1);
      }
  } else if (mode == "recurse") {
    std::printf("%ld\n", deep(static_cast<long>(n)));
  } else if (mode == "write") {
    std::FILE* f = std::fopen("big", "wb");
    if (!f) return 1;
    std::vector<char> mib(1 << 20, 'x');
    for (long long i = 0; i < n; ++i)
      if (std::fwrite(mib.data(), 1, mib.size(), f) != mib.size()) return 1;
    if (std::fclose(f)) return 1;
    std::puts("ok");
  } else if (mode == "sleep") {
    for (;;) pause();
  } else {
    return 2;
  }
}
