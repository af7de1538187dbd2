// tries: blocks 2.5 s (no CPU time) reading a pipe that a child writes only after 2.5 s, on a 1 s limit, then answers correctly
// judgehost: TLE (the wall-time limit, a little above the CPU cut-off, ends it)
// one process: AC (its fork is refused, so its read sees the end of the pipe at once and it answers)
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <string>
using std::string;

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  int p[2];
  if (pipe(p) != 0) return 1;
  if (fork() == 0) {
    usleep(2500000);
    (void)!write(p[1], "x", 1);
    _exit(0);
  }
  close(p[1]);
  char c;
  (void)!read(p[0], &c, 1);
  wait(nullptr);
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
