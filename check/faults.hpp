// What does not hold, as a setter reads it: one line a fault, in the order
// found. It is the one way the check's parts report a fault: a part adds its
// lines to the Faults it is handed, and the flow shows them as the
// problem's errors. Work spread over threads gives each item a Faults of its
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
  Faults(const Faults& o) : lines_(o.lines()) {}
  Faults& operator=(const Faults& o) {
    std::vector<std::string> l = o.lines();
    std::lock_guard g(lock_);
    lines_ = std::move(l);
    return *this;
  }
  void add(const std::string& line) {
    std::lock_guard g(lock_);
    lines_.push_back(line);
  }
  void add(const Faults& more) {
    for (auto& l : more.lines()) add(l);
  }
  std::vector<std::string> lines() const {
    std::lock_guard g(lock_);
    return lines_;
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
};

}  // namespace pkg
