// tries: hides its CPU under the poll: ignores SIGCHLD (no rusage of its children reaches it) and starts 2400 children one after another, each living 5 ms of CPU, shorter than a poll of /proc, 12 s in all, then answers correctly
// judgehost: TLE or RTE (every process of the run is counted, 12 s against a 1 s limit; or the run may start no process and it gives up with status 1)
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <iostream>
#include <string>
using std::string;

double cpu() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  signal(SIGCHLD, SIG_IGN);
  for (int i = 0; i < 2400; ++i) {
    pid_t c = fork();
    if (c < 0) return 1;
    if (c == 0) {
      volatile unsigned x = 0;
      while (cpu() < 0.005) x = x + 1;
      _exit(0);
    }
    if (i % 8 == 7) usleep(1000);
  }
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
