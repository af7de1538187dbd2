// Test helpers of the kaleidoscopic programs: a brute force that lists every
// shortest path, written from the problem's definition; random graphs with
// ties and parallel edges; and a run of kaleidoscopic_check on files.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"

namespace kal {

struct Edge {
  int x, y, w;
};

struct Graph {
  int n = 1;
  std::vector<Edge> edges;
  // The graph as a test: "n m", then one "x y w" line per edge.
  std::string text() const {
    std::ostringstream s;
    s << n << " " << edges.size() << "\n";
    for (auto& e : edges) s << e.x << " " << e.y << " " << e.w << "\n";
    return s.str();
  }
};

// Every shortest path of a graph, as a vertex sequence with its largest
// spread over the choices among parallel edges.
struct Brute {
  long long len = -1;  // edges of a shortest path from 1 to n, -1 when n is unreachable
  long long best = 0;  // the largest spread over the shortest paths
  std::map<std::vector<int>, long long> paths;
  bool optimal(const std::vector<int>& p) const {
    auto it = paths.find(p);
    return it != paths.end() && it->second == best;
  }
};

// From the definition: a shortest path is a walk of the fewest edges from 1 to
// n; every walk of that many edges from 1 to n is one. Each walk is listed
// edge by edge (parallel edges are different walks, loops included); its
// spread is its largest weight minus its smallest, 0 without edges.
inline Brute brute(const Graph& g) {
  const int n = g.n;
  std::vector<int> to_n(n + 1, INT_MAX);  // fewest edges to n
  to_n[n] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& e : g.edges)
      for (auto [a, b] : {std::pair{e.x, e.y}, std::pair{e.y, e.x}})
        if (to_n[b] != INT_MAX && to_n[b] + 1 < to_n[a]) to_n[a] = to_n[b] + 1, changed = true;
  }
  Brute r;
  if (to_n[1] == INT_MAX) return r;
  r.len = to_n[1];
  std::vector<int> walk = {1};
  std::function<void(int, long long, long long)> go = [&](int v, long long mn, long long mx) {
    long long left = r.len - static_cast<long long>(walk.size() - 1);
    if (left == 0) {
      long long spread = walk.size() == 1 ? 0 : mx - mn;
      auto [it, fresh] = r.paths.emplace(walk, spread);
      it->second = std::max(it->second, spread);
      r.best = std::max(r.best, spread);
      return;
    }
    for (auto& e : g.edges)
      for (auto [a, b] : {std::pair{e.x, e.y}, std::pair{e.y, e.x}}) {
        if (a != v || to_n[b] != left - 1) continue;
        walk.push_back(b);
        go(b, std::min<long long>(mn, e.w), std::max<long long>(mx, e.w));
        walk.pop_back();
      }
  };
  go(1, LLONG_MAX, LLONG_MIN);
  return r;
}

// An answer in the programs' layout: the edge count, then the vertices.
inline std::string answer_text(const std::vector<int>& path) {
  std::string s = std::to_string(path.size() - 1) + "\n";
  for (int v : path) s += std::to_string(v) + " ";
  return s;
}

// A small random graph: n in 1..8, up to 14 edges (loops and parallel edges
// included), weights in 1..max_w, so equal spreads are common.
inline Graph random_graph(pkg::Rand& rnd, int max_w) {
  Graph g;
  g.n = static_cast<int>(rnd.range(1, 8));
  int m = static_cast<int>(rnd.range(0, 14));
  for (int i = 0; i < m; ++i)
    g.edges.push_back({static_cast<int>(rnd.range(1, g.n)), static_cast<int>(rnd.range(1, g.n)),
                       static_cast<int>(rnd.range(1, max_w))});
  return g;
}

// Vertex 1, `layers` layers of 1..3 vertices each, vertex n; every vertex
// joined to every vertex of the next layer, some joins doubled, a few random
// edges more (which may cut across); weights in 1..max_w; vertex numbers
// between 1 and n shuffled and the edges listed in random order.
inline Graph layered_graph(pkg::Rand& rnd, int layers, int max_w) {
  std::vector<std::vector<int>> level = {{0}};
  int count = 1;
  for (int i = 0; i < layers; ++i) {
    level.emplace_back();
    for (long long k = rnd.range(1, 3); k > 0; --k) level.back().push_back(count++);
  }
  level.push_back({count++});
  Graph g;
  g.n = count;
  std::vector<int> name(count);  // 0 -> 1, count - 1 -> n, the rest shuffled
  for (int v = 0; v < count; ++v) name[v] = v + 1;
  for (int v = count - 2; v > 1; --v) std::swap(name[v], name[static_cast<int>(rnd.range(1, v))]);
  auto join = [&](int a, int b) {
    g.edges.push_back({name[a], name[b], static_cast<int>(rnd.range(1, max_w))});
  };
  for (size_t i = 0; i + 1 < level.size(); ++i)
    for (int a : level[i])
      for (int b : level[i + 1]) {
        join(a, b);
        if (rnd.chance(20)) join(b, a);
      }
  for (long long k = rnd.range(0, 2); k > 0; --k)
    join(static_cast<int>(rnd.range(0, count - 1)), static_cast<int>(rnd.range(0, count - 1)));
  for (size_t i = g.edges.size(); i > 1; --i)
    std::swap(g.edges[i - 1], g.edges[static_cast<size_t>(rnd.range(0, static_cast<long long>(i) - 1))]);
  return g;
}

struct Checked {
  pkg::Result run;
  std::string message;  // FEEDBACK_DIR/judgemessage.txt, empty when none was written
};

// Runs kaleidoscopic_check on `input` with the judge's answer `judge` and the
// contestant's output `output` on stdin; the files live in a fresh folder,
// which is also the feedback folder unless `feedback` names another.
inline Checked check(const std::string& input, const std::string& judge, const std::string& output,
                     const std::vector<std::string>& more_args = {}, const std::string& feedback = "") {
  namespace fs = std::filesystem;
  static int runs = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("kaleidoscopic_check_" + std::to_string(getpid()) + "_" + std::to_string(runs++));
  fs::create_directories(dir);
  std::ofstream(dir / "input", std::ios::binary) << input;
  std::ofstream(dir / "judge", std::ios::binary) << judge;
  pkg::Options options;
  options.args = {(dir / "input").string(), (dir / "judge").string(), feedback.empty() ? dir.string() : feedback};
  options.args.insert(options.args.end(), more_args.begin(), more_args.end());
  Checked c{pkg::run(pkg::bin("kaleidoscopic_check"), output, options), ""};
  if (fs::exists(dir / "judgemessage.txt")) c.message = pkg::read_file((dir / "judgemessage.txt").string());
  fs::remove_all(dir);
  return c;
}

// The vertices of an answer the programs printed ("k\nv v ... v ").
inline std::vector<int> path_of(const std::string& out) {
  std::istringstream in(out);
  long long k = 0;
  in >> k;
  std::vector<int> p;
  for (int v; in >> v;) p.push_back(v);
  return p;
}

}  // namespace kal
