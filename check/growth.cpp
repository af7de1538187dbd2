#include "growth.hpp"

#include <cmath>

#include "process.hpp"
#include "testset.hpp"

namespace pkg {

using std::string;
using std::vector;

Growth growth(const Series& series, const std::filesystem::path& gen,
              const std::map<string, std::filesystem::path>& exes, double cut_off,
              vector<string>& errors) {
  Growth g{series.key, series.sizes, {}};
  std::map<long long, string> inputs;  // generated on first use
  for (auto& prog : series.programs) {
    if (!exes.count(prog)) continue;
    GrowthLine line{prog, {}, -1};
    bool cut = false;
    vector<double> xs, ys;
    for (long long size : series.sizes) {
      double t = -1;
      if (!cut) {
        if (!inputs.count(size)) {
          vector<string> args = series.args(size);
          args.insert(args.begin(), "seed=1");
          inputs[size] = run_generator(gen, args, errors);
        }
        Result r = run(exes.at(prog).string(), inputs[size], {.timeout = cut_off});
        if (r.timed_out || r.status != 0)
          cut = true;
        else
          t = r.cpu_seconds;
      }
      line.cpu.push_back(t);
      if (t >= 0.02) xs.push_back(std::log2(static_cast<double>(size))), ys.push_back(std::log2(t));
    }
    if (xs.size() >= 2) {
      double mx = 0, my = 0;
      for (size_t i = 0; i < xs.size(); ++i) mx += xs[i], my += ys[i];
      mx /= static_cast<double>(xs.size()), my /= static_cast<double>(xs.size());
      double num = 0, den = 0;
      for (size_t i = 0; i < xs.size(); ++i)
        num += (xs[i] - mx) * (ys[i] - my), den += (xs[i] - mx) * (xs[i] - mx);
      line.exponent = num / den;
    }
    g.lines.push_back(line);
  }
  return g;
}

}  // namespace pkg
