#include "harness.hpp"

#include <csignal>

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
