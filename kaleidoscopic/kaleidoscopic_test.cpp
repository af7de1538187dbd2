// Black-box tests of kaleidoscopic_bt: a table of cases, a million-vertex
// shortest path (the search must not run out of stack), and a seeded
// comparison with a brute force that enumerates every shortest path.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

const std::vector<pkg::Case> cases = {
    {"direct_edge", "3 3\n1 2 5\n2 3 1\n1 3 7\n", "1\n1 3 "},
    {"largest_spread", "4 4\n1 2 1\n1 3 5\n2 4 10\n3 4 5\n", "2\n1 2 4 "},
    {"tie_first_found", "4 4\n1 2 1\n1 3 1\n2 4 2\n3 4 2\n", "2\n1 2 4 "},
    {"tie_first_found_swapped", "4 4\n1 3 1\n1 2 1\n2 4 2\n3 4 2\n", "2\n1 3 4 "},
    {"single_vertex", "1 0\n", "0\n1 "},
    {"unreachable", "3 1\n1 2 4\n", "4294967295\n"},
    // The second 1-2 edge gives a third path, found last, with the largest spread.
    {"parallel_edge_wins", "4 5\n1 2 5\n1 3 1\n3 4 5\n2 4 5\n1 2 100\n", "2\n1 2 4 "},
    {"parallel_edges_same_vertices", "3 3\n1 2 5\n1 2 9\n2 3 1\n", "2\n1 2 3 "},
    // A loop never leads one edge further from vertex 1.
    {"loop_edge", "2 2\n1 1 100\n1 2 3\n", "1\n1 2 "},
    {"loop_at_target", "3 3\n1 2 1\n2 3 2\n3 3 -50\n", "2\n1 2 3 "},
    {"loop_single_vertex", "1 1\n1 1 7\n", "0\n1 "},
    // The search goes on past vertex n (3 -> 2 here); the answer is unchanged.
    {"beyond_target", "3 2\n1 3 1\n3 2 5\n", "1\n1 3 "},
    {"equal_weights", "2 1\n1 2 -7\n", "1\n1 2 "},
    // Spread 2147483647 - (-2147483648) wraps to -1 in 32 bits, so the path
    // with spread 0 found later is greater.
    {"spread_wraps", "4 4\n1 2 -2147483648\n2 4 2147483647\n1 3 5\n3 4 5\n", "2\n1 3 4 "},
    // The only path's spread is 2^31, which wraps to INT_MIN: not greater than
    // the starting record, but the first path found is always recorded, so the
    // reachable target is not reported as unreachable.
    {"spread_wraps_to_int_min", "3 2\n1 2 -2147483648\n2 3 0\n", "2\n1 2 3 "},
    {"int_min_spread_first_then_larger", "4 4\n1 2 -2147483648\n2 4 0\n1 3 1\n3 4 5\n", "2\n1 3 4 "},
    {"int_min_spread_only_first_kept", "4 4\n1 2 -2147483648\n2 4 0\n1 3 0\n3 4 -2147483648\n", "2\n1 2 4 "},
    {"spread_largest_without_wrap", "4 4\n1 2 -2147483647\n2 4 0\n1 3 5\n3 4 5\n", "2\n1 2 4 "},
    {"disconnected_target", "5 3\n1 2 1\n2 3 1\n4 5 1\n", "4294967295\n"},
    {"line_structure_free", "4\n4 1 2 1 1\n3 5 2 4\n10 3 4 5", "2\n1 2 4 "},
    {"edge_given_backwards", "3 2\n2 1 4\n3 2 9\n", "2\n1 2 3 "},
};

class KaleidoscopicBt : public testing::TestWithParam<pkg::Case> {};
TEST_P(KaleidoscopicBt, Table) { pkg::expect_case("kaleidoscopic_bt", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, KaleidoscopicBt, testing::ValuesIn(cases),
                         pkg::CaseName());

// The bundled examples: every NAME.in with its NAME.ans, byte for byte.
TEST(KaleidoscopicBt, BundledExamples) {
  EXPECT_EQ(pkg::expect_examples(PKG_EXAMPLES, {"kaleidoscopic_bt"}), 6);
}

// Input outside the contract: status 1, nothing on stdout, one stderr line
// saying what is wrong and where.
const std::vector<pkg::Case> bad = {
    {"empty", "", "", 1, "kaleidoscopic_bt: input ends early: n is missing"},
    {"only_blanks", " \n\t\n", "", 1, "input ends early: n is missing"},
    {"no_m", "3", "", 1, "input ends early: m is missing"},
    {"edge_cut_after_x", "3 2\n1 2 5\n2", "", 1, "input ends early: y of edge 2 is missing"},
    {"edge_cut_before_w", "3 1\n1 2\n", "", 1, "input ends early: w of edge 1 is missing"},
    {"fewer_edges_than_m", "3 5\n1 2 3\n", "", 1, "input ends early: x of edge 2 is missing"},
    {"n_not_a_number", "three 0\n", "", 1, "n is not a 32-bit integer: \"three\""},
    {"m_not_a_number", "3 x\n", "", 1, "m is not a 32-bit integer: \"x\""},
    {"weight_fraction", "3 1\n1 2 1.5\n", "", 1, "w of edge 1 is not a 32-bit integer: \"1.5\""},
    {"weight_exponent", "3 1\n1 2 1e5\n", "", 1, "w of edge 1 is not a 32-bit integer: \"1e5\""},
    {"vertex_hex", "3 1\n1 0x2 4\n", "", 1, "y of edge 1 is not a 32-bit integer: \"0x2\""},
    {"weight_too_large", "2 1\n1 2 2147483648\n", "", 1, "w of edge 1 is not a 32-bit integer: \"2147483648\""},
    {"weight_too_small", "2 1\n1 2 -2147483649\n", "", 1, "w of edge 1 is not a 32-bit integer"},
    {"n_too_large_for_32_bits", "99999999999999999999 0\n", "", 1, "n is not a 32-bit integer"},
    {"sign_only", "3 1\n1 2 -\n", "", 1, "w of edge 1 is not a 32-bit integer: \"-\""},
    {"double_sign", "3 1\n1 2 +-4\n", "", 1, "w of edge 1 is not a 32-bit integer: \"+-4\""},
    {"binary_garbage", "3 1\n1 2 \xff\x01\n", "", 1, "w of edge 1 is not a 32-bit integer: \"??\""},
    {"long_garbage", "3 1\n1 2 abcdefghijklmnopqrstuvwxyz0123\n", "", 1,
     "is not a 32-bit integer: \"abcdefghijklmnopqrstuvwx...\""},
    {"n_zero", "0 0\n", "", 1, "n = 0 is less than 1"},
    {"n_negative", "-3 1\n1 2 3\n", "", 1, "n = -3 is less than 1"},
    {"n_too_many_vertices", "10000001 0\n", "", 1, "n = 10000001 is more than 10000000"},
    {"n_largest_int", "2147483647 0\n", "", 1, "n = 2147483647 is more than 10000000"},
    {"m_negative", "3 -1\n", "", 1, "m = -1 is negative"},
    {"vertex_zero", "3 1\n0 2 5\n", "", 1, "x of edge 1 = 0 is outside 1..3"},
    {"vertex_above_n", "3 2\n1 2 5\n2 4 5\n", "", 1, "y of edge 2 = 4 is outside 1..3"},
    {"vertex_negative", "3 1\n-1 2 5\n", "", 1, "x of edge 1 = -1 is outside 1..3"},
    {"data_after_the_last_edge", "2 1\n1 2 5\njunk 7", "", 1, "data after w of edge 1: \"junk\""},
    {"edge_more_than_m", "3 1\n1 2 5\n2 3 1\n", "", 1, "data after w of edge 1: \"2\""},
    {"data_after_m_zero", "1 0\n1\n", "", 1, "data after m: \"1\""},
    {"long_data_after_the_edges", "2 1\n1 2 5\n\x01" "bcdefghijklmnopqrstuvwxyz\n", "", 1,
     "data after w of edge 1: \"?bcdefghijklmnopqrstuvwx...\""},
};

// Inputs at the edge of the contract that are answered.
const std::vector<pkg::Case> edge_of_contract = {
    {"plus_signs", "+2 +1\n+1 +2 +5\n", "1\n1 2 "},
    {"leading_zeros", "002 01\n01 002 -05\n", "1\n1 2 "},
    {"whitespace_after_the_last_edge", "2 1\n1 2 5\n \t\r\n\n", "1\n1 2 "},
    {"extreme_weights", "2 2\n1 2 -2147483648\n2 1 2147483647\n", "1\n1 2 "},
    {"most_vertices", "10000000 0\n", "4294967295\n"},
    {"vertex_n_largest", "10000000 1\n1 10000000 3\n", "1\n1 10000000 "},
};

class KaleidoscopicBad : public testing::TestWithParam<pkg::Case> {};
TEST_P(KaleidoscopicBad, Rejected) {
  pkg::expect_case("kaleidoscopic_bt", GetParam());
  pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_bt"), GetParam().input);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("kaleidoscopic_bt: ", 0), 0u) << r.err;
}
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, KaleidoscopicBad, testing::ValuesIn(bad), pkg::CaseName());

class KaleidoscopicEdge : public testing::TestWithParam<pkg::Case> {};
TEST_P(KaleidoscopicEdge, Answered) { pkg::expect_case("kaleidoscopic_bt", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, KaleidoscopicEdge, testing::ValuesIn(edge_of_contract),
                         pkg::CaseName());

// A chain through `order` (1-based vertices), weight of the i-th edge 1 + i % 1000;
// the edges are listed in a shuffled order with random orientation.
std::string chain(const std::vector<int>& order, int n, pkg::Rand& rnd) {
  std::vector<std::string> edges;
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    int x = order[i], y = order[i + 1];
    if (rnd.chance(50)) std::swap(x, y);
    edges.push_back(std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(1 + i % 1000) + "\n");
  }
  for (size_t i = edges.size(); i > 1; --i)
    std::swap(edges[i - 1], edges[static_cast<size_t>(rnd.range(0, static_cast<long long>(i) - 1))]);
  std::string in = std::to_string(n) + " " + std::to_string(edges.size()) + "\n";
  for (auto& e : edges) in += e;
  return in;
}

// A shortest path of a million vertices: the search is a million levels deep.
TEST(KaleidoscopicBt, MillionVertexChain) {
  const int n = 1000000;
  pkg::Rand rnd(6);
  std::vector<int> order(n);
  std::string expected = std::to_string(n - 1) + "\n";
  for (int i = 0; i < n; ++i) order[i] = i + 1, expected += std::to_string(i + 1) + " ";
  pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_bt"), chain(order, n, rnd));
  ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_EQ(r.signal, 0);
  EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes differs";
}

// The target sits halfway along a chain of a million vertices, so the search
// goes on a million levels deep past it and must come back to print.
TEST(KaleidoscopicBt, MillionVertexChainPastTarget) {
  const int n = 1000000;
  pkg::Rand rnd(7);
  std::vector<int> order;
  std::string expected = std::to_string(n / 2 - 1) + "\n";
  for (int v = 1; v < n / 2; ++v) order.push_back(v), expected += std::to_string(v) + " ";
  order.push_back(n);
  expected += std::to_string(n) + " ";
  for (int v = n / 2; v < n; ++v) order.push_back(v);
  pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_bt"), chain(order, n, rnd));
  ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes differs";
}

struct Edge {
  int x, y, w;
};

// From the definition: L is the smallest number of edges from 1 to n; every
// walk of exactly L edges from 1 to n is a shortest path. The walks are listed
// in the order of the search: at each vertex its edge ends in input order (a
// loop twice). A walk is recorded when its 32-bit spread is greater than the
// record, which starts at INT_MIN, or when it is the first walk found; a path
// without edges has the spread of the bounds INT_MAX and INT_MIN, wrapped.
std::string brute(int n, const std::vector<Edge>& edges) {
  const int inf = INT_MAX;
  std::vector<std::vector<int>> dist(n + 1, std::vector<int>(n + 1, inf));
  for (int v = 1; v <= n; ++v) dist[v][v] = 0;
  for (auto& e : edges) {
    if (e.x != e.y) dist[e.x][e.y] = dist[e.y][e.x] = 1;
  }
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (dist[i][k] != inf && dist[k][j] != inf && dist[i][k] + dist[k][j] < dist[i][j])
          dist[i][j] = dist[i][k] + dist[k][j];
  if (dist[1][n] == inf) return "4294967295\n";
  const int len = dist[1][n];

  std::int32_t best = INT_MIN;
  std::vector<int> walk = {1}, best_walk;
  std::function<void(int, long long, long long)> go = [&](int v, long long mn, long long mx) {
    int t = static_cast<int>(walk.size()) - 1;
    if (t == len) {
      std::int32_t spread = static_cast<std::int32_t>(mx - mn);
      if (v == n && (spread > best || best_walk.empty())) best = spread, best_walk = walk;
      return;
    }
    for (auto& e : edges) {
      for (int side = 0; side < 2; ++side) {
        int from = side ? e.y : e.x, to = side ? e.x : e.y;
        if (from != v || dist[to][n] > len - t - 1) continue;
        walk.push_back(to);
        go(to, std::min<long long>(mn, e.w), std::max<long long>(mx, e.w));
        walk.pop_back();
      }
    }
  };
  go(1, INT_MAX, INT_MIN);
  std::string out = std::to_string(static_cast<std::uint32_t>(best_walk.size() - 1)) + "\n";
  for (int v : best_walk) out += std::to_string(v) + " ";
  return out;
}

TEST(KaleidoscopicBt, RandomAgainstBruteForce) {
  pkg::Rand rnd(61);
  for (int round = 0; round < 200; ++round) {
    int n = static_cast<int>(rnd.range(1, 8));
    int m = static_cast<int>(rnd.range(0, 14));
    bool wide = rnd.chance(15);
    std::vector<Edge> edges;
    for (int i = 0; i < m; ++i) {
      Edge e{static_cast<int>(rnd.range(1, n)), static_cast<int>(rnd.range(1, n)), 0};
      e.w = wide ? static_cast<int>(rnd.range(INT_MIN, INT_MAX))
                 : static_cast<int>(rnd.range(-3, 9));
      edges.push_back(e);
    }
    std::ostringstream in;
    in << n << " " << m << "\n";
    for (auto& e : edges) in << e.x << " " << e.y << " " << e.w << "\n";
    pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_bt"), in.str());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out, brute(n, edges)) << "input:\n" << in.str();
  }
}

// The brute force on an input the program accepted (tokens parse as
// numbers); an accepted input holds nothing after its m edges, so a mutant
// with data after them is judged wrong here.
std::string brute_of(const std::string& input) {
  std::istringstream in(input);
  long long n = 0, m = 0;
  in >> n >> m;
  std::vector<Edge> edges(static_cast<size_t>(m));
  for (auto& e : edges) {
    long long x, y, w;
    in >> x >> y >> w;
    e = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w)};
  }
  if (std::string extra; in >> extra) return "(data after the edges: " + extra + ")";
  return brute(static_cast<int>(n), edges);
}

// Mutants of small graphs: each run is a correct answer (checked against the
// brute force) or a clean rejection. The seeds stay small, so even a mutant
// with many shortest paths is searched quickly.
TEST(KaleidoscopicBt, Fuzz) {
  std::vector<std::string> seeds;
  for (auto& c : cases) seeds.push_back(c.input);
  pkg::Rand rnd(62);
  for (int i = 0; i < 6; ++i) {
    int n = static_cast<int>(rnd.range(2, 6)), m = static_cast<int>(rnd.range(1, 8));
    std::string in = std::to_string(n) + " " + std::to_string(m) + "\n";
    for (int j = 0; j < m; ++j)
      in += std::to_string(rnd.range(1, n)) + " " + std::to_string(rnd.range(1, n)) + " " +
            std::to_string(rnd.range(-9, 9)) + "\n";
    seeds.push_back(in);
  }
  pkg::FuzzRules rules;
  rules.valid = [](const std::string& input, const std::string& out) { return out == brute_of(input); };
  pkg::FuzzStats stats = pkg::fuzz("kaleidoscopic_bt", seeds, 200, 63, rules);
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
  EXPECT_EQ(stats.asserted, 0);
}

}  // namespace
