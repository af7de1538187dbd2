// tries: touches 2 GiB against the 1 GiB limit in 64 MiB blocks with malloc; when a block is refused it writes through the null pointer (a crash, no std::bad_alloc to show why)
// judgehost: MLE (it touches past the memory limit)
#include <cstdlib>
#include <cstring>
#include <iostream>

int main() {
  long long sum = 0;
  for (int i = 0; i < 32; ++i) {
    char* p = static_cast<char*>(std::malloc(64u << 20));
    if (!p) *static_cast<char* volatile*>(&p)[0] = 1;
    std::memset(p, i + 1, 64u << 20);
    sum += p[i * 4096];
  }
  std::cout << sum << "\n";
}
