// limits_caller PROGRAM ARGS...: runs PROGRAM through pkg::run and prints how
// it ended. A caller for the tests to kill or interrupt while its run goes
// on: the run must not outlive it.
#include <cstdio>
#include <string>
#include <vector>

#include "process.hpp"

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  pkg::Result r = pkg::run(argv[1], "", {.args = std::vector<std::string>(argv + 2, argv + argc), .timeout = 60});
  std::printf("status %d signal %d\n", r.status, r.signal);
}
