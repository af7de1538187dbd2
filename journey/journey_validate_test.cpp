// Tests of journey_validate: a table of valid and invalid inputs, the bundled
// examples, journey_gen's outputs (valid inside the limits, their layout
// mutants invalid; rejected outside the limits),
// and the limit coverage it reports with --coverage on all of those.
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"
#include "journey_limits.hpp"
#include "mutate.hpp"

namespace {

const std::string validator = "journey_validate";

// The tables call this while the file's namespace-scope constants are being set up, to turn the
// limits into text.
std::string str(long long v) { return std::to_string(v); }
// Message tails built from the limits, so the expected texts follow a change in
// journey_limits.hpp. They have to stay above the tables that use them: namespace-scope objects of
// one file that need run-time initialization get it in order of definition.
const std::string n_range = " is not in 1.." + str(max_n), a_range = " is not in 1.." + str(max_a);
const std::string b_range = " is not in 1.." + str(max_b), v_range = " is not in 1.." + str(max_v);

// Fields go by position: name, input, expected output, exit status, expected message. The message
// may be just a part of what is printed, as in n_above, which gives no line or column. Columns
// count from 1: in "1 3 2" the offending 2 sits at column 5. A value of 0 meets the range check in
// read_int first, so value_zero expects that text and not the one about division. Literals such as
// 10 and 5 assume limits at least that large.
const std::vector<pkg::Case> cases = {
    {"one_value", "1 10 5\n1\n", "", 42},
    {"equal_neighbours", "3 10 5\n2 2 2\n", "", 42},
    {"largest",
     str(max_n) + " " + str(max_a) + " " + str(max_b) + "\n" + pkg::line_of(max_n, str(max_v)), "",
     42},
    {"empty", "", "", 43, "line 1, column 1: expected n, found an empty input"},
    {"n_zero", "0 10 5\n\n", "", 43, "line 1, column 1: n = 0" + n_range},
    {"n_above", str(max_n + 1) + " 1 1\n", "", 43, "n = " + str(max_n + 1) + n_range},
    {"a_zero", "1 0 5\n1\n", "", 43, "line 1, column 3: a = 0" + a_range},
    {"a_above", "1 " + str(max_a + 1) + " 5\n1\n", "", 43, "a = " + str(max_a + 1) + a_range},
    {"b_zero", "1 10 0\n1\n", "", 43, "line 1, column 6: b = 0" + b_range},
    {"b_negative", "1 10 -1\n1\n", "", 43, "b = -1" + b_range},
    {"b_above", "1 10 " + str(max_b + 1) + "\n1\n", "", 43, "b = " + str(max_b + 1) + b_range},
    {"value_zero", "2 10 5\n0 1\n", "", 43, "line 2, column 1: value = 0" + v_range},
    {"value_negative", "3 6 2\n-5 1 1\n", "", 43, "line 2, column 1: value = -5" + v_range},
    {"value_above", "1 10 5\n" + str(max_v + 1) + "\n", "", 43,
     "value = " + str(max_v + 1) + v_range},
    {"decreasing", "3 10 5\n1 3 2\n", "", 43,
     "line 2, column 5: value 2 is below the one before it, 3 (the values must not decrease)"},
    {"fewer_values", "3 10 5\n1 2\n", "", 43,
     "line 2, column 4: expected a blank, found the end of the line"},
    {"more_values", "1 10 5\n1 2\n", "", 43,
     "line 2, column 2: expected the end of the line, found a blank"},
    {"values_on_two_lines", "2 10 5\n1\n2\n", "", 43,
     "line 2, column 2: expected a blank, found the end of the line"},
    {"header_on_two_lines", "1 10\n5\n1\n", "", 43,
     "line 1, column 5: expected a blank, found the end of the line"},
    {"junk_after", "1 10 5\n1\nx", "", 43,
     "line 3, column 1: expected the end of the input, found \"x\""},
    {"leading_zero", "1 10 05\n1\n", "", 43, "b has a leading zero: \"05\""},
    {"plus_sign", "1 +10 5\n1\n", "", 43, "a has a sign '+'"},
    {"double_blank", "2 10 5\n1  2\n", "", 43, "line 2, column 3: expected value, found a blank"},
    {"trailing_blank", "1 10 5\n1 \n", "", 43,
     "line 2, column 2: expected the end of the line, found a blank"},
    {"empty_line", "1 10 5\n\n1\n", "", 43,
     "line 2, column 1: expected value, found an empty line"},
    {"no_final_newline", "1 10 5\n1", "", 43,
     "line 2, column 2: expected the end of the line, found the end of the input"},
    {"fraction", "1 10 5\n1.5\n", "", 43, "value is not a decimal integer: \"1.5\""},
};

class journey_validate : public testing::TestWithParam<pkg::Case> {};
TEST_P(journey_validate, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Journey, journey_validate, testing::ValuesIn(cases), pkg::CaseName());

// The result must be above 0, so a call that returns 0 fails the test. The excepted name is passed
// again in TheExamples below; keep the two lists alike.
TEST(journey_validate_examples, InsideTheLimitsPassOthersFail) {
  EXPECT_GT(pkg::expect_examples_validated(validator, PKG_EXAMPLES, {"negative_values"}), 0);
}

// Rows with a fourth field expect a rejection with that text. The number in n_above is known
// beforehand, so its message is spelled out; in values_above the offending value depends on the
// generator, so just the range tail is expected. With b at 1 and values up to 2000000000, b + v is
// at most 2000000001, which still fits in 32 bits.
const std::vector<pkg::GenCase> gens = {
    {"defaults", {}, 20},
    {"one_value", {"n=1"}},
    {"many_equal", {"n=300", "max_v=3"}},
    {"wide", {"n=200", "max_a=" + str(max_a), "max_b=" + str(max_b), "max_v=" + str(max_v)}},
    {"largest",
     {"n=" + str(max_n), "max_a=" + str(max_a), "max_b=" + str(max_b), "max_v=" + str(max_v)},
     1},
    {"n_above", {"n=" + str(max_n + 1)}, 1, "n = " + str(max_n + 1) + n_range},
    {"values_above", {"n=100", "max_v=2000000000", "max_b=1"}, 1, v_range},
};

class journey_validate_gen : public testing::TestWithParam<pkg::GenCase> {};
TEST_P(journey_validate_gen, Outputs) {
  pkg::expect_generated(validator, "journey_gen", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Journey, journey_validate_gen, testing::ValuesIn(gens), pkg::CaseName());

// The coverage of a valid input, read here with a stream.
std::string coverage(const std::string& in) {
  std::istringstream s(in);
  // The reads are not checked, so this is for input that keeps the validator's layout.
  long long n, a, b, v;
  s >> n >> a >> b;
  pkg::Coverage c;
  c.add("n", 1, max_n, n).add("a", 1, max_a, a).add("b", 1, max_b, b);
  // The comma reads v before adding it. All values go under the one name "v", so they share a
  // line: 1 1 5 9 ends in "1 9", the smallest and the largest.
  for (long long i = 0; i < n; ++i) s >> v, c.add("v", 1, max_v, v);
  return c.lines();
}

// The fixed start of each coverage line: name, lower limit, upper limit. A row appends the
// smallest and largest value seen, so b = 3 gives bounds_b + " 3 3".
const std::string bounds_n = "n 1 " + str(max_n), bounds_a = "a 1 " + str(max_a),
                  bounds_b = "b 1 " + str(max_b), bounds_v = "v 1 " + str(max_v);
// Shared by three rows that differ in their arguments, so a difference in output can come from the
// flags alone.
const std::string coverage_cases_input = "1 1 1\n1\n";

// The third field is the expected coverage text and the last one the arguments. The invalid row
// expects status 43 and no coverage text even with the flag. In the rising row the two ends
// differ, which would expose a swapped or single recorded value.
const std::vector<pkg::Case> coverage_cases = {
    {"smallest",
     coverage_cases_input,
     bounds_n + " 1 1\n" + bounds_a + " 1 1\n" + bounds_b + " 1 1\n" + bounds_v + " 1 1\n",
     42,
     "",
     {"--coverage"}},
    {"equal_neighbours",
     "3 10 5\n2 2 2\n",
     bounds_n + " 3 3\n" + bounds_a + " 10 10\n" + bounds_b + " 5 5\n" + bounds_v + " 2 2\n",
     42,
     "",
     {"--coverage"}},
    {"rising",
     "4 7 3\n1 1 5 9\n",
     bounds_n + " 4 4\n" + bounds_a + " 7 7\n" + bounds_b + " 3 3\n" + bounds_v + " 1 9\n",
     42,
     "",
     {"--coverage"}},
    {"invalid", "3 10 5\n1 3 2\n", "", 43, "line 2, column 5: value 2 is below", {"--coverage"}},
    // Only the single argument --coverage asks for it; a judge's flags do not.
    {"other_flag", coverage_cases_input, "", 42, "", {"--verbose"}},
    {"coverage_and_more", coverage_cases_input, "", 42, "", {"--coverage", "x"}},
};

// A fixture of its own, although the parameter type is that of journey_validate: a suite runs its
// tests on every table instantiated for it, so sharing one would mix the two tables.
class journey_validate_coverage : public testing::TestWithParam<pkg::Case> {};
TEST_P(journey_validate_coverage, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Journey, journey_validate_coverage, testing::ValuesIn(coverage_cases),
                         pkg::CaseName());

// The expected text comes from coverage, which parses the input with a stream and not with the
// validator's Reader.
TEST(journey_validate_coverage_of, TheValidatorTable) {
  pkg::expect_cases_covered(validator, cases, coverage);
}
TEST(journey_validate_coverage_of, TheExamples) {
  pkg::expect_examples_covered(validator, PKG_EXAMPLES, {"negative_values"}, coverage);
}
// Uses the same table as journey_validate_gen, so a row added to gens reaches both tests.
TEST(journey_validate_coverage_of, GeneratorOutputs) {
  pkg::expect_generated_covered(validator, "journey_gen", gens, coverage);
}


// Answer mode: the answer checked against its input, as BAPCtools validates
// every .ans (validate.hpp); a fault in it names "the answer".
const std::vector<pkg::AnswerCase> answers = {
    {"one_value", "1 1 1\n1\n", "1.0000000000000\n"},
    {"integer", "1 7 1\n1\n", "7\n"},
    {"zero", "1 7 1\n1\n", "0.0000000000000\n"},
    {"above_a", "1 1 1\n1\n", "2.5\n", 43, "the answer, line 1, column 1: the cost 2.5 is above a = 1"},
    {"exponent", "1 1 1\n1\n", "1e0\n", 43, "the answer, line 1, column 1: the cost is not a decimal number: \"1e0\""},
    {"sign", "1 1 1\n1\n", "-0.5\n", 43, "the cost is not a decimal number: \"-0.5\""},
    {"no_integer_part", "1 1 1\n1\n", ".5\n", 43, "the cost is not a decimal number: \".5\""},
    {"leading_zero", "1 1 1\n1\n", "01.5\n", 43, "the answer, line 1, column 1: the cost has a leading zero: \"01.5\""},
    {"leading_zero_integer", "1 7 1\n1\n", "07\n", 43, "the cost has a leading zero: \"07\""},
    {"zero_point", "1 1 1\n1\n", "0.25\n"},
    {"no_fraction_digits", "1 1 1\n1\n", "1.\n", 43, "the cost is not a decimal number: \"1.\""},
    {"two_numbers", "1 1 1\n1\n", "0.5 0.5\n", 43, "the answer, line 1, column 4: expected the end of the line, found a blank"},
};

class journey_validate_answer : public testing::TestWithParam<pkg::AnswerCase> {};
TEST_P(journey_validate_answer, Table) { pkg::expect_answer_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Journey, journey_validate_answer, testing::ValuesIn(answers), pkg::CaseName());

TEST(journey_validate_answer_of, TheExamples) {
  EXPECT_GT(pkg::expect_examples_answered(validator, PKG_EXAMPLES, {"negative_values"}), 0);
}

}  // namespace
