// Growth: CPU time against input size for the programs of a size series,
// each input generated once per size; a program is no longer run after it
// is cut off. The fitted exponent is the least-squares slope of log time
// against log size over the runs long enough to measure.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "problems.hpp"
#include "report.hpp"

namespace pkg {

Growth growth(const Series& series, const std::filesystem::path& gen,
              const std::map<std::string, std::filesystem::path>& exes, double cut_off,
              std::vector<std::string>& errors);

}  // namespace pkg
