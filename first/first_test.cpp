// Black-box tests of the three first-problem programs: the stated examples,
// the timing line, and a seeded comparison with an exact brute force that
// tries every combination of row orders.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

const std::vector<std::string> programs = {"first_main", "first_slower", "first_tl_nextperm"};

// True when `err` is exactly one timing line, the pattern
// "time = [0-9]+ ms\n".
bool timing_line(const std::string& err) {
  const std::string head = "time = ", tail = " ms\n";
  if (err.size() <= head.size() + tail.size() || !err.starts_with(head) || !err.ends_with(tail))
    return false;
  std::string digits = err.substr(head.size(), err.size() - head.size() - tail.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return '0' <= c && c <= '9'; });
}

TEST(TimingLine, Pattern) {
  for (const char* good : {"time = 0 ms\n", "time = 1234 ms\n"}) EXPECT_TRUE(timing_line(good)) << good;
  for (const char* bad : {"", "time =  ms\n", "time = 12 ms", "time = 12 ms\n\n", "time = -1 ms\n",
                          "time = 1 2 ms\n", "x\ntime = 12 ms\n", "time = 12ms\n", "Time = 1 ms\n"})
    EXPECT_FALSE(timing_line(bad)) << bad;
}

// Runs `program` and requires status 0, `out` on stdout and exactly the
// timing line on stderr.
void expect_answer(const std::string& program, const std::string& input, const std::string& out) {
  SCOPED_TRACE(program);
  pkg::Result r = pkg::run(pkg::bin(program), input);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, out) << "input:\n" << input;
  EXPECT_TRUE(timing_line(r.err)) << "stderr: " << r.err;
}

const std::vector<pkg::Case> cases = {
    {"no_rows", "0 3 5\n", ""},
    {"no_rows_no_columns", "0 0 0\n", ""},
    {"rows_without_columns", "2 0 4\n", "0\n0\n"},
    {"k_zero", "2 2 0\n1 2\n3 0\n", "0\n0\n"},
    {"one_row_two_cells", "1 2 2\n1 2\n", "1\n"},
    {"half_for_the_second_row", "2 2 2\n1 1\n2 0\n", "2\n499122177\n"},
    {"tie_at_time_one", "2 1 5\n1\n1\n", "1\n1\n"},
    {"zero_row_never_blocks", "2 2 3\n0 0\n1 1\n", "0\n2\n"},
    // The cell 3 > k never scores but delays the cell 1 when taken first.
    {"cell_above_k_delays", "1 2 2\n3 1\n", "499122177\n"},
    {"all_cells_above_k", "2 2 1\n2 3\n5 0\n", "0\n0\n"},
    // Row 0 finishes column 1 at 3 or 2, row 1 always at 2: row 0 gets 3/2.
    {"later_row_wins_sometimes", "2 2 5\n1 2\n0 2\n", "499122178\n1\n"},
    {"line_structure_free", "2\n2 2 1\n1\n\n2 0", "2\n499122177\n"},
};

class FirstExamples : public testing::TestWithParam<pkg::Case> {};
TEST_P(FirstExamples, AllPrograms) {
  for (const auto& program : programs) expect_answer(program, GetParam().input, GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(First, FirstExamples, testing::ValuesIn(cases), pkg::CaseName());

// A row of 30 cells where, for column 7 at time 1444, the probability of not
// having finished it before is a non-zero fraction whose residue is 0; the
// crediting phase's division then stops on the inverse's assertion, before
// any answer is printed. (first_tl_nextperm cannot walk 30! orders.)
const std::string zero_residue_input =
    "1 30 1444\n"
    "90 97 91 91 90 43 47 8 85 20 91 3 22 85 60 100 46 66 60 54 86 80 97 38 32 90 8 39 17 81\n";

TEST(FirstPrograms, ZeroResidueStopsOnTheInverse) {
  const std::string& input = zero_residue_input;
  for (const char* program : {"first_main", "first_slower"})
    pkg::expect_case(program, {"zero_residue", input, "", pkg::aborted, "m == 1"});
  // One step earlier the same row is answered.
  const std::string earlier = "1 30 1443\n" + input.substr(input.find('\n') + 1);
  pkg::Result r = pkg::run(pkg::bin("first_main"), earlier);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(timing_line(r.err)) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  expect_answer("first_slower", earlier, r.out);
}

// The bundled example files: every program prints NAME.ans on NAME.in.
TEST(FirstExamples, BundledFiles) {
  EXPECT_GE(pkg::expect_examples(PKG_EXAMPLES, programs, timing_line), 1);
}

constexpr int64_t p = 998244353;

int64_t power(int64_t b, int64_t e) {
  int64_t r = 1;
  for (b %= p; e; e >>= 1, b = b * b % p)
    if (e & 1) r = r * b % p;
  return r;
}

// The answers from the definition: every combination of one order per row,
// each equally likely; a row scores a column when its cell there finishes at
// a time <= k and no other row's non-zero cell there finishes earlier. The
// expected count total / combinations is an exact fraction, printed as a
// residue.
std::string brute(int n, int m, int k, const std::vector<std::vector<int>>& a) {
  std::vector<std::vector<std::vector<int>>> orders(n);  // per row: every order of its non-zero columns
  int64_t combinations = 1;
  for (int r = 0; r < n; ++r) {
    std::vector<int> ids;
    for (int c = 0; c < m; ++c)
      if (a[r][c] != 0) ids.push_back(c);
    do orders[r].push_back(ids);
    while (std::next_permutation(ids.begin(), ids.end()));
    combinations *= static_cast<int64_t>(orders[r].size());
  }
  std::vector<int64_t> total(n, 0);
  std::vector<size_t> pick(n, 0);  // mixed-radix counter over the combinations
  std::vector<std::vector<int64_t>> finish(n, std::vector<int64_t>(m));
  for (int64_t done = 0; done < combinations; ++done) {
    for (int r = 0; r < n; ++r) {
      int64_t time = 0;
      for (int c : orders[r][pick[r]]) finish[r][c] = time += a[r][c];
    }
    for (int c = 0; c < m; ++c)
      for (int r = 0; r < n; ++r) {
        if (a[r][c] == 0 || finish[r][c] > k) continue;
        bool first = true;
        for (int o = 0; o < n; ++o)
          if (o != r && a[o][c] != 0 && finish[o][c] < finish[r][c]) first = false;
        total[r] += first;
      }
    for (int r = 0; r < n && ++pick[r] == orders[r].size(); ++r) pick[r] = 0;
  }
  std::string out;
  for (int r = 0; r < n; ++r) {
    int64_t g = std::gcd(total[r], combinations), num = total[r] / g, den = combinations / g;
    out += std::to_string(num % p * power(den, p - 2) % p) + "\n";
  }
  return out;
}

TEST(FirstPrograms, RandomAgainstBruteForce) {
  pkg::Rand rnd(5);
  for (int round = 0; round < 150; ++round) {
    int n = static_cast<int>(rnd.range(0, 3)), m = static_cast<int>(rnd.range(0, 4)),
        k = static_cast<int>(rnd.range(0, 8));
    int zero = static_cast<int>(rnd.range(10, 60)), above = static_cast<int>(rnd.range(0, 30));
    std::vector<std::vector<int>> a(n, std::vector<int>(m));
    std::ostringstream in;
    in << n << " " << m << " " << k << "\n";
    for (auto& row : a) {
      for (int& x : row) {
        if (rnd.chance(zero))
          x = 0;
        else if (rnd.chance(above))
          x = static_cast<int>(rnd.range(k + 1, k + 4));
        else
          x = static_cast<int>(rnd.range(1, std::max(k, 1)));
        in << x << " ";
      }
      in << "\n";
    }
    std::string expected = brute(n, m, k, a);
    for (const auto& program : programs) {
      expect_answer(program, in.str(), expected);
      if (HasFailure()) return;
    }
  }
}

// Input outside the contract: status 1, nothing on stdout, and exactly one
// stderr line "<program>: ..." containing the fragment.
struct Bad {
  std::string name, input, fragment;
};

const std::vector<Bad> bad_inputs = {
    {"empty", "", "input ends early: no n (token 1)"},
    {"blank", " \n\t\r\n", "input ends early: no n (token 1)"},
    {"no_k", "2 2", "input ends early: no k (token 3)"},
    {"short_matrix", "2 2 2\n1 1\n2", "input ends early: no cell at row 2, column 2 (token 7)"},
    {"no_cells", "1 1 1\n", "input ends early: no cell at row 1, column 1 (token 4)"},
    {"word_for_n", "x 1 1\n1\n", "n (token 1) is \"x\", not a 32-bit integer"},
    {"word_for_m", "1 AD 1\n1\n", "m (token 2) is \"AD\", not a 32-bit integer"},
    {"fraction_cell", "1 1 1\n1.5\n", "cell at row 1, column 1 (token 4) is \"1.5\", not a 32-bit integer"},
    {"digits_then_letters", "1 2 3\n1 12abc\n", "cell at row 1, column 2 (token 5) is \"12abc\""},
    {"hex", "1 1 0x10\n1\n", "k (token 3) is \"0x10\""},
    {"exponent", "1 1 1\n1e5\n", "(token 4) is \"1e5\""},
    {"lone_minus", "1 1 1\n- 1\n", "(token 4) is \"-\""},
    {"lone_plus", "+ 1 1\n1\n", "n (token 1) is \"+\""},
    {"two_signs", "1 1 1\n+-3\n", "(token 4) is \"+-3\""},
    {"double_minus", "1 1 1\n--1\n", "(token 4) is \"--1\""},
    {"above_int", "2147483648 1 1\n", "n (token 1) is \"2147483648\", not a 32-bit integer"},
    {"below_int", "1 1 1\n-2147483649\n", "(token 4) is \"-2147483649\""},
    {"huge_cell", "1 1 1\n99999999999999999999\n", "(token 4) is \"99999999999999999999\""},
    {"long_token_cut", "1 1 1\n123456789012345678901234567890\n", "\"12345678901234567890...\""},
    {"negative_n", "-1 2 2\n", "n (token 1) is negative: -1"},
    {"negative_m", "1 -2 2\n1 1\n", "m (token 2) is negative: -2"},
    {"negative_k", "1 2 -1\n1 1\n", "k (token 3) is negative: -1"},
    {"smallest_k", "1 1 -2147483648\n1\n", "k (token 3) is negative: -2147483648"},
    {"negative_cell", "2 2 2\n1 1\n2 -3\n", "cell at row 2, column 2 (token 7) is negative: -3"},
    {"negative_first_cell", "2 2 2\n-1 1\n2 3\n", "cell at row 1, column 1 (token 4) is negative: -1"},
    {"k_too_large", "2 2 2147483647\n1 1\n1 1\n", "n = 2, m = 2, k = 2147483647 is too large"},
    {"all_largest", "2147483647 2147483647 2147483647\n", "is too large: (n + 1)(m + 1)(k + 1) is above 134217728"},
    {"rows_columns_too_large", "100000 100000 0\n", "n = 100000, m = 100000, k = 0 is too large"},
    {"columns_too_large", "0 134217728 0\n", "is too large"},
    {"k_too_large_without_rows", "0 0 134217728\n", "is too large"},
    {"just_above_limit", "1 1 33554432\n1\n", "n = 1, m = 1, k = 33554432 is too large"},
    {"too_large_before_cells", "3 3 1000000000\n", "is too large"},
    {"data_after_the_last_cell", "1 1 1\n1\n5 x\n", "data after the last cell (row 1, column 1): token 5 is \"5\""},
    {"data_after_a_larger_matrix", "2 3 4\n1 2 3\n4 5 6\n\n-\n",
     "data after the last cell (row 2, column 3): token 10 is \"-\""},
    {"data_after_k_without_rows", "0 3 5\n7\n", "data after k: token 4 is \"7\""},
    {"data_after_k_without_columns", "2 0 4\nx\n", "data after k: token 4 is \"x\""},
    {"long_token_after_the_cells", "1 1 1\n1\nabcdefghijklmnopqrstuvwxyz\n",
     "token 5 is \"abcdefghijklmnopqrst...\""},
};

void expect_rejected(const std::string& program, const Bad& c) {
  SCOPED_TRACE(program + " / " + c.name);
  pkg::Result r = pkg::run(pkg::bin(program), c.input);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with(program + ": ")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
  EXPECT_NE(r.err.find(c.fragment), std::string::npos) << "stderr: " << r.err;
}

class FirstBadInput : public testing::TestWithParam<Bad> {};
TEST_P(FirstBadInput, AllPrograms) {
  for (const auto& program : programs) expect_rejected(program, GetParam());
}
INSTANTIATE_TEST_SUITE_P(First, FirstBadInput, testing::ValuesIn(bad_inputs),
                         [](const testing::TestParamInfo<Bad>& info) { return info.param.name; });

// Inputs at the edges of the contract that must still be answered.
const std::vector<pkg::Case> edge_inputs = {
    {"plus_signs_and_leading_zeros", "+1 +02 002\n+1 02\n", "1\n"},
    {"minus_zero", "-0 1 1\n", ""},
    {"largest_cell", "1 2 2\n2147483647 1\n", "499122177\n"},
    {"largest_cells_everywhere", "2 2 3\n2147483647 2147483647\n1 2147483647\n", "0\n499122177\n"},
    {"at_the_limit_without_work", "0 0 134217727\n", ""},
    {"whitespace_after_the_last_cell", "1 1 1\n1\n \t\r\n\n", "1\n"},
    {"tabs_and_crlf", "1\t2\r\n2\r\n1\t2\r\n", "1\n"},
};

class FirstEdgeInput : public testing::TestWithParam<pkg::Case> {};
TEST_P(FirstEdgeInput, AllPrograms) {
  for (const auto& program : programs) expect_answer(program, GetParam().input, GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(First, FirstEdgeInput, testing::ValuesIn(edge_inputs), pkg::CaseName());

// Judge of a fuzzed run that ended with status 0: the input must be inside
// the contract (n, m, k and exactly n m cells, all non-negative 32-bit
// integers), and the answer must be the brute force's (or, for inputs too
// big to try every order, n residues, one per line).
bool fuzz_valid(const std::string& input, const std::string& out) {
  std::istringstream in(input);
  std::vector<long long> v;
  std::string token;
  while (in >> token) {
    char* end = nullptr;
    long long x = std::strtoll(token.c_str(), &end, 10);
    if (*end || x < 0 || x > 2147483647) return false;
    v.push_back(x);
  }
  if (v.size() < 3) return false;
  long long n = v[0], m = v[1], k = v[2];
  if (static_cast<long long>(v.size()) != 3 + n * m) return false;
  std::vector<std::vector<int>> a(n, std::vector<int>(m));
  double combinations = 1;
  for (long long r = 0; r < n; ++r) {
    int cells = 0;
    for (long long c = 0; c < m; ++c) cells += (a[r][c] = static_cast<int>(v[3 + r * m + c])) != 0;
    for (int f = 2; f <= cells; ++f) combinations *= f;
  }
  if (combinations <= 20000) return out == brute(static_cast<int>(n), static_cast<int>(m), static_cast<int>(k), a);
  std::istringstream lines(out);
  std::string line;
  long long count = 0;
  while (std::getline(lines, line)) {
    ++count;
    if (line.empty() || line.size() > 9 || line.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(line) >= p)
      return false;
  }
  return count == n && (out.empty() || out.back() == '\n');
}

TEST(FirstPrograms, Fuzz) {
  std::vector<std::string> seeds;
  for (const auto& c : cases) seeds.push_back(c.input);
  pkg::Rand rnd(909);
  for (int i = 0; i < 10; ++i) {
    int n = static_cast<int>(rnd.range(1, 3)), m = static_cast<int>(rnd.range(1, 4)), k = static_cast<int>(rnd.range(0, 6));
    std::string s = std::to_string(n) + " " + std::to_string(m) + " " + std::to_string(k) + "\n";
    for (int c = 0; c < n * m; ++c) s += std::to_string(rnd.chance(30) ? 0 : rnd.range(1, 7)) + " ";
    seeds.push_back(s + "\n");
  }
  pkg::FuzzRules rules{.valid = fuzz_valid, .assertions = {"m == 1"}};
  std::uint64_t seed = 1;
  for (const auto& program : programs) {
    pkg::FuzzStats stats = pkg::fuzz(program, seeds, 120, seed++, rules);
    EXPECT_GT(stats.answered, 0);
    EXPECT_GT(stats.rejected, 0);
  }
  // Damaged versions of the row whose crediting hits a zero residue: the
  // assertion must stay the named one (first_tl_nextperm cannot walk 30!).
  std::vector<std::string> long_row(6, zero_residue_input);
  long_row.push_back(seeds.front());
  int asserted = 0;
  for (const char* program : {"first_main", "first_slower"})
    asserted += pkg::fuzz(program, long_row, 60, seed++, rules).asserted;
  EXPECT_GT(asserted, 0);  // some mutants keep the zero residue
}

}  // namespace
