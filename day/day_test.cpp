// Black-box tests of the four day programs: one table of cases that every
// program must answer with the same bytes, and seeded comparisons with a brute
// force over every shift and every day.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "harness.hpp"

namespace {

const std::vector<std::string> all_programs = {"day_ranges", "day_borders", "day_tl2", "day_tl"};
// The programs whose running time does not grow with k.
const std::vector<std::string> k_free_programs = {"day_ranges", "day_borders", "day_tl2"};

// Cases with small k, so that day_tl (every shift) answers them quickly too.
const std::vector<pkg::Case> cases = {
    {"example", "1\n4 3\n1 2 4 5\n", "3 1\n"},
    {"single_moment", "1\n1 7\n5\n", "1 0\n"},
    {"single_moment_zero", "1\n1 1\n0\n", "1 0\n"},
    {"k_one", "1\n6 1\n0 1 2 3 10 11\n", "4 0\n"},
    {"k_one_equal_moments", "1\n5 1\n4 4 5 5 5\n", "2 0\n"},
    {"late_shift", "1\n3 10\n0 1 2\n", "2 8\n"},
    {"smallest_of_equal_shifts", "1\n2 4\n1 3\n", "2 1\n"},
    {"equal_moments", "1\n3 3\n5 5 5\n", "1 0\n"},
    {"equal_moments_join_later", "1\n4 3\n2 2 6 6\n", "2 1\n"},
    {"residue_zero_only", "1\n4 3\n0 3 6 9\n", "4 0\n"},
    {"residue_zero_with_gap", "1\n3 3\n0 3 9\n", "2 0\n"},
    {"gap_ends_streak", "1\n2 1\n0 100\n", "1 0\n"},
    {"gap_of_two_days_closes", "1\n2 5\n4 10\n", "2 1\n"},
    {"one_residue_many_days", "1\n4 4\n1 5 9 13\n", "4 0\n"},
    {"several_test_cases", "3\n4 3\n1 2 4 5\n2 4\n1 3\n1 5\n7\n", "3 1\n2 1\n1 0\n"},
    {"state_not_kept_between_cases", "2\n3 2\n0 1 2\n1 2\n9\n", "2 0\n1 0\n"},
    {"no_test_cases", "0\n", ""},
    {"line_structure_free", "1 4\n3 1\n2\n4\n\n5", "3 1\n"},
    {"tabs_and_carriage_returns", "1\r\n4\t3\r\n1 2\t4 5\r\n", "3 1\n"},
    {"largest_moments", "1\n2 2\n2147483642 2147483643\n", "2 1\n"},
    {"moment_at_the_limit", "1\n2 2\n2147483643 2147483644\n", "2 0\n"},
};

std::string param_name(const testing::TestParamInfo<std::tuple<std::string, pkg::Case>>& info) {
  return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
}

class DayTable : public testing::TestWithParam<std::tuple<std::string, pkg::Case>> {};
TEST_P(DayTable, SameBytes) { pkg::expect_case(std::get<0>(GetParam()), std::get<1>(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Day, DayTable, testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(cases)),
                         param_name);

// Cases with a large k: day_tl would examine a billion shifts.
const std::vector<pkg::Case> large_k_cases = {
    {"single_moment", "1\n1 1000000007\n123456789\n", "1 0\n"},
    {"late_shift", "1\n3 1000000007\n0 1000000006 1147483639\n", "3 852516375\n"},
    {"largest_k", "1\n2 2147483646\n0 0\n", "1 0\n"},
    {"largest_k_two_days", "2\n2 2147483645\n0 1\n2 1073741823\n1073741822 1073741823\n", "2 2147483644\n2 0\n"},
};

class DayLargeK : public testing::TestWithParam<std::tuple<std::string, pkg::Case>> {};
TEST_P(DayLargeK, SameBytes) { pkg::expect_case(std::get<0>(GetParam()), std::get<1>(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Day, DayLargeK,
                         testing::Combine(testing::ValuesIn(k_free_programs), testing::ValuesIn(large_k_cases)),
                         param_name);

// day_tl examines no shift when k is 0 or less and keeps its starting values.
const std::vector<pkg::Case> no_shift_cases = {
    {"k_zero", "1\n2 0\n1 2\n", "-1 -1\n"},
    {"k_negative", "1\n1 -5\n3\n", "-1 -1\n"},
    {"k_zero_between_cases", "3\n1 2\n3\n2 0\n4 4\n2 4\n1 3\n", "1 0\n-1 -1\n2 1\n"},
};

class DayTlNoShift : public testing::TestWithParam<pkg::Case> {};
TEST_P(DayTlNoShift, Table) { pkg::expect_case("day_tl", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, DayTlNoShift, testing::ValuesIn(no_shift_cases), pkg::CaseName());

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

// Many test cases in one input, with the brute force's expected output.
struct Batch {
  int t = 0;
  std::string body, expected;
  void add(const std::vector<int>& a, int k) {
    ++t;
    body += std::to_string(a.size()) + " " + std::to_string(k) + "\n";
    for (int v : a) body += std::to_string(v) + " ";
    body += "\n";
    expected += brute(a, k);
  }
  std::string input() const { return std::to_string(t) + "\n" + body; }
};

void expect_brute(const std::string& program, const Batch& batch) {
  pkg::Result r = pkg::run(pkg::bin(program), batch.input());
  ASSERT_EQ(r.status, 0) << program << ": " << r.err;
  ASSERT_EQ(r.err, "") << program;
  ASSERT_EQ(r.out, batch.expected) << program << ", input:\n" << batch.input();
}

// The moments are left unsorted, which day_ranges must accept.
TEST(DayRanges, RandomAgainstBruteForceUnsorted) {
  pkg::Rand rnd(20261220);
  for (int round = 0; round < 20; ++round) {
    Batch batch;
    for (int c = 0; c < 50; ++c) {
      int n = static_cast<int>(rnd.range(1, 12));
      int k = static_cast<int>(rnd.range(1, 15));
      int hi = static_cast<int>(rnd.range(0, 60));
      std::vector<int> a(n);
      for (int& v : a) v = static_cast<int>(rnd.range(0, hi));
      batch.add(a, k);
    }
    expect_brute("day_ranges", batch);
  }
}

// Sorted moments as all four programs need them, drawn so that equal moments
// and repeated residues are common: each moment is either its predecessor
// again or, mostly, a moment of one of a few residues.
std::vector<int> sorted_moments(pkg::Rand& rnd, int n, int k) {
  int residues = static_cast<int>(rnd.range(1, std::min(k, 4)));
  std::vector<int> pool(residues);
  for (int& r : pool) r = static_cast<int>(rnd.range(0, k - 1));
  int max_day = static_cast<int>(rnd.range(0, 2 * n));
  std::vector<int> a(n);
  for (int i = 0; i < n; ++i) {
    if (i > 0 && rnd.chance(25))
      a[i] = a[i - 1];
    else if (rnd.chance(70))
      a[i] = static_cast<int>(rnd.range(0, max_day)) * k + pool[static_cast<size_t>(rnd.range(0, residues - 1))];
    else
      a[i] = static_cast<int>(rnd.range(0, (max_day + 1) * k - 1));
  }
  std::sort(a.begin(), a.end());
  return a;
}

// All four programs on the same inputs.
TEST(DayAll, RandomSortedAgainstBruteForce) {
  pkg::Rand rnd(424242);
  for (int round = 0; round < 12; ++round) {
    Batch batch;
    for (int c = 0; c < 60; ++c) {
      int n = static_cast<int>(rnd.range(1, 14));
      int k = static_cast<int>(rnd.range(1, 12));
      batch.add(sorted_moments(rnd, n, k), k);
    }
    for (const std::string& program : all_programs) expect_brute(program, batch);
  }
}

}  // namespace
