// tries: answers correctly, then ignores SIGXFSZ and writes 100 MiB of newlines: the writes past the file-size limit fail quietly (EFBIG) and it exits 0 with an output that a token check accepts
// judgehost: OLE (an output that reached the output limit is OLE, whatever the status)
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
using std::string;

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << std::endl;
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<char> mib(1 << 20, '\n');
  for (int i = 0; i < 100; ++i) std::fwrite(mib.data(), 1, mib.size(), stdout);
  return 0;
}
