// Black-box test helpers: tables of named cases checked against a built
// program (see process.hpp for running one), and a seeded random source for
// generated inputs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "process.hpp"

namespace pkg {

// Status value in a Case for "ended abnormally by SIGABRT" (a failed assertion).
inline constexpr int aborted = -6;

struct Case {
  std::string name = {};   // letters, digits and _ only (it names the gtest case)
  std::string input = {};  // stdin
  std::string out = {};    // expected stdout, byte for byte
  int status = 0;          // expected exit status, or pkg::aborted
  std::string err = {};    // fragment expected on stderr; empty: stderr must be empty.
                           // With a status above 0, stderr must also be one line.
  std::vector<std::string> args = {};
};

// Path of a deliverable in the build's bin/ folder.
std::string bin(const std::string& program);

// A fresh empty folder in the temp dir for one test: <prefix>_<name>_<pid>,
// emptied first when an earlier run left it.
std::string fresh_dir(const std::string& prefix, const std::string& name);

// This process's own peak resident size in KiB (VmHWM of /proc/self/status).
long own_peak_kb();

// A string no other process's command line holds: <prefix>-marker-<pid>-<n>.
// A run given it as an argument can be found in /proc by marked().
std::string new_marker(const std::string& prefix);

// The processes whose command line holds `marker`.
int marked(const std::string& marker);

// Checks one case against `program` (a deliverable name) with gtest expectations.
// A case expecting a failed assertion also requires empty stdout.
void expect_case(const std::string& program, const Case& c);

// Runs each of `programs` on every bundled example in `dir` (a problem's
// examples/ folder; tests get it as PKG_EXAMPLES): NAME.in is stdin, or
// NAME.args holds the arguments, one per line. Each run must exit 0 and print
// the bytes of NAME.<program>.ans where that file exists, else of NAME.ans,
// which must then exist. stderr must be empty, or satisfy `err_ok` when given.
// Returns the number of examples.
int expect_examples(const std::string& dir, const std::vector<std::string>& programs,
                    const std::function<bool(const std::string&)>& err_ok = nullptr);

// Names parameterised tests after Case::name.
struct CaseName {
  template <class P>
  std::string operator()(const testing::TestParamInfo<P>& info) const {
    return info.param.name;
  }
};

// Deterministic random source for generated test inputs (xorshift64*), the
// same numbers on every compiler and machine for a given seed.
class Rand {
 public:
  explicit Rand(std::uint64_t seed) : x_(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
  std::uint64_t next() {
    x_ ^= x_ >> 12;
    x_ ^= x_ << 25;
    x_ ^= x_ >> 27;
    return x_ * 0x2545f4914f6cdd1dULL;
  }
  // Uniform-ish integer in [lo, hi], lo <= hi.
  long long range(long long lo, long long hi) {
    return lo + static_cast<long long>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool chance(int percent) { return range(0, 99) < percent; }

 private:
  std::uint64_t x_;
};

}  // namespace pkg
