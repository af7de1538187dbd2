// Black-box tests of journey_main: a table of cases, and seeded comparisons
// with two brute forces written from the cost formula: one in double in the
// program's order of operations (same printed digits), one in long double
// straight from the formula (close values), which an order mistake copied by
// the first would not fool.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

const char* sorted_assertion = "is_sorted(v.begin(), v.end())";

const std::vector<pkg::Case> cases = {
    // Split 0 costs 10, split 1 costs 20/6.
    {"example_one_value", "1 10 5\n1\n", "3.3333333333333\n"},
    // Split 2: (20/6 + 20/7) / 2.
    {"example_two_values", "2 10 5\n1 2\n", "3.0952380952381\n"},
    // Equal neighbours are sorted; split 3 costs 3 * 20/7, the others 15.
    {"equal_neighbours", "3 10 5\n2 2 2\n", "2.8571428571429\n"},
    {"equal_pairs", "4 7 3\n1 1 5 5\n", "2.6250000000000\n"},
    // Split 0 wins: (10/5 + 10/6 + 10/7) / 3; integer division would give 1.
    {"split_zero_wins", "3 10 1\n5 6 7\n", "1.6984126984127\n"},
    {"a_zero", "2 0 3\n1 2\n", "0.0000000000000\n"},
    // Negative values: split 1 costs 12/(-3) + 6 * 7/(-3) + 6 + 6 = -6.
    {"negative_values", "3 6 2\n-5 1 1\n", "-2.0000000000000\n"},
    {"negative_b", "3 4 -10\n-3 -2 4\n", "-0.8974358974359\n"},
    {"negative_sums", "4 1 2\n-3 -1 5 5\n", "-0.2333333333333\n"},
    {"large_result", "5 1000000000 -3\n-2 -1 1 2 4\n", "-380000000.0000000000000\n"},
    // 2a = 4294967294 must not wrap: the last split would then cost below 0.
    {"two_a_in_floating_point", "2 2147483647 1\n2147483646 2147483646\n", "1.0000000004657\n"},
    {"b_plus_v_largest", "1 3 2147483646\n1\n", "0.0000000027940\n"},
    {"b_plus_v_smallest", "2 -7 -2147483647\n-1 -1\n", "0.0000000065193\n"},
    {"last_split_wins", "3 1 100\n1 1 1\n", "0.0198019801980\n"},
    {"line_structure_free", "2\n10\n5 1\n\n2", "3.0952380952381\n"},
    {"tabs_and_carriage_returns", "2\t10\r\n5\r\n1\t2\r\n", "3.0952380952381\n"},
    {"unsorted_pair", "2 10 5\n2 1\n", "", pkg::aborted, sorted_assertion},
    {"unsorted_at_the_end", "4 10 5\n1 2 3 2\n", "", pkg::aborted, sorted_assertion},
    {"unsorted_negative", "3 1 100\n-1 -2 5\n", "", pkg::aborted, sorted_assertion},
};

// Input outside the contract: status 1, one stderr line naming the item, no
// output. The checks run while reading, so an unsorted sequence with a bad
// value is rejected rather than asserted.
const std::vector<pkg::Case> bad_cases = {
    {"empty_input", "", "", 1, "journey_main: the input ends early: n is missing"},
    {"blank_input", " \n\t\n", "", 1, "the input ends early: n is missing"},
    {"a_missing", "3\n", "", 1, "the input ends early: a is missing"},
    {"b_missing", "3 10", "", 1, "the input ends early: b is missing"},
    {"value_missing", "3 10 5\n1 2\n", "", 1, "the input ends early: v[2] is missing"},
    {"huge_n_short_input", "2147483647 1 1\n1 2 3\n", "", 1, "the input ends early: v[3] is missing"},
    {"n_not_a_number", "x 10 5\n1\n", "", 1, "n: \"x\" is not a decimal integer"},
    {"a_letters_after_digits", "1 10a 5\n1\n", "", 1, "a: \"10a\" is not a decimal integer"},
    {"b_exponent", "1 10 1e3\n1\n", "", 1, "b: \"1e3\" is not a decimal integer"},
    {"value_decimal_point", "2 10 5\n1 2.5\n", "", 1, "v[1]: \"2.5\" is not a decimal integer"},
    {"value_sign_only", "1 10 5\n-\n", "", 1, "v[0]: \"-\" is not a decimal integer"},
    {"value_two_signs", "1 10 5\n+-3\n", "", 1, "v[0]: \"+-3\" is not a decimal integer"},
    {"value_hex", "1 10 5\n0x10\n", "", 1, "v[0]: \"0x10\" is not a decimal integer"},
    {"value_non_ascii", "1 10 5\n\xff\n", "", 1, "v[0]: \"?\" is not a decimal integer"},
    {"n_too_large", "2147483648 10 5\n1\n", "", 1, "n: 2147483648 does not fit in 32 bits"},
    {"a_too_small", "1 -2147483649 5\n1\n", "", 1, "a: -2147483649 does not fit in 32 bits"},
    {"value_huge", "1 10 5\n99999999999999999999\n", "", 1, "v[0]: 99999999999999999999 does not fit in 32 bits"},
    {"n_zero", "0 10 5\n", "", 1, "n = 0, but the sequence needs at least one value"},
    {"n_negative", "-3 10 5\n1 2 3\n", "", 1, "n = -3, but the sequence needs at least one value"},
    {"value_zero", "3 10 5\n-1 0 1\n", "", 1, "v[1] = 0: a / v[i] divides by zero"},
    {"b_plus_value_zero", "2 10 5\n-5 1\n", "", 1, "b + v[0] = 0: the terms divide by zero"},
    {"b_plus_value_too_large", "1 1 2147483647\n1\n", "", 1, "b + v[0] = 2147483648 does not fit in 32 bits"},
    {"b_plus_value_too_small", "2 1 -2147483648\n-1 1\n", "", 1, "b + v[0] = -2147483649 does not fit in 32 bits"},
    {"b_minus_value_too_small", "1 1 -2\n2147483647\n", "", 1, "b - v[0] = -2147483649 does not fit in 32 bits"},
    {"b_minus_value_too_large", "2 1 2147483647\n-2 -1\n", "", 1, "b - v[0] = 2147483649 does not fit in 32 bits"},
    {"data_after_the_values", "1 10 5\n1 2\n", "", 1, "data after the last value v[0]"},
    {"unsorted_with_zero_later", "3 10 5\n2 1 0\n", "", 1, "v[2] = 0: a / v[i] divides by zero"},
    {"unsorted_with_data_after", "2 10 5\n2 1 7\n", "", 1, "data after the last value v[1]"},
};

class JourneyTable : public testing::TestWithParam<pkg::Case> {};
TEST_P(JourneyTable, Case) { pkg::expect_case("journey_main", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Journey, JourneyTable, testing::ValuesIn(cases), pkg::CaseName());
INSTANTIATE_TEST_SUITE_P(JourneyBad, JourneyTable, testing::ValuesIn(bad_cases), pkg::CaseName());


// The bundled examples: NAME.in answered with the bytes of NAME.ans.
TEST(JourneyExamples, Bundled) { EXPECT_GE(pkg::expect_examples(PKG_EXAMPLES, {"journey_main"}), 5); }

// A rejection is exactly one line.
TEST(JourneyBadInput, OneStderrLine) {
  for (const pkg::Case& c : bad_cases) {
    pkg::Result r = pkg::run(pkg::bin("journey_main"), c.input);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.back(), '\n') << c.name;
  }
}

struct Input {
  int a = 0, b = 0;
  std::vector<int> v;
  std::string input() const {
    std::string s = std::to_string(v.size()) + " " + std::to_string(a) + " " + std::to_string(b) + "\n";
    for (int x : v) s += std::to_string(x) + " ";
    return s + "\n";
  }
};

// Each split's cost on its own, in the program's order: the slope and
// constant sums left to right over i < j, the a/v[i] sum right to left over
// i >= j, then T * slopes + (constants + rest).
std::string brute_same_order(const Input& t) {
  int n = static_cast<int>(t.v.size());
  double best = 1e30;
  for (int j = 0; j <= n; ++j) {
    double slopes = 0, constants = 0, rest = 0;
    for (int i = 0; i < j; ++i) {
      slopes = slopes + static_cast<double>(t.b - t.v[i]) / static_cast<double>(t.b + t.v[i]);
      constants = constants + 2.0 * t.a / static_cast<double>(t.b + t.v[i]);
    }
    for (int i = n - 1; i >= j; --i) rest = rest + static_cast<double>(t.a) / t.v[i];
    double w = j < n ? static_cast<double>(t.a) / t.v[j] : 0.0;
    double f = w * slopes + (constants + rest);
    if (best > f) best = f;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.13f\n", best / n);
  return text;
}

// The formula as written, in long double: cost(j) = sum_{i<j} [2a/(b+v[i]) +
// (a/v[j]) (b-v[i])/(b+v[i])] + sum_{i>=j} a/v[i]. Returns the smallest cost
// divided by n, and in `scale` the size of the largest cost's terms, which
// bounds the rounding error of any evaluation order.
long double brute_long_double(const Input& t, long double& scale) {
  int n = static_cast<int>(t.v.size());
  long double best = 0;
  scale = 1;
  for (int j = 0; j <= n; ++j) {
    long double T = j < n ? static_cast<long double>(t.a) / t.v[j] : 0, cost = 0, size = 0;
    for (int i = 0; i < n; ++i) {
      long double d = static_cast<long double>(t.b) + t.v[i];
      long double term = i < j ? 2.0L * t.a / d + T * ((static_cast<long double>(t.b) - t.v[i]) / d)
                               : static_cast<long double>(t.a) / t.v[i];
      cost += term;
      size += std::fabs(term) + (i < j ? std::fabs(T * ((static_cast<long double>(t.b) - t.v[i]) / d)) : 0);
    }
    if (j == 0 || cost < best) best = cost;
    scale = std::max(scale, size);
  }
  scale /= n;
  return best / n;
}

// v sorted, no v[i] = 0 and no b + v[i] = 0, values within `hi`.
Input random_test(pkg::Rand& rnd, int n, int hi) {
  Input t;
  t.a = static_cast<int>(rnd.range(-hi, hi));
  t.b = static_cast<int>(rnd.range(-hi, hi));
  while (static_cast<int>(t.v.size()) < n) {
    int x = static_cast<int>(rnd.chance(70) ? rnd.range(1, hi) : rnd.range(-hi, hi));
    if (x != 0 && t.b + x != 0) t.v.push_back(x);
  }
  if (rnd.chance(20))  // runs of equal values
    for (size_t i = 1; i < t.v.size(); ++i)
      if (rnd.chance(50)) t.v[i] = t.v[i - 1];
  std::sort(t.v.begin(), t.v.end());
  return t;
}

void expect_brute(const Input& t) {
  pkg::Result r = pkg::run(pkg::bin("journey_main"), t.input());
  ASSERT_EQ(r.status, 0) << r.err << "\ninput:\n" << t.input();
  ASSERT_EQ(r.err, "");
  ASSERT_EQ(r.out, brute_same_order(t)) << "input:\n" << t.input();
  long double scale = 0;
  long double exact = brute_long_double(t, scale);
  long double printed = std::strtold(r.out.c_str(), nullptr);
  ASSERT_LE(std::fabs(printed - exact), 1e-12L * scale + 1e-13L)
      << "input:\n" << t.input() << "printed " << r.out << "long double "
      << static_cast<double>(exact);
}

TEST(JourneyRandom, SmallValuesAgainstBruteForces) {
  pkg::Rand rnd(20261220);
  for (int round = 0; round < 150; ++round) {
    Input t = random_test(rnd, static_cast<int>(rnd.range(1, 12)), static_cast<int>(rnd.range(1, 20)));
    expect_brute(t);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(JourneyRandom, LongerAndWiderAgainstBruteForces) {
  pkg::Rand rnd(77);
  for (int round = 0; round < 40; ++round) {
    int hi = rnd.chance(50) ? 1000000 : 1000000000;
    Input t = random_test(rnd, static_cast<int>(rnd.range(20, 300)), hi);
    expect_brute(t);
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace

namespace {

// The input read back by the test's own strict rules (decimal 32-bit tokens,
// n >= 1, no zero divisor, b +- v[i] in 32 bits, nothing after the values),
// or false when the program should not have answered it.
bool parse(const std::string& text, Input& t) {
  std::vector<long long> x;
  size_t i = 0;
  while (true) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) break;
    size_t j = i;
    if (text[j] == '+' || text[j] == '-') ++j;
    size_t digits = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j == digits || j - digits > 12) return false;
    if (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) return false;
    long long v = std::stoll(text.substr(i, j - i));
    if (v < INT32_MIN || v > INT32_MAX) return false;
    x.push_back(v);
    i = j;
  }
  if (x.size() < 4 || x[0] != static_cast<long long>(x.size()) - 3) return false;
  t.a = static_cast<int>(x[1]);
  t.b = static_cast<int>(x[2]);
  t.v.clear();
  for (size_t k = 3; k < x.size(); ++k) {
    long long s = t.b + x[k], d = t.b - x[k];
    if (x[k] == 0 || s == 0 || s < INT32_MIN || s > INT32_MAX || d < INT32_MIN || d > INT32_MAX) return false;
    t.v.push_back(static_cast<int>(x[k]));
  }
  return std::is_sorted(t.v.begin(), t.v.end());
}

// Mutants of valid inputs: every answer must be the brute force's on an input
// the test itself accepts; everything else must be the sortedness assertion or
// a clean one-line rejection.
TEST(JourneyFuzz, AnswersAssertionsOrCleanRejections) {
  pkg::Rand rnd(5);
  std::vector<std::string> seeds = {"1 10 5\n1\n", "2 10 5\n1 2\n", "3 6 2\n-5 1 1\n",
                                    "2 2147483647 1\n2147483646 2147483646\n",
                                    "2 -7 -2147483647\n-1 -1\n"};
  for (int k = 0; k < 5; ++k) seeds.push_back(random_test(rnd, static_cast<int>(rnd.range(1, 8)), 30).input());
  pkg::FuzzRules rules;
  rules.assertions = {sorted_assertion};
  rules.valid = [](const std::string& input, const std::string& out) {
    Input t;
    return parse(input, t) && out == brute_same_order(t);
  };
  pkg::FuzzStats stats = pkg::fuzz("journey_main", seeds, 300, 2026, rules);
  EXPECT_GT(stats.answered, 0);
  EXPECT_GT(stats.rejected, 0);
}

}  // namespace
