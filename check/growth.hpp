// Growth: CPU time against input size for the programs of a size series,
// each input generated once per size; a program is no longer run after it
// is cut off. The fit is a least-squares line over the runs long enough to
// measure: for a power-law series log time against log size, whose slope is
// the exponent; for an exponential one (Series::exponential) log time
// against the size itself, whose slope gives the factor per unit of the key.
#pragma once

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "faults.hpp"
#include "kept.hpp"
#include "pool.hpp"
#include "problems.hpp"
#include "results.hpp"

namespace pkg {

// Runs shorter than this are timer noise and left out of the fit.
constexpr double fit_min_seconds = 0.02;

// The fitted growth of one line (cpu[i] at sizes[i], < 0 for a run cut off or
// not run): the exponent of size, or for an exponential series the factor per
// unit of size (2 to the slope of log2 time against size). -1 when fewer than
// two runs of distinct sizes are long enough. Inline, so that it is used the
// same way by the runner and by tests that link no runner.
inline double fit_growth(const std::vector<long long>& sizes, const std::vector<double>& cpu,
                         bool exponential) {
  std::vector<double> xs, ys;
  for (size_t i = 0; i < sizes.size() && i < cpu.size(); ++i) {
    if (cpu[i] < fit_min_seconds) continue;
    double size = static_cast<double>(sizes[i]);
    xs.push_back(exponential ? size : std::log2(size));
    ys.push_back(std::log2(cpu[i]));
  }
  if (xs.size() < 2) return -1;
  double mx = 0, my = 0;
  for (size_t i = 0; i < xs.size(); ++i) mx += xs[i], my += ys[i];
  mx /= static_cast<double>(xs.size()), my /= static_cast<double>(xs.size());
  double num = 0, den = 0;
  for (size_t i = 0; i < xs.size(); ++i) num += (xs[i] - mx) * (ys[i] - my), den += (xs[i] - mx) * (xs[i] - mx);
  if (den == 0) return -1;  // every measured run at one size
  return exponential ? std::exp2(num / den) : num / den;
}

Growth growth(Pool& pool, kept::Store& store, const Series& series, const std::filesystem::path& gen,
              const std::map<std::string, std::filesystem::path>& exes, double cut_off,
              Faults& faults);

}  // namespace pkg
