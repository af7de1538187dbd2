// The probe draw: splitmix64 of (draw, option) gives every value, so a draw
// is the same on every machine and in every run, and draw i of a run of N
// draws is draw i of any longer run.
#include "probes.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <string_view>
#include <sstream>
#include <stdexcept>

namespace pkg {

namespace {

uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

uint64_t fnv(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

}  // namespace

long long draw_value(const Option& o, uint64_t i) {
  // The option's key is hashed into the draw number, so two options of the same draw get unrelated
  // values while each still depends on nothing but i and its own key.
  uint64_t r = mix(mix(i) ^ fnv(o.key));
  uint64_t span = uint64_t(o.hi - o.lo);
  int pick = int(r & 7);
  if (span == 0 || pick < 2) return o.lo;
  if (pick == 2) return o.hi;
  // The share picked above uses the low three bits of r and u the top 53, so the two do not
  // influence each other.
  double u = double(r >> 11) / double(1ULL << 53);  // in [0, 1)
  // For 1..12 the span is 11: u = 0.5 gives 0.25 * 12 = 3, so the value is 4. With a very wide
  // span the rounding of doubles can reach span + 1, which the cap below brings back to hi.
  uint64_t step = uint64_t(u * u * (double(span) + 1));
  return o.lo + (long long)(step > span ? span : step);
}

std::vector<std::string> draw(const std::vector<std::vector<Option>>& regions, uint64_t i) {
  std::vector<std::string> args = {"seed=" + std::to_string(i + 1)};
  if (regions.empty()) return args;
  // With two regions, draw 3 takes the second one and carries seed=4.
  for (const Option& o : regions[i % regions.size()]) args.push_back(o.key + "=" + std::to_string(draw_value(o, i)));
  return args;
}

std::vector<std::vector<std::string>> probe_calls(const Problem& pb, int seeds, int draws) {
  std::vector<std::vector<std::string>> shapes = !pb.stress.empty() ? pb.stress : pb.shapes;
  if (shapes.empty())
    for (auto& t : pb.tests)
      if (t.file.empty() &&
          std::none_of(t.args.begin(), t.args.end(), [](auto& a) { return a.find('@') != std::string::npos; }))
        shapes.push_back(t.args);
  std::vector<std::vector<std::string>> calls;
  for (auto& shape : shapes)
    for (int s = 1; s <= seeds; ++s) {
      std::vector<std::string> args = shape;
      // A test that names its own seed= keeps its shape with the probe's seed.
      std::erase_if(args, [](auto& a) { return a.rfind("seed=", 0) == 0; });
      args.insert(args.begin(), "seed=" + std::to_string(s));
      calls.push_back(args);
    }
  // Draws are numbered from 0 whatever the shapes before them, so raising `draws` only appends
  // calls.
  for (int i = 0; i < draws && !pb.probes.empty(); ++i) calls.push_back(draw(pb.probes, uint64_t(i)));
  return calls;
}

std::vector<size_t> smallest_first(const std::vector<std::string>& inputs) {
  std::vector<size_t> order;
  std::set<std::string_view> seen;
  // The views in `seen` point into `inputs`, which outlives them; insert reports false for a
  // repeat, so the earliest index stands for the input.
  for (size_t i = 0; i < inputs.size(); ++i)
    if (!inputs[i].empty() && seen.insert(inputs[i]).second) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return inputs[a].size() < inputs[b].size(); });
  return order;
}

DeepVerdicts read_deep(const std::filesystem::path& file) {
  DeepVerdicts v;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // The first space ends the key, so a verdict may hold spaces but a key must not; a line
    // without a space is skipped.
    size_t space = line.find(' ');
    if (space != std::string::npos) v[line.substr(0, space)] = line.substr(space + 1);
  }
  return v;
}

void write_deep(const std::filesystem::path& file, const DeepVerdicts& v) {
  std::filesystem::create_directories(file.parent_path());
  std::ostringstream s;
  for (auto& [key, verdict] : v) s << key << ' ' << verdict << '\n';
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << s.str();
  // The stream buffers what it is given, so a full disk may show only at the flush.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace pkg
