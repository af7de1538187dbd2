// Tests of the day test generator: the same arguments give the same bytes,
// every output lies inside the limits the day programs rely on and is answered
// by the reference solutions, and bad arguments stop with status 101.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

// One generator run and what its output must show. The arguments go to the program as they are and
// are never parsed here, so each number that differs from the default has to be repeated in the
// fields by hand.
struct Gen {
  std::string name;
  std::vector<std::string> args;
  // These equal the generator's own defaults, so a row lists values only up to the last one it
  // changes. residues = 0 switches the residue check off.
  long long t = 1, n = 10, k = 10, max_a = 100, residues = 0;
};

// DayGenShape picks rows 3, 5 and 8 by position, so new rows belong at the end. Two rows sit
// exactly on the 32-bit limit: 1147483639 + 1000000007 + 1 and 2147483645 + 1 + 1 are both
// 2147483647. In last_key_wins the later n=6 must beat n=5, and k=+4 must be read as 4.
const std::vector<Gen> gens = {
    {"defaults", {"seed=1"}},
    {"several_cases", {"seed=2", "t=7", "n=30", "k=4", "max_a=60"}, 7, 30, 4, 60},
    {"k_one", {"seed=3", "t=3", "k=1", "max_a=20"}, 3, 10, 1, 20},
    {"few_residues", {"seed=4", "t=5", "n=200", "k=1000", "max_a=100000", "residues=3", "equal=0"}, 5, 200, 1000, 100000, 3},
    {"one_residue", {"seed=5", "t=2", "n=50", "k=7", "max_a=500", "residues=1"}, 2, 50, 7, 500, 1},
    {"every_residue", {"seed=6", "t=2", "n=40", "k=5", "max_a=30", "residues=5", "equal=0"}, 2, 40, 5, 30, 5},
    {"residues_above_n", {"seed=7", "n=3", "k=100", "max_a=1000", "residues=50"}, 1, 3, 100, 1000, 50},
    {"residues_limited_by_max_a", {"seed=8", "n=20", "k=100", "max_a=3", "residues=4"}, 1, 20, 100, 3, 4},
    {"all_equal", {"seed=9", "t=3", "n=25", "equal=100"}, 3, 25},
    {"large_k_at_the_limit", {"seed=10", "t=2", "n=1000", "k=1000000007", "max_a=1147483639"}, 2, 1000, 1000000007, 1147483639},
    {"largest_moments", {"seed=11", "n=100", "k=1", "max_a=2147483645"}, 1, 100, 1, 2147483645},
    {"single_moment", {"seed=12", "t=4", "n=1", "k=3", "max_a=9"}, 4, 1, 3, 9},
    {"no_cases", {"seed=13", "t=0"}, 0},
    {"last_key_wins", {"seed=14", "n=5", "n=6", "k=+4"}, 1, 6, 4},
};

// Parses the generator's output and checks every limit of the day input;
// returns the per-test-case moment lists.
std::vector<std::vector<long long>> check_contract(const Gen& g, const std::string& out) {
  std::istringstream in(out);
  // Reading from empty output leaves this variable untouched, so -1 makes such output fail even
  // for no_cases, where 0 is expected.
  long long t = -1;
  in >> t;
  EXPECT_EQ(t, g.t);
  std::vector<std::vector<long long>> cases;
  // The stream test ends the loop after the first failed read, so a truncated output does not
  // repeat its failures for every remaining test case.
  for (long long c = 0; c < t && in; ++c) {
    long long n = 0, k = 0;
    in >> n >> k;
    EXPECT_EQ(n, g.n);
    EXPECT_EQ(k, g.k);
    std::vector<long long> a(static_cast<size_t>(n));
    for (auto& v : a) in >> v;
    EXPECT_TRUE(in) << "too few numbers";
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    std::set<long long> residues;
    for (long long v : a) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, g.max_a);
      // The sum is taken in 64 bits, so a moment past the limit shows up as too large instead of
      // wrapping.
      EXPECT_LE(v + k + 1, 2147483647LL);
      residues.insert(v % k);
    }
    if (g.residues > 0) {
      // Only an upper bound holds here: copying a predecessor can remove the last moment of a
      // residue, and n moments have at most n residues (residues_above_n asks for 50 but has 3
      // moments).
      EXPECT_LE(static_cast<long long>(residues.size()), g.residues);
    }
    cases.push_back(a);
  }
  std::string rest;
  // Reading a string skips the final newline, so only a further token counts as unexpected data.
  EXPECT_FALSE(in >> rest) << "unexpected data: " << rest;
  return cases;
}

class DayGen : public testing::TestWithParam<Gen> {};

TEST_P(DayGen, SameArgumentsSameBytes) {
  const Gen& g = GetParam();
  pkg::Result a = pkg::run(pkg::bin("day_gen"), "", {.args = g.args});
  pkg::Result b = pkg::run(pkg::bin("day_gen"), "", {.args = g.args});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.err, "");
  EXPECT_EQ(a.out, b.out);
  std::vector<std::string> other = g.args;
  // Appending is enough to change the seed, since the last value given for a key wins.
  other.push_back("seed=999");
  pkg::Result c = pkg::run(pkg::bin("day_gen"), "", {.args = other});
  ASSERT_EQ(c.status, 0) << c.err;
  // Some outputs may coincide under different seeds: t = 0 prints only the count, max_a = 0 only
  // zeros, and all_equal reduces each list to copies of its smallest draw, which is often the same
  // small number.
  if (g.t > 0 && g.max_a > 0 && g.name != "all_equal") {
    EXPECT_NE(a.out, c.out) << "the seed is ignored";
  }
}

TEST_P(DayGen, InsideTheLimitsAndAnswered) {
  const Gen& g = GetParam();
  pkg::Result r = pkg::run(pkg::bin("day_gen"), "", {.args = g.args});
  ASSERT_EQ(r.status, 0) << r.err;
  check_contract(g, r.out);
  pkg::Result ranges = pkg::run(pkg::bin("day_ranges"), r.out);
  pkg::Result borders = pkg::run(pkg::bin("day_borders"), r.out);
  EXPECT_EQ(ranges.status, 0) << ranges.err;
  EXPECT_EQ(borders.status, 0) << borders.err;
  // The solutions print one line per test case, so the newlines count the answers; no_cases must
  // give none.
  EXPECT_EQ(std::count(ranges.out.begin(), ranges.out.end(), '\n'), g.t);
  EXPECT_EQ(ranges.out, borders.out);
}

INSTANTIATE_TEST_SUITE_P(Day, DayGen, testing::ValuesIn(gens), pkg::CaseName());

TEST(DayGenShape, EqualAndResidues) {
  // Taken by position in gens: all_equal, few_residues and every_residue.
  Gen all_equal = gens[8], few = gens[3], every = gens[5];
  for (auto& a : check_contract(all_equal, pkg::run(pkg::bin("day_gen"), "", {.args = all_equal.args}).out))
    EXPECT_EQ(std::count(a.begin(), a.end(), a[0]), static_cast<long long>(a.size()));
  // With no copies of predecessors every chosen residue occurs.
  for (const Gen& g : {few, every})
    for (auto& a : check_contract(g, pkg::run(pkg::bin("day_gen"), "", {.args = g.args}).out)) {
      std::set<long long> residues;
      for (long long v : a) residues.insert(v % g.k);
      // Equality can be demanded because the first moments take the chosen residues in turn and
      // both rows have enough moments: 200 for 3 residues, 40 for 5.
      EXPECT_EQ(static_cast<long long>(residues.size()), g.residues) << g.name;
    }
  // equal=0 over a wide range: hardly any equal neighbours; equal=50: many.
  auto equal_pairs = [](const std::string& percent) {
    pkg::Result r = pkg::run(pkg::bin("day_gen"), "",
                             {.args = {"seed=21", "n=2000", "k=5", "max_a=1000000000", "equal=" + percent}});
    std::istringstream in(r.out);
    long long t, n, k;
    in >> t >> n >> k;
    std::vector<long long> a(static_cast<size_t>(n));
    for (auto& v : a) in >> v;
    int pairs = 0;
    for (size_t i = 1; i < a.size(); ++i) pairs += a[i] == a[i - 1];
    return pairs;
  };
  // 2000 draws from about 10^9 values give some 0.002 equal pairs on average.
  EXPECT_LT(equal_pairs("0"), 5);
  // Each of the 1999 later moments is copied with chance one half, so about 1000 pairs are
  // expected with a standard deviation near 22; the bounds 800 and 1200 leave ample room.
  EXPECT_GT(equal_pairs("50"), 800);
  EXPECT_LT(equal_pairs("50"), 1200);
}

// A run that must be refused. The message may be just a part of the stderr line, as "is not a
// number" is for seed_too_large.
struct BadArgs {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

// Several rows lie one step past a limit: 2147483637 + 10 + 1 is 2147483648, and max_a=3 leaves
// only the 4 residues 0..3. In max_a_huge the 64-bit sum max_a + k + 1 would wrap to 10, so that
// row needs the generator to compare max_a itself first.
const std::vector<BadArgs> bad_args = {
    {"no_arguments", {}, "argument \"seed\" is missing"},
    {"seed_zero", {"seed=0"}, "seed must not be 0"},
    {"seed_not_a_number", {"seed=7x"}, "argument \"seed\" is not a number: \"7x\""},
    {"seed_negative", {"seed=-7"}, "argument \"seed\" is not a number: \"-7\""},
    {"seed_too_large", {"seed=18446744073709551616"}, "is not a number"},
    {"n_zero", {"seed=1", "n=0"}, "n = 0 is not in 1..1073741823"},
    {"n_too_large", {"seed=1", "n=1073741824"}, "n = 1073741824 is not in 1..1073741823"},
    {"t_too_large", {"seed=1", "t=2147483648"}, "t = 2147483648 is above 2147483647"},
    {"too_many_moments", {"seed=1", "t=2", "n=1073741823"}, "t * n = 2147483646 moments is above 1073741823"},
    {"k_zero", {"seed=1", "k=0"}, "k = 0 is not in 1..2147483646"},
    {"k_too_large", {"seed=1", "k=2147483647"}, "k = 2147483647 is not in 1..2147483646"},
    {"k_huge", {"seed=1", "k=18446744073709551615"}, "k = 18446744073709551615 is not in 1..2147483646"},
    {"max_a_overflows", {"seed=1", "k=10", "max_a=2147483637"},
     "max_a = 2147483637 is too large: max_a + k + 1 exceeds 2147483647"},
    {"max_a_huge", {"seed=1", "max_a=18446744073709551615"}, "max_a = 18446744073709551615 is too large"},
    {"equal_above_100", {"seed=1", "equal=101"}, "equal = 101 is not a percentage"},
    {"residues_above_k", {"seed=1", "k=10", "residues=11"}, "residues = 11 is above min(k, max_a + 1) = 10"},
    {"residues_above_max_a", {"seed=1", "k=100", "max_a=3", "residues=5"}, "residues = 5 is above min(k, max_a + 1) = 4"},
    {"unknown_key", {"seed=1", "max-a=5"}, "unknown argument \"max-a=5\""},
    {"no_equals_sign", {"seed=1", "n"}, "unknown argument \"n\""},
    {"n_malformed", {"seed=1", "n=abc"}, "argument \"n\" is not a number: \"abc\""},
};

class DayGenBad : public testing::TestWithParam<BadArgs> {};
// Status 101, nothing on stdout, one stderr line with the message.
TEST_P(DayGenBad, Stops) {
  const BadArgs& c = GetParam();
  pkg::expect_case("day_gen", {c.name, "", "", 101, c.message, c.args});
}
INSTANTIATE_TEST_SUITE_P(Day, DayGenBad, testing::ValuesIn(bad_args), pkg::CaseName());

// The largest accepted values still give valid tests.
TEST(DayGenShape, BoundaryParameters) {
  // 2147483636 + 10 + 1 is exactly 2147483647; one more is the max_a_overflows row.
  Gen g = {"max_a_at_the_limit", {"seed=1", "k=10", "max_a=2147483636", "n=50"}, 1, 50, 10, 2147483636};
  pkg::Result r = pkg::run(pkg::bin("day_gen"), "", {.args = g.args});
  ASSERT_EQ(r.status, 0) << r.err;
  check_contract(g, r.out);
  EXPECT_EQ(pkg::run(pkg::bin("day_ranges"), r.out).status, 0);
}

}  // namespace

namespace {

// The value of key=... in a blank-separated argument list (the last one wins),
// or `fallback`; saturated at the 64-bit limits, a malformed value counts as 0.
long long arg_value(const std::string& args, const std::string& key, long long fallback) {
  std::istringstream in(args);
  long long v = fallback;
  // The key must stand at the start of the word with its equals sign, so "t" does not match
  // "total=5". The loop runs on after a match, which lets the last one win.
  for (std::string a; in >> a;)
    if (a.rfind(key + "=", 0) == 0) v = std::strtoll(a.c_str() + key.size() + 1, nullptr, 10);
  return v;
}

// Damaged argument lists: a test that day_ranges accepts, or a clean stop with
// status 101. Lists asking for more than a million moments are not run: they
// are valid, just slow to write.
TEST(DayGenFuzz, DamagedArguments) {
  pkg::FuzzRules rules;
  rules.reject_status = 101;
  // Dividing avoids the product t * n, which could overflow with saturated values; t > 0 is tested
  // first, so the division is defined. With t=3, n=333333 still runs and n=333334 is skipped.
  rules.skip = [](const std::string& args) {
    long long t = arg_value(args, "t", 1), n = arg_value(args, "n", 10);
    return t > 0 && n > 0 && (t > 1000000 || n > 1000000 / t);
  };
  // day_ranges acts as the judge, since it checks the limits of its input itself.
  rules.valid = [](const std::string&, const std::string& out) {
    pkg::Result r = pkg::run(pkg::bin("day_ranges"), out);
    return r.status == 0 && r.err.empty();
  };
  const std::vector<std::vector<std::string>> seeds = {
      {"seed=1"},
      {"seed=2", "t=3", "n=20", "k=7", "max_a=100", "equal=30"},
      {"seed=3", "n=50", "k=1000", "max_a=100000", "residues=4"},
  };
  pkg::FuzzStats s = pkg::fuzz_args("day_gen", seeds, 200, 20261220, rules);
  // Both counts must be positive, or the damage only ever led to one of the two outcomes and the
  // other went untested.
  EXPECT_GT(s.answered, 0);
  EXPECT_GT(s.rejected, 0);
}

}  // namespace
