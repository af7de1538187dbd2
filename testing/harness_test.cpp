#include "harness.hpp"

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz.hpp"

namespace {

const std::string probe = std::string(PKG_TEST_DIR) + "/assert_probe";

TEST(Assertions, FireInEveryBuildType) {
  pkg::Result r = pkg::run(probe, "", {.args = {"x"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("argument_count == 0"), std::string::npos) << r.err;
}

TEST(Harness, RunsAndCapturesOutput) {
  pkg::Result r = pkg::run(probe, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ok\n");
  EXPECT_EQ(r.err, "");
  EXPECT_GT(r.max_rss_kb, 0);
}

TEST(Harness, KillsAHangingProgram) {
  pkg::Result r = pkg::run("/bin/sleep", "", {.args = {"30"}, .timeout = 0.5});
  EXPECT_TRUE(r.timed_out);
  EXPECT_LT(r.seconds, 5);
}

TEST(Harness, FeedsLargeInputWhileReadingOutput) {
  std::string big(8 << 20, 'x');
  pkg::Result r = pkg::run("/bin/cat", big);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size(), big.size());
}

}  // namespace

namespace {

// The same seed gives the same mutants, and tokens at the 64-bit limits are
// mutated without overflow (the sanitizer build would stop here otherwise).
TEST(Fuzz, MutationsAreDeterministicAndSafeAtLimits) {
  const std::string input = "9223372036854775807 -9223372036854775808 99999999999999999999 5\n";
  pkg::Rand a(5), b(5);
  int changed = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string x = pkg::mutate(input, a);
    ASSERT_EQ(x, pkg::mutate(input, b));
    changed += x != input;
  }
  EXPECT_GT(changed, 2500);
}

}  // namespace

namespace {

TEST(Harness, ReportsAProgramThatCannotStart) {
  pkg::Result r = pkg::run("/nonexistent/program", "input");
  EXPECT_EQ(r.status, 127);
  EXPECT_NE(r.err.find("/nonexistent/program"), std::string::npos) << r.err;
}

// The memory figure is the program's own, not the size of the process that
// runs it: with this process grown to 160 MiB first, a program that touches
// nothing shows a few pages and one that touches 64 MiB about 64 MiB. The
// time-out path reports the figures of the killed program as well.
TEST(Harness, PeakMemoryIsTheProgramsOwn) {
  std::vector<char> ballast(160 << 20, 1);
  ASSERT_GE(pkg::own_peak_kb(), 160 << 10) << "the test process did not grow";
  const std::string probe = PKG_MEMORY_PROBE;
  pkg::Result idle = pkg::run(probe, "", {.args = {"0"}});
  ASSERT_EQ(idle.status, 0) << idle.err;
  EXPECT_EQ(idle.out, "ok\n");
  EXPECT_GT(idle.max_rss_kb, 0);
  EXPECT_LT(idle.max_rss_kb, 4 << 10);
  pkg::Result big = pkg::run(probe, "", {.args = {"64"}});
  ASSERT_EQ(big.status, 0) << big.err;
  EXPECT_GE(big.max_rss_kb, 64 << 10);
  EXPECT_LT(big.max_rss_kb, 68 << 10);
  pkg::Result cut = pkg::run(probe, "", {.args = {"64", "30"}, .timeout = 1});
  EXPECT_TRUE(cut.timed_out);
  EXPECT_EQ(cut.signal, SIGKILL);
  EXPECT_LT(cut.seconds, 10);
  EXPECT_GE(cut.max_rss_kb, 64 << 10);
  EXPECT_LT(cut.max_rss_kb, 68 << 10);
  EXPECT_EQ(ballast[12345], 1);
}

// A program that dies by a signal is reported with that signal and its
// own figures; its CPU time is its own too.
TEST(Harness, ReportsTheSignalAndCpuTime) {
  pkg::Result r = pkg::run("/bin/sh", "", {.args = {"-c", "i=0; while [ $i -lt 20000 ]; do i=$((i+1)); done; kill -SEGV $$"}});
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_EQ(r.status, -1);
  EXPECT_GT(r.cpu_seconds, 0);
  EXPECT_LE(r.cpu_seconds, r.seconds + 0.01);
}

}  // namespace
