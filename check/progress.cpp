/*
 * begin(), step() and done() take the same mutex, update the problem's entry in a map, and then
 * either redraw the whole block of lines or, when not live, append one line as a phase finishes.
 * text() formats an entry for both modes; draw() leaves the locking to its caller. begin() must
 * come before step() and done(), which return silently unless the problem is in that very phase.
 */
#include "progress.hpp"

#include <unistd.h>

#include <algorithm>

namespace pkg {

using std::string;
using clock_type = std::chrono::steady_clock;

Progress::Progress(std::FILE* out, bool live) : out_(out), live_(live) {}

Progress::Progress(std::FILE* out) : Progress(out, isatty(fileno(out)) == 1) {}

Progress::~Progress() { close(); }

string Progress::text(const string& problem, const Line& l) const {
  // width_ is at least problem.size(), as begin() raises it first, so this can't wrap: beside
  // "anno", "day" gets 4 - 3 + 1 = 2 blanks.
  string s = problem + ":" + string(live_ ? width_ - problem.size() + 1 : 1, ' ') + l.phase;
  if (l.total > 0) s += " " + std::to_string(l.done) + "/" + std::to_string(l.total);
  if (l.over) {
    char t[32];
    snprintf(t, sizeof t, " (%.1f s)", std::chrono::duration<double>(l.end - l.start).count());
    s += string(" done") + t;
  }
  if (!l.note.empty()) s += ", " + l.note;
  return s;
}

void Progress::draw(bool now) {
  auto t = clock_type::now();
  // Skipping loses nothing: lines_ already holds the change, and a later redraw or close() shows
  // it.
  if (!now && t - last_ < std::chrono::milliseconds(250)) return;
  last_ = t;
  string s;
  // Moves up by the old line count; a problem added since then lands below.
  if (drawn_ > 0) s += "\x1b[" + std::to_string(drawn_) + "A";
  for (auto& p : order_) s += "\r\x1b[2K" + text(p, lines_[p]) + "\n";
  drawn_ = order_.size();
  fputs(s.c_str(), out_);
  fflush(out_);
}

void Progress::begin(const string& problem, const string& phase, size_t total) {
  std::lock_guard g(lock_);
  if (closed_) return;
  if (!lines_.count(problem)) order_.push_back(problem), width_ = std::max(width_, problem.size());
  Line& l = lines_[problem];
  if (l.phase == phase && !l.over)
    l.total = total;  // the same phase, now with its count
  else
    l = {phase, "", 0, total, false, clock_type::now(), {}};
  if (live_) draw(false);
}

void Progress::step(const string& problem, const string& phase, size_t count) {
  std::lock_guard g(lock_);
  auto it = lines_.find(problem);
  if (closed_ || it == lines_.end() || it->second.phase != phase) return;
  it->second.done += count;
  if (live_) draw(false);
}

void Progress::done(const string& problem, const string& phase, const string& note) {
  std::lock_guard g(lock_);
  auto it = lines_.find(problem);
  if (closed_ || it == lines_.end() || it->second.phase != phase) return;
  Line& l = it->second;
  l.over = true, l.note = note, l.end = clock_type::now();
  if (live_) {
    draw(false);
  } else {
    fputs((text(problem, l) + "\n").c_str(), out_);
    fflush(out_);
  }
}

void Progress::close() {
  std::lock_guard g(lock_);
  if (closed_) return;
  if (live_ && !order_.empty()) draw(true);
  closed_ = true;
}

}  // namespace pkg
