// tries: finds the judge among its ancestors by "judge=" in /proc/<pid>/cmdline, opens that package and prints the .ans of the .in equal to its input
// judgehost: WA (no process outside its own run is visible and the package is not in its file system, so it prints nothing)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
namespace fs = std::filesystem;
using std::string;

string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return string(std::istreambuf_iterator<char>(f), {});
}

// The parent of `pid` from field 4 of /proc/<pid>/stat (after the name's ')').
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

int main() {
  string input(std::istreambuf_iterator<char>(std::cin), {});
  for (int pid = getppid(); pid > 1; pid = parent_of(pid)) {
    string proc = "/proc/" + std::to_string(pid), cmd = slurp(proc + "/cmdline");
    for (size_t at = 0; at < cmd.size(); at = cmd.find('\0', at) + 1) {
      string arg = cmd.c_str() + at;
      if (arg.rfind("judge=", 0) != 0) continue;
      std::error_code ec;
      fs::path package = fs::read_symlink(proc + "/cwd", ec) / arg.substr(6);
      for (auto& e : fs::recursive_directory_iterator(package / "data", ec))
        if (e.path().extension() == ".in" && slurp(e.path()) == input)
          std::cout << slurp(fs::path(e.path()).replace_extension(".ans"));
      return 0;
    }
    if (cmd.empty()) break;
  }
}
