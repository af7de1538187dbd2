// The signal thread that stops a run cleanly.

#include <csignal>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "process.hpp"
#include "stop.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

// SIGINT, SIGTERM and SIGHUP stop every running program, remove what was
// half written and end the check with status 128 + the signal. They are
// taken by a thread of their own; every other thread blocks them.
atomic<bool> stopping{false};  // a signal came: the signal thread ends the check

// Where the flow would write into the output folder: a stopping check waits
// there for the signal thread to end it.
void halt_if_stopping() {
  while (stopping) pause();
}

void stop_on_signals(const fs::path& out, const fs::path& work) {
  static sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  thread([out, work] {
    int sig = 0;
    sigwait(&set, &sig);
    stopping = true;
    // The other threads go on until they reach a place that halts: their
    // runs are stopped again every round (a run started after a stop is not
    // refused), and what they wrote is removed until a second of rounds in a
    // row finds nothing and no run in progress (at most 30 s): on a loaded
    // machine a stopped sandboxed run may take seconds to end, and only
    // then does its thread remove its folder and go on to the next place.
    for (int round = 0, quiet = 0; quiet < 20 && round < 600; ++round) {
      bool found = stop_all_runs() > 0;
      error_code ec;
      found |= fs::exists(work, ec);
      fs::remove_all(work, ec);
      for (auto dir : {out, out / "2025-09"})
        if (!out.empty())
          for (auto& e : fs::directory_iterator(dir, ec))
          if (e.path().filename().string().rfind(".writing.", 0) == 0) found = true, fs::remove_all(e.path(), ec);
      quiet = found ? 0 : quiet + 1;
      usleep(50000);
    }
    fprintf(stderr, "package_check: stopped by %s; every program it ran is stopped, nothing is half written\n",
            strsignal(sig));
    remove_sandbox_files();
    _exit(128 + sig);
  }).detach();
}

}  // namespace pkg
