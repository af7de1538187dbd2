// Black-box tests of kaleidoscopic_main: a table of cases, the bundled
// examples, input outside the contract, a seeded comparison with the brute
// force over every shortest path and with the search (judged by the checker)
// on random graphs, layered graphs with many ties and parallel edges, and
// answers on graphs at the contest limits.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"
#include "kaleidoscopic_brute.hpp"

namespace {

const std::vector<pkg::Case> cases = {
    {"direct_edge", "3 3\n1 2 5\n2 3 1\n1 3 7\n", "1\n1 3 "},
    {"largest_spread", "4 4\n1 2 1\n1 3 5\n2 4 10\n3 4 5\n", "2\n1 2 4 "},
    {"tie_first_in_bfs_order", "4 4\n1 2 1\n1 3 1\n2 4 2\n3 4 2\n", "2\n1 2 4 "},
    {"tie_first_in_bfs_order_swapped", "4 4\n1 3 1\n1 2 1\n2 4 2\n3 4 2\n", "2\n1 3 4 "},
    {"single_vertex", "1 0\n", "0\n1 "},
    {"single_vertex_loop", "1 1\n1 1 7\n", "0\n1 "},
    {"unreachable", "3 1\n1 2 4\n", "4294967295\n"},
    {"disconnected_target", "5 3\n1 2 1\n2 3 1\n4 5 1\n", "4294967295\n"},
    {"parallel_edge_wins", "4 5\n1 2 5\n1 3 1\n3 4 5\n2 4 5\n1 2 100\n", "2\n1 2 4 "},
    {"parallel_edges_same_vertices", "3 3\n1 2 5\n1 2 9\n2 3 1\n", "2\n1 2 3 "},
    {"parallel_edges_one_step", "2 2\n1 2 5\n1 2 9\n", "1\n1 2 "},
    {"loop_edge", "2 2\n1 1 100\n1 2 3\n", "1\n1 2 "},
    {"loop_at_target", "3 3\n1 2 1\n2 3 2\n3 3 -50\n", "2\n1 2 3 "},
    {"beyond_target", "3 2\n1 3 1\n3 2 5\n", "1\n1 3 "},
    {"equal_weights", "3 2\n1 2 -7\n2 3 -7\n", "2\n1 2 3 "},
    // On the better path the largest weight comes before the smallest.
    {"largest_first", "4 4\n1 2 9\n2 4 1\n1 3 5\n3 4 6\n", "2\n1 2 4 "},
    // The best pair is the first and the last edge of the path: the smallest
    // weight into vertex 4 comes by its second edge (from 3), not its first.
    {"smallest_by_later_edge", "6 6\n1 2 5\n1 3 1\n2 4 5\n3 4 1\n4 6 9\n3 5 7\n", "3\n1 3 4 6 "},
    // The smallest weight lies two edges back from the best edge's tail, off
    // the first path found into 4.
    {"smallest_two_edges_back", "6 6\n1 3 5\n1 2 1\n2 4 5\n3 4 5\n4 5 5\n5 6 9\n", "4\n1 2 4 5 6 "},
    // The largest weight of one branch and the smallest of the other never
    // share a path.
    {"branches_do_not_mix", "4 4\n1 2 100\n2 4 100\n1 3 1\n3 4 2\n", "2\n1 3 4 "},
    // Spread 2^32 - 1, exact in 64 bits (the search's 32 bits wrap it to -1
    // and print 1 3 4).
    {"spread_wider_than_32_bits", "4 4\n1 2 -2147483648\n2 4 2147483647\n1 3 5\n3 4 5\n", "2\n1 2 4 "},
    {"spread_2_to_the_31", "3 2\n1 2 -2147483648\n2 3 0\n", "2\n1 2 3 "},
    {"line_structure_free", "4\n4 1 2 1 1\n3 5 2 4\n10 3 4 5", "2\n1 2 4 "},
    {"edge_given_backwards", "3 2\n2 1 4\n3 2 9\n", "2\n1 2 3 "},
    {"plus_signs", "+2 +1\n+1 +2 +5\n", "1\n1 2 "},
    {"leading_zeros", "002 01\n01 002 -05\n", "1\n1 2 "},
    {"trailing_whitespace", "2 1\n1 2 5\n \n\t\r\n", "1\n1 2 "},
    {"most_vertices", "10000000 0\n", "4294967295\n"},
    {"vertex_n_largest", "10000000 1\n1 10000000 3\n", "1\n1 10000000 "},
};

class KaleidoscopicMain : public testing::TestWithParam<pkg::Case> {};
TEST_P(KaleidoscopicMain, Table) { pkg::expect_case("kaleidoscopic_main", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, KaleidoscopicMain, testing::ValuesIn(cases), pkg::CaseName());

// The bundled examples: every NAME.in with its NAME.ans, byte for byte.
TEST(KaleidoscopicMain, BundledExamples) {
  EXPECT_GE(pkg::expect_examples(PKG_EXAMPLES, {"kaleidoscopic_main"}), 6);
}

// Input outside the contract: status 1, nothing on stdout, one stderr line
// saying what is wrong and where.
const std::vector<pkg::Case> bad = {
    {"empty", "", "", 1, "kaleidoscopic_main: input ends early: n is missing"},
    {"no_m", "3", "", 1, "input ends early: m is missing"},
    {"edge_cut_after_x", "3 2\n1 2 5\n2", "", 1, "input ends early: y of edge 2 is missing"},
    {"fewer_edges_than_m", "3 5\n1 2 3\n", "", 1, "input ends early: x of edge 2 is missing"},
    {"n_not_a_number", "three 0\n", "", 1, "n is not a 32-bit integer: \"three\""},
    {"weight_fraction", "3 1\n1 2 1.5\n", "", 1, "w of edge 1 is not a 32-bit integer: \"1.5\""},
    {"weight_too_large", "2 1\n1 2 2147483648\n", "", 1, "w of edge 1 is not a 32-bit integer: \"2147483648\""},
    {"double_sign", "3 1\n1 2 +-4\n", "", 1, "w of edge 1 is not a 32-bit integer: \"+-4\""},
    {"nul_byte", std::string("3 1\n1 2 4\0", 10), "", 1, "w of edge 1 is not a 32-bit integer: \"4?\""},
    {"long_garbage", "3 1\n1 2 abcdefghijklmnopqrstuvwxyz0123\n", "", 1,
     "is not a 32-bit integer: \"abcdefghijklmnopqrstuvwx...\""},
    {"n_zero", "0 0\n", "", 1, "n = 0 is less than 1"},
    {"n_too_many_vertices", "10000001 0\n", "", 1, "n = 10000001 is more than 10000000"},
    {"m_negative", "3 -1\n", "", 1, "m = -1 is negative"},
    {"vertex_zero", "3 1\n0 2 5\n", "", 1, "x of edge 1 = 0 is outside 1..3"},
    {"vertex_above_n", "3 2\n1 2 5\n2 4 5\n", "", 1, "y of edge 2 = 4 is outside 1..3"},
    {"data_after_last_edge", "2 1\n1 2 5\njunk 7", "", 1, "data after edge 1: \"junk\""},
    {"number_after_last_edge", "2 1\n1 2 5 6\n", "", 1, "data after edge 1: \"6\""},
    {"data_after_m", "2 0\n0\n", "", 1, "data after m: \"0\""},
};

class KaleidoscopicMainBad : public testing::TestWithParam<pkg::Case> {};
TEST_P(KaleidoscopicMainBad, Rejected) { pkg::expect_case("kaleidoscopic_main", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, KaleidoscopicMainBad, testing::ValuesIn(bad), pkg::CaseName());

// Runs kaleidoscopic_main, and the search, on g and judges both: main's path
// is one of the brute force's optimal paths, the checker accepts it as the
// judge's answer and as a contestant's, and, where no spread reaches 2^31
// (so the search's 32 bits do not wrap), the search's path and main's are
// each accepted against the other.
void expect_agrees(const kal::Graph& g) {
  std::string input = g.text();
  SCOPED_TRACE("input:\n" + input);
  kal::Brute b = kal::brute(g);
  pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_main"), input);
  ASSERT_EQ(r.status, 0) << r.err;
  if (b.len == -1) {
    ASSERT_EQ(r.out, "4294967295\n");
  } else {
    ASSERT_EQ(r.out.substr(0, r.out.find('\n')), std::to_string(b.len));
    ASSERT_TRUE(b.optimal(kal::path_of(r.out))) << r.out << "\nlargest spread " << b.best;
    ASSERT_EQ(kal::answer_text(kal::path_of(r.out)), r.out);
  }
  kal::Checked self = kal::check(input, r.out, r.out);
  ASSERT_EQ(self.run.status, 42) << self.run.err << self.message;
  bool wraps = false;
  for (auto& [p, spread] : b.paths) wraps = wraps || spread > 2147483647;
  if (wraps) return;
  pkg::Result bt = pkg::run(pkg::bin("kaleidoscopic_bt"), input);
  ASSERT_EQ(bt.status, 0) << bt.err;
  kal::Checked c = kal::check(input, r.out, bt.out);
  ASSERT_EQ(c.run.status, 42) << "search:\n" << bt.out << "\n" << c.run.err << c.message;
  c = kal::check(input, bt.out, r.out);
  ASSERT_EQ(c.run.status, 42) << "search:\n" << bt.out << "\n" << c.run.err << c.message;
}

TEST(KaleidoscopicMain, RandomAgainstBruteForce) {
  pkg::Rand rnd(171);
  for (int round = 0; round < 150; ++round) expect_agrees(kal::random_graph(rnd, round % 4 ? 5 : 1000000000));
}

// Weights anywhere in 32 bits, some spreads beyond 2^31: main is still exact.
TEST(KaleidoscopicMain, WideWeightsAgainstBruteForce) {
  pkg::Rand rnd(172);
  for (int round = 0; round < 60; ++round) {
    kal::Graph g = kal::random_graph(rnd, 1);
    for (auto& e : g.edges) e.w = static_cast<int>(rnd.range(-2147483648LL, 2147483647LL));
    expect_agrees(g);
  }
}

TEST(KaleidoscopicMain, LayeredAgainstBruteForce) {
  pkg::Rand rnd(173);
  for (int round = 0; round < 100; ++round)
    expect_agrees(kal::layered_graph(rnd, static_cast<int>(rnd.range(1, 5)), round % 3 ? 3 : 1000));
}

// Larger graphs from the generator, layered with thousands of tied shortest
// paths and random with parallel edges: main and the search, each accepted by
// the checker against the other.
TEST(KaleidoscopicMain, GeneratedAgainstSearch) {
  std::vector<std::vector<std::string>> tests;
  for (int seed = 1; seed <= 12; ++seed) {
    tests.push_back({"seed=" + std::to_string(seed), "n=30", "layers=" + std::to_string(2 + seed % 5), "max_w=" + std::to_string(seed % 2 ? 3 : 1000000000)});
    tests.push_back({"seed=" + std::to_string(seed), "n=" + std::to_string(10 + seed), "m=" + std::to_string(40 + 5 * seed), "max_w=4"});
  }
  for (auto& args : tests) {
    pkg::Result in = pkg::run(pkg::bin("kaleidoscopic_gen"), "", {.args = args});
    ASSERT_EQ(in.status, 0) << in.err;
    SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
    pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_main"), in.out);
    pkg::Result bt = pkg::run(pkg::bin("kaleidoscopic_bt"), in.out);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(bt.status, 0) << bt.err;
    kal::Checked c = kal::check(in.out, r.out, bt.out);
    EXPECT_EQ(c.run.status, 42) << c.run.err << c.message;
    c = kal::check(in.out, bt.out, r.out);
    EXPECT_EQ(c.run.status, 42) << c.run.err << c.message;
  }
}

// Graphs at the contest limits, too large for the search: the checker
// (which computes the largest spread its own way) accepts main's answer.
// The times are printed, not asserted.
TEST(KaleidoscopicMain, ContestLimits) {
  std::vector<std::vector<std::string>> tests = {
      {"seed=5", "n=100000", "m=200000", "max_w=1000000000"},
      {"seed=6", "n=100000", "m=99999", "max_w=1000000000"},
      {"seed=7", "n=100000", "layers=49999", "max_w=1000000000"},
      {"seed=8", "n=100000", "layers=49999", "max_w=3"},
  };
  for (auto& args : tests) {
    pkg::Result in = pkg::run(pkg::bin("kaleidoscopic_gen"), "", {.args = args});
    ASSERT_EQ(in.status, 0) << in.err;
    pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_main"), in.out);
    ASSERT_EQ(r.status, 0) << r.err;
    kal::Checked c = kal::check(in.out, r.out, r.out);
    EXPECT_EQ(c.run.status, 42) << args[0] << " " << c.run.err << c.message;
    std::cout << args[0] << " " << args[2] << ": " << r.seconds << " s, " << r.max_rss_kb << " kB\n";
  }
}

// A shortest path of a million vertices, listed in shuffled order.
TEST(KaleidoscopicMain, MillionVertexChain) {
  const int n = 1000000;
  pkg::Rand rnd(174);
  std::vector<std::string> edges;
  std::string expected = std::to_string(n - 1) + "\n";
  for (int v = 1; v <= n; ++v) expected += std::to_string(v) + " ";
  for (int v = 1; v < n; ++v)
    edges.push_back(std::to_string(v + 1) + " " + std::to_string(v) + " " + std::to_string(rnd.range(1, 1000)) + "\n");
  for (size_t i = edges.size(); i > 1; --i)
    std::swap(edges[i - 1], edges[static_cast<size_t>(rnd.range(0, static_cast<long long>(i) - 1))]);
  std::string in = std::to_string(n) + " " + std::to_string(n - 1) + "\n";
  for (auto& e : edges) in += e;
  pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_main"), in);
  ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes differs";
}

// The brute force's verdict on an input main accepted: its answer is optimal.
bool optimal_answer(const std::string& input, const std::string& out) {
  std::istringstream in(input);
  long long n = 0, m = 0;
  in >> n >> m;
  kal::Graph g;
  g.n = static_cast<int>(n);
  for (long long i = 0; i < m; ++i) {
    long long x, y, w;
    in >> x >> y >> w;
    g.edges.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(w)});
  }
  kal::Brute b = kal::brute(g);
  if (b.len == -1) return out == "4294967295\n";
  return out.substr(0, out.find('\n')) == std::to_string(b.len) && b.optimal(kal::path_of(out)) &&
         kal::answer_text(kal::path_of(out)) == out;
}

// Mutants of small graphs: each run is an optimal answer or a clean rejection.
TEST(KaleidoscopicMain, Fuzz) {
  std::vector<std::string> seeds;
  for (auto& c : cases)
    if (c.input.size() < 100 && c.input.rfind("10000000", 0) != 0) seeds.push_back(c.input);
  pkg::Rand rnd(175);
  for (int i = 0; i < 6; ++i) seeds.push_back(kal::random_graph(rnd, 9).text());
  pkg::FuzzRules rules;
  rules.valid = optimal_answer;
  // A mutant with a huge n is answered quickly, but the brute force walks it slowly.
  rules.skip = [](const std::string& input) {
    long long n = 0;
    std::istringstream(input) >> n;
    return n > 1000;
  };
  pkg::FuzzStats stats = pkg::fuzz("kaleidoscopic_main", seeds, 200, 176, rules);
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
  EXPECT_EQ(stats.asserted, 0);
}

}  // namespace
