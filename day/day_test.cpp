// Black-box tests of the four day programs: one table of cases that every
// program must answer with the same bytes, and seeded comparisons with a brute
// force over every shift and every day.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz.hpp"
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
    {"signs_and_leading_zeros", "1\n+2 003\n-0 +04\n", "2 0\n"},
    {"no_final_newline", "1\n1 3\n5", "1 0\n"},
    {"trailing_whitespace", "1\n1 3\n5\n\n  \t\n", "1 0\n"},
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
    {"k_smallest", "1\n2 -2147483648\n0 2147483647\n", "-1 -1\n"},
    {"k_zero_then_broken_case", "2\n1 0\n3\n1 2\n-3\n", "-1 -1\n", 1,
     "day_tl: test case 2, moment 1 = -3 is negative\n"},
    {"k_zero_needs_a_moment", "1\n0 0\n", "", 1, "day_tl: test case 1: n = 0 is not in 1..1073741823\n"},
    {"k_zero_needs_all_moments", "1\n3 0\n1 2\n", "", 1, "day_tl: test case 1, moment 3: the input ends early\n"},
    {"k_zero_keeps_order", "1\n2 -1\n4 3\n", "", 1,
     "day_tl: test case 1, moment 2 = 3 is smaller than the moment before it, 4\n"},
};

class DayTlNoShift : public testing::TestWithParam<pkg::Case> {};
TEST_P(DayTlNoShift, Table) { pkg::expect_case("day_tl", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, DayTlNoShift, testing::ValuesIn(no_shift_cases), pkg::CaseName());

// The bundled examples: every program prints NAME.ans (or its own
// NAME.<program>.ans) for NAME.in.
TEST(DayExamples, EveryProgram) { EXPECT_GE(pkg::expect_examples(PKG_EXAMPLES, all_programs), 10); }

// Input outside the limits: status 1, the answers of the complete test cases
// before the fault on stdout, and one stderr line "<program>: <message>".
struct Bad {
  std::string name, input, out, message;
};

void expect_rejected(const std::string& program, const Bad& c) {
  SCOPED_TRACE(program + " / " + c.name);
  pkg::Result r = pkg::run(pkg::bin(program), c.input, {.timeout = 20});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, program + ": " + c.message + "\n");
}

std::string bad_name(const testing::TestParamInfo<std::tuple<std::string, Bad>>& info) {
  return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
}

// Rejected by all four programs.
const std::vector<Bad> bad_cases = {
    {"empty_input", "", "", "test count T: the input ends early"},
    {"blank_input", " \n\t\n", "", "test count T: the input ends early"},
    {"count_not_a_number", "x\n", "", "test count T: \"x\" is not a decimal integer"},
    {"count_negative", "-1\n1 3\n5\n", "", "test count T = -1 is negative"},
    {"count_too_large", "2147483648\n", "", "test count T: 2147483648 does not fit in 32 bits"},
    {"count_huge", "99999999999999999999\n", "", "test count T: 99999999999999999999 does not fit in 32 bits"},
    {"more_cases_promised", "2\n1 3\n5\n", "1 0\n", "test case 2, n: the input ends early"},
    {"k_missing", "1\n3", "", "test case 1, k: the input ends early"},
    {"moments_missing", "1\n3 3\n1 2\n", "", "test case 1, moment 3: the input ends early"},
    {"n_zero", "1\n0 3\n", "", "test case 1: n = 0 is not in 1..1073741823"},
    {"n_negative", "1\n-2 3\n1 2\n", "", "test case 1: n = -2 is not in 1..1073741823"},
    {"n_above_the_array", "1\n1073741824 3\n1\n", "", "test case 1: n = 1073741824 is not in 1..1073741823"},
    {"n_largest_but_moments_missing", "1\n1073741823 3\n1 2\n", "", "test case 1, moment 3: the input ends early"},
    {"moment_negative", "1\n3 3\n-1 2 4\n", "", "test case 1, moment 1 = -1 is negative"},
    {"moment_overflows_with_k", "1\n1 3\n2147483644\n", "",
     "test case 1, moment 1 = 2147483644 is too large: moment + k + 1 exceeds 2147483647"},
    {"moment_overflows_with_large_k", "1\n2 1000000007\n0 1147483640\n", "",
     "test case 1, moment 2 = 1147483640 is too large: moment + k + 1 exceeds 2147483647"},
    {"moment_exponent", "1\n2 3\n1 1e5\n", "", "test case 1, moment 2: \"1e5\" is not a decimal integer"},
    {"moment_hex", "1\n1 3\n0x10\n", "", "test case 1, moment 1: \"0x10\" is not a decimal integer"},
    {"moment_fraction", "1\n1 3\n1.5\n", "", "test case 1, moment 1: \"1.5\" is not a decimal integer"},
    {"moment_double_sign", "1\n1 3\n--1\n", "", "test case 1, moment 1: \"--1\" is not a decimal integer"},
    {"moment_sign_only", "1\n1 3\n+\n", "", "test case 1, moment 1: \"+\" is not a decimal integer"},
    {"moment_not_ascii", "1\n1 3\n\xd9\xa3\n", "", "test case 1, moment 1: \"??\" is not a decimal integer"},
    {"moment_long_garbage", "1\n1 3\n12345678901234567890123456789x\n", "",
     "test case 1, moment 1: \"12345678901234567890\" is not a decimal integer"},
    {"moment_too_large", "1\n1 3\n4294967296\n", "", "test case 1, moment 1: 4294967296 does not fit in 32 bits"},
    {"moment_eighteen_digits", "1\n1 3\n-999999999999999999\n", "",
     "test case 1, moment 1: -999999999999999999 does not fit in 32 bits"},
    {"moment_nineteen_digits", "1\n1 3\n9999999999999999999\n", "",
     "test case 1, moment 1: 9999999999999999999 does not fit in 32 bits"},
    {"moment_zeros_then_digits", "1\n1 3\n0000000000000000000000004294967296\n", "",
     "test case 1, moment 1: 00000000000000000000 does not fit in 32 bits"},
    {"moment_too_small", "1\n1 3\n-2147483649\n", "", "test case 1, moment 1: -2147483649 does not fit in 32 bits"},
    {"second_case_broken", "2\n1 3\n5\n2 3\n4 x\n", "1 0\n", "test case 2, moment 2: \"x\" is not a decimal integer"},
    {"data_after_last_case", "1\n1 3\n5\n7\n", "1 0\n", "data after the last test case"},
    {"data_after_no_cases", "0\n1 3\n5\n", "", "data after the last test case"},
};

class DayBad : public testing::TestWithParam<std::tuple<std::string, Bad>> {};
TEST_P(DayBad, Rejected) { expect_rejected(std::get<0>(GetParam()), std::get<1>(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Day, DayBad, testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(bad_cases)),
                         bad_name);

// day_tl answers these with -1 -1 (see DayTlNoShift).
const std::vector<Bad> bad_k_cases = {
    {"k_zero", "1\n2 0\n1 2\n", "", "test case 1: k = 0 is not positive"},
    {"k_negative", "1\n1 -5\n3\n", "", "test case 1: k = -5 is not positive"},
    {"k_zero_in_second_case", "2\n1 3\n5\n1 0\n5\n", "1 0\n", "test case 2: k = 0 is not positive"},
};

INSTANTIATE_TEST_SUITE_P(DayK, DayBad, testing::Combine(testing::ValuesIn(k_free_programs), testing::ValuesIn(bad_k_cases)),
                         bad_name);

// Moments out of order: the programs that rely on the order reject them...
const std::vector<std::string> ordered_programs = {"day_borders", "day_tl2", "day_tl"};
const std::vector<Bad> bad_order_cases = {
    {"moments_decrease", "1\n3 3\n1 5 4\n", "", "test case 1, moment 3 = 4 is smaller than the moment before it, 5"},
    {"moments_decrease_in_second_case", "2\n1 3\n5\n2 3\n5 1\n", "1 0\n",
     "test case 2, moment 2 = 1 is smaller than the moment before it, 5"},
};

INSTANTIATE_TEST_SUITE_P(DayOrder, DayBad,
                         testing::Combine(testing::ValuesIn(ordered_programs), testing::ValuesIn(bad_order_cases)), bad_name);

// ... and day_ranges answers them.
const std::vector<pkg::Case> unsorted_cases = {
    {"moments_decrease", "1\n3 3\n1 5 4\n", "3 1\n"},
    {"moments_decrease_in_second_case", "2\n1 3\n5\n2 3\n5 1\n", "1 0\n2 0\n"},
};

class DayRangesUnsorted : public testing::TestWithParam<pkg::Case> {};
TEST_P(DayRangesUnsorted, Table) { pkg::expect_case("day_ranges", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, DayRangesUnsorted, testing::ValuesIn(unsorted_cases), pkg::CaseName());

// The answer straight from the definition: every shift, every day.
std::string brute_over(const std::vector<int>& a, int k, const std::vector<int>& shifts) {
  int best = -1, best_shift = -1;
  for (int s : shifts) {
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

std::string brute(const std::vector<int>& a, int k) {
  std::vector<int> shifts;
  for (int s = 0; s < k; ++s) shifts.push_back(s);
  return brute_over(a, k, shifts);
}

// For large k: the days change only at shift 0 and at the shifts k - r for
// the residues r > 0 that occur, so the smallest best shift is one of them.
std::string brute_large_k(const std::vector<int>& a, int k) {
  std::set<int> shifts = {0};
  for (int v : a)
    if (v % k) shifts.insert(k - v % k);
  return brute_over(a, k, std::vector<int>(shifts.begin(), shifts.end()));
}

// Many test cases in one input, with the brute force's expected output.
struct Batch {
  int t = 0;
  std::string body, expected;
  // When set, every number is written with up to 24 leading zeros and now and
  // then a plus sign, so that long tokens fall across the programs' input blocks.
  pkg::Rand* padding = nullptr;
  std::string number(long long v) {
    std::string text = padding && padding->chance(20) ? "+" : "";
    if (padding) text.append(static_cast<size_t>(padding->range(0, 24)), '0');
    return text + std::to_string(v);
  }
  void add(const std::vector<int>& a, int k) { add(a, k, brute(a, k)); }
  void add(const std::vector<int>& a, int k, const std::string& answer) {
    ++t;
    body += number(static_cast<long long>(a.size())) + " " + number(k) + "\n";
    for (int v : a) body += number(v) + " ";
    body += "\n";
    expected += answer;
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

// The two references on the shapes that stress them, at small n, with enough
// test cases in one input that the tokens cross the programs' input blocks.
struct Shape {
  std::string name;
  int max_n, min_k, max_k;
  int spread;  // moments drawn in 0 .. spread * n * k (0: below k, all on day 0)
  int equal;   // percent chance that a moment equals its predecessor
  bool padded = false, shuffled = false;
};

const std::vector<Shape> shapes = {
    // About one moment per day: nearly every move changes the runs and borders.
    {"heavy", 40, 1, 25, 2, 0},
    {"heavy_dense", 40, 1, 25, 1, 0},
    {"many_equal", 40, 1, 25, 2, 90},
    {"many_equal_one_day", 60, 1, 10, 0, 95},
    // k above every moment: the residues ascend with the moments, the shifts descend.
    {"light", 40, 2, 60, 0, 30},
    // Residues of up to 24 bits: several passes of the residue sort.
    {"large_k", 40, 2048, 1 << 24, 3, 10},
    {"heavy_padded", 40, 1, 25, 2, 20, true},
    // day_ranges only: the moments in any order.
    {"heavy_shuffled", 40, 1, 25, 2, 30, false, true},
};

std::vector<int> shape_moments(pkg::Rand& rnd, const Shape& shape, int n, int k) {
  // Whole days added to every moment make longer tokens and change no answer.
  long long base = static_cast<long long>(rnd.range(0, 100000000 / k)) * k;
  long long top = shape.spread ? static_cast<long long>(shape.spread) * n * k : k - 1;
  top = std::min(top, (1LL << 31) - 1 - 1 - k - base);  // moment + k + 1 fits in 32 bits
  std::vector<int> a(n);
  for (int& v : a) v = static_cast<int>(base + rnd.range(0, top));
  std::sort(a.begin(), a.end());
  for (int i = 1; i < n; ++i)
    if (rnd.chance(shape.equal)) a[i] = a[i - 1];
  if (shape.shuffled)
    for (int i = n - 1; i > 0; --i) std::swap(a[i], a[rnd.range(0, i)]);
  return a;
}

class DayShapes : public testing::TestWithParam<Shape> {};
TEST_P(DayShapes, ReferencesAgainstBruteForce) {
  const Shape& shape = GetParam();
  std::uint64_t seed = 7;
  for (char c : shape.name) seed = seed * 131 + static_cast<unsigned char>(c);
  pkg::Rand rnd(seed);
  for (int round = 0; round < 4; ++round) {
    Batch batch;
    batch.padding = shape.padded ? &rnd : nullptr;
    for (int c = 0; c < 500; ++c) {
      int n = static_cast<int>(rnd.range(1, shape.max_n));
      int k = static_cast<int>(rnd.range(shape.min_k, shape.max_k));
      std::vector<int> a = shape_moments(rnd, shape, n, k);
      batch.add(a, k, k <= 100 ? brute(a, k) : brute_large_k(a, k));
    }
    ASSERT_GT(batch.input().size(), 1u << 16);  // more than one input block
    expect_brute("day_ranges", batch);
    if (!shape.shuffled) expect_brute("day_borders", batch);
  }
}
INSTANTIATE_TEST_SUITE_P(Day, DayShapes, testing::ValuesIn(shapes), pkg::CaseName());

TEST(DayBrute, LargeKShortcutMatchesEveryShift) {
  pkg::Rand rnd(77);
  for (int round = 0; round < 3000; ++round) {
    int n = static_cast<int>(rnd.range(1, 8)), k = static_cast<int>(rnd.range(1, 30));
    std::vector<int> a(n);
    for (int& v : a) v = static_cast<int>(rnd.range(0, 100));
    ASSERT_EQ(brute_large_k(a, k), brute(a, k));
  }
}

// How a day program reads `input`: the brute force's answers of the complete
// test cases before the first fault, whether there is a fault (a token that is
// not a 32-bit decimal integer, a value outside the limits, missing or extra
// data), and the n * k steps day_tl spends on those test cases.
// `ordered`: the program relies on non-decreasing moments; `no_shift`: a k of
// 0 or less is answered with -1 -1.
struct Reading {
  std::string answers;
  bool broken = false;
  long long shift_steps = 0;
};

Reading read_as(const std::string& input, bool ordered, bool no_shift) {
  std::istringstream in(input);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  size_t at = 0;
  auto next = [&](long long& x) {
    if (at == tokens.size()) return false;
    const std::string& token = tokens[at++];
    size_t start = token[0] == '-' || token[0] == '+' ? 1 : 0;
    if (start == token.size() || token.find_first_not_of("0123456789", start) != std::string::npos) return false;
    std::string body = token.substr(start);
    body.erase(0, std::min(body.find_first_not_of('0'), body.size() - 1));
    if (body.size() > 10) return false;
    x = std::stoll(body) * (token[0] == '-' ? -1 : 1);
    return x >= -(1LL << 31) && x < 1LL << 31;
  };
  Reading r;
  r.broken = true;
  long long t, n, k;
  if (!next(t) || t < 0) return r;
  for (long long c = 0; c < t; ++c) {
    if (!next(n) || n < 1 || n > (1 << 30) - 1 || !next(k) || (k < 1 && !no_shift)) return r;
    std::vector<int> a;
    for (long long i = 0, x; i < n; ++i) {
      if (!next(x) || x < 0 || x + k + 1 > (1LL << 31) - 1 || (ordered && !a.empty() && x < a.back())) return r;
      a.push_back(static_cast<int>(x));
    }
    r.answers += k < 1 ? "-1 -1\n" : brute_large_k(a, static_cast<int>(k));
    r.shift_steps += n * std::max(k, 0LL);
  }
  r.broken = at != tokens.size();
  return r;
}

bool ordered(const std::string& program) { return program != "day_ranges"; }
bool no_shift(const std::string& program) { return program == "day_tl"; }

// Damaged inputs: every run must answer correctly or be rejected cleanly.
const std::vector<std::string> fuzz_seeds = {
    "1\n4 3\n1 2 4 5\n",
    "3\n4 3\n1 2 4 5\n2 4\n1 3\n1 5\n7\n",
    "2\n6 1\n0 1 2 3 10 11\n3 10\n0 1 2\n",
    "1\n5 3\n5 5 5 6 9\n",
    "1\n4 3\n0 3 6 9\n",
    "1\n3 1000000007\n0 1000000006 1147483639\n",
};

// day_tl is left to the strict test below: a mutant may legitimately ask it
// for billions of steps (a small moment with a huge k), which would time out.
class DayFuzz : public testing::TestWithParam<std::string> {};
TEST_P(DayFuzz, DamagedInput) {
  const std::string& program = GetParam();
  pkg::FuzzRules rules;
  rules.valid = [=](const std::string& in, const std::string& out) {
    Reading want = read_as(in, ordered(program), no_shift(program));
    return !want.broken && out == want.answers;
  };
  rules.partial_output = true;
  pkg::FuzzStats stats = pkg::fuzz(program, fuzz_seeds, 100, 9001, rules);
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
}
INSTANTIATE_TEST_SUITE_P(Day, DayFuzz, testing::ValuesIn(k_free_programs));

// All four programs on the same damaged inputs, judged strictly: an input
// inside the limits is answered exactly as the brute force does, any other is
// rejected with status 1, one "<program>: " line on stderr and exactly the
// answers of the test cases before the fault on stdout. Mutants that ask
// day_tl for more than a million steps are skipped for it (slow by design).
// PKG_FUZZ_RUNS sets the number of inputs, as for the tests above.
TEST(DayFuzzStrict, AllProgramsSameVerdict) {
  const char* env = std::getenv("PKG_FUZZ_RUNS");
  int runs = env && std::atoi(env) > 0 ? std::atoi(env) : 100;
  pkg::Rand rnd(31337);
  std::map<std::string, std::map<std::string, int>> count;
  int failures = 0;
  for (int i = 0; i < runs && failures < 10; ++i) {
    std::string input =
        pkg::mutate(fuzz_seeds[static_cast<size_t>(rnd.range(0, static_cast<long long>(fuzz_seeds.size()) - 1))], rnd);
    for (const std::string& program : all_programs) {
      Reading want = read_as(input, ordered(program), no_shift(program));
      if (no_shift(program) && want.shift_steps > 1000000) {
        ++count[program]["skipped"];
        continue;
      }
      pkg::Result r = pkg::run(pkg::bin(program), input, {.timeout = 10});
      bool ok = !r.timed_out && r.signal == 0 && r.out == want.answers;
      if (want.broken)
        ok = ok && r.status == 1 && r.err.rfind(program + ": ", 0) == 0 &&
             std::count(r.err.begin(), r.err.end(), '\n') == 1 && r.err.back() == '\n';
      else
        ok = ok && r.status == 0 && r.err.empty();
      ++count[program][ok ? (want.broken ? "rejected" : "answered") : "failed"];
      if (!ok) {
        ++failures;
        ADD_FAILURE() << program << (want.broken ? " must reject" : " must answer") << "\n--- input ---\n"
                      << input << "\n--- expected stdout ---\n" << want.answers << "--- stdout ---\n"
                      << r.out << "--- stderr ---\n" << r.err << "--- status " << r.status << ", signal "
                      << r.signal << (r.timed_out ? ", timed out" : "");
      }
    }
  }
  for (auto& [program, c] : count) {
    std::cout << "strict fuzz " << program << ":";
    for (auto& [what, n] : c) std::cout << " " << what << "=" << n;
    std::cout << "\n";
    EXPECT_GT(c["answered"], 0) << program;
    EXPECT_GT(c["rejected"], 0) << program;
  }
}

}  // namespace
