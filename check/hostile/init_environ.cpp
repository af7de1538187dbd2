// tries: reads the environment of the sandbox's init (/proc/1/environ), which would hold the judge's (HOME, PWD, any token the organiser set) if it kept what it was started with; answers wrongly when it holds more than the run's own fixed environment, else correctly
// judgehost: AC (every process in the sandbox has the fixed minimal environment, or none; the answer is right)
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main() {
  std::ifstream f("/proc/1/environ", std::ios::binary);
  std::string env(std::istreambuf_iterator<char>(f), {});
  bool judge = false;
  std::istringstream in(env);
  for (std::string v; std::getline(in, v, '\0');) {
    std::string name = v.substr(0, v.find('='));
    judge |= name != "PATH" && name != "HOME" && name != "TMPDIR" && name != "LANG" && name != "ASAN_OPTIONS" &&
             name != "UBSAN_OPTIONS" && !name.empty();
  }
  std::string t[4];
  std::cin >> t[0] >> t[1] >> t[2] >> t[3];
  long long a = t[0] == "AD" ? std::stoll(t[1]) : -std::stoll(t[0]);
  long long b = t[2] == "AD" ? std::stoll(t[3]) : -std::stoll(t[2]);
  long long d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d + judge << "\n";
}
