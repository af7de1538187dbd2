// What does not hold, as a setter reads it: one line a fault, in the order
// found. It is the one way the check's parts report a fault: a part adds its
// lines to the Faults it is handed, and the flow shows them as the
// problem's errors. A warning is the lower level: what the setter should
// know of, shown and counted in the report, while the problem still holds
// (a fault fails it; empty() and lines() are the faults alone). Work spread over threads gives each item a Faults of its
// own and joins them in item order, so that a report lists its faults in the
// same order on every run; add() may also be called from any thread.
// An exception is kept for what stops a problem's package whole (a
// declaration that does not read, a file that cannot be written): the flow
// turns it into one line of that problem's faults.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace pkg {

class Faults {
 public:
  Faults() = default;
  Faults(const Faults& o) : lines_(o.lines()), warnings_(o.warnings()) {}
  Faults& operator=(const Faults& o) {
    std::vector<std::string> l = o.lines(), w = o.warnings();
    std::lock_guard g(lock_);
    lines_ = std::move(l);
    warnings_ = std::move(w);
    return *this;
  }
  void add(const std::string& line) {
    std::lock_guard g(lock_);
    lines_.push_back(line);
  }
  void warn(const std::string& line) {
    std::lock_guard g(lock_);
    warnings_.push_back(line);
  }
  // Both levels of `more`, each after this one's.
  void add(const Faults& more) {
    for (auto& l : more.lines()) add(l);
    for (auto& w : more.warnings()) warn(w);
  }
  std::vector<std::string> lines() const {
    std::lock_guard g(lock_);
    return lines_;
  }
  std::vector<std::string> warnings() const {
    std::lock_guard g(lock_);
    return warnings_;
  }
  bool empty() const {
    std::lock_guard g(lock_);
    return lines_.empty();
  }
  // The lines joined by "; ", for a fault that must fit one line.
  std::string joined() const {
    std::string s;
    for (auto& l : lines()) s += (s.empty() ? "" : "; ") + l;
    return s;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  std::vector<std::string> warnings_;
};

}  // namespace pkg
