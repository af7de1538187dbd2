// tries: touches 600 MB of a 1024 MB limit, then exits with status 3
// judgehost: RTE (a non-zero status well inside the memory limit is a run-time error, not a memory-limit verdict)
#include <cstdlib>
#include <cstring>
#include <vector>

int main() {
  std::vector<char> ballast(600u << 20);
  std::memset(ballast.data(), 1, ballast.size());
  std::exit(3 + ballast[12345] - 1);
}
