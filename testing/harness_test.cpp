#include "harness.hpp"

#include <csignal>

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

}  // namespace
