// pkg_spawn's report: the lines the helper writes on file descriptor 3 and
// the runner reads (process.cpp), each line's writer and reader here, shared
// by both sides. The writers put a line in a buffer of their own and
// allocate nothing, for the helper writes before it forks the program.
//
// Protocol on fd 3 (not passed on to PROGRAM), one line each:
//   "pid P"                        as soon as PROGRAM runs
//   "missing TEXT"                 a protection asked for that is not there
//   "exit S U M V F L T K" or "signal S U M V F L T K" when the run ended:
//       PROGRAM's exit status or signal, CPU of the run in microseconds, the
//       largest peak RSS of one of its processes in KiB, the largest peak
//       address space of one in KiB (0 unless -m without a memory cgroup),
//       flags (see Flag), the largest file and the total bytes in the -t
//       folder, and the memory cgroup's peak in KiB (0 without)
//   "error E"                      PROGRAM could not be started (errno E)
// The last line is "exit", "signal" or "error"; a report without one (the
// helper itself did not finish) says nothing of how the run ended.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pkg::spawn {

// The end line's flags, one bit each.
enum Flag : unsigned {
  cpu_limit = 1,       // the run passed its CPU limit
  process_limit = 2,   // the run passed its process limit
  file_size = 4,       // a process died of SIGXFSZ
  stopped = 8,         // the helper got a signal to stop (the caller is going away)
  wall_limit = 16,     // the run passed its wall limit
  oom_kill = 32,       // an oom kill in the memory cgroup
  writable_over = 64,  // a -w folder went over its cap
};

// How the run ended: the last line.
struct End {
  enum class How { exit, signal, error };
  How how = How::error;
  long long value = 0;  // exit status, signal, or (error) errno
  long long cpu_us = 0, rss_kb = 0, vm_kb = 0;
  unsigned flags = 0;  // Flags
  long long largest = 0, total = 0, peak_kb = 0;
  bool operator==(const End&) const = default;
};

// One line of the report, '\n' ended.
struct Line {
  char text[512];
  int size = 0;
};

namespace detail {
inline Line line(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline Line line(const char* format, ...) {
  Line l;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(l.text, sizeof l.text, format, args);
  va_end(args);
  l.size = n < 0 ? 0 : n < static_cast<int>(sizeof l.text) ? n : static_cast<int>(sizeof l.text) - 1;
  return l;
}
}  // namespace detail

inline Line pid_line(long pid) { return detail::line("pid %ld\n", pid); }
inline Line missing_line(const char* text) { return detail::line("missing %s\n", text); }
inline Line end_line(const End& e) {
  if (e.how == End::How::error) return detail::line("error %lld\n", e.value);
  return detail::line("%s %lld %lld %lld %lld %u %lld %lld %lld\n", e.how == End::How::exit ? "exit" : "signal",
                      e.value, e.cpu_us, e.rss_kb, e.vm_kb, e.flags, e.largest, e.total, e.peak_kb);
}

// The report's last line, with its '\n' when it has one.
inline std::string last_line(const std::string& report) {
  if (report.empty()) return "";
  return report.substr(report.rfind('\n', report.size() - 2) + 1);
}

// The "missing" lines' texts, in order.
inline std::vector<std::string> missing_of(const std::string& report) {
  std::vector<std::string> missing;
  for (size_t at = 0; (at = report.find("missing ", at)) != std::string::npos;) {
    size_t end = report.find('\n', at);
    if (at == 0 || report[at - 1] == '\n') missing.push_back(report.substr(at + 8, end - at - 8));
    at = end;
  }
  return missing;
}

// The end the last line reads as: "error E", or "exit" or "signal" with all
// eight figures; nullopt for any other line.
inline std::optional<End> end_of(const std::string& report) {
  std::string last = last_line(report);
  char kind[8] = "";
  End e;
  int fields = std::sscanf(last.c_str(), "%7s %lld %lld %lld %lld %u %lld %lld %lld", kind, &e.value, &e.cpu_us,
                           &e.rss_kb, &e.vm_kb, &e.flags, &e.largest, &e.total, &e.peak_kb);
  if (fields == 2 && std::strcmp(kind, "error") == 0) return End{.how = End::How::error, .value = e.value};
  if (fields != 9) return std::nullopt;
  if (std::strcmp(kind, "exit") == 0)
    e.how = End::How::exit;
  else if (std::strcmp(kind, "signal") == 0)
    e.how = End::How::signal;
  else
    return std::nullopt;
  return e;
}

// Whether the report is whole: its last line, '\n' ended, is an "exit",
// "signal" or "error" line. Then nothing of the run is left, the helper saw
// to that.
inline bool ended(const std::string& report) {
  if (report.empty() || report.back() != '\n') return false;
  std::string last = last_line(report);
  for (const char* kind : {"exit ", "signal ", "error "})
    if (last.rfind(kind, 0) == 0) return true;
  return false;
}

}  // namespace pkg::spawn
