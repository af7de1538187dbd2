// The progress display as a reader sees it: on a pipe one line per finished
// phase, whatever threads report; on a pseudo-terminal one line per problem
// redrawn in place, a few times a second at most, ending on the final state;
// a phase begun again with its count goes on counting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "progress.hpp"

using std::string;
using std::vector;

namespace {

// Everything readable on `fd` now.
string drain(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  string s;
  char buf[4096];
  for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(got));
  return s;
}

size_t count(const string& s, const string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = s.find(what, at)) != string::npos; at += what.size()) ++n;
  return n;
}

TEST(Progress, OnAPipeOneLinePerFinishedPhase) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FILE* w = fdopen(fds[1], "w");
  {
    pkg::Progress p(w);  // a pipe is not a terminal
    vector<std::thread> threads;
    for (string problem : {"anno", "day", "kaleidoscopic"})
      threads.emplace_back([&p, problem] {
        p.begin(problem, "build", 3);
        for (int i = 0; i < 3; ++i) p.step(problem, "build");
        p.done(problem, "build");
        p.begin(problem, "tests", 0);  // its count known later: the same phase goes on
        p.step(problem, "tests", 4);
        p.begin(problem, "tests", 14);
        p.step(problem, "tests", 10);
        p.step(problem, "screening");  // not the phase it is in: ignored
        p.done(problem, "tests", "kept");
        p.begin(problem, "mutation", 0);
        p.done(problem, "mutation");
      });
    for (auto& t : threads) t.join();
    p.done("nobody", "build");  // never begun: ignored
  }
  fclose(w);
  string out = drain(fds[0]);
  close(fds[0]);
  EXPECT_EQ(out.find('\x1b'), string::npos) << out;
  std::istringstream in(out);
  vector<string> lines;
  for (string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 9u) << out;
  const std::regex form(R"((anno|day|kaleidoscopic): (build 3/3 done|tests 14/14 done|mutation done) \(\d+\.\d s\)(, kept)?)");
  for (auto& l : lines) EXPECT_TRUE(std::regex_match(l, form)) << l;
  for (string problem : {"anno", "day", "kaleidoscopic"}) {
    EXPECT_EQ(count(out, problem + ": build 3/3 done"), 1u) << out;
    EXPECT_EQ(count(out, problem + ": tests 14/14 done"), 1u) << out;
  }
  EXPECT_EQ(count(out, ", kept"), 3u) << out;
}

TEST(Progress, OnATerminalOneLinePerProblemRedrawnInPlace) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  FILE* w = fdopen(slave, "w");
  string out;
  {
    pkg::Progress p(w);  // a terminal: live
    p.begin("anno", "build", 2);
    p.begin("day", "build", 2);
    // Thousands of steps in a moment are a handful of redraws, not thousands.
    p.begin("anno", "screening", 5000);
    for (int i = 0; i < 5000; ++i) p.step("anno", "screening");
    p.done("anno", "screening");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    p.step("day", "build");
    p.close();
    p.begin("day", "tests", 1);  // after close: nothing
    out = drain(master);
  }
  fclose(w);
  close(master);
  // Each redraw moves up over the two lines of the last one and clears each line.
  size_t redraws = count(out, "\x1b[2A");
  EXPECT_GE(redraws, 1u) << out;
  EXPECT_LE(redraws, 4u) << out;
  EXPECT_GE(count(out, "\r\x1b[2K"), 2 * redraws) << out;
  // The last redraw shows the final state, one line per problem, in order.
  string last = out.substr(out.rfind("\x1b[2A"));
  EXPECT_TRUE(std::regex_search(last, std::regex(R"(anno: screening 5000/5000 done \(\d+\.\d s\)[^\n]*\n[^\n]*day:  build 1/2)")))
      << last;
  EXPECT_EQ(out.find("tests"), string::npos) << out;
}

}  // namespace
