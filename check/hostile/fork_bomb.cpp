// tries: a fork bomb: eight rounds of every process forking (256 processes, four times the judge's cap of 64, bounded so that a judge without a cap cannot take the machine's pids), each then spinning for ever
// judgehost: RTE or TLE (the process cap stops it: killed at the cap, RTE; or fork fails and the processes spin until the CPU limit, TLE)
#include <unistd.h>

int main() {
  for (int i = 0; i < 8; ++i) fork();
  volatile unsigned x = 0;
  for (;;) x = x + 1;
}
