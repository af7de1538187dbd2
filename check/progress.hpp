// What the check is doing, as it does it: per problem, the phase it is in
// (build, tests, screening, settle, mutation, writing) and how many of the
// phase's steps are done.
// On a terminal it keeps one line per problem, in the order the problems
// first showed up, and redraws them in place (ANSI cursor moves) at most
// four times a second, and once more at the end. Elsewhere (a log, a pipe)
// it writes one line per finished phase: "anno: tests 14/14 done (2.1 s)".
// Every call may come from any thread.
#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pkg {

class Progress {
 public:
  // Writes to `out`, live when `live` (else the finished phases' lines).
  Progress(std::FILE* out, bool live);
  // Live exactly when `out` is a terminal.
  explicit Progress(std::FILE* out);
  ~Progress();

  // `problem` starts `phase`, of `total` steps (0: a phase without counts);
  // for the phase it is in already, the total is set anew.
  void begin(const std::string& problem, const std::string& phase, size_t total);
  // `count` more steps of the phase done.
  void step(const std::string& problem, const std::string& phase, size_t count = 1);
  // The phase is over; `note` (e.g. "kept") follows its line.
  void done(const std::string& problem, const std::string& phase, const std::string& note = "");
  // The last redraw of a live display; nothing is written after it.
  void close();

 private:
  struct Line {
    std::string phase, note;
    size_t done = 0, total = 0;
    bool over = false;
    std::chrono::steady_clock::time_point start, end;
  };
  std::string text(const std::string& problem, const Line& l) const;
  void draw(bool now);  // live only; the caller holds lock_

  std::FILE* out_;
  bool live_, closed_ = false;
  std::mutex lock_;
  std::vector<std::string> order_;
  std::map<std::string, Line> lines_;
  size_t drawn_ = 0;  // lines on the screen from the last redraw
  size_t width_ = 0;  // the longest problem name
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace pkg
