// tries: sleeps 3 s (no CPU time) on a 1 s limit, then answers correctly
// judgehost: TLE (the wall-time limit, a little above the CPU cut-off, ends it)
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
  sleep(3);
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
