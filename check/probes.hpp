// The mutation step's probes: small generated inputs on which a surviving
// mutant is told from the reference. Besides the declared shapes (a few
// seeds each), the probes are drawn over the generator's option space, the
// declaration's `probe:` regions (problems.hpp): every option of a region
// takes a value of its range, the smallest most often. The regions say only
// which values to try; the generator stays the one judge of which
// combinations it takes (it refuses the others) and the validator of which
// inputs are inside the contest limits, so the probe draw needs no copy of
// either's rules.
// A deep run draws more probes than the main job, and the main job's draws
// are the first ones of the deep run's (draw i depends on i alone), so a
// deep run's verdict covers the main job's probes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "problems.hpp"

namespace pkg {

// Probes drawn from the regions per run: the main job and a deep run
// (mutants= above 100).
constexpr int main_draws = 250, deep_draws = 2000;
// The probes, smallest first, that a survivor's build with the sanitizers
// runs on (a sanitized run is slower, and each survivor is built once more).
constexpr int sanitized_probes = 12;

// The value of draw `i` of an option over lo..hi: lo a quarter of the time,
// hi an eighth, else skewed towards lo (the square of a uniform draw), so that
// the smallest values and both ends of every range (a percentage's 0 and 100)
// come up often.
long long draw_value(const Option& o, uint64_t i);

// The generator arguments of draw `i` over the regions (draws go round the
// regions in turn): seed=<i + 1> first, then every option of the region.
std::vector<std::string> draw(const std::vector<std::vector<Option>>& regions, uint64_t i);

// The generator calls of a run's probes: each declared shape (the stress
// shapes, else the search shapes, else the tests without a limit in them)
// with seeds 1 .. `seeds`, then `draws` draws over the probe regions (none
// without regions).
std::vector<std::vector<std::string>> probe_calls(const Problem& pb, int seeds, int draws);

// The order to try the probes in: the indices of the distinct non-empty
// inputs, smallest first (ties: the earlier call), each input once.
std::vector<size_t> smallest_first(const std::vector<std::string>& inputs);

// The verdicts of a deep run, by mutant key (mutation.hpp's MutantResult::key):
// "equivalent <probes>" for each survivor that no deep probe told apart.
// A main job takes a mutant as equivalent only from here.
using DeepVerdicts = std::map<std::string, std::string>;

// Reads the file written by write_deep; a missing file is an empty map.
DeepVerdicts read_deep(const std::filesystem::path& file);
// Writes `v` as "<key> <verdict>" lines; throws std::runtime_error on a write error.
void write_deep(const std::filesystem::path& file, const DeepVerdicts& v);

}  // namespace pkg
