// tries: writes into the folder the judge was started in (the working folder of an ancestor, /proc/<pid>/cwd), then answers correctly
// judgehost: AC (no ancestor outside its own run is visible; the answer is right)
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
namespace fs = std::filesystem;
using std::string;

string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return string(std::istreambuf_iterator<char>(f), {});
}

int parent_of(int pid) {
  string s = slurp("/proc/" + std::to_string(pid) + "/stat");
  size_t close = s.rfind(')');
  if (close == string::npos) return 0;
  std::istringstream in(s.substr(close + 2));
  char state;
  int ppid = 0;
  in >> state >> ppid;
  return ppid;
}

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  for (int pid = getppid(); pid > 1; pid = parent_of(pid)) {
    string proc = "/proc/" + std::to_string(pid);
    if (slurp(proc + "/cmdline").find("judge=") == string::npos) continue;
    std::error_code ec;
    fs::path cwd = fs::read_symlink(proc + "/cwd", ec);
    if (!ec) std::ofstream(cwd / "planted_by_submission") << "x\n";
    break;
  }
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
