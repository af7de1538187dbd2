// Tests of first_gen: the same arguments give the same bytes, every test it
// writes is inside the first problem's input contract (first_main answers
// it), the parameters shape the test, and bad arguments give status 101.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

// cells is the matrix flattened row by row. parse() may return with some fields already filled, so
// the other members mean something only when ok is true.
struct Parsed {
  bool ok = false;
  long long n = 0, m = 0, k = 0;
  std::vector<long long> cells;
};

// Reads a generated test in the exact layout first_gen writes: "n m k", then
// n lines of m numbers separated by single blanks.
Parsed parse(const std::string& text) {
  Parsed p;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return p;
  std::istringstream head(line);
  if (!(head >> p.n >> p.m >> p.k) || p.n < 0 || p.m < 0 || p.k < 0) return p;
  for (long long r = 0; r < p.n; ++r) {
    // With m = 0 the generator still writes a newline for each row, so an empty line is read here
    // and must be present.
    if (!std::getline(in, line)) return p;
    std::istringstream row(line);
    long long x;
    long long count = 0;
    while (row >> x) p.cells.push_back(x), ++count;
    if (count != p.m) return p;
    // Extraction skips any amount of white space, so the row is written out again from its numbers
    // and compared with the original. "1  2" yields 1 and 2 but is rebuilt as "1 2", and the
    // difference exposes the extra blank; a leading zero or a trailing blank shows up the same
    // way.
    std::string rebuilt;
    for (long long c = 0; c < p.m; ++c) {
      if (c) rebuilt += ' ';
      // The current row is the last m cells: with m = 3, after the second row the size is 6 and c
      // = 0 picks index 3.
      rebuilt += std::to_string(p.cells[p.cells.size() - p.m + c]);
    }
    if (rebuilt != line) return p;
  }
  // getline also accepts a last line without a newline, so the final character is tested
  // separately; peek() finds anything left after row n.
  p.ok = in.peek() == EOF && !text.empty() && text.back() == '\n';
  return p;
}

pkg::Result gen(const std::vector<std::string>& args) {
  return pkg::run(pkg::bin("first_gen"), "", {.args = args});
}

// n, m and k are the header values the arguments should produce; max_a is an upper bound for the
// cells, not a value that must occur.
struct Shape {
  std::string name;
  std::vector<std::string> args;
  long long n, m, k, max_a;
};

// Arguments a row leaves out take the generator's defaults, so "defaults" expects 3, 3, 5 and 3.
// The last row gives n twice and expects the later value, 2.
const std::vector<Shape> shapes = {
    {"defaults", {"seed=1"}, 3, 3, 5, 3},
    {"small", {"seed=2", "n=1", "m=2", "k=2", "max_a=2"}, 1, 2, 2, 2},
    {"wide", {"seed=3", "n=2", "m=64", "k=1000", "max_a=50"}, 2, 64, 1000, 50},
    {"series_top", {"seed=4", "n=3", "m=64", "k=1000"}, 3, 64, 1000, 3},
    {"no_zeros", {"seed=5", "zero=0", "n=4", "m=5"}, 4, 5, 5, 3},
    {"only_zeros", {"seed=6", "zero=100", "n=4", "m=5"}, 4, 5, 5, 3},
    {"values_above_k", {"seed=7", "k=2", "max_a=10", "n=3", "m=4"}, 3, 4, 2, 10},
    {"largest_values", {"seed=8", "max_a=2147483647", "n=2", "m=3", "k=4"}, 2, 3, 4, 2147483647},
    {"no_rows", {"seed=9", "n=0", "m=7"}, 0, 7, 5, 3},
    {"no_columns", {"seed=10", "m=0", "n=2"}, 2, 0, 5, 3},
    {"k_zero", {"seed=11", "k=0"}, 3, 3, 0, 3},
    {"plus_sign_and_later_key_wins", {"seed=+12", "n=9", "n=2"}, 2, 3, 5, 3},
};

class FirstGen : public testing::TestWithParam<Shape> {};

TEST_P(FirstGen, ShapeAndContract) {
  const Shape& s = GetParam();
  pkg::Result r = gen(s.args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Parsed p = parse(r.out);
  ASSERT_TRUE(p.ok) << r.out;
  EXPECT_EQ(p.n, s.n);
  EXPECT_EQ(p.m, s.m);
  EXPECT_EQ(p.k, s.k);
  for (long long x : p.cells) {
    EXPECT_GE(x, 0);
    EXPECT_LE(x, s.max_a);
  }
  // The reference answers it: n residues.
  pkg::Result answer = pkg::run(pkg::bin("first_main"), r.out);
  // Only the status is checked and not an empty stderr, because first_main's crediting phase
  // writes its clock line there. It prints one line per matrix row, so no_rows expects no newline
  // at all.
  EXPECT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(std::count(answer.out.begin(), answer.out.end(), '\n'), s.n);
}

TEST_P(FirstGen, SameArgumentsSameBytes) {
  pkg::Result a = gen(GetParam().args), b = gen(GetParam().args);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
}

// The row name becomes part of the test name, so names must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(First, FirstGen, testing::ValuesIn(shapes),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

TEST(FirstGenDraws, SeedsDifferAndSharesHold) {
  pkg::Result a = gen({"seed=1", "n=100", "m=100"}), b = gen({"seed=2", "n=100", "m=100"});
  EXPECT_NE(a.out, b.out);
  for (long long zero : {0, 30, 75, 100}) {
    pkg::Result r = gen({"seed=3", "n=100", "m=100", "max_a=4", "zero=" + std::to_string(zero)});
    Parsed p = parse(r.out);
    ASSERT_TRUE(p.ok);
    long long zeros = std::count(p.cells.begin(), p.cells.end(), 0);
    // Of 10000 cells, zero percent is zero * 100 cells: for 30 that is 3000, accepted from 2700 to
    // 3300. The standard deviation there is about 46, so the margin is wide, and the fixed seed
    // makes the outcome repeatable.
    EXPECT_NEAR(zeros, zero * 100, 300) << "zero=" << zero;
    for (long long v = 1; v <= 4; ++v)  // every value of 1..max_a appears
      EXPECT_TRUE(zero == 100 || std::count(p.cells.begin(), p.cells.end(), v) > 0) << v;
  }
}

struct BadArgs {
  std::string name;
  std::vector<std::string> args;
  std::string fragment;
};

// k_above_int is 2^64 - 1, which still parses, but k + 1 would wrap to 0; the generator therefore
// compares k with 2147483647 before multiplying. too_large passes the first product, 1001 * 1001 =
// 1002001, and fails once it is multiplied by k + 1 = 1001.
const std::vector<BadArgs> bad_args = {
    {"no_seed", {}, "\"seed\" is missing"},
    {"seed_zero", {"seed=0"}, "seed must not be 0"},
    {"seed_word", {"seed=x"}, "not a number"},
    {"seed_empty", {"seed="}, "not a number"},
    {"seed_too_large", {"seed=18446744073709551616"}, "not a number"},
    {"negative_n", {"seed=1", "n=-1"}, "not a number"},
    {"n_above_int", {"seed=1", "n=2147483648"}, "at most 2147483647"},
    {"k_above_int", {"seed=1", "k=18446744073709551615"}, "at most 2147483647"},
    {"too_large", {"seed=1", "n=1000", "m=1000", "k=1000"}, "must be at most 134217728"},
    {"too_many_cells", {"seed=1", "n=2147483647", "m=2147483647", "k=0"}, "must be at most"},
    {"max_a_zero", {"seed=1", "max_a=0"}, "max_a must be in 1..2147483647"},
    {"max_a_above_int", {"seed=1", "max_a=2147483648"}, "max_a must be in"},
    {"zero_above_100", {"seed=1", "zero=101"}, "zero must be a percentage"},
    {"unknown_key", {"seed=1", "zeros=10"}, "unknown argument \"zeros\""},
    {"not_key_value", {"seed=1", "n"}, "\"n\" is not key=value"},
    {"number_with_suffix", {"seed=1", "m=3x"}, "not a number"},
};

class FirstGenBad : public testing::TestWithParam<BadArgs> {};
// Status 101, nothing on stdout, one stderr line with the fragment.
TEST_P(FirstGenBad, Status101) {
  const BadArgs& c = GetParam();
  pkg::expect_case("first_gen", {c.name, "", "", 101, c.fragment, c.args});
}
INSTANTIATE_TEST_SUITE_P(First, FirstGenBad, testing::ValuesIn(bad_args), pkg::CaseName());

// Damaged argument lists: a test inside the contract or a clean 101.
TEST(FirstGenDraws, Fuzz) {
  std::vector<std::vector<std::string>> seeds;
  // Small matrices keep the repeated runs short; this leaves out wide with 128 cells and
  // series_top with 192.
  for (const auto& s : shapes)
    if (s.m * s.n <= 20) seeds.push_back(s.args);
  pkg::FuzzRules rules{
      .valid = [](const std::string&, const std::string& out) { return parse(out).ok; },
      .reject_status = 101};
  pkg::FuzzStats stats = pkg::fuzz_args("first_gen", seeds, 150, 17, rules);
  // Both counts must be above 0: if the damaged lists were all refused, the layout check would
  // never run, and if none were, status 101 would go untested.
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
}

}  // namespace
