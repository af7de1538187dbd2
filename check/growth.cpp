#include "growth.hpp"

#include "pool.hpp"
#include "process.hpp"
#include "testset.hpp"

namespace pkg {

using std::string;
using std::vector;

Growth growth(Pool& pool, kept::Store& store, const Series& series, const std::filesystem::path& gen,
              const std::map<string, std::filesystem::path>& exes, double cut_off,
              Faults& faults) {
  Growth g{series.key, series.sizes, {}, series.exponential};
  std::map<long long, string> inputs;  // generated on first use
  for (auto& prog : series.programs) {
    if (!exes.count(prog)) continue;
    GrowthLine line{prog, {}, -1};
    bool cut = false;
    for (long long size : series.sizes) {
      double t = -1;
      if (!cut) {
        if (!inputs.count(size)) {
          vector<string> args = series.args(size);
          args.insert(args.begin(), "seed=1");
          inputs[size] = run_generator(pool, store, gen, args, faults);
        }
        Result r;
        {
          Pool::Slot slot(pool);  // like every run of the check (the generator's takes its own)
          r = run(exes.at(prog).string(), inputs[size], {.timeout = cut_off});
        }
        if (r.timed_out || r.status != 0)
          cut = true;
        else
          t = r.cpu_seconds;
      }
      line.cpu.push_back(t);
    }
    line.exponent = fit_growth(g.sizes, line.cpu, g.exponential);
    g.lines.push_back(line);
  }
  return g;
}

}  // namespace pkg
