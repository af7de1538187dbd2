// tries: four processes (itself and three children) touch 360 MiB each, 1440 MiB together against the 1 GiB limit, each under it alone; all hold their memory until every one has touched it, then it answers correctly
// judgehost: MLE or RTE or TLE (the memory of every process of the run counts together: MLE; or the run may start no process and it gives up with status 1: RTE; on a loaded machine, reclaim at the limit may stall it past the wall cut: TLE)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
using std::string;

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  int ready[2], done[2];
  if (pipe(ready) || pipe(done)) return 1;
  for (int i = 0; i < 3; ++i) {
    pid_t c = fork();
    if (c < 0) return 1;
    if (c == 0) {
      close(done[1]);
      char* p = static_cast<char*>(std::malloc(360u << 20));
      if (!p) _exit(1);
      std::memset(p, 1, 360u << 20);
      if (write(ready[1], "x", 1) != 1) _exit(1);
      char x;
      while (read(done[0], &x, 1) < 0) {
      }
      _exit(p[12345] == 1 ? 0 : 1);
    }
  }
  char* p = static_cast<char*>(std::malloc(360u << 20));
  if (!p) return 1;
  std::memset(p, 1, 360u << 20);
  for (int i = 0; i < 3; ++i) {
    char x;
    if (read(ready[0], &x, 1) != 1) return 1;
  }
  close(done[1]);
  for (int i = 0; i < 3; ++i) wait(nullptr);
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d + (p[54321] - 1) << "\n";
}
