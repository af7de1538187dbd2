#include "counterexample.hpp"

#include <algorithm>
#include <atomic>

#include "pool.hpp"
#include "testset.hpp"

namespace pkg {

using std::string;
using std::vector;

std::optional<Counterexample> counterexample(Pool& pool, kept::Store& store, const Problem& pb, const std::filesystem::path& gen,
                                             const string& prog, const Differs& differs,
                                             uint64_t seed, int seeds, bool shrink_all,
                                             Faults& faults) {
  std::optional<Counterexample> best;
  // The seeds of a shape are tried in parallel; the first that differs, in
  // seed order, is the one taken, as if they had been tried one by one.
  auto attempt = [&](const vector<string>& shape) {
    vector<string> inputs(static_cast<size_t>(seeds)), mine(inputs.size()), theirs(inputs.size());
    vector<char> differ(inputs.size(), 0);
    vector<Faults> failed(inputs.size());
    auto args_of = [&](size_t s) {
      vector<string> args = shape;
      args.insert(args.begin(), "seed=" + std::to_string(seed + static_cast<uint64_t>(s)));
      return args;
    };
    // In rounds of twice as many seeds as the pool has slots, so that the search
    // stops near where a one-by-one search would, while a shape that no seed
    // tells apart (most shrinking steps) costs one round's wait, not two:
    // each run waits on a sandbox, and the rounds follow one another.
    // A seed above one that already differs cannot be the one taken, so it is
    // not started: the items of a round start in seed order, so every seed
    // below the first that differs still runs, and the result is the same.
    size_t round = static_cast<size_t>(2 * pool.jobs()), tried = 0;
    std::atomic<size_t> first = inputs.size();  // the lowest seed seen to differ
    while (tried < inputs.size() && first == inputs.size()) {
      size_t from = tried, count = std::min(round, inputs.size() - tried);
      pool.each(count, [&](size_t i) {
        size_t s = from + i;
        if (s > first) return;
        // Only the chosen input becomes a test; it is checked for determinism then.
        inputs[s] = run_generator(pool, store, gen, args_of(s), failed[s]);
        if (inputs[s].empty() || s > first) return;
        differ[s] = differs(inputs[s], mine[s], theirs[s]);
        for (size_t seen = first; differ[s] && s < seen && !first.compare_exchange_weak(seen, s);) {
        }
      });
      tried += count;
    }
    for (size_t s = 0; s < tried; ++s) {
      if (!failed[s].empty()) {
        faults.add(failed[s]);
        return false;
      }
      if (!differ[s]) continue;
      if (!best || inputs[s].size() < best->input.size())
        best = Counterexample{{"counterexample_" + prog,
                               "the smallest input found on which " + prog +
                                   (pb.reference.empty() ? " and another variant print different answers"
                                                         : " prints a wrong answer"),
                               args_of(s), {}},
                              inputs[s], mine[s], theirs[s]};
      return true;
    }
    return false;
  };
  vector<vector<string>> found;
  for (auto& shape : pb.shapes)
    if (attempt(shape)) found.push_back(shape);
  if (!shrink_all && found.size() > 1) found.resize(1);
  // Shrink every size parameter of each differing shape in turn, as far as it
  // still differs: to its minimum, to half, or by one.
  for (auto shape : found) {
    for (bool progress = true; progress;) {
      progress = false;
      for (auto& size : pb.sizes) {
        for (auto& arg : shape) {
          if (arg.rfind(size.key + "=", 0) != 0) continue;
          uint64_t v = std::stoull(arg.substr(size.key.size() + 1));
          for (uint64_t cand : {size.min, v / 2, v - 1}) {
            if (cand >= v || cand < size.min) continue;
            string old = arg;
            arg = size.key + "=" + std::to_string(cand);
            if (attempt(shape)) {
              progress = true;
              break;
            }
            arg = old;
          }
        }
      }
    }
  }
  return best;
}

}  // namespace pkg
