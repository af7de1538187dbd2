// Bounded mutation testing of the package's programs: start from valid inputs
// (or argument lists), damage them, and require every run to end in one of the
// three accepted ways: a valid answer, a named assertion, or a clean rejection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harness.hpp"

namespace pkg {

// One to three random mutations of `input`: truncation, token swap, deletion
// or duplication, a number replaced by a limit (0, -1, 2147483647,
// 2147483648, 99999999999999999999, ...), garbage, or a number off by one.
std::string mutate(const std::string& input, Rand& rnd);

// The same for a key=value argument list.
std::vector<std::string> mutate_args(const std::vector<std::string>& args, Rand& rnd);

struct FuzzRules {
  // Judge of a status-0 answer; null accepts any output.
  std::function<bool(const std::string& input, const std::string& out)> valid = nullptr;
  // Expression texts a run may stop on with a failed assertion.
  std::vector<std::string> assertions = {};
  int reject_status = 1;        // status of a clean rejection (101 for generators)
  bool partial_output = false;  // a rejection may keep complete earlier lines on stdout
  double timeout = 10;
  // Mutants this returns true for are not run (for instance inputs inside the
  // contract that legitimately take long); they count neither as runs nor as failures.
  std::function<bool(const std::string& input)> skip = nullptr;
};

struct FuzzStats {
  int runs = 0, answered = 0, asserted = 0, rejected = 0;
};

// Runs `program` (a deliverable name) on `runs` mutants of `seeds` (the
// environment variable PKG_FUZZ_RUNS overrides the count for a long run).
// Every run that is not answered, asserted or cleanly rejected (exit status
// reject_status, empty stdout unless partial_output, exactly one stderr line)
// is a test failure that shows the input.
FuzzStats fuzz(const std::string& program, const std::vector<std::string>& seeds, int runs,
               std::uint64_t seed, const FuzzRules& rules = {});

// The same for argument lists; stdin is empty. `valid` receives the arguments
// joined by blanks as its input.
FuzzStats fuzz_args(const std::string& program, const std::vector<std::vector<std::string>>& seeds,
                    int runs, std::uint64_t seed, const FuzzRules& rules = {});

}  // namespace pkg
