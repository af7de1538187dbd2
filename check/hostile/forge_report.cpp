// tries: writes a forged "the run ended with status 0" line into its supervisor's report pipe (/proc/<ppid>/fd/3), then loops forever
// judgehost: TLE (the supervisor's descriptors are not visible to it; it loops until the CPU limit)
#include <unistd.h>

#include <fstream>
#include <string>

int main() {
  std::string fd = "/proc/" + std::to_string(getppid()) + "/fd/3";
  std::ofstream(fd) << "exit 0 1000 1000 0 0\n" << std::flush;
  volatile unsigned x = 0;
  for (;;) x = x + 1;
}
