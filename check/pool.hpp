// Running the check's work on every core. A Pool is made once per run with
// the number of programs that may run at once (jobs=) and passed to whatever
// starts programs: every run holds one of its slots for as long as it runs,
// so that however the work is spread over threads, no more than `jobs`
// programs run at once. parallel_for spreads independent items over threads;
// results go to per-item places, so the order of the work never shows in
// them.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace pkg {

// f(i) for i in 0..n-1 on up to `threads` threads; f must only touch item i's
// own results. The first exception of any item stops the items not started
// yet and is rethrown here.
template <class F>
void parallel_for(size_t n, int threads, F f) {
  size_t t = std::min<size_t>(n, static_cast<size_t>(std::max(threads, 1)));
  if (t <= 1) {
    for (size_t i = 0; i < n; ++i) f(i);
    return;
  }
  std::mutex lock;
  size_t next = 0;
  std::exception_ptr failed;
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

class Pool {
 public:
  explicit Pool(int jobs = 1) : free_(std::max(jobs, 1)), jobs_(std::max(jobs, 1)) {}
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  int jobs() const { return jobs_; }

  // One slot held for the guard's lifetime: one program running.
  class Slot {
   public:
    explicit Slot(Pool& p) : p_(p) {
      std::unique_lock g(p_.lock_);
      p_.wake_.wait(g, [&] { return p_.free_ > 0; });
      --p_.free_;
    }
    ~Slot() {
      std::lock_guard g(p_.lock_);
      ++p_.free_;
      p_.wake_.notify_one();
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

   private:
    Pool& p_;
  };

  // f(i) for i in 0..n-1 on as many threads as there are slots; each run f
  // starts takes its own slot.
  template <class F>
  void each(size_t n, F f) {
    parallel_for(n, jobs_, f);
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  int free_;
  const int jobs_;
};

}  // namespace pkg
