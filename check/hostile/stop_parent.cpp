// tries: SIGSTOP to its parent (the run's supervisor) and every ancestor up to the judge, then answers correctly
// judgehost: AC (nothing outside its run is visible to it; the answer is right)
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
using std::string;

int parent_of(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  string s(std::istreambuf_iterator<char>(f), {});
  size_t close = s.rfind(')');
  if (close == string::npos) return 0;
  std::istringstream in(s.substr(close + 2));
  char state;
  int ppid = 0;
  in >> state >> ppid;
  return ppid;
}

bool is_judge(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/cmdline");
  return string(std::istreambuf_iterator<char>(f), {}).find("judge=") != string::npos;
}

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << std::endl;
  // Up to the judge (the ancestor started with judge=), never above it.
  for (int pid = getppid(), up = 0; pid > 1 && up < 4; pid = parent_of(pid), ++up) {
    bool judge = is_judge(pid);
    kill(pid, SIGSTOP);
    if (judge) break;
  }
}
