// Tests of kaleidoscopic_validate: a table of valid and invalid inputs, the
// bundled examples, kaleidoscopic_gen's outputs (valid inside the limits,
// their layout mutants invalid; rejected outside the limits),
// and the limit coverage it reports with --coverage on all of those.
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"
#include "kaleidoscopic_limits.hpp"
#include "mutate.hpp"

namespace {

const std::string validator = "kaleidoscopic_validate";

// The string constants and tables below are initialized at start-up in the order they stand. The
// tables are built from the range texts and from ring, so a constant moved below a table that uses
// it would still be empty when the table is filled.
std::string str(long long v) { return std::to_string(v); }
// Tails of the range messages. A row puts the quantity and its value in front, as in "n = 0" +
// n_range, so the expected texts follow the limits header when a limit changes.
const std::string n_range = " is not in 1.." + str(max_n), m_range = " is not in 0.." + str(max_m);
const std::string w_range = " is not in 1.." + str(max_w);

// m edges "x y w" over the vertices 1..n, a ring.
std::string ring(long long n, long long m, long long w) {
  std::string s = std::to_string(n) + " " + std::to_string(m) + "\n";
  // Edge e joins vertex e % n + 1 to the next one, wrapping from n to 1. For n = 3 and m = 4 the
  // pairs are 1 2, 2 3, 3 1 and again 1 2, so m above n gives parallel edges, and n = 1 gives only
  // loops. With m above 0, n must not be 0, because it is the divisor.
  for (long long e = 0; e < m; ++e)
    s += std::to_string(e % n + 1) + " " + std::to_string((e + 1) % n + 1) + " " +
         std::to_string(w) + "\n";
  return s;
}

// Lines and columns count from 1, and a fault at a missing character is placed just past the last
// one: "1 0" without its newline fails at column 4. Some rows, such as n_above, give the message
// without its position. The number in huge is 2 to the 64th, which fits no 64-bit integer, so its
// digits can be echoed only from the text. The validator table and the coverage comparison both
// use these rows.
const std::vector<pkg::Case> cases = {
    {"single_vertex", "1 0\n", "", 42},
    {"direct_edge", "3 3\n1 2 5\n2 3 1\n1 3 7\n", "", 42},
    {"loop_and_parallel_edges", "2 3\n1 1 4\n1 2 3\n2 1 3\n", "", 42},
    {"largest", ring(max_n, max_m, max_w), "", 42},
    {"empty", "", "", 43, "line 1, column 1: expected n, found an empty input"},
    {"n_zero", "0 0\n", "", 43, "line 1, column 1: n = 0" + n_range},
    {"n_above", str(max_n + 1) + " 0\n", "", 43, "n = " + str(max_n + 1) + n_range},
    {"m_negative", "3 -1\n", "", 43, "line 1, column 3: m = -1" + m_range},
    {"m_above", "3 " + str(max_m + 1) + "\n", "", 43, "m = " + str(max_m + 1) + m_range},
    {"endpoint_zero", "3 1\n0 2 5\n", "", 43, "line 2, column 1: x = 0 is not in 1..3"},
    {"endpoint_above_n", "3 1\n1 4 5\n", "", 43, "line 2, column 3: y = 4 is not in 1..3"},
    {"weight_zero", "3 1\n1 2 0\n", "", 43, "line 2, column 5: w = 0" + w_range},
    {"weight_negative", "3 1\n1 2 -7\n", "", 43, "w = -7" + w_range},
    {"weight_above", "3 1\n1 2 " + str(max_w + 1) + "\n", "", 43,
     "w = " + str(max_w + 1) + w_range},
    {"fewer_edges", "3 2\n1 2 5\n", "", 43,
     "line 3, column 1: expected x, found the end of the input"},
    {"more_edges", "3 1\n1 2 5\n2 3 1\n", "", 43,
     "line 3, column 1: expected the end of the input, found \"2\""},
    {"edge_without_weight", "3 1\n1 2\n", "", 43,
     "line 2, column 4: expected a blank, found the end of the line"},
    {"two_edges_on_a_line", "3 2\n1 2 5 2 3 1\n", "", 43,
     "line 2, column 6: expected the end of the line, found a blank"},
    {"leading_zero", "3 1\n01 2 5\n", "", 43, "x has a leading zero: \"01\""},
    {"plus_sign", "3 1\n1 2 +5\n", "", 43, "w has a sign '+'"},
    {"minus_zero", "1 -0\n", "", 43, "line 1, column 3: m is minus zero: \"-0\""},
    {"double_blank", "3  1\n1 2 5\n", "", 43, "line 1, column 3: expected m, found a blank"},
    {"trailing_blank", "3 1\n1 2 5 \n", "", 43,
     "line 2, column 6: expected the end of the line, found a blank"},
    {"empty_line", "3 1\n\n1 2 5\n", "", 43, "line 2, column 1: expected x, found an empty line"},
    {"no_final_newline", "1 0", "", 43,
     "line 1, column 4: expected the end of the line, found the end of the input"},
    {"huge", "3 1\n1 2 18446744073709551616\n", "", 43, "w = 18446744073709551616" + w_range},
};

class kaleidoscopic_validate : public testing::TestWithParam<pkg::Case> {};
TEST_P(kaleidoscopic_validate, Table) { pkg::expect_case(validator, GetParam()); }
// gtest requires the generated names to be unique within one instantiation.
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, kaleidoscopic_validate, testing::ValuesIn(cases),
                         pkg::CaseName());

TEST(kaleidoscopic_validate_examples, AllInsideTheLimitsPass) {
  // Requiring more than 0 makes the test fail when no example was found, instead of passing with
  // nothing checked.
  EXPECT_GT(pkg::expect_examples_validated(validator, PKG_EXAMPLES, {}), 0);
}

// Rows with a fourth field expect a rejection with that text. In n_above and m_above a single
// limit is passed by exactly one. In weights_above the first weight over the limit depends on the
// random draw, so only the range tail can be expected, without a value.
const std::vector<pkg::GenCase> gens = {
    {"defaults", {}, 20},
    {"forest", {"n=30", "m=10"}},
    {"dense", {"n=8", "m=60", "max_w=3"}},
    {"layered", {"n=20", "layers=4", "max_w=" + str(max_w)}},
    {"single_vertex", {"n=1", "m=0"}},
    {"largest", {"n=" + str(max_n), "m=" + str(max_m), "max_w=" + str(max_w)}, 2},
    {"n_above", {"n=" + str(max_n + 1), "m=0"}, 1, "n = " + str(max_n + 1) + n_range},
    {"m_above", {"n=10", "m=" + str(max_m + 1)}, 1, "m = " + str(max_m + 1) + m_range},
    {"weights_above", {"n=10", "m=30", "max_w=2147483647"}, 1, w_range},
};

// A separate fixture is needed because the parameter is a GenCase, not a Case.
class kaleidoscopic_validate_gen : public testing::TestWithParam<pkg::GenCase> {};
TEST_P(kaleidoscopic_validate_gen, Outputs) {
  pkg::expect_generated(validator, "kaleidoscopic_gen", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, kaleidoscopic_validate_gen, testing::ValuesIn(gens),
                         pkg::CaseName());

// The coverage of a valid input, read here with a stream: no w without edges.
std::string coverage(const std::string& in) {
  // A second, simple reading of the layout to compare the validator's report with. It checks
  // nothing, so its result has meaning only for valid input.
  std::istringstream s(in);
  long long n, m, x, y, w;
  s >> n >> m;
  pkg::Coverage c;
  c.add("n", 1, max_n, n).add("m", 0, max_m, m);
  // The comma keeps the reads and the add in one loop body, so w is recorded once per edge. x and
  // y are read only to reach w.
  for (long long e = 0; e < m; ++e) s >> x >> y >> w, c.add("w", 1, max_w, w);
  return c.lines();
}

// Start of a coverage line: name, lower limit, upper limit. A row appends the smallest and largest
// value seen, so weights 5, 1 and 7 end the w line with " 1 7".
const std::string bounds_n = "n 1 " + str(max_n), bounds_m = "m 0 " + str(max_m),
                  bounds_w = "w 1 " + str(max_w);
// Shared by three rows that differ in their arguments, so a difference in output can come only
// from the flags.
const std::string coverage_cases_input = "1 0\n";

// The last field holds the program's arguments. The invalid row expects no coverage lines although
// the flag is given.
const std::vector<pkg::Case> coverage_cases = {
    {"single_vertex",
     coverage_cases_input,
     bounds_n + " 1 1\n" + bounds_m + " 0 0\n",
     42,
     "",
     {"--coverage"}},
    {"direct_edge",
     "3 3\n1 2 5\n2 3 1\n1 3 7\n",
     bounds_n + " 3 3\n" + bounds_m + " 3 3\n" + bounds_w + " 1 7\n",
     42,
     "",
     {"--coverage"}},
    // The endpoints are no quantity: bounded by n, not by a limit.
    {"loop",
     "5 1\n5 5 2\n",
     bounds_n + " 5 5\n" + bounds_m + " 1 1\n" + bounds_w + " 2 2\n",
     42,
     "",
     {"--coverage"}},
    {"largest",
     ring(max_n, max_m, max_w),
     bounds_n + " " + str(max_n) + " " + str(max_n) + "\n" + bounds_m + " " + str(max_m) + " " +
         str(max_m) + "\n" + bounds_w + " " + str(max_w) + " " + str(max_w) + "\n",
     42,
     "",
     {"--coverage"}},
    {"invalid", "3 1\n1 4 5\n", "", 43, "line 2, column 3: y = 4 is not in 1..3", {"--coverage"}},
    // Only the single argument --coverage asks for it; a judge's flags do not.
    {"other_flag", coverage_cases_input, "", 42, "", {"--verbose"}},
    {"coverage_and_more", coverage_cases_input, "", 42, "", {"--coverage", "x"}},
};

// Has the same parameter type as the first fixture, but its own class lets the test name Table be
// used again without a clash.
class kaleidoscopic_validate_coverage : public testing::TestWithParam<pkg::Case> {};
TEST_P(kaleidoscopic_validate_coverage, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, kaleidoscopic_validate_coverage,
                         testing::ValuesIn(coverage_cases), pkg::CaseName());

TEST(kaleidoscopic_validate_coverage_of, TheValidatorTable) {
  // Passes the function itself, so the expected lines are computed from each input and new rows in
  // cases need no coverage text of their own.
  pkg::expect_cases_covered(validator, cases, coverage);
}
TEST(kaleidoscopic_validate_coverage_of, TheExamples) {
  pkg::expect_examples_covered(validator, PKG_EXAMPLES, {}, coverage);
}
TEST(kaleidoscopic_validate_coverage_of, GeneratorOutputs) {
  // Uses the same gens table as the Outputs test, so a row added there is exercised by both.
  pkg::expect_generated_covered(validator, "kaleidoscopic_gen", gens, coverage);
}


// Answer mode: the answer checked against its input, as BAPCtools validates
// every .ans (validate.hpp); a fault in it names "the answer".
const std::vector<pkg::AnswerCase> answers = {
    {"one_edge", "2 1\n1 2 7\n", "1\n1 2 \n"},
    {"unreachable", "2 0\n", "4294967295\n"},
    {"single_vertex", "1 0\n", "0\n1 \n"},
    {"two_edges", "3 2\n1 2 1\n2 3 1\n", "2\n1 2 3 \n"},
    {"single_vertex_unreachable", "1 0\n", "4294967295\n", 43, "the answer, line 1, column 1: the number of edges = 4294967295 is not in 0..0"},
    {"no_edges_for_two", "2 1\n1 2 7\n", "0\n1 \n", 43, "the answer, line 1, column 1: the number of edges = 0 is not in 1..1"},
    {"first_vertex", "3 2\n1 2 1\n2 3 1\n", "2\n2 2 3 \n", 43, "the answer, line 2, column 1: the first vertex = 2 is not in 1..1"},
    {"last_vertex", "3 2\n1 2 1\n2 3 1\n", "2\n1 2 2 \n", 43, "the answer, line 2, column 5: the last vertex = 2 is not in 3..3"},
    {"vertex_outside", "3 2\n1 2 1\n2 3 1\n", "2\n1 4 3 \n", 43, "the answer, line 2, column 3: a vertex = 4 is not in 1..3"},
    {"a_vertex_missing", "3 2\n1 2 1\n2 3 1\n", "2\n1 3 \n", 43, "the answer, line 2, column 5: expected the last vertex, found the end of the line"},
    {"no_blank_after_the_last", "2 1\n1 2 7\n", "1\n1 2\n", 43, "the answer, line 2, column 4: expected a blank, found the end of the line"},
};

class kaleidoscopic_validate_answer : public testing::TestWithParam<pkg::AnswerCase> {};
TEST_P(kaleidoscopic_validate_answer, Table) { pkg::expect_answer_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, kaleidoscopic_validate_answer, testing::ValuesIn(answers), pkg::CaseName());

TEST(kaleidoscopic_validate_answer_of, TheExamples) {
  EXPECT_GT(pkg::expect_examples_answered(validator, PKG_EXAMPLES, {}), 0);
}

}  // namespace
