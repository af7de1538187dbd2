#include "harness.hpp"

#include <csignal>

namespace pkg {

void expect_case(const std::string& program, const Case& c) {
  SCOPED_TRACE(program + " / " + c.name);
  Options options;
  options.args = c.args;
  Result r = run(bin(program), c.input, options);
  ASSERT_FALSE(r.timed_out) << "time-out";
  if (c.status == aborted) {
    EXPECT_EQ(r.signal, SIGABRT) << "expected a failed assertion; exit status " << r.status;
    EXPECT_EQ(r.out, "") << "nothing may be printed before a failed assertion";
  } else {
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << "stderr: " << r.err;
  }
  // A rejection (any other exit status than 0) says why in exactly one line.
  if (c.status > 0 && !c.err.empty()) {
    EXPECT_TRUE(!r.err.empty() && r.err.find('\n') == r.err.size() - 1)
        << "a rejection writes exactly one line on stderr: " << r.err;
  }
}

}  // namespace pkg
