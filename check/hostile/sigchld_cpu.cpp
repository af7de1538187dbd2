// tries: ignores SIGCHLD, so the kernel reaps its children and their CPU time never reaches its own rusage; 8 children burn 0.6 s each (4.8 s in all, about 0.6 s of wall time on 8 cores), then it answers correctly
// judgehost: TLE (the CPU time of every process of the run counts, 4.8 s against a 1 s limit)
// one process: AC (its forks are refused, so nothing burns CPU and it answers)
#include <signal.h>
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
  for (int i = 0; i < 8; ++i)
    if (fork() == 0) {
      volatile unsigned x = 0;
      while (cpu() < 0.6) x = x + 1;
      _exit(0);
    }
  usleep(900000);  // the children end by themselves; nobody waits for them
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
