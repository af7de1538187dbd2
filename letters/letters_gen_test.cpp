// Tests of letters_gen (same bytes for the same arguments, pictures inside the
// letter rules, rejected arguments) and of the bundled examples against every
// letters program.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"
#include "letters_pictures.hpp"

namespace {

using letters::programs;

pkg::Result gen(const std::vector<std::string>& args) {
  return pkg::run(pkg::bin("letters_gen"), "", {.args = args});
}

std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// The picture as written: "h w", then exactly h rows of w characters '#' or '.'.
struct Picture {
  bool well_formed = false;
  long long h = 0, w = 0, ink = 0;
};

Picture read_picture(const std::string& text) {
  Picture p;
  std::istringstream in(text);
  std::string first;
  if (!std::getline(in, first) || !(std::istringstream(first) >> p.h >> p.w)) return p;
  if (first != std::to_string(p.h) + " " + std::to_string(p.w)) return p;
  std::string row;
  long long rows = 0;
  while (std::getline(in, row)) {
    if (static_cast<long long>(row.size()) != p.w ||
        row.find_first_not_of("#.") != std::string::npos)
      return p;
    p.ink += std::count(row.begin(), row.end(), '#');
    ++rows;
  }
  p.well_formed = rows == p.h && !text.empty() && text.back() == '\n';
  return p;
}

// letters_stamps answers (it stops on an assertion for any ink that breaks the
// letter rules) and its letters account for all the ink.
void expect_inside_contract(const std::string& test, const std::string& args,
                            long long* q = nullptr, long long* f = nullptr) {
  SCOPED_TRACE(args);
  Picture p = read_picture(test);
  ASSERT_TRUE(p.well_formed) << test;
  pkg::Result r = pkg::run(pkg::bin("letters_stamps"), test);
  ASSERT_EQ(r.status, 0) << r.err << test;
  long long nq = -1, nf = -1;
  std::istringstream(r.out) >> nq >> nf;
  EXPECT_EQ(10 * nq + 8 * nf, p.ink) << r.out;
  if (q) *q = nq;
  if (f) *f = nf;
}

const std::vector<std::vector<std::string>> arg_lists = {
    {"seed=1"},
    {"seed=2", "h=8", "w=8", "letters=3"},
    {"seed=3", "h=20", "w=20", "letters=60"},
    {"seed=4", "h=20", "w=20", "letters=60", "overlap=0"},
    {"seed=5", "h=6", "w=7", "letters=2", "q=20"},
    {"seed=6", "h=5", "w=3", "letters=1"},
    {"seed=7", "h=4", "w=30", "letters=10"},
    {"seed=8", "h=30", "w=2", "letters=10"},
    {"seed=9", "h=0", "w=7"},
    {"seed=10", "h=3", "w=0"},
    {"seed=11", "h=200", "w=300", "letters=20000"},
    {"seed=12", "h=200", "w=300", "letters=20000", "overlap=0", "q=100"},
    {"seed=18446744073709551615", "letters=0"},
};

TEST(LettersGen, SameArgumentsSameBytes) {
  for (const auto& args : arg_lists) {
    pkg::Result a = gen(args), b = gen(args);
    ASSERT_EQ(a.status, 0) << joined(args) << a.err;
    EXPECT_EQ(a.err, "");
    EXPECT_EQ(a.out, b.out) << joined(args);
  }
  // Argument order does not matter; the last of a repeated key wins.
  EXPECT_EQ(gen({"seed=3", "h=20", "w=20", "letters=60"}).out,
            gen({"letters=60", "w=20", "seed=9", "h=20", "seed=3"}).out);
  EXPECT_NE(gen({"seed=3", "h=20", "w=20", "letters=60"}).out,
            gen({"seed=4", "h=20", "w=20", "letters=60"}).out);
}

TEST(LettersGen, PicturesKeepTheLetterRules) {
  for (const auto& args : arg_lists) expect_inside_contract(gen(args).out, joined(args));
}

TEST(LettersGen, Parameters) {
  long long q = 0, f = 0;
  std::string defaults = gen({"seed=77"}).out;
  EXPECT_EQ(defaults.substr(0, 6), "10 10\n");
  expect_inside_contract(defaults, "defaults", &q, &f);
  EXPECT_GE(q + f, 1);
  EXPECT_LE(q + f, 3);
  // Boxes that never meet leave nothing to place when only one box fits.
  expect_inside_contract(gen({"seed=1", "h=5", "w=3", "letters=50", "overlap=0"}).out, "one box",
                         &q, &f);
  EXPECT_EQ(q + f, 1);
  expect_inside_contract(gen({"seed=1", "h=40", "w=40", "letters=200", "q=100"}).out, "q=100", &q,
                         &f);
  EXPECT_GT(q, 10);
  EXPECT_EQ(f, 0);
  expect_inside_contract(gen({"seed=1", "h=40", "w=40", "letters=200", "q=0"}).out, "q=0", &q, &f);
  EXPECT_EQ(q, 0);
  EXPECT_GT(f, 10);
  expect_inside_contract(gen({"seed=1", "h=4", "w=40", "letters=100"}).out, "too low", &q, &f);
  EXPECT_EQ(q + f, 0);
}

// Disjoint boxes leave no ink in another letter's blank cells, so every
// letters program counts them alike; with overlap=1 letters reach into each
// other's boxes often enough that the variants go astray.
TEST(LettersGen, OverlapDecidesWhetherVariantsDiffer) {
  int differ = 0;
  for (int seed = 1; seed <= 12; ++seed) {
    for (const std::string overlap : {"0", "1"}) {
      std::vector<std::string> args = {"seed=" + std::to_string(seed), "h=16", "w=16", "letters=40",
                                       "overlap=" + overlap};
      std::string test = gen(args).out;
      std::string stamps = pkg::run(pkg::bin("letters_stamps"), test).out;
      ASSERT_NE(stamps, "") << test;
      for (const auto& p : programs) {
        std::string out = pkg::run(pkg::bin(p), test).out;
        if (overlap == "0")
          EXPECT_EQ(out, stamps) << p << "\n" << test;
        else
          differ += out != stamps;
      }
    }
  }
  EXPECT_GE(differ, 3);
}

struct BadArgs {
  std::string name;
  std::vector<std::string> args;
  std::string err;  // the whole stderr line
};

void PrintTo(const BadArgs& b, std::ostream* os) { *os << b.name; }

const std::vector<BadArgs> bad_args = {
    {"no_arguments", {}, "argument \"seed\" is missing"},
    {"seed_missing", {"h=5"}, "argument \"seed\" is missing"},
    {"seed_zero", {"seed=0"}, "argument \"seed\" is 0, must be at least 1"},
    {"seed_negative", {"seed=-3"}, "argument \"seed\" is not a number: \"-3\""},
    {"seed_empty", {"seed="}, "argument \"seed\" is not a number: \"\""},
    {"seed_above_64_bits",
     {"seed=18446744073709551616"},
     "argument \"seed\" is not a number: \"18446744073709551616\""},
    {"h_not_a_number", {"seed=1", "h=ten"}, "argument \"h\" is not a number: \"ten\""},
    {"w_too_large",
     {"seed=1", "h=0", "w=100000001"},
     "argument \"w\" is 100000001, at most 100000000"},
    {"picture_too_large",
     {"seed=1", "h=100000", "w=1001"},
     "picture of 100000 x 1001 cells, at most 100000000"},
    {"letters_too_many",
     {"seed=1", "letters=100000001"},
     "argument \"letters\" is 100000001, at most 100000000"},
    {"q_above_100", {"seed=1", "q=101"}, "argument \"q\" is 101, at most 100"},
    {"overlap_two", {"seed=1", "overlap=2"}, "argument \"overlap\" is 2, at most 1"},
    {"unknown_key", {"seed=1", "letter=5"}, "unknown argument \"letter\""},
};

class LettersGenBad : public testing::TestWithParam<BadArgs> {};
TEST_P(LettersGenBad, Stops) {
  pkg::Result r = gen(GetParam().args);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, GetParam().err + "\n");
}
INSTANTIATE_TEST_SUITE_P(LettersGen, LettersGenBad, testing::ValuesIn(bad_args), pkg::CaseName());

TEST(LettersGen, FuzzArguments) {
  pkg::FuzzRules rules;
  rules.reject_status = 101;
  rules.valid = [](const std::string&, const std::string& out) {
    Picture p = read_picture(out);
    pkg::Result r = pkg::run(pkg::bin("letters_stamps"), out);
    return p.well_formed && r.status == 0 && r.err.empty();
  };
  std::vector<std::vector<std::string>> seeds(arg_lists.begin(), arg_lists.begin() + 9);
  pkg::FuzzStats s = pkg::fuzz_args("letters_gen", seeds, 150, 515, rules);
  EXPECT_GT(s.answered, 0);
  EXPECT_GT(s.rejected, 0);
  EXPECT_EQ(s.asserted, 0);
}

// Every example against every program: NAME.<program>.ans where a program is
// expected to print something else, NAME.ans otherwise.
TEST(LettersExamples, AllPrograms) { EXPECT_GE(pkg::expect_examples(PKG_EXAMPLES, programs), 7); }

}  // namespace
