// The probe draw: every value inside its range, the smallest and both ends
// common, the same calls in every run and a longer run's first draws the
// shorter run's; the order smallest first without repeats; the deep
// verdicts' file read back as written.
#include "probes.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using std::string;
using std::vector;

TEST(Probes, DrawsStayInTheirRangesAndFavourTheSmallestAndBothEnds) {
  struct Case {
    pkg::Option o;
    double at_lo, at_hi;  // the least share of draws that must be lo, hi
  };
  const vector<Case> cases = {{{"n", 1, 12}, 0.3, 0.1}, {{"equal", 0, 100}, 0.25, 0.1},
                              {{"k", 1, 1000000000}, 0.2, 0.1}, {{"t", 3, 3}, 1.0, 1.0}};
  const int draws = 4000;
  for (auto& c : cases) {
    SCOPED_TRACE(c.o.key);
    std::map<long long, int> seen;
    long long below_middle = 0;
    for (int i = 0; i < draws; ++i) {
      long long v = pkg::draw_value(c.o, i);
      ASSERT_GE(v, c.o.lo);
      ASSERT_LE(v, c.o.hi);
      ++seen[v];
      below_middle += v <= c.o.lo + (c.o.hi - c.o.lo) / 2;
    }
    EXPECT_GE(seen[c.o.lo], c.at_lo * draws);
    EXPECT_GE(seen[c.o.hi], c.at_hi * draws);
    // lo a quarter, hi an eighth, the rest u^2: 1/4 + 5/8 * sqrt(1/2), about 0.69.
    EXPECT_GE(below_middle, 0.65 * draws) << "the smaller half of the range comes up most";
    if (c.o.hi - c.o.lo >= 12) {
      EXPECT_GE(seen.size(), 12u) << "values inside the range come up too";
    }
  }
}

TEST(Probes, CallsAreSeededTheSameInEveryRunAndGoRoundTheRegions) {
  pkg::Problem pb;
  pb.stress = {{"n=3"}};
  pb.probes = {{{"n", 1, 5}, {"k", 1, 1}}, {{"m", 0, 2}}};
  auto calls = pkg::probe_calls(pb, 2, 6), longer = pkg::probe_calls(pb, 2, 60);
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0], (vector<string>{"seed=1", "n=3"}));
  EXPECT_EQ(calls[1], (vector<string>{"seed=2", "n=3"}));
  for (size_t i = 2; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i][0], "seed=" + std::to_string(i - 1));
    EXPECT_EQ(calls[i][1].substr(0, 2), (i - 2) % 2 == 0 ? "n=" : "m=");
    EXPECT_EQ(calls[i].size(), (i - 2) % 2 == 0 ? 3u : 2u);
    EXPECT_EQ(calls[i], longer[i]) << "draw " << i - 2 << " is the same in a longer run";
  }
  EXPECT_EQ(calls[2][2], "k=1");
  EXPECT_EQ(calls, pkg::probe_calls(pb, 2, 6));
  // Without stress shapes, the tests without a limit, their own seed replaced.
  pkg::Problem tests;
  tests.tests = {{"a", "", {"seed=12", "n=4"}, {}}, {"b", "", {"n=@max_n@"}, {}}, {"c", "", {}, "tests/c.in"}};
  EXPECT_EQ(pkg::probe_calls(tests, 1, 5), (vector<vector<string>>{{"seed=1", "n=4"}}));
}

TEST(Probes, SmallestFirstEachInputOnce) {
  const vector<string> inputs = {"333", "", "1", "22", "1", "4444", "55", "333"};
  EXPECT_EQ(pkg::smallest_first(inputs), (vector<size_t>{2, 3, 6, 0, 5}));
  EXPECT_EQ(pkg::smallest_first({}), vector<size_t>{});
}

TEST(Probes, EveryDeclaredRegionNamesOnlyItsGeneratorsOptions) {
  // Each problem's regions name keys its generator lists in its head comment
  // (the "Parameters" block): a misspelt key would make every draw fail.
  for (auto name : {"day", "letters", "first", "journey", "kaleidoscopic", "anno"}) {
    SCOPED_TRACE(name);
    pkg::Problem pb = pkg::read_problem(PKG_SOURCE_DIR, name);
    ASSERT_FALSE(pb.probes.empty()) << "no probe: lines";
    std::ifstream in(pkg::source_of(pb, pb.generator));
    string head((std::istreambuf_iterator<char>(in)), {});
    head = head.substr(0, head.find("#include"));
    for (auto& region : pb.probes)
      for (auto& o : region)
        EXPECT_TRUE(head.find("//   " + o.key + "=") != string::npos || head.find("//   " + o.key + " ") != string::npos)
            << o.key;
  }
}

TEST(Probes, DeepVerdictsReadBackAsWritten) {
  fs::path file = fs::temp_directory_path() / ("probes_test_" + std::to_string(getpid())) / "day.txt";
  EXPECT_TRUE(pkg::read_deep(file).empty()) << "a missing file is no verdict";
  pkg::DeepVerdicts v = {{"day_kit.hpp:0123456789abcdef:17", "equivalent 3990"}, {"x.cpp:00:3", "equivalent 12"}};
  pkg::write_deep(file, v);
  EXPECT_EQ(pkg::read_deep(file), v);
  fs::remove_all(file.parent_path());
}
