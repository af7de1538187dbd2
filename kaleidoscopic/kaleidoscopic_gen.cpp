// kaleidoscopic_gen: seeded random test generator of the kaleidoscopic problem.
// Writes one test: "n m", then m lines "x y w". The same arguments always give
// the same bytes.
// Parameters (key=value; every one but seed has a default):
//   seed       required, 1 .. 2^64 - 1: the random source's starting state
//   n=6        vertices, 1 .. 10000000
//   m=8        edges of the random shape, 0 .. 10000000 (ignored when layers > 0)
//   max_w=10   every weight is drawn in 1 .. max_w, max_w at most 2147483647
//   layers=0   0: random shape. L > 0: layered shape, which needs n >= L + 2
//   tree=0     1: m = n - 1, a random spanning tree (m must then not be given)
//   width=0    when > 0, a layered shape whose layers hold `width` vertices
//              each: with layers given, n = width * layers + 2 (n must then
//              not be given); without, as many layers as n vertices and m
//              edges allow (width * L + 2 <= n, 2 width + width^2 (L - 1) <= m),
//              and n becomes width * L + 2
// Random shape: a random spanning tree takes the first min(m, n - 1) edges
// (each vertex joins a random earlier one, the vertices in random order), the
// rest join two random vertices (loops and parallel edges included). With
// m < n - 1 the graph may be disconnected.
// Layered shape: vertex 1, then L layers that share the other n - 2 vertices
// as evenly as possible (the first (n - 2) % L layers one more; the vertex
// numbers are dealt out in random order), then vertex n. Every vertex is
// joined to every vertex of the next layer and to nothing else, so the
// shortest paths from 1 to n are exactly the choices of one vertex per layer:
// their number is the product of the layer sizes. At most 10000000 edges.
// Either shape: the edges are written in random order, each with a random
// orientation. Draws, in this order: the shape, the weights in edge order,
// the orientations, the shuffle.
// A bad argument: one line on stderr, nothing on stdout, status 101.
// Generator; time and memory O(n + m).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "args.hpp"
#include "rng.hpp"
using namespace std;

struct edge {
  uint64_t x, y, w;
};

int main(int argc, char* argv[]) {
  const vector<string> keys = {"seed", "n", "m", "max_w", "layers", "width", "tree"};
  for (int i = 1; i < argc; ++i) {
    string arg = argv[i];
    if (arg.find('=') == string::npos || find(keys.begin(), keys.end(), arg.substr(0, arg.find('='))) == keys.end())
      stop("unknown argument " + quoted(arg) + " (keys: seed n m max_w layers width tree)");
  }
  ArgMap args = read_args(argc - 1, argv + 1);
  uint64_t seed = required(args, "seed");
  uint64_t n = param(args, "n", 6), m = param(args, "m", 8);
  uint64_t max_w = param(args, "max_w", 10), layers = param(args, "layers", 0);
  const uint64_t int_max = 2147483647, limit = 10000000;
  if (uint64_t tree = param(args, "tree", 0); tree > 0) {
    if (tree > 1 || args.count("m")) stop("tree is 0 or 1, and m must then not be given");
    m = n - 1;
  }
  if (uint64_t width = param(args, "width", 0); width > 0) {
    if (width > limit) stop("width = " + to_string(width) + " is not in 0..10000000");
    if (layers > 0) {
      if (args.count("n")) stop("n and width must not both be given with layers");
      if (layers > (limit - 2) / width) stop("width * layers + 2 is above 10000000");
    } else {
      if (n < width + 2 || m < 2 * width) stop("n or m too small for one layer of width " + to_string(width));
      layers = min((n - 2) / width, (m - 2 * width) / (width * width) + 1);
    }
    n = width * layers + 2;
  }
  if (seed == 0) stop("seed must not be 0");
  if (n < 1 || n > limit) stop("n = " + to_string(n) + " is not in 1..10000000");
  if (m > limit) stop("m = " + to_string(m) + " is not in 0..10000000");
  if (max_w < 1 || max_w > int_max) stop("max_w = " + to_string(max_w) + " is not in 1..2147483647");
  vector<uint64_t> sizes;  // layer sizes
  if (layers > 0) {
    if (n < 3 || layers > n - 2) stop("layers = " + to_string(layers) + " needs n >= layers + 2, n is " + to_string(n));
    for (uint64_t i = 0; i < layers; ++i) sizes.push_back((n - 2) / layers + (i < (n - 2) % layers));
    uint64_t count = sizes.front() + sizes.back();
    for (uint64_t i = 0; i + 1 < layers; ++i) count += sizes[i] * sizes[i + 1];  // each <= 10^14
    if (count > limit)
      stop("n = " + to_string(n) + " over " + to_string(layers) + " layers gives " + to_string(count) +
           " edges, more than 10000000");
  }

  Rng rng(seed);
  vector<edge> edges;
  if (layers == 0) {
    vector<uint64_t> order(n);  // order[i]: the vertex that joins the tree i-th
    for (uint64_t i = 0; i < n; ++i) order[i] = i + 1;
    for (uint64_t i = n - 1; i > 0; --i) swap(order[i], order[rng.range(0, i + 1)]);
    for (uint64_t i = 1; i < n && edges.size() < m; ++i) edges.push_back({order[i], order[rng.range(0, i)], 0});
    while (edges.size() < m) {
      uint64_t x = rng.range(1, n + 1);
      edges.push_back({x, rng.range(1, n + 1), 0});
    }
  } else {
    vector<uint64_t> inner(n - 2);  // vertices 2 .. n - 1, dealt out layer by layer
    for (uint64_t i = 0; i < n - 2; ++i) inner[i] = i + 2;
    for (uint64_t i = n - 2; i > 1; --i) swap(inner[i - 1], inner[rng.range(0, i)]);
    vector<uint64_t> prev = {1};
    size_t next = 0;
    for (uint64_t i = 0; i <= layers; ++i) {
      vector<uint64_t> cur;
      if (i < layers) cur.assign(inner.begin() + next, inner.begin() + next + sizes[i]), next += sizes[i];
      else cur = {n};
      for (uint64_t u : prev)
        for (uint64_t v : cur) edges.push_back({u, v, 0});
      prev = cur;
    }
  }
  for (auto& e : edges) e.w = rng.range(1, max_w + 1);
  for (auto& e : edges)
    if (rng.range(0, 2)) swap(e.x, e.y);
  for (size_t i = edges.size(); i > 1; --i) swap(edges[i - 1], edges[rng.range(0, i)]);

  string out = to_string(n) + " " + to_string(edges.size()) + "\n";
  char buf[24];
  for (auto& e : edges) {
    const uint64_t line[3] = {e.x, e.y, e.w};
    for (int i = 0; i < 3; ++i) {
      out.append(buf, to_chars(buf, buf + sizeof buf, line[i]).ptr);
      out += i == 2 ? '\n' : ' ';
    }
    if (out.size() > (1 << 20)) fwrite(out.data(), 1, out.size(), stdout), out.clear();
  }
  fwrite(out.data(), 1, out.size(), stdout);
}
