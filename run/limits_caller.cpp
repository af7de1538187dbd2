// limits_caller [--sandbox] PROGRAM ARGS...: runs PROGRAM through pkg::run
// (in the sandbox with --sandbox) and prints how it ended. A caller for the
// tests to kill or interrupt while its run goes on: the run must not outlive
// it; and a fresh process for what a process sets up once.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "process.hpp"

int main(int argc, char* argv[]) {
  bool sandbox = argc > 1 && std::string(argv[1]) == "--sandbox";
  int first = sandbox ? 2 : 1;
  if (argc < first + 1) return 2;
  try {
    pkg::Result r = pkg::run(argv[first], "", {.args = std::vector<std::string>(argv + first + 1, argv + argc),
                                               .timeout = 60, .sandbox = sandbox ? 1 : -1});
    std::printf("status %d signal %d\n", r.status, r.signal);
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
    return 1;
  }
}
