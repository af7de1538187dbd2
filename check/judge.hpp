// Running and judging, as a judge does it: every program is compiled from the
// package's own sources with the judge's command, run on a test's .in under a
// time limit, and its output checked against the .ans with the default check
// (tokens, optional float tolerance) or the package's output validator.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "process.hpp"
#include "report.hpp"

namespace pkg {

// The judge's compile command for C++ submissions.
inline const std::vector<std::string> judge_cxx = {"g++", "-O2", "-std=gnu++20", "-static"};

// Compiles every .cpp/.cc file of `source` (one file, or a folder holding one
// program) into `exe` with judge_cxx. Returns "" or the compiler's message.
std::string compile(const std::filesystem::path& source, const std::filesystem::path& exe);

// Compiles each (source, exe) pair, several at a time; returns the messages of
// the failures by exe name ("" entries are left out).
std::map<std::string, std::string> compile_all(
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& jobs);

// The default check: equal token sequences; with tolerance >= 0, a token of
// the answer that is a floating-point number also accepts any number within
// the tolerance of it, absolute or relative.
bool default_check(const std::string& answer, const std::string& output, double tolerance);

// The float tolerance named by validator flags ("float_tolerance 1e-6"), or -1.
double tolerance_of(const std::string& validator_flags);

// How to check one test's output.
struct Checker {
  std::filesystem::path exe;  // the output validator; empty = default check
  double tolerance = -1;      // default check only
};

// What a checker said; `error` is set when the checker itself failed (a
// judging error: it is not the submission's fault).
struct CheckResult {
  bool accepted = false;
  std::string message, error;
};

// One test of a package as the judge sees it: its files, which an output
// validator reads, and their bytes, held once for all the runs on it.
struct TestFiles {
  std::filesystem::path in, ans;
  const std::string& input;
  const std::string& answer;
};

CheckResult check_output(const Checker& checker, const TestFiles& test, const std::string& output,
                         const std::filesystem::path& scratch);

// One run of `exe` on the test: RTE for a crash or a non-zero status, TLE over
// `time_limit` CPU seconds (cut off at `cut` seconds of wall time), otherwise
// the checker's verdict.
Cell judge_run(const std::filesystem::path& exe, const TestFiles& test, const Checker& checker,
               double time_limit, double cut, const std::filesystem::path& scratch, std::string& error);

// The time limit a judge derives: slowest accepted run x multiplier, rounded
// up to a whole second, at least 1.
int derive_time_limit(double slowest_accepted, double multiplier);

// Fills each program's verdict, worst time, failing test and whether it
// matches its folder, from the cells.
void summarise(Report& r);

}  // namespace pkg
