// Tests of first_validate: a table of valid and invalid inputs, the bundled
// examples, first_gen's outputs (valid inside the limits, their layout
// mutants invalid; rejected outside the limits),
// and the limit coverage it reports with --coverage on all of those.
#include <sstream>
#include <string>
#include <vector>

#include "first_limits.hpp"
#include "harness.hpp"
#include "mutate.hpp"

namespace {

// Names the program every helper call below runs. The strings and tables here are built at
// start-up from top to bottom, so a string that a table uses has to stay above that table.
const std::string validator = "first_validate";

std::string str(long long v) { return std::to_string(v); }
// Tails of the range messages, built from first_limits.hpp so that a changed limit changes the
// expected text too. With max_n = 10 the case n_zero expects "n = 0 is not in 1..10".
const std::string n_range = " is not in 1.." + str(max_n), m_range = " is not in 1.." + str(max_m);
const std::string k_range = " is not in 0.." + str(max_k), a_range = " is not in 0.." + str(max_a);

// n rows of m cells, all v.
std::string matrix(long long n, long long m, const std::string& v) {
  // With n = 0 the loop adds nothing and the result is empty. The cast to int loses nothing for m
  // up to max_m = 300.
  std::string s;
  for (long long r = 0; r < n; ++r) s += pkg::line_of(static_cast<int>(m), v);
  return s;
}

// Fields: name, input, expected stdout, exit status (42 valid, 43 invalid) and the text expected
// on stderr. Each invalid input is meant to reach one fault first: m_above has no cells at all
// because m is rejected before any cell is read. Columns count from 1, blanks included, so in
// long_row the blank after "1 2" is column 4. No case aims at the product bound, since even the
// largest test gives 11 * 301 * 61 = 201971, far below 2^27.
const std::vector<pkg::Case> cases = {
    {"smallest", "1 1 0\n0\n", "", 42},
    {"two_rows", "2 2 2\n1 1\n2 0\n", "", 42},
    {"largest",
     str(max_n) + " " + str(max_m) + " " + str(max_k) + "\n" + matrix(max_n, max_m, str(max_a)), "",
     42},
    {"empty", "", "", 43, "line 1, column 1: expected n, found an empty input"},
    {"n_zero", "0 3 5\n", "", 43, "line 1, column 1: n = 0" + n_range},
    {"n_above", str(max_n + 1) + " 1 1\n", "", 43, "n = " + str(max_n + 1) + n_range},
    {"m_zero", "1 0 5\n\n", "", 43, "line 1, column 3: m = 0" + m_range},
    {"m_above", "1 " + str(max_m + 1) + " 1\n", "", 43, "m = " + str(max_m + 1) + m_range},
    {"k_negative", "1 1 -1\n0\n", "", 43, "line 1, column 5: k = -1" + k_range},
    {"k_above", "1 1 " + str(max_k + 1) + "\n0\n", "", 43, "k = " + str(max_k + 1) + k_range},
    {"cell_negative", "1 2 3\n1 -2\n", "", 43, "line 2, column 3: cell = -2" + a_range},
    {"cell_above", "1 1 3\n" + str(max_a + 1) + "\n", "", 43, "cell = " + str(max_a + 1) + a_range},
    {"short_row", "2 2 3\n1\n2 3\n", "", 43,
     "line 2, column 2: expected a blank, found the end of the line"},
    {"long_row", "1 2 3\n1 2 3\n", "", 43,
     "line 2, column 4: expected the end of the line, found a blank"},
    {"row_missing", "2 2 3\n1 2\n", "", 43,
     "line 3, column 1: expected cell, found the end of the input"},
    {"row_extra", "1 2 3\n1 2\n3 4\n", "", 43,
     "line 3, column 1: expected the end of the input, found \"3\""},
    {"matrix_on_one_line", "2 1 3\n1 2\n", "", 43,
     "line 2, column 2: expected the end of the line, found a blank"},
    {"leading_zero", "1 1 3\n007\n", "", 43, "cell has a leading zero: \"007\""},
    {"plus_sign", "1 1 +3\n0\n", "", 43, "k has a sign '+'"},
    {"minus_zero", "1 1 3\n-0\n", "", 43, "cell is minus zero"},
    {"double_blank", "1 1  3\n0\n", "", 43, "line 1, column 5: expected k, found a blank"},
    {"trailing_blank", "1 1 3 \n0\n", "", 43,
     "line 1, column 6: expected the end of the line, found a blank"},
    {"empty_line", "1 1 3\n\n0\n", "", 43, "line 2, column 1: expected cell, found an empty line"},
    {"no_final_newline", "1 1 3\n0", "", 43,
     "line 2, column 2: expected the end of the line, found the end of the input"},
    {"crlf", "1 1 3\r\n0\r\n", "", 43, "k is not a decimal integer: \"3\\x0d\""},
    {"exponent", "1 1 3\n1e3\n", "", 43, "cell is not a decimal integer: \"1e3\""},
};

class first_validate : public testing::TestWithParam<pkg::Case> {};
TEST_P(first_validate, Table) { pkg::expect_case(validator, GetParam()); }
// The case names become part of the test names, so they must be unique within a table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(First, first_validate, testing::ValuesIn(cases), pkg::CaseName());

TEST(first_validate_examples, InsideTheLimitsPassOthersFail) {
  // The example no_rows is listed as the exception because the solutions answer n = 0 while the
  // validator requires n >= 1. A result of 0 fails the test.
  EXPECT_GT(pkg::expect_examples_validated(validator, PKG_EXAMPLES, {"no_rows"}), 0);
}

// Entries with a fourth field must be rejected with that text. Those that go above max_n, max_m or
// max_k keep the other sizes small, so the named value is the first fault met. For cells_above the
// offending value is not known beforehand, so only the range is expected.
const std::vector<pkg::GenCase> gens = {
    {"defaults", {}, 20},
    {"k_zero", {"n=4", "m=5", "k=0"}},
    {"no_zero_cells", {"n=6", "m=7", "k=40", "max_a=9", "zero=0"}},
    {"all_zero_cells", {"n=5", "m=5", "zero=100"}},
    {"one_cell", {"n=1", "m=1"}},
    {"largest",
     {"n=" + str(max_n), "m=" + str(max_m), "k=" + str(max_k), "max_a=" + str(max_a)},
     3},
    {"no_rows", {"n=0"}, 1, "n = 0" + n_range},
    {"no_columns", {"m=0"}, 1, "m = 0" + m_range},
    {"too_many_rows", {"n=" + str(max_n + 1), "m=2"}, 1, "n = " + str(max_n + 1) + n_range},
    {"too_many_columns", {"n=1", "m=" + str(max_m + 1)}, 1, "m = " + str(max_m + 1) + m_range},
    {"k_above", {"n=1", "m=1", "k=" + str(max_k + 1)}, 1, "k = " + str(max_k + 1) + k_range},
    {"cells_above", {"n=5", "m=5", "max_a=2147483647", "zero=0"}, 1, a_range},
};

class first_validate_gen : public testing::TestWithParam<pkg::GenCase> {};
TEST_P(first_validate_gen, Outputs) { pkg::expect_generated(validator, "first_gen", GetParam()); }
INSTANTIATE_TEST_SUITE_P(First, first_validate_gen, testing::ValuesIn(gens), pkg::CaseName());

// The coverage of a valid input, read here with a stream.
std::string coverage(const std::string& in) {
  std::istringstream s(in);
  long long n, m, k, a;
  s >> n >> m >> k;
  pkg::Coverage c;
  c.add("n", 1, max_n, n).add("m", 1, max_m, m).add("k", 0, max_k, k);
  // The comma operator finishes the read before add uses a. All cells go under the one name "a",
  // so the cells 1 1 2 0 give a single line ending in "0 2". Reads are unchecked, so the input
  // must be valid.
  for (long long i = 0; i < n * m; ++i) s >> a, c.add("a", 0, max_a, a);
  return c.lines();
}

// Start of each coverage line: name, lowest and highest allowed value. The tables append the
// smallest and largest value seen, in that order, so the cells 3 1 end the line with "1 3".
const std::string bounds_n = "n 1 " + str(max_n), bounds_m = "m 1 " + str(max_m),
                  bounds_k = "k 0 " + str(max_k), bounds_a = "a 0 " + str(max_a);
// Shared by three cases that differ only in their arguments, so a difference in output can come
// only from the flags.
const std::string coverage_cases_input = "1 1 0\n0\n";

// The sixth field holds the command-line arguments. In the case invalid, n, m, k and one cell are
// read before the fault, yet stdout must stay empty: coverage is printed only for accepted input.
const std::vector<pkg::Case> coverage_cases = {
    {"smallest",
     coverage_cases_input,
     bounds_n + " 1 1\n" + bounds_m + " 1 1\n" + bounds_k + " 0 0\n" + bounds_a + " 0 0\n",
     42,
     "",
     {"--coverage"}},
    {"two_rows",
     "2 2 2\n1 1\n2 0\n",
     bounds_n + " 2 2\n" + bounds_m + " 2 2\n" + bounds_k + " 2 2\n" + bounds_a + " 0 2\n",
     42,
     "",
     {"--coverage"}},
    {"example_above_k",
     "1 2 2\n3 1\n",
     bounds_n + " 1 1\n" + bounds_m + " 2 2\n" + bounds_k + " 2 2\n" + bounds_a + " 1 3\n",
     42,
     "",
     {"--coverage"}},
    {"largest",
     str(max_n) + " " + str(max_m) + " " + str(max_k) + "\n" + matrix(max_n, max_m, str(max_a)),
     bounds_n + " " + str(max_n) + " " + str(max_n) + "\n" + bounds_m + " " + str(max_m) + " " +
         str(max_m) + "\n" + bounds_k + " " + str(max_k) + " " + str(max_k) + "\n" + bounds_a +
         " " + str(max_a) + " " + str(max_a) + "\n",
     42,
     "",
     {"--coverage"}},
    {"invalid", "1 2 3\n1 -2\n", "", 43, "line 2, column 3: cell = -2" + a_range, {"--coverage"}},
    // Only the single argument --coverage asks for it; a judge's flags do not.
    {"other_flag", coverage_cases_input, "", 42, "", {"--verbose"}},
    {"coverage_and_more", coverage_cases_input, "", 42, "", {"--coverage", "x"}},
};

class first_validate_coverage : public testing::TestWithParam<pkg::Case> {};
TEST_P(first_validate_coverage, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(First, first_validate_coverage, testing::ValuesIn(coverage_cases),
                         pkg::CaseName());

TEST(first_validate_coverage_of, TheValidatorTable) {
  // Expected lines come from coverage() instead of being written by hand, so it has to follow any
  // change in what the validator reports.
  pkg::expect_cases_covered(validator, cases, coverage);
}
TEST(first_validate_coverage_of, TheExamples) {
  pkg::expect_examples_covered(validator, PKG_EXAMPLES, {"no_rows"}, coverage);
}
TEST(first_validate_coverage_of, GeneratorOutputs) {
  // Uses the same gens table as the acceptance test, so an entry added there is exercised by both.
  pkg::expect_generated_covered(validator, "first_gen", gens, coverage);
}


// Answer mode: the answer checked against its input, as BAPCtools validates
// every .ans (validate.hpp); a fault in it names "the answer".
const std::vector<pkg::AnswerCase> answers = {
    {"one_cell_k_zero", "1 1 0\n5\n", "0\n"},
    {"largest_residue", "2 1 3\n1\n1\n", "998244352\n0\n"},
    {"the_prime", "1 1 0\n5\n", "998244353\n", 43, "the answer, line 1, column 1: the expected score = 998244353 is not in 0..998244352"},
    {"negative", "1 1 0\n5\n", "-1\n", 43, "the expected score = -1 is not in 0..998244352"},
    {"a_row_missing", "2 1 3\n1\n1\n", "1\n", 43, "the answer, line 2, column 1: expected the expected score, found the end of the input"},
    {"two_on_a_line", "2 1 3\n1\n1\n", "1 1\n", 43, "the answer, line 1, column 2: expected the end of the line, found a blank"},
};

class first_validate_answer : public testing::TestWithParam<pkg::AnswerCase> {};
TEST_P(first_validate_answer, Table) { pkg::expect_answer_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(First, first_validate_answer, testing::ValuesIn(answers), pkg::CaseName());

TEST(first_validate_answer_of, TheExamples) {
  EXPECT_GT(pkg::expect_examples_answered(validator, PKG_EXAMPLES, {"no_rows"}), 0);
}

}  // namespace
