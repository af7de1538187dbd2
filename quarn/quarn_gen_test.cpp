// Black-box tests of quarn_gen: the same arguments give the same bytes, every
// test is inside the contract of all four variants and inside the asked
// ranges, and bad arguments stop with status 101.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

const std::vector<std::string> variants = {"quarn_wa1", "quarn_wa2", "quarn_wa3", "quarn_wa4"};

pkg::Result gen(const std::vector<std::string>& args) {
  return pkg::run(pkg::bin("quarn_gen"), "", {.args = args});
}

// "n a b\n" in canonical decimal; false when the text is anything else.
bool parse(const std::string& text, long long& n, long long& a, long long& b) {
  std::istringstream in(text);
  if (!(in >> n >> a >> b)) return false;
  return text == std::to_string(n) + " " + std::to_string(a) + " " + std::to_string(b) + "\n";
}

TEST(QuarnGen, SameArgumentsSameBytes) {
  const std::vector<std::vector<std::string>> lists = {
      {"seed=1"}, {"seed=2", "max_n=1000", "neg=50"}, {"max_b=3", "seed=3", "max_a=2147483547"}};
  for (auto& args : lists) {
    pkg::Result a = gen(args), b = gen(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << testing::PrintToString(args);
  }
  std::vector<std::string> outs;
  for (int s = 1; s <= 10; ++s) outs.push_back(gen({"seed=" + std::to_string(s)}).out);
  std::sort(outs.begin(), outs.end());
  EXPECT_GT(std::unique(outs.begin(), outs.end()) - outs.begin(), 5);
}

struct Shape {
  std::vector<std::string> args;
  long long max_n, neg, max_a, max_b;
  int seeds;  // how many seeds; each test also runs the four variants
};

// Ranges per parameter set, and all four variants accept the test (status 0).
TEST(QuarnGen, InContract) {
  const std::vector<Shape> shapes = {
      {{}, 100, 10, 20, 20, 25},
      {{"max_n=0"}, 0, 10, 20, 20, 5},
      {{"neg=100", "max_n=7"}, 7, 100, 20, 20, 10},
      {{"neg=0", "max_n=1000", "max_a=2", "max_b=2"}, 1000, 0, 2, 2, 10},
      // The largest values allowed: max_n + max(max_a, max_b) = 2147483647.
      {{"max_n=1000", "max_a=2147482647", "max_b=2147482647", "neg=30"}, 1000, 30, 2147482647, 2147482647, 15},
      {{"max_n=2147482647", "max_a=1000", "max_b=1000", "neg=50"}, 2147482647, 50, 1000, 1000, 0},
  };
  for (auto& shape : shapes) {
    int negatives = 0;
    const int draws = 60;
    for (int s = 1; s <= draws; ++s) {
      std::vector<std::string> args = shape.args;
      args.push_back("seed=" + std::to_string(s));
      pkg::Result r = gen(args);
      ASSERT_EQ(r.status, 0) << r.err;
      ASSERT_EQ(r.err, "");
      long long n, a, b;
      ASSERT_TRUE(parse(r.out, n, a, b)) << r.out;
      EXPECT_TRUE(-shape.max_n <= n && n <= shape.max_n) << r.out;
      EXPECT_TRUE(2 <= a && a <= shape.max_a) << r.out;
      EXPECT_TRUE(2 <= b && b <= shape.max_b) << r.out;
      negatives += n < 0;
      // Long walks (n / (a - 1) large) are left to the range checks above.
      if (s > shape.seeds || n / (std::min(a, b) - 1) > 1000000) continue;
      for (auto& v : variants) {
        pkg::Result q = pkg::run(pkg::bin(v), r.out);
        EXPECT_EQ(q.status, 0) << v << " on " << r.out << q.err;
      }
    }
    if (shape.neg == 0 || shape.max_n == 0) {
      EXPECT_EQ(negatives, 0);
    } else if (shape.neg == 100) {
      EXPECT_EQ(negatives, draws);
    } else {
      EXPECT_TRUE(0 < negatives && negatives < draws) << testing::PrintToString(shape.args);
    }
  }
}

const std::vector<pkg::Case> bad = {
    {"no_seed", "", "", 101, "argument \"seed\" is missing", {"max_n=5"}},
    {"seed_zero", "", "", 101, "seed must not be 0", {"seed=0"}},
    {"seed_not_a_number", "", "", 101, "argument \"seed\" is not a number", {"seed=1x"}},
    {"neg_above_100", "", "", 101, "neg = 101 is not in 0..100", {"seed=1", "neg=101"}},
    {"max_a_one", "", "", 101, "max_a = 1 is not in 2..2147483647", {"seed=1", "max_a=1"}},
    {"max_b_zero", "", "", 101, "max_b = 0 is not in 2..2147483647", {"seed=1", "max_b=0"}},
    {"max_a_too_large", "", "", 101, "max_a = 2147483648 is not in 2..2147483647", {"seed=1", "max_a=2147483648"}},
    {"max_n_too_large", "", "", 101, "max_n = 2147483648 is not in 0..2147483647", {"seed=1", "max_n=2147483648"}},
    {"max_n_negative", "", "", 101, "argument \"max_n\" is not a number", {"seed=1", "max_n=-5"}},
    // One past the largest sum allowed, with max_a and with max_b.
    {"sum_over_with_a", "", "", 101, "max_n + max(max_a, max_b) = 2147483648 is above 2147483647",
     {"seed=1", "max_n=1000", "max_a=2147482648"}},
    {"sum_over_with_b", "", "", 101, "max_n + max(max_a, max_b) = 2147483648 is above 2147483647",
     {"seed=1", "max_n=2147483628", "max_b=20"}},
    {"unknown_key", "", "", 101, "unknown argument \"n=5\"", {"seed=1", "n=5"}},
};

class QuarnGenBad : public testing::TestWithParam<pkg::Case> {};
TEST_P(QuarnGenBad, Refused) { pkg::expect_case("quarn_gen", GetParam()); }
INSTANTIATE_TEST_SUITE_P(QuarnGen, QuarnGenBad, testing::ValuesIn(bad), pkg::CaseName());

// One below the refused sums: accepted.
TEST(QuarnGen, LargestSumAccepted) {
  EXPECT_EQ(gen({"seed=1", "max_n=1000", "max_a=2147482647"}).status, 0);
  EXPECT_EQ(gen({"seed=1", "max_n=2147483627", "max_b=20"}).status, 0);
}

TEST(QuarnGen, FuzzArguments) {
  pkg::FuzzRules rules;
  rules.reject_status = 101;
  rules.valid = [](const std::string&, const std::string& out) {
    long long n, a, b;
    return parse(out, n, a, b) && a >= 2 && b >= 2 && n >= -2147483647 && n <= 2147483647 &&
           std::max(n, -n) + std::max(a, b) <= 2147483647;
  };
  pkg::FuzzStats stats = pkg::fuzz_args(
      "quarn_gen", {{"seed=1"}, {"seed=2", "max_n=30", "max_a=10", "max_b=10"}, {"seed=3", "neg=50", "max_n=1000"}},
      150, 85, rules);
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
}

}  // namespace
