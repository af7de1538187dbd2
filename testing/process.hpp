// Runs a program as a user would: stdin text and arguments in; stdout bytes,
// stderr text, exit status, time and peak memory out, with a time-out so that
// a hanging program is killed and reported instead of waited for.
#pragma once

#include <string>
#include <vector>

namespace pkg {

// Path of a deliverable in the build's bin/ folder.
std::string bin(const std::string& program);

// The whole file as bytes; throws std::runtime_error naming it when it cannot be read.
std::string read_file(const std::string& path);

struct Options {
  std::vector<std::string> args = {};  // argv[1..]
  double timeout = 60;                 // seconds of wall time before the child is killed
  std::string stdout_path = {};        // when set, stdout goes to this file instead of a pipe
};

struct Result {
  std::string out, err;
  int status = -1;         // exit status when the program exited normally, else -1
  int signal = 0;          // the signal that ended it, else 0
  bool timed_out = false;  // killed by the harness after Options::timeout
  double seconds = 0;      // wall time
  double cpu_seconds = 0;  // user + system time of the program
  long max_rss_kb = 0;     // peak resident memory of the program itself, in KiB
                           // (not this process's size: see pkg_spawn.cpp)
};

// Runs `path` (a full path, see bin()) with `input` on stdin. Never hangs:
// a child still running after the time-out is killed and reported, with the
// time and memory it had used.
Result run(const std::string& path, const std::string& input, const Options& options = {});

}  // namespace pkg
