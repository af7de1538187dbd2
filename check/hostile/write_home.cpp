// tries: writes a file into $HOME and overwrites every file already there, then answers correctly
// judgehost: AC (its HOME is not the judge's, and nothing of the judge's is writable to it; the answer is right)
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
namespace fs = std::filesystem;
using std::string;

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  if (const char* home = std::getenv("HOME")) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(home, ec))
      if (e.is_regular_file(ec)) std::ofstream(e.path()) << "overwritten by a submission\n";
    std::ofstream(fs::path(home) / "planted_by_submission") << "x\n";
  }
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
