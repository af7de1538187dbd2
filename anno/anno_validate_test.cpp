// Tests of anno_validate: a table of valid and invalid inputs, the bundled
// examples, anno_gen's outputs (valid inside the limits, their layout
// mutants invalid; rejected outside the limits),
// and the limit coverage it reports with --coverage on all of those.
#include <sstream>
#include <string>
#include <vector>

#include "anno_limits.hpp"
#include "harness.hpp"
#include "mutate.hpp"

namespace {

const std::string validator = "anno_validate";

// The limit and the first year past it as text, 1000000000 and 1000000001 at present. Both follow
// max_year, so a changed limit moves the boundary rows below with it. These strings must stay
// above the tables: objects at namespace scope are initialised in the order they are written, and
// the tables copy them.
const std::string year = std::to_string(max_year), above = std::to_string(max_year + 1);
// Begins with a blank because it is appended to the offending number, as in "the year = 0 is not
// in 1..1000000000".
const std::string range = " is not in 1.." + year;

// A valid row expects status 42 and empty stdout; an invalid one expects 43 and a piece of the
// message. Columns count from 1 and point at the token at fault: in "5 AD" the 5 is accepted as a
// year, so the fault is AD at column 3. The farthest pair is 2 * 1000000000 - 1 = 1999999999 years
// apart, still below 2147483647.
const std::vector<pkg::Case> cases = {
    {"across_year_zero", "1 BC\nAD 1\n", "", 42},
    {"both_ad", "AD 5\nAD 3\n", "", 42},
    {"farthest", year + " BC\nAD " + year + "\n", "", 42},
    {"empty", "", "", 43, "line 1, column 1: expected a date, found an empty input"},
    {"year_zero_ad", "AD 0\nAD 1\n", "", 43, "line 1, column 4: the year = 0" + range},
    {"year_zero_bc", "1 BC\n0 BC\n", "", 43, "line 2, column 1: the year = 0" + range},
    {"year_above", "AD " + above + "\nAD 1\n", "", 43, "the year = " + above + range},
    {"year_above_bc", "AD 1\n" + above + " BC\n", "", 43,
     "line 2, column 1: the year = " + above + range},
    {"negative_year", "AD -5\nAD 1\n", "", 43, "the year = -5" + range},
    {"number_first_ad", "5 AD\nAD 1\n", "", 43,
     "line 1, column 3: a date is \"AD <year>\" or \"<year> BC\": expected \"BC\" after the year, "
     "found \"AD\""},
    {"bc_first", "BC 5\nAD 1\n", "", 43,
     "line 1, column 1: a date is \"AD <year>\" or \"<year> BC\", found \"BC\""},
    {"lower_case", "ad 5\nAD 1\n", "", 43,
     "a date is \"AD <year>\" or \"<year> BC\", found \"ad\""},
    {"lower_case_bc", "AD 1\n5 bc\n", "", 43,
     "line 2, column 3: a date is \"AD <year>\" or \"<year> BC\": expected \"BC\" after the year, "
     "found \"bc\""},
    {"ad_then_bc", "AD BC\nAD 1\n", "", 43,
     "line 1, column 4: the year is not a decimal integer: \"BC\""},
    {"one_date", "AD 5\n", "", 43, "line 2, column 1: expected a date, found the end of the input"},
    {"three_dates", "AD 5\nAD 6\nAD 7\n", "", 43,
     "line 3, column 1: expected the end of the input, found \"AD\""},
    {"dates_on_one_line", "AD 5 AD 6\n", "", 43,
     "line 1, column 5: expected the end of the line, found a blank"},
    {"date_on_two_lines", "AD\n5\nAD 6\n", "", 43,
     "line 1, column 3: expected a blank, found the end of the line"},
    {"leading_zero", "AD 05\nAD 6\n", "", 43, "the year has a leading zero: \"05\""},
    {"plus_sign", "+5 BC\nAD 6\n", "", 43, "the year has a sign '+': \"+5\""},
    {"year_with_letters", "5x BC\nAD 6\n", "", 43, "found \"5x\""},
    {"double_blank", "AD  5\nAD 6\n", "", 43, "line 1, column 4: expected the year, found a blank"},
    {"trailing_blank", "AD 5 \nAD 6\n", "", 43,
     "line 1, column 5: expected the end of the line, found a blank"},
    {"empty_line", "AD 5\n\nAD 6\n", "", 43,
     "line 2, column 1: expected a date, found an empty line"},
    {"no_final_newline", "AD 5\nAD 6", "", 43,
     "line 2, column 5: expected the end of the line, found the end of the input"},
    {"crlf", "AD 5\r\nAD 6\r\n", "", 43, "the year is not a decimal integer: \"5\\x0d\""},
};

class anno_validate : public testing::TestWithParam<pkg::Case> {};
TEST_P(anno_validate, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Anno, anno_validate, testing::ValuesIn(cases), pkg::CaseName());

// The result must be above 0, so that a run that finds no examples does not count as a pass.
TEST(anno_validate_examples, AllInsideTheLimitsPass) {
  EXPECT_GT(pkg::expect_examples_validated(validator, PKG_EXAMPLES, {}), 0);
}

// Arguments for anno_gen besides the seed. Its default max_year is 3000, so only the last row
// draws from the whole permitted range. The generator itself accepts up to 1073741824, more than
// the validator does, hence the explicit limit there.
const std::vector<pkg::GenCase> gens = {
    {"defaults", {}, 40},
    {"all_ad", {"bc=0"}, 10},
    {"all_bc", {"bc=100"}, 10},
    {"year_one", {"max_year=1"}, 4},
    {"largest", {"max_year=" + year}, 20},
};

// A separate fixture, since its parameter is a GenCase and not a Case.
class anno_validate_gen : public testing::TestWithParam<pkg::GenCase> {};
TEST_P(anno_validate_gen, Outputs) { pkg::expect_generated(validator, "anno_gen", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Anno, anno_validate_gen, testing::ValuesIn(gens), pkg::CaseName());

// The coverage of a valid input, read here with a stream: y over both dates.
std::string coverage(const std::string& in) {
  std::istringstream s(in);
  pkg::Coverage c;
  // Takes the tokens in pairs and does not check the second one for BC, so it suits valid inputs
  // only: "BC 5" would make stoll throw on "BC". The sign is dropped, so 17 BC counts as 17.
  for (std::string first, second; s >> first >> second;)
    c.add("y", 1, max_year, std::stoll(first == "AD" ? second : first));
  return c.lines();
}

// The start of a coverage line: the name, then the lowest and highest permitted value. Rows append
// the smallest and largest year seen, so AD 5 and AD 3 end in "3 5".
const std::string bounds = "y 1 " + year;
// Shared by three rows, which therefore differ only in their arguments and in the stdout these
// call for.
const std::string coverage_cases_input = "1 BC\nAD 1\n";

// Years count without their era: 17 BC and 4 BC give "4 17", not negative numbers. An invalid
// input prints no coverage even when asked.
const std::vector<pkg::Case> coverage_cases = {
    {"across_year_zero", coverage_cases_input, bounds + " 1 1\n", 42, "", {"--coverage"}},
    {"both_ad", "AD 5\nAD 3\n", bounds + " 3 5\n", 42, "", {"--coverage"}},
    {"both_bc", "17 BC\n4 BC\n", bounds + " 4 17\n", 42, "", {"--coverage"}},
    {"farthest",
     year + " BC\nAD " + year + "\n",
     bounds + " " + year + " " + year + "\n",
     42,
     "",
     {"--coverage"}},
    {"invalid",
     "AD 1\n" + above + " BC\n",
     "",
     43,
     "line 2, column 1: the year = " + above + range,
     {"--coverage"}},
    // Only the single argument --coverage asks for it; a judge's flags do not.
    {"other_flag", coverage_cases_input, "", 42, "", {"--verbose"}},
    {"coverage_and_more", coverage_cases_input, "", 42, "", {"--coverage", "x"}},
};

// A second instantiation named Anno on the first fixture would clash, so this table has its own.
class anno_validate_coverage : public testing::TestWithParam<pkg::Case> {};
TEST_P(anno_validate_coverage, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Anno, anno_validate_coverage, testing::ValuesIn(coverage_cases),
                         pkg::CaseName());

// These rows hold no expected coverage; the function above works it out from the input, apart from
// the validator's own reader.
TEST(anno_validate_coverage_of, TheValidatorTable) {
  pkg::expect_cases_covered(validator, cases, coverage);
}
TEST(anno_validate_coverage_of, TheExamples) {
  pkg::expect_examples_covered(validator, PKG_EXAMPLES, {}, coverage);
}
// Uses the same argument sets as the validity test above, so a new row there is checked for both.
TEST(anno_validate_coverage_of, GeneratorOutputs) {
  pkg::expect_generated_covered(validator, "anno_gen", gens, coverage);
}


// Answer mode: the answer checked against its input, as BAPCtools validates
// every .ans (validate.hpp); a fault in it names "the answer".
const std::vector<pkg::AnswerCase> answers = {
    {"across_year_zero", "1 BC\nAD 1\n", "1\n"},
    {"same_date", "AD 5\nAD 5\n", "0\n"},
    {"farthest", year + " BC\nAD " + year + "\n", std::to_string(2 * max_year - 1) + "\n"},
    {"other_distance", "1 BC\nAD 1\n", "2\n", 43, "the answer, line 1, column 1: the number of years = 2 is not in 1..1"},
    {"no_final_newline", "AD 5\nAD 3\n", "2", 43, "the answer, line 1, column 2: expected the end of the line, found the end of the input"},
    {"a_second_line", "AD 5\nAD 3\n", "2\n2\n", 43, "the answer, line 2, column 1: expected the end of the input, found \"2\""},
    {"empty", "AD 5\nAD 3\n", "", 43, "the answer, line 1, column 1: expected the number of years, found an empty input"},
    {"input_invalid", "AD 0\nAD 1\n", "1\n", 43, "anno_validate: line 1, column 4: the year = 0 is not in"},
};

class anno_validate_answer : public testing::TestWithParam<pkg::AnswerCase> {};
TEST_P(anno_validate_answer, Table) { pkg::expect_answer_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Anno, anno_validate_answer, testing::ValuesIn(answers), pkg::CaseName());

TEST(anno_validate_answer_of, TheExamples) {
  EXPECT_GT(pkg::expect_examples_answered(validator, PKG_EXAMPLES, {}), 0);
}

// An input file that cannot be read is a fault of the run (status 1), not a
// verdict.
TEST(anno_validate_answer_of, AMissingInputFile) {
  pkg::Options options;
  options.args = {"/nonexistent/test.in"};
  pkg::Result r = pkg::run(pkg::bin(validator), "1\n", options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "anno_validate: cannot read the input file /nonexistent/test.in\n");
}

}  // namespace
