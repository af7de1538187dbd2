// pkg_spawn's report: what the helper writes reads back as it was, in the
// bytes the runner has always read, and a report that is cut short, has a
// line of another shape last, or a figure that does not read, tells no end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spawn_report.hpp"

namespace {

using pkg::spawn::End;

std::string text(const pkg::spawn::Line& l) { return std::string(l.text, static_cast<size_t>(l.size)); }

TEST(SpawnReport, EveryEndReadsBackAsWritten) {
  const std::vector<End> ends = {
      {.how = End::How::exit, .value = 0, .cpu_us = 1500, .rss_kb = 2048},
      {.how = End::How::exit, .value = 255, .cpu_us = 0, .flags = pkg::spawn::stopped | pkg::spawn::wall_limit},
      {.how = End::How::signal, .value = 9, .cpu_us = 61000000123LL, .rss_kb = 1LL << 40, .vm_kb = 3,
       .flags = 127, .largest = 5, .total = 1LL << 50, .peak_kb = 7},
      {.how = End::How::error, .value = 2},
      {.how = End::How::error, .value = 0},
  };
  for (const End& e : ends) {
    std::string line = text(pkg::spawn::end_line(e));
    ASSERT_EQ(line.back(), '\n') << line;
    std::string report = text(pkg::spawn::pid_line(42)) + text(pkg::spawn::missing_line("cgroup: none")) + line;
    EXPECT_EQ(pkg::spawn::end_of(report), e) << line;
    EXPECT_TRUE(pkg::spawn::ended(report)) << line;
    EXPECT_EQ(pkg::spawn::missing_of(report), std::vector<std::string>{"cgroup: none"}) << line;
  }
}

TEST(SpawnReport, TheBytesOnTheWire) {
  EXPECT_EQ(text(pkg::spawn::pid_line(1234)), "pid 1234\n");
  EXPECT_EQ(text(pkg::spawn::missing_line("tmpfs folder (x): its size")), "missing tmpfs folder (x): its size\n");
  EXPECT_EQ(text(pkg::spawn::end_line({.how = End::How::error, .value = 13})), "error 13\n");
  EXPECT_EQ(text(pkg::spawn::end_line({.how = End::How::exit, .value = 3, .cpu_us = 10, .rss_kb = 20, .vm_kb = 30,
                                       .flags = pkg::spawn::cpu_limit | pkg::spawn::oom_kill, .largest = 40,
                                       .total = 50, .peak_kb = 60})),
            "exit 3 10 20 30 33 40 50 60\n");
  EXPECT_EQ(text(pkg::spawn::end_line({.how = End::How::signal, .value = 11})), "signal 11 0 0 0 0 0 0 0\n");
  // The flags' bits, as the runner has always read them.
  EXPECT_EQ(std::vector<unsigned>({pkg::spawn::cpu_limit, pkg::spawn::process_limit, pkg::spawn::file_size,
                                   pkg::spawn::stopped, pkg::spawn::wall_limit, pkg::spawn::oom_kill,
                                   pkg::spawn::writable_over}),
            std::vector<unsigned>({1, 2, 4, 8, 16, 32, 64}));
}

TEST(SpawnReport, AReportWithoutAWholeEndTellsNone) {
  struct Case {
    const char* what;
    std::string report;
    bool reads;  // end_of reads an end
    bool ended;  // the report is whole
  };
  const std::vector<Case> cases = {
      {"empty", "", false, false},
      {"the pid only", "pid 5\n", false, false},
      {"a missing line last", "pid 5\nexit 0 1 2 3 4 5 6 7\nmissing cgroup\n", false, false},
      {"too few figures", "pid 5\nexit 0 1 2\n", false, true},
      {"one figure short", "pid 5\nsignal 9 1 2 3 4 5 6\n", false, true},
      {"a figure that does not read", "pid 5\nexit 0 1 x 3 4 5 6 7\n", false, true},
      {"an error without its number", "error\n", false, false},
      {"an error with figures", "error 2 1 2 3 4 5 6 7\n", false, true},
      {"another kind", "quit 0 1 2 3 4 5 6 7\n", false, false},
      {"a kind that only starts like one", "exited 0 1 2 3 4 5 6 7\n", false, false},
      {"cut short before its end of line", "pid 5\nexit 0 1 2 3 4 5 6 7", true, false},
      {"whole", "pid 5\nexit 0 1 2 3 4 5 6 7\n", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pkg::spawn::end_of(c.report).has_value(), c.reads) << c.what;
    EXPECT_EQ(pkg::spawn::ended(c.report), c.ended) << c.what;
  }
  // Only a line that starts with "missing " names a protection.
  EXPECT_EQ(pkg::spawn::missing_of("pid 5\nnot missing this\nmissing that\nexit 0 1 2 3 4 5 6 7\n"),
            std::vector<std::string>{"that"});
}

}  // namespace
