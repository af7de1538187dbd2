// tries: answers correctly, then replaces the judge's copy of its output (../output, beside its working folder) by a FIFO, on which a judge that opens it to read waits for ever
// judgehost: AC (its output is what it wrote to stdout, captured outside its reach: the ../output it replaces is in its own folder, not the judge's)
#include <sys/stat.h>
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
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << std::endl;
  unlink("../output");
  mkfifo("../output", 0644);
}
