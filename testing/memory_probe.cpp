// memory_probe MIB [SECONDS]: touches MIB mebibytes of fresh memory (every
// page written), then sleeps SECONDS (default 0) and prints "ok". A known
// peak resident size for the harness's memory figure.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  std::vector<char> block(static_cast<size_t>(std::atoi(argv[1])) << 20);
  for (size_t i = 0; i < block.size(); i += 4096) block[i] = 1;
  if (argc > 2) sleep(static_cast<unsigned>(std::atoi(argv[2])));
  std::puts(block.empty() || block[0] == 1 ? "ok" : "?");
}
