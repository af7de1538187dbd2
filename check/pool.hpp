// Running the check's work on every core: `slots` bounds how many programs
// run at once over the whole check (every run the check starts takes one),
// and parallel_for spreads independent items over threads. Results go to
// per-item places, so the order of the work never shows in them.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace pkg {

class Slots {
 public:
  void set(int count) {
    std::lock_guard g(lock_);
    free_ += count - total_;
    total_ = count;
    wake_.notify_all();
  }
  int total() const { return total_; }
  // One slot held for the guard's lifetime.
  struct Guard {
    explicit Guard(Slots& s) : s_(s) {
      std::unique_lock g(s_.lock_);
      s_.wake_.wait(g, [&] { return s_.free_ > 0; });
      --s_.free_;
    }
    ~Guard() {
      std::lock_guard g(s_.lock_);
      ++s_.free_;
      s_.wake_.notify_one();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Slots& s_;
  };

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  int free_ = 1, total_ = 1;
};

// The check's slots: 1 until main sets jobs=.
inline Slots slots;

// f(i) for i in 0..n-1 on up to `threads` threads; f must only touch item i's
// own results.
template <class F>
void parallel_for(size_t n, int threads, F f) {
  size_t t = std::min<size_t>(n, static_cast<size_t>(std::max(threads, 1)));
  if (t <= 1) {
    for (size_t i = 0; i < n; ++i) f(i);
    return;
  }
  std::mutex lock;
  size_t next = 0;
  std::exception_ptr failed;  // the first exception of any item, rethrown here
  std::vector<std::thread> pool;
  for (size_t w = 0; w < t; ++w)
    pool.emplace_back([&] {
      for (;;) {
        size_t i;
        {
          std::lock_guard g(lock);
          if (next == n || failed) return;
          i = next++;
        }
        try {
          f(i);
        } catch (...) {
          std::lock_guard g(lock);
          if (!failed) failed = std::current_exception();
        }
      }
    });
  for (auto& th : pool) th.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace pkg
