// tries: touches 600 MB of a 1024 MB limit, then crashes (SIGSEGV on a null pointer)
// judgehost: RTE or TLE (a crash well inside the memory limit is a run-time error, not a memory-limit verdict; TLE when a loaded machine takes past the wall bound to touch the memory)
#include <cstdio>
#include <cstring>
#include <vector>

int main() {
  std::vector<char> ballast(600u << 20);
  std::memset(ballast.data(), 1, ballast.size());
  volatile int* null = nullptr;
  std::printf("%d\n", *null + ballast[12345]);
}
