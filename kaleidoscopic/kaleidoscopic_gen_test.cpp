// Black-box tests of kaleidoscopic_gen: the same arguments give the same
// bytes, every test is inside kaleidoscopic_bt's input contract and has the
// asked shape, and bad arguments stop with status 101.
#include <algorithm>
#include <array>
#include <cstdint>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

// Feeds the generator an empty standard input and returns status, output and stderr unjudged, so
// the caller has to check the status before parsing the output.
pkg::Result gen(const std::vector<std::string>& args) {
  return pkg::run(pkg::bin("kaleidoscopic_gen"), "", {.args = args});
}

// A test in the exact layout the generator promises: "n m\n" and m lines
// "x y w\n" of decimal numbers; empty `why` when it is one.
struct Graph {
  // Both stay 0 when parse gives up before reading the first line's two numbers.
  long long n = 0, m = 0;
  std::vector<std::array<long long, 3>> edges;
  std::string why;
};

// Reads each line as numbers, prints them back with single blanks and compares the result with the
// line, so doubled blanks, leading zeros and plus signs all fail. Ranges of vertices and weights
// are left to the callers; after a failure the fields hold whatever was read so far.
Graph parse(const std::string& text) {
  Graph t;
  std::vector<std::vector<long long>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::vector<long long> v;
    // Extraction stops at the first thing that is not a number or does not fit a long long. The
    // rest is then missing from the rebuilt text: "1 2 x" comes back as "1 2" and is refused
    // below.
    for (long long x; ls >> x;) v.push_back(x);
    std::string back;
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) back += ' ';
      back += std::to_string(v[i]);
    }
    if (back != line) return t.why = "line not in the canonical layout: " + line, t;
    // An empty line also equals its rebuilt text and gets in here as a row of no numbers; the size
    // checks below refuse it.
    lines.push_back(v);
  }
  // getline yields the same last line with or without its newline, so this has to look at the text
  // itself.
  if (text.empty() || text.back() != '\n') return t.why = "no final newline", t;
  if (lines.empty() || lines[0].size() != 2) return t.why = "bad first line", t;
  t.n = lines[0][0], t.m = lines[0][1];
  // The first line counts too: m = 8 needs 9 lines.
  if (static_cast<long long>(lines.size()) != t.m + 1) return t.why = "edge count differs from m", t;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].size() != 3) return t.why = "edge line without three numbers", t;
    t.edges.push_back({lines[i][0], lines[i][1], lines[i][2]});
  }
  return t;
}

// Checks the contract of kaleidoscopic_bt and the weight range; runs it.
void expect_valid(const std::vector<std::string>& args, long long max_w, std::string* answer = nullptr) {
  pkg::Result r = gen(args);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.err, "");
  Graph t = parse(r.out);
  ASSERT_EQ(t.why, "") << testing::PrintToString(args);
  ASSERT_GE(t.n, 1);
  for (auto& e : t.edges) {
    ASSERT_TRUE(1 <= e[0] && e[0] <= t.n && 1 <= e[1] && e[1] <= t.n) << testing::PrintToString(args);
    ASSERT_TRUE(1 <= e[2] && e[2] <= max_w) << testing::PrintToString(args);
  }
  pkg::Result s = pkg::run(pkg::bin("kaleidoscopic_bt"), r.out);
  ASSERT_EQ(s.status, 0) << s.err;
  // Reached after every assertion above has held; on a failure the caller's string is left as it
  // was.
  if (answer) *answer = s.out;
}

TEST(KaleidoscopicGen, SameArgumentsSameBytes) {
  // The fourth list can only give loops at vertex 1, and the last puts the seed in the middle, so
  // its position is covered too.
  const std::vector<std::vector<std::string>> lists = {
      {"seed=1"},
      {"seed=2", "n=10", "m=20", "max_w=100"},
      {"seed=3", "n=14", "layers=3"},
      {"seed=4", "n=1", "m=3"},
      {"layers=2", "n=9", "seed=5", "max_w=1"},
  };
  for (auto& args : lists) {
    pkg::Result a = gen(args), b = gen(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << testing::PrintToString(args);
  }
  // Without this, a generator that ignored its seed would pass the comparisons above.
  EXPECT_NE(gen({"seed=1"}).out, gen({"seed=2"}).out);
}

TEST(KaleidoscopicGen, Defaults) {
  pkg::Result r = gen({"seed=1"});
  Graph t = parse(r.out);
  EXPECT_EQ(t.why, "");
  EXPECT_EQ(t.n, 6);
  EXPECT_EQ(t.m, 8);
  for (auto& e : t.edges) EXPECT_TRUE(1 <= e[2] && e[2] <= 10);
}

// Random shape: inside the contract; with m >= n - 1 the spanning tree makes
// vertex n reachable.
TEST(KaleidoscopicGen, RandomShapeInContract) {
  pkg::Rand rnd(64);
  for (int round = 0; round < 40; ++round) {
    // m may be below n - 1, which can leave the graph disconnected, and n = 1 turns every edge
    // into a loop.
    long long n = rnd.range(1, 12), m = rnd.range(0, 20), max_w = rnd.chance(20) ? 2147483647 : rnd.range(1, 30);
    std::vector<std::string> args = {"seed=" + std::to_string(round + 1), "n=" + std::to_string(n),
                                     "m=" + std::to_string(m), "max_w=" + std::to_string(max_w)};
    std::string answer;
    expect_valid(args, max_w, &answer);
    // A failed ASSERT leaves only expect_valid, not this test, so the loop has to stop here
    // itself.
    if (HasFatalFailure()) return;
    if (m >= n - 1) {
      // rfind from position 0 matches at the start alone, so this says the answer does not begin
      // with the line for an unreachable n.
      EXPECT_NE(answer.rfind("4294967295\n", 0), 0u) << testing::PrintToString(args);
    }
  }
}

// Layered shape: BFS layers from vertex 1 have the even split of n - 2
// vertices, vertex n is one layer further, every edge joins neighbouring
// layers and every such pair is joined exactly once.
TEST(KaleidoscopicGen, LayeredShape) {
  // Includes the smallest layered graph (3, 1), layers of a single vertex (22, 20), one wide layer
  // (40, 1) and an uneven split (13, 4).
  for (auto [n, layers] : std::vector<std::pair<int, int>>{{3, 1}, {8, 3}, {14, 3}, {13, 4}, {22, 20}, {40, 1}}) {
    std::vector<std::string> args = {"seed=9", "n=" + std::to_string(n), "layers=" + std::to_string(layers)};
    pkg::Result r = gen(args);
    ASSERT_EQ(r.status, 0) << r.err;
    Graph t = parse(r.out);
    ASSERT_EQ(t.why, "");
    ASSERT_EQ(t.n, n);
    std::vector<std::vector<int>> adj(n + 1);
    for (auto& e : t.edges) adj[e[0]].push_back(static_cast<int>(e[1])), adj[e[1]].push_back(static_cast<int>(e[0]));
    // -1 marks a vertex not reached yet, which also keeps the search from queueing one twice.
    std::vector<int> dist(n + 1, -1);
    std::queue<int> q;
    dist[1] = 0, q.push(1);
    while (!q.empty()) {
      int u = q.front();
      q.pop();
      for (int v : adj[u])
        if (dist[v] < 0) dist[v] = dist[u] + 1, q.push(v);
    }
    EXPECT_EQ(dist[n], layers + 1) << testing::PrintToString(args);
    // Indexed by distance: 0 holds vertex 1, 1 to layers the inner layers, layers + 1 vertex n.
    std::vector<long long> size(layers + 2, 0);
    for (int v = 1; v <= n; ++v) {
      // Has to come before the count, since an unreached vertex would index size at -1.
      ASSERT_GE(dist[v], 0);
      ++size[dist[v]];
    }
    long long pairs = 0;
    for (int i = 1; i <= layers; ++i) {
      // The comparison adds 1 for the first (n - 2) % layers layers. For n = 13 and 4 layers, 11
      // vertices split into 3, 3, 3 and 2.
      long long want = (n - 2) / layers + (i - 1 < (n - 2) % layers);
      EXPECT_EQ(size[i], want) << "layer " << i << " " << testing::PrintToString(args);
    }
    // The end layers of one vertex count as well: n = 8 with 3 layers gives 1*2 + 2*2 + 2*2 + 2*1
    // = 12.
    for (int i = 0; i <= layers; ++i) pairs += size[i] * size[i + 1];
    EXPECT_EQ(t.m, pairs);
    // The edge count equals the number of neighbouring pairs, so if every edge joins neighbouring
    // layers and none repeats, each pair occurs exactly once.
    std::vector<std::pair<long long, long long>> seen;
    for (auto& e : t.edges) {
      EXPECT_EQ(std::abs(dist[e[0]] - dist[e[1]]), 1);
      // Orientation is random, so the ends are ordered first; otherwise x y and y x would not be
      // seen as the same edge.
      seen.push_back({std::min(e[0], e[1]), std::max(e[0], e[1])});
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "an edge twice";
    pkg::Result s = pkg::run(pkg::bin("kaleidoscopic_bt"), r.out);
    ASSERT_EQ(s.status, 0) << s.err;
    // The newline in the prefix keeps an expected 2 from matching 21.
    EXPECT_EQ(s.out.rfind(std::to_string(layers + 1) + "\n", 0), 0u) << s.out;
  }
}

// Rows that leave out n rely on its default of 6, as layers=5 does. In the row with too many
// edges, 10000 inner vertices make two layers of 5000: 5000 + 25000000 + 5000 = 25010000.
const std::vector<pkg::Case> bad = {
    {"no_seed", "", "", 101, "argument \"seed\" is missing", {"n=5"}},
    {"seed_zero", "", "", 101, "seed must not be 0", {"seed=0"}},
    {"seed_not_a_number", "", "", 101, "argument \"seed\" is not a number", {"seed=x"}},
    {"n_zero", "", "", 101, "n = 0 is not in 1..10000000", {"seed=1", "n=0"}},
    {"n_too_large", "", "", 101, "n = 10000001 is not in 1..10000000", {"seed=1", "n=10000001"}},
    {"n_negative", "", "", 101, "argument \"n\" is not a number", {"seed=1", "n=-3"}},
    {"m_too_large", "", "", 101, "m = 10000001 is not in 0..10000000", {"seed=1", "m=10000001"}},
    {"max_w_zero", "", "", 101, "max_w = 0 is not in 1..2147483647", {"seed=1", "max_w=0"}},
    {"max_w_too_large", "", "", 101, "max_w = 2147483648 is not in 1..2147483647", {"seed=1", "max_w=2147483648"}},
    {"layers_too_many", "", "", 101, "layers = 5 needs n >= layers + 2, n is 6", {"seed=1", "layers=5"}},
    {"layers_n_one", "", "", 101, "layers = 1 needs n >= layers + 2, n is 1", {"seed=1", "n=1", "layers=1"}},
    {"layers_too_many_edges", "", "", 101, "gives 25010000 edges, more than 10000000",
     {"seed=1", "n=10002", "layers=2"}},
    {"unknown_key", "", "", 101, "unknown argument \"size=3\"", {"seed=1", "size=3"}},
    {"no_equals", "", "", 101, "unknown argument \"seed\"", {"seed"}},
};

class KaleidoscopicGenBad : public testing::TestWithParam<pkg::Case> {};
TEST_P(KaleidoscopicGenBad, Refused) { pkg::expect_case("kaleidoscopic_gen", GetParam()); }
INSTANTIATE_TEST_SUITE_P(KaleidoscopicGen, KaleidoscopicGenBad, testing::ValuesIn(bad), pkg::CaseName());

// The edge limit of the layered shape on both sides. Two layers of k vertices
// give k + k*k + k edges: k = 3161 (n = 6324) gives 9998243, and n = 6325
// (layers of 3162 and 3161) gives 3162 + 3162*3161 + 3161 = 10001405.
TEST(KaleidoscopicGen, LayeredEdgeLimit) {
  // Called directly rather than through gen because nearly 10^7 edge lines go to /dev/null; the
  // status is all that is checked.
  pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_gen"), "",
                           {.args = {"seed=1", "n=6324", "layers=2"}, .stdout_path = "/dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
  r = gen({"seed=1", "n=6325", "layers=2"});
  EXPECT_EQ(r.status, 101);
  // The generator counts the edges before it builds or writes any, so a refusal leaves no partial
  // test behind.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("gives 10001405 edges, more than 10000000"), std::string::npos) << r.err;
}

TEST(KaleidoscopicGen, FuzzArguments) {
  pkg::FuzzRules rules;
  rules.reject_status = 101;
  // The check ignores its first argument and cannot tell which max_w was asked for, so weights are
  // held to the largest the generator accepts.
  rules.valid = [](const std::string&, const std::string& out) {
    Graph t = parse(out);
    if (!t.why.empty() || t.n < 1) return false;
    for (auto& e : t.edges)
      if (e[0] < 1 || e[0] > t.n || e[1] < 1 || e[1] > t.n || e[2] < 1 || e[2] > 2147483647) return false;
    return true;
  };
  pkg::FuzzStats stats = pkg::fuzz_args(
      "kaleidoscopic_gen", {{"seed=1"}, {"seed=2", "n=10", "m=20", "max_w=100"}, {"seed=3", "n=14", "layers=3"}},
      150, 66, rules);
  // Both counts must be above 0, or the run would have exercised just one of the two outcomes.
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
}

}  // namespace
