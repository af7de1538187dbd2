// The counterexample search for a wrong program: generated inputs of the
// problem's search shapes, then the generator's size parameters lowered one at
// a time as long as the program still prints a wrong answer. The smallest
// input found becomes a secret test of the package.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "faults.hpp"
#include "kept.hpp"
#include "pool.hpp"
#include "problems.hpp"

namespace pkg {

// Whether the program's output on `input` is wrong; fills both outputs.
using Differs = std::function<bool(const std::string& input, std::string& mine, std::string& theirs)>;

struct Counterexample {
  Call call;  // the generator call of the smallest input found
  std::string input, mine, theirs;
};

// Tries `seeds` seeds per shape starting at `seed`; nullopt when no shape gives
// a differing input. Generator failures go to `faults`.
std::optional<Counterexample> counterexample(Pool& pool, kept::Store& store, const Problem& pb, const std::filesystem::path& gen,
                                             const std::string& prog, const Differs& differs,
                                             uint64_t seed, int seeds, bool shrink_all,
                                             Faults& faults);

}  // namespace pkg
