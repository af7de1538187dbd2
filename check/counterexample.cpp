#include "counterexample.hpp"

#include "testset.hpp"

namespace pkg {

using std::string;
using std::vector;

std::optional<Counterexample> counterexample(const Problem& pb, const std::filesystem::path& gen,
                                             const string& prog, const Differs& differs,
                                             uint64_t seed, int seeds, bool shrink_all,
                                             vector<string>& errors) {
  std::optional<Counterexample> best;
  auto attempt = [&](const vector<string>& shape) {
    for (int s = 0; s < seeds; ++s) {
      vector<string> args = shape;
      args.insert(args.begin(), "seed=" + std::to_string(seed + static_cast<uint64_t>(s)));
      // Only the chosen input becomes a test; it is checked for determinism then.
      string input = run_generator(gen, args, errors);
      if (input.empty()) return false;
      string mine, theirs;
      if (differs(input, mine, theirs)) {
        if (!best || input.size() < best->input.size())
          best = Counterexample{{"counterexample_" + prog,
                                 "the smallest input found on which " + prog +
                                     (pb.reference.empty() ? " and another variant print different answers"
                                                           : " prints a wrong answer"),
                                 args},
                                input, mine, theirs};
        return true;
      }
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
