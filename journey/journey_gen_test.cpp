// Tests of journey_gen: the same arguments give the same bytes, every test it
// writes is inside journey_main's contract (checked here token by token, and
// answered by journey_main with status 0), and a bad argument gives status 101.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

pkg::Result gen(const std::vector<std::string>& args) {
  return pkg::run(pkg::bin("journey_gen"), "", {.args = args, .timeout = 30});
}

struct Limits {
  long long n, max_a, max_b, max_v;
};

// The test is in the journey format with the given sizes: "n a b" on the
// first line, n sorted values on the second, everything in range.
void expect_test(const std::string& text, const Limits& l) {
  SCOPED_TRACE(text.substr(0, 300));
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  std::istringstream in(text);
  long long n = 0, a = 0, b = 0;
  ASSERT_TRUE(in >> n >> a >> b);
  EXPECT_EQ(n, l.n);
  EXPECT_TRUE(a >= 1 && a <= l.max_a) << a;
  EXPECT_TRUE(b >= 1 && b <= l.max_b) << b;
  std::vector<long long> v;
  for (long long x; in >> x;) v.push_back(x);
  ASSERT_EQ(static_cast<long long>(v.size()), n);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  for (long long x : v) EXPECT_TRUE(x >= 1 && x <= l.max_v) << x;
  pkg::Result r = pkg::run(pkg::bin("journey_main"), text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(JourneyGen, DefaultsAreSmallValidTests) {
  for (int seed = 1; seed <= 20; ++seed) {
    pkg::Result r = gen({"seed=" + std::to_string(seed)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_test(r.out, {5, 10, 10, 10});
  }
}

TEST(JourneyGen, SizesAndRanges) {
  const std::vector<std::pair<std::vector<std::string>, Limits>> runs = {
      {{"seed=3", "n=1"}, {1, 10, 10, 10}},
      {{"seed=4", "n=30", "max_v=100", "max_a=50", "max_b=50"}, {30, 50, 50, 100}},
      {{"seed=5", "n=200", "max_v=1"}, {200, 10, 10, 1}},
      {{"seed=6", "n=50", "max_a=1", "max_b=1"}, {50, 1, 1, 10}},
      {{"seed=7", "n=100", "max_a=2147483647", "max_b=1073741823", "max_v=1073741824"},
       {100, 2147483647, 1073741823, 1073741824}},
      {{"seed=8", "n=20", "max_b=1", "max_v=2147483646"}, {20, 10, 1, 2147483646}},
      {{"seed=9", "n=100000", "max_v=1000000000"}, {100000, 10, 10, 1000000000}},
  };
  for (const auto& [args, limits] : runs) {
    pkg::Result r = gen(args);
    ASSERT_EQ(r.status, 0) << r.err;
    expect_test(r.out, limits);
  }
}

TEST(JourneyGen, SameArgumentsSameBytes) {
  const std::vector<std::vector<std::string>> runs = {
      {"seed=1"},
      {"seed=42", "n=1000", "max_v=1000000"},
      {"n=7", "seed=18446744073709551615", "max_a=3"}};
  for (const auto& args : runs) {
    pkg::Result first = gen(args), second = gen(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
  }
  // The order of the arguments does not matter; the seed does.
  EXPECT_EQ(gen({"seed=42", "n=9"}).out, gen({"n=9", "seed=42"}).out);
  EXPECT_NE(gen({"seed=42", "n=50"}).out, gen({"seed=43", "n=50"}).out);
}

// A bad argument: status 101, one stderr line, nothing on stdout.
TEST(JourneyGen, BadArguments) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{}, "\"seed\" is missing"},
      {{"n=5"}, "\"seed\" is missing"},
      {{"seed=0"}, "seed must not be 0"},
      {{"seed=x"}, "not a number"},
      {{"seed=-1"}, "not a number"},
      {{"seed=18446744073709551616"}, "not a number"},
      {{"seed=1", "n=0"}, "n = 0 is not in 1..100000000"},
      {{"seed=1", "n=100000001"}, "n = 100000001 is not in 1..100000000"},
      {{"seed=1", "n=5x"}, "not a number"},
      {{"seed=1", "max_a=0"}, "max_a = 0"},
      {{"seed=1", "max_a=2147483648"}, "max_a = 2147483648"},
      {{"seed=1", "max_b=0"}, "max_b = 0"},
      {{"seed=1", "max_v=0"}, "max_v = 0"},
      {{"seed=1", "max_v=2147483648"}, "max_v = 2147483648"},
      {{"seed=1", "max_b=2", "max_v=2147483646"}, "max_b + max_v = 2147483648"},
      {{"seed=1", "size=5"}, "unknown argument \"size=5\""},
      {{"seed=1", "n"}, "unknown argument \"n\""},
  };
  for (const auto& [args, fragment] : runs)
    pkg::expect_case("journey_gen", {testing::PrintToString(args), "", "", 101, fragment, args});
}

// Damaged argument lists: a valid test or a clean status-101 stop.
TEST(JourneyGen, FuzzArguments) {
  pkg::FuzzRules rules;
  rules.reject_status = 101;
  rules.valid = [](const std::string&, const std::string& out) {
    return pkg::run(pkg::bin("journey_main"), out).status == 0;
  };
  pkg::FuzzStats stats = pkg::fuzz_args(
      "journey_gen", {{"seed=1"}, {"seed=5", "n=20", "max_a=100", "max_b=3", "max_v=1000"}}, 150,
      99, rules);
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
}

}  // namespace
