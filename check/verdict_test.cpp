// The verdicts' table: every verdict listed here by hand, with whether a run
// can get it, so that a verdict added to the enum without a place in the
// precedence (or without a line here) fails; the judge's verdict on runs
// that show several things at once, each pair of neighbours in the
// precedence; and which runs are made again alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "judge.hpp"
#include "verdict.hpp"

namespace {

using pkg::Verdict;

TEST(Verdicts, EveryVerdictHasItsPlace) {
  struct Case {
    Verdict v;
    const char* text;
    bool from_run;
  };
  const std::vector<Case> every = {{Verdict::AC, "AC", true},   {Verdict::WA, "WA", true},
                                   {Verdict::TLE, "TLE", true}, {Verdict::RTE, "RTE", true},
                                   {Verdict::MLE, "MLE", true}, {Verdict::OLE, "OLE", true},
                                   {Verdict::CE, "CE", false},  {Verdict::none, "-", false}};
  ASSERT_EQ(pkg::all_verdicts.size(), every.size());
  for (size_t i = 0; i < every.size(); ++i) {
    const Case& c = every[i];
    EXPECT_EQ(pkg::all_verdicts[i], c.v) << c.text;
    EXPECT_STREQ(pkg::text(c.v), c.text);
    EXPECT_EQ(pkg::from_run(c.v), c.from_run) << c.text;
    EXPECT_EQ(pkg::in_precedence(c.v), c.from_run) << c.text;
    // The name read back is the verdict; none has no name to read.
    EXPECT_EQ(pkg::verdict_named(c.text), c.v == Verdict::none ? std::nullopt : std::optional(c.v)) << c.text;
  }
  // The names the command line reads, as its help and errors list them.
  EXPECT_EQ(pkg::verdict_names(), "AC WA TLE RTE MLE OLE CE");
  EXPECT_EQ(pkg::verdict_names(", ", " or "), "AC, WA, TLE, RTE, MLE, OLE or CE");
  // The last two entries take every run: one whose output was checked.
  ASSERT_GE(pkg::precedence.size(), 2u);
  EXPECT_EQ(pkg::precedence.end()[-2].shows, pkg::Shows::rejected);
  EXPECT_EQ(pkg::precedence.end()[-1].shows, pkg::Shows::accepted);
}

// A run of `cpu` seconds that shows what `shows` names: o output over,
// c cut off, m memory over, x crashed, a accepted.
pkg::Run run(double cpu, const std::string& shows) {
  pkg::Run x;
  x.cpu = cpu, x.kb = 1234;
  auto has = [&](char c) { return shows.find(c) != std::string::npos; };
  x.output = has('o'), x.cut = has('c'), x.memory = has('m'), x.crashed = has('x'), x.accepted = has('a');
  return x;
}

TEST(Verdicts, TheFirstThingARunShowsDecides) {
  const double limit = 1, cut = 2;
  struct Case {
    const char* what;
    pkg::Run run;
    Verdict want;
    double cpu;  // the cell's time
    bool cut;
  };
  const std::vector<Case> cases = {
      {"over the output limit and cut off", run(2.5, "ocmx"), Verdict::OLE, 2.5, false},
      {"cut off and over the memory limit", run(1.5, "cmx"), Verdict::TLE, cut, true},
      {"cut off after the cut-off", run(2.2, "c"), Verdict::TLE, 2.2, true},
      {"over the memory limit and crashed", run(0.5, "mx"), Verdict::MLE, 0.5, false},
      {"crashed past the time limit", run(1.5, "x"), Verdict::RTE, 1.5, false},
      {"accepted past the time limit", run(1.5, "a"), Verdict::TLE, 1.5, false},
      {"rejected past the time limit", run(1.5, ""), Verdict::TLE, 1.5, false},
      {"rejected at the time limit", run(1, ""), Verdict::WA, 1, false},
      {"accepted at the time limit", run(1, "a"), Verdict::AC, 1, false},
  };
  for (const Case& c : cases) {
    pkg::Cell got = pkg::verdict(c.run, limit, cut);
    EXPECT_EQ(got.verdict, c.want) << c.what;
    EXPECT_EQ(got.cpu, c.cpu) << c.what;
    EXPECT_EQ(got.cut, c.cut) << c.what;
    EXPECT_EQ(got.kb, 1234) << c.what;
  }
}

// Which runs made among others are made again alone: the package check's
// (its screening's cut-off given) and judge mode's (none given).
TEST(Verdicts, TheRunsWhoseTimeMayDecideAreMadeAgainAlone) {
  const double limit = 1, cut = 2;
  struct Case {
    const char* what;
    pkg::Run run;
    std::optional<double> ran_under;
    bool want;
  };
  const std::vector<Case> cases = {
      {"under half the limit", run(0.49, "a"), 2, false},
      {"under half the limit, judge mode", run(0.49, "x"), std::nullopt, false},
      {"at half the limit", run(0.5, "a"), 2, true},
      {"at half the limit, judge mode", run(0.5, ""), std::nullopt, true},
      {"cut off after 0.9 of the cut-off under the same cut-off", run(1.85, "c"), 2, false},
      {"cut off after 0.9 of the cut-off under a later one", run(1.9, "c"), 3, false},
      {"cut off after 0.9 of the cut-off under an earlier one", run(1.9, "c"), 1.5, true},
      {"cut off after 0.9 of the cut-off, judge mode", run(1.9, "c"), std::nullopt, true},
      {"cut off by the wall clock, little CPU", run(0.3, "c"), 2, true},
  };
  for (const Case& c : cases) EXPECT_EQ(pkg::again_alone(c.run, limit, cut, c.ran_under), c.want) << c.what;
}

}  // namespace
