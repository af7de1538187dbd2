// Tests of anno_gen: the same arguments give the same bytes, every test it
// writes is two well-formed dates inside anno_main's contract (answered with
// status 0), the BC share follows its parameter, and a bad argument gives
// status 101.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

pkg::Result gen(const std::vector<std::string>& args) {
  return pkg::run(pkg::bin("anno_gen"), "", {.args = args, .timeout = 30});
}

// A year as the generator writes it: digits without a sign or leading zero.
bool plain_number(const std::string& s) {
  return !s.empty() && s[0] != '0' &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two lines, each "AD y" or "y BC" with y in 1..max_year; returns how many
// dates are BC.
int expect_test(const std::string& text, long long max_year) {
  SCOPED_TRACE(text);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_EQ(text.back(), '\n');
  std::istringstream in(text);
  int bc = 0;
  for (std::string line; std::getline(in, line);) {
    std::string year;
    if (line.rfind("AD ", 0) == 0) {
      year = line.substr(3);
    } else {
      EXPECT_TRUE(line.size() > 3 && line.substr(line.size() - 3) == " BC") << line;
      year = line.substr(0, line.size() - std::min<size_t>(3, line.size()));
      ++bc;
    }
    EXPECT_TRUE(plain_number(year)) << line;
    if (plain_number(year) && year.size() < 12) {
      long long y = std::stoll(year);
      EXPECT_TRUE(y >= 1 && y <= max_year) << y;
    }
  }
  pkg::Result r = pkg::run(pkg::bin("anno_main"), text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return bc;
}

TEST(AnnoGen, DefaultsAreValidTests) {
  int bc = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    pkg::Result r = gen({"seed=" + std::to_string(seed)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    bc += expect_test(r.out, 3000);
  }
  // About half of the 80 dates are BC by default.
  EXPECT_GT(bc, 20);
  EXPECT_LT(bc, 60);
}

TEST(AnnoGen, Parameters) {
  for (int seed = 1; seed <= 10; ++seed) {
    std::string s = "seed=" + std::to_string(seed);
    EXPECT_EQ(expect_test(gen({s, "bc=0"}).out, 3000), 0);
    EXPECT_EQ(expect_test(gen({s, "bc=100"}).out, 3000), 2);
    expect_test(gen({s, "max_year=1"}).out, 1);
    expect_test(gen({s, "max_year=5", "bc=50"}).out, 5);
    // The largest years: the distance 2 * 1073741824 - 1 still fits.
    expect_test(gen({s, "max_year=1073741824"}).out, 1073741824);
  }
  EXPECT_EQ(gen({"seed=1", "max_year=1", "bc=100"}).out, "1 BC\n1 BC\n");
  EXPECT_EQ(gen({"seed=1", "max_year=1", "bc=0"}).out, "AD 1\nAD 1\n");
}

TEST(AnnoGen, SameArgumentsSameBytes) {
  const std::vector<std::vector<std::string>> runs = {
      {"seed=1"}, {"seed=42", "max_year=1000000", "bc=30"}, {"bc=70", "seed=18446744073709551615"}};
  for (const auto& args : runs) {
    pkg::Result first = gen(args), second = gen(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
  }
  EXPECT_EQ(gen({"seed=42", "bc=10"}).out, gen({"bc=10", "seed=42"}).out);
  EXPECT_NE(gen({"seed=42", "max_year=1000000000"}).out,
            gen({"seed=43", "max_year=1000000000"}).out);
}

// A bad argument: status 101, one stderr line, nothing on stdout.
TEST(AnnoGen, BadArguments) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{}, "\"seed\" is missing"},
      {{"bc=5"}, "\"seed\" is missing"},
      {{"seed=0"}, "seed must not be 0"},
      {{"seed=1.5"}, "not a number"},
      {{"seed=1", "max_year=0"}, "max_year = 0 is not in 1..1073741824"},
      {{"seed=1", "max_year=1073741825"}, "max_year = 1073741825 is not in 1..1073741824"},
      {{"seed=1", "max_year=-3"}, "not a number"},
      {{"seed=1", "bc=101"}, "bc = 101 is not a percentage"},
      {{"seed=1", "bc="}, "not a number"},
      {{"seed=1", "year=5"}, "unknown argument \"year=5\""},
      {{"seed=1", "bc"}, "unknown argument \"bc\""},
  };
  for (const auto& [args, fragment] : runs)
    pkg::expect_case("anno_gen", {testing::PrintToString(args), "", "", 101, fragment, args});
}

// Damaged argument lists: a valid test or a clean status-101 stop.
TEST(AnnoGen, FuzzArguments) {
  pkg::FuzzRules rules;
  rules.reject_status = 101;
  rules.valid = [](const std::string&, const std::string& out) {
    pkg::Result r = pkg::run(pkg::bin("anno_main"), out);
    return r.status == 0 && r.err.empty();
  };
  pkg::FuzzStats stats =
      pkg::fuzz_args("anno_gen", {{"seed=1"}, {"seed=9", "max_year=100", "bc=30"}}, 150, 17, rules);
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
}

}  // namespace
