// Black-box tests of the day programs: a table of cases from the problem
// statement, and a seeded comparison with a brute force over every shift.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"

namespace {

const std::vector<pkg::Case> cases = {
    {"example", "1\n4 3\n1 2 4 5\n", "3 1\n"},
    {"single_moment", "1\n1 1000000007\n123456789\n", "1 0\n"},
    {"k_one", "1\n6 1\n0 1 2 3 10 11\n", "4 0\n"},
    {"late_shift", "1\n3 10\n0 1 2\n", "2 8\n"},
    {"smallest_of_equal_shifts", "1\n2 4\n1 3\n", "2 1\n"},
    {"equal_moments", "1\n3 3\n5 5 5\n", "1 0\n"},
    {"residue_zero_only", "1\n4 3\n0 3 6 9\n", "4 0\n"},
    {"gap_ends_streak", "1\n2 1\n0 100\n", "1 0\n"},
    {"several_test_cases", "3\n4 3\n1 2 4 5\n2 4 1 3\n1 5\n7\n", "3 1\n2 1\n1 0\n"},
    {"no_test_cases", "0\n", ""},
    {"line_structure_free", "1 4\n3 1\n2\n4\n\n5", "3 1\n"},
    {"largest_moments", "1\n2 2\n2147483644 2147483645\n", "2 1\n"},
};

class DayRanges : public testing::TestWithParam<pkg::Case> {};
TEST_P(DayRanges, Table) { pkg::expect_case("day_ranges", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, DayRanges, testing::ValuesIn(cases), pkg::CaseName());

// The answer straight from the definition: every shift, every day.
std::string brute(const std::vector<int>& a, int k) {
  int best = -1, best_shift = -1;
  for (int s = 0; s < k; ++s) {
    std::set<long long> days;
    for (int v : a) days.insert((static_cast<long long>(v) + s) / k);
    int run = 0, longest = 0;
    long long last = -2;
    for (long long d : days) {
      run = d == last + 1 ? run + 1 : 1;
      longest = std::max(longest, run);
      last = d;
    }
    if (longest > best) best = longest, best_shift = s;
  }
  return std::to_string(best) + " " + std::to_string(best_shift) + "\n";
}

// Many small test cases in one input; the moments are left unsorted, which
// day_ranges must accept.
TEST(DayRanges, RandomAgainstBruteForceUnsorted) {
  pkg::Rand rnd(20261220);
  for (int round = 0; round < 20; ++round) {
    std::ostringstream in;
    std::string expected;
    int t = 50;
    in << t << "\n";
    for (int c = 0; c < t; ++c) {
      int n = static_cast<int>(rnd.range(1, 12));
      int k = static_cast<int>(rnd.range(1, 15));
      int hi = static_cast<int>(rnd.range(0, 60));
      std::vector<int> a(n);
      for (int& v : a) v = static_cast<int>(rnd.range(0, hi));
      in << n << " " << k << "\n";
      for (int v : a) in << v << " ";
      in << "\n";
      expected += brute(a, k);
    }
    pkg::Result r = pkg::run(pkg::bin("day_ranges"), in.str());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out, expected) << "input:\n" << in.str();
  }
}

}  // namespace
