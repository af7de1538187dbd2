// The counterexample search on a generator that prints its own arguments
// (/bin/echo) and a stand-in for the program and its reference: the seed
// taken is the lowest that differs, however many run at once, and once one
// differs no seed above it is started.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "counterexample.hpp"

namespace {

// The seed in an input "seed=S ...".
int seed_of(const std::string& input) { return std::stoi(input.substr(input.find('=') + 1)); }

TEST(Search, TakesTheLowestSeedThatDiffersAndStartsNoneAbove) {
  pkg::Problem pb;
  pb.reference = "ref";
  pb.shapes = {{"n=5"}};
  for (int jobs : {1, 4, 15}) {
    pkg::Pool pool(jobs);
    pkg::kept::Store store;  // keeps nothing
    std::atomic<int> tried{0}, above{0};
    // Seeds 1003, 1007 and 1020 tell the program apart; a run above 1003
    // takes a while, so that 1003 is known while the first of them still run.
    pkg::Differs differs = [&](const std::string& input, std::string& mine, std::string& theirs) {
      int s = seed_of(input);
      ++tried;
      if (s > 1003) ++above, std::this_thread::sleep_for(std::chrono::milliseconds(200));
      mine = s == 1003 || s == 1007 || s == 1020 ? "wrong" : "right";
      theirs = "right";
      return mine != theirs;
    };
    pkg::Faults faults;
    auto found = pkg::counterexample(pool, store, pb, "/bin/echo", "prog", differs, 1001, 30, false, faults);
    ASSERT_TRUE(found) << jobs << " jobs: " << faults.joined();
    EXPECT_EQ(found->call.args, (std::vector<std::string>{"seed=1003", "n=5"})) << jobs << " jobs";
    EXPECT_EQ(found->input, "seed=1003 n=5\n");
    EXPECT_EQ(found->mine, "wrong");
    // One at a time the seeds run in order, in rounds of two, and the search
    // stops at 1003. Fifteen at once, the round holds all 30 seeds, and only
    // those started before 1003 was known run above it, not all 27.
    if (jobs == 1) {
      EXPECT_EQ(tried, 3);
    }
    if (jobs == 15) {
      EXPECT_LT(above, 27);
    }
  }
}

}  // namespace
