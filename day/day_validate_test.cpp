// Tests of day_validate: a table of valid and invalid inputs, the bundled
// examples, day_gen's outputs (valid inside the limits, their layout mutants
// invalid; rejected outside the limits), the limit coverage it reports with
// --coverage and writes with --constraints_file on all of those (the file's
// exact lines, an unwritable file), and a build of the validator from its
// three files alone with the judge's compiler line.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "day_limits.hpp"
#include "harness.hpp"
#include "mutate.hpp"

namespace {

// The program name is kept in one place because the table tests, the example tests and the
// generator tests below all hand it to the harness.
const std::string validator = "day_validate";

std::string str(long long v) { return std::to_string(v); }
// Message tails are built from the constants of day_limits.hpp, so the expected texts follow when
// a limit changes. Objects at namespace scope are initialised in the order they are defined within
// a file, so these strings must stay above the tables that concatenate them.
const std::string t_range = " is not in 1.." + str(max_t), n_range = " is not in 1.." + str(max_n);
const std::string k_range = " is not in 1.." + str(max_k), a_range = " is not in 0.." + str(max_a);

const std::vector<pkg::Case> cases = {
    {"smallest", "1\n1 1\n0\n", "", 42},
    {"equal_moments", "1\n3 3\n5 5 5\n", "", 42},
    {"several_cases", "2\n2 4\n1 3\n1 5\n7\n", "", 42},
    {"largest_values", "1\n2 " + str(max_k) + "\n0 " + str(max_a) + "\n", "", 42},
    {"most_moments", "1\n" + str(max_n) + " 1\n" + pkg::line_of(max_n, "7"), "", 42},
    {"empty", "", "", 43, "line 1, column 1: expected T, found an empty input"},
    {"t_zero", "0\n", "", 43, "line 1, column 1: T = 0" + t_range},
    {"t_above", str(max_t + 1) + "\n", "", 43, "T = " + str(max_t + 1) + t_range},
    {"t_huge", "99999999999999999999\n", "", 43, "T = 99999999999999999999" + t_range},
    {"n_zero", "1\n0 5\n\n", "", 43, "line 2, column 1: n = 0" + n_range},
    {"n_above", "1\n" + str(max_n + 1) + " 5\n", "", 43, "n = " + str(max_n + 1) + n_range},
    {"k_zero", "1\n1 0\n3\n", "", 43, "line 2, column 3: k = 0" + k_range},
    {"k_above", "1\n1 " + str(max_k + 1) + "\n3\n", "", 43, "k = " + str(max_k + 1) + k_range},
    {"negative_moment", "1\n2 3\n-1 2\n", "", 43, "line 3, column 1: moment = -1" + a_range},
    {"moment_above", "1\n1 3\n" + str(max_a + 1) + "\n", "", 43,
     "moment = " + str(max_a + 1) + a_range},
    {"decreasing", "1\n3 3\n1 5 4\n", "", 43,
     "line 3, column 5: moment 4 is below the one before it, 5"},
    {"decreasing_in_a_later_case", "2\n1 3\n9\n2 3\n2 1\n", "", 43,
     "line 5, column 3: moment 1 is below"},
    {"total_above",
     "2\n" + str(max_total_n / 2 + 1) + " 1\n" + pkg::line_of(max_total_n / 2 + 1, "0") +
         str(max_total_n / 2 + 1) + " 1\n",
     "", 43,
     "line 4, column 1: the test cases hold " + str(2 * (max_total_n / 2 + 1)) +
         " moments so far, more than max_total_n = " + str(max_total_n)},
    {"fewer_moments", "1\n3 3\n1 2\n", "", 43,
     "line 3, column 4: expected a blank, found the end of the line"},
    {"more_moments", "1\n2 3\n1 2 3\n", "", 43,
     "line 3, column 4: expected the end of the line, found a blank"},
    {"fewer_cases", "2\n1 3\n1\n", "", 43,
     "line 4, column 1: expected n, found the end of the input"},
    {"more_cases", "1\n1 3\n1\n1 3\n1\n", "", 43,
     "line 4, column 1: expected the end of the input, found \"1\""},
    {"moments_on_two_lines", "1\n2 3\n1\n2\n", "", 43,
     "line 3, column 2: expected a blank, found the end of the line"},
    {"n_and_k_on_two_lines", "1\n2\n3\n1 2\n", "", 43,
     "line 2, column 2: expected a blank, found the end of the line"},
    {"plus_sign", "1\n1 +3\n1\n", "", 43, "k has a sign '+': \"+3\""},
    {"leading_zero", "1\n1 3\n01\n", "", 43, "moment has a leading zero: \"01\""},
    {"zero_with_leading_zero", "1\n1 3\n00\n", "", 43, "moment has a leading zero: \"00\""},
    {"minus_zero", "1\n1 3\n-0\n", "", 43, "moment is minus zero: \"-0\""},
    {"lone_minus", "1\n1 3\n-\n", "", 43, "moment is not a decimal integer: \"-\""},
    {"decimal_point", "1.0\n1 3\n1\n", "", 43, "T is not a decimal integer: \"1.0\""},
    {"crlf", "1\r\n1 3\r\n1\r\n", "", 43,
     "line 1, column 1: T is not a decimal integer: \"1\\x0d\""},
    {"tab", "1\n1\t3\n1\n", "", 43, "n is not a decimal integer: \"1\\x093\""},
    {"nul_byte", std::string("1\n1 3\n1\0\n", 9), "", 43,
     "moment is not a decimal integer: \"1\\x00\""},
    {"no_final_newline", "1\n1 3\n1", "", 43,
     "line 3, column 2: expected the end of the line, found the end of the input"},
    {"double_blank", "1\n2 3\n1  2\n", "", 43, "line 3, column 3: expected moment, found a blank"},
    {"leading_blank", " 1\n1 3\n1\n", "", 43, "line 1, column 1: expected T, found a blank"},
    {"trailing_blank", "1\n1 3\n1 \n", "", 43,
     "line 3, column 2: expected the end of the line, found a blank"},
    {"empty_line", "1\n\n1 3\n1\n", "", 43, "line 2, column 1: expected n, found an empty line"},
    {"empty_line_at_the_end", "1\n1 3\n1\n\n", "", 43,
     "line 4, column 1: expected the end of the input, found an empty line"},
    {"word", "1\n1 3\nseven\n", "", 43, "moment is not a decimal integer: \"seven\""},
};

// The fixture is empty; it exists to carry the row as its parameter and to give this table a suite
// name of its own.
class day_validate : public testing::TestWithParam<pkg::Case> {};
TEST_P(day_validate, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, day_validate, testing::ValuesIn(cases), pkg::CaseName());

// The helper's result must be above 0, so a run that comes back with 0 fails instead of passing
// with nothing examined. The example no_test_cases is named separately; the validator accepts T
// from 1 upwards, so an input without test cases gets status 43.
TEST(day_validate_examples, InsideTheLimitsPassOthersFail) {
  EXPECT_GT(pkg::expect_examples_validated(validator, PKG_EXAMPLES, {"no_test_cases"}), 0);
}

// Generator arguments at or past the limits.
const std::string most_n = "n=" + str(max_n), most_k = "k=" + str(max_k),
                  most_a = "max_a=" + str(max_a);

// Rows with a text at the end expect the validator to refuse the generated input with that
// fragment. most_cases divides max_total_n by max_t, rounding down, so t * n cannot exceed the
// total. moments_above uses k = 1 with max_a = 2147483645, where a + k + 1 is exactly 2147483647
// and still fits, so the expected refusal is the range of a and not the 32-bit sum.
const std::vector<pkg::GenCase> gens = {
    {"defaults", {}, 20},
    {"several_cases", {"t=7", "n=30", "k=4", "max_a=60"}, 20},
    {"k_one", {"t=3", "k=1", "max_a=20"}},
    {"few_residues", {"t=5", "n=200", "k=1000", "max_a=100000", "residues=3"}},
    {"all_equal", {"t=3", "n=25", "equal=100"}},
    {"single_moments", {"t=50", "n=1", "k=3", "max_a=9"}},
    {"largest_values", {"t=2", "n=1000", most_k, most_a}},
    {"most_moments", {most_n, most_k, most_a}, 1},
    {"most_moments_k_one", {most_n, "k=1", most_a}, 1},
    {"most_cases", {"t=" + str(max_t), "n=" + str(max_total_n / max_t), most_k, most_a}, 1},
    {"no_cases", {"t=0"}, 1, "T = 0" + t_range},
    {"k_above", {"k=" + str(max_k + 1), "max_a=100"}, 1, "k = " + str(max_k + 1) + k_range},
    {"moments_above", {"k=1", "max_a=" + str(2147483645), "n=1000", "equal=0"}, 1, a_range},
    {"n_above", {"n=" + str(max_n + 1), "k=1"}, 1, "n = " + str(max_n + 1) + n_range},
    {"total_above",
     {"t=2", "n=" + str(max_total_n / 2 + 1), "k=1"},
     1,
     "more than max_total_n = " + str(max_total_n)},
};

// A separate suite lets these rows reuse names such as several_cases and total_above from the
// first table without a clash of test names.
class day_validate_gen : public testing::TestWithParam<pkg::GenCase> {};
TEST_P(day_validate_gen, Outputs) { pkg::expect_generated(validator, "day_gen", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, day_validate_gen, testing::ValuesIn(gens), pkg::CaseName());

// The coverage of a valid input, read here with a stream.
std::string coverage(const std::string& in) {
  // Stream extraction replaces validate::Reader here, so a mistake in the Reader's number parsing
  // is not repeated in the expected figures. The extractions are not checked and t and n become
  // loop bounds directly, so the input must be one the validator accepts.
  std::istringstream s(in);
  pkg::Coverage c;
  long long t, total = 0;
  s >> t;
  c.add("T", 1, max_t, t);
  for (long long i = 0; i < t; ++i) {
    long long n, k, a;
    s >> n >> k;
    c.add("n", 1, max_n, n).add("k", 1, max_k, k);
    for (long long j = 0; j < n; ++j) s >> a, c.add("a", 0, max_a, a);
    total += n;
  }
  // total_n is added once, after the loop, so its smallest and largest value coincide. The order
  // of the add calls, T, n, k, a, total_n, is the order of the lines expected in coverage_cases.
  return c.add("total_n", 1, max_total_n, total).lines();
}

// Each prefix holds a name with its lowest and highest allowed value; the rows below append the
// smallest and largest value seen.
const std::string bounds_t = "T 1 " + str(max_t), bounds_n = "n 1 " + str(max_n),
                  bounds_k = "k 1 " + str(max_k), bounds_a = "a 0 " + str(max_a),
                  bounds_total = "total_n 1 " + str(max_total_n);

// The third field is the expected coverage text. In several_cases n takes the values 2, 1 and 4,
// giving "1 4"; k takes 4, 9 and 2, giving "2 9"; the moments run from 0 to 8; and the total is 2
// + 1 + 4 = 7, giving "7 7". The limits themselves appear in the prefixes, so a row checks both
// the declared range and the part of it that was used.
const std::vector<pkg::Case> coverage_cases = {
    {"smallest",
     "1\n1 1\n0\n",
     bounds_t + " 1 1\n" + bounds_n + " 1 1\n" + bounds_k + " 1 1\n" + bounds_a + " 0 0\n" +
         bounds_total + " 1 1\n",
     42,
     "",
     {"--coverage"}},
    {"example",
     "1\n4 3\n1 2 4 5\n",
     bounds_t + " 1 1\n" + bounds_n + " 4 4\n" + bounds_k + " 3 3\n" + bounds_a + " 1 5\n" +
         bounds_total + " 4 4\n",
     42,
     "",
     {"--coverage"}},
    {"several_cases",
     "3\n2 4\n1 3\n1 9\n0\n4 2\n6 6 7 8\n",
     bounds_t + " 3 3\n" + bounds_n + " 1 4\n" + bounds_k + " 2 9\n" + bounds_a + " 0 8\n" +
         bounds_total + " 7 7\n",
     42,
     "",
     {"--coverage"}},
    {"largest_values",
     "1\n2 " + str(max_k) + "\n0 " + str(max_a) + "\n",
     bounds_t + " 1 1\n" + bounds_n + " 2 2\n" + bounds_k + " " + str(max_k) + " " + str(max_k) +
         "\n" + bounds_a + " 0 " + str(max_a) + "\n" + bounds_total + " 2 2\n",
     42,
     "",
     {"--coverage"}},
    // Only the single argument --coverage asks for it; a judge's flags do not.
    {"other_flag", "1\n1 1\n0\n", "", 42, "", {"--verbose"}},
    {"coverage_and_more", "1\n1 1\n0\n", "", 42, "", {"--coverage", "x"}},
    {"invalid", "1\n2 3\n5 4\n", "", 43, "line 3, column 3: moment 4 is below", {"--coverage"}},
};

class day_validate_coverage : public testing::TestWithParam<pkg::Case> {};
TEST_P(day_validate_coverage, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, day_validate_coverage, testing::ValuesIn(coverage_cases),
                         pkg::CaseName());

// These three tests hand coverage() over as the source of expected figures, so inputs without a
// handwritten coverage text can be checked too.
TEST(day_validate_coverage_of, TheValidatorTable) {
  pkg::expect_cases_covered(validator, cases, coverage);
}
TEST(day_validate_coverage_of, TheExamples) {
  pkg::expect_examples_covered(validator, PKG_EXAMPLES, {"no_test_cases"}, coverage);
}
TEST(day_validate_coverage_of, GeneratorOutputs) {
  pkg::expect_generated_covered(validator, "day_gen", gens, coverage);
}

// The constraints file of a problem tool, byte for byte: the coverage of
// the input with each bound reached or not, after the quantity's key.
TEST(day_validate_constraints_file, Lines) {
  std::string file = pkg::fresh_dir("day_constraints", "lines") + "/input_constraints_";
  pkg::Options options;
  options.args = {"--constraints_file", file};
  pkg::Result r = pkg::run(pkg::bin(validator), "2\n1 " + str(max_k) + "\n0\n2 3\n4 9\n", options);
  EXPECT_EQ(r.status, 42) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(pkg::read_file(file),
            "day_validate:T T 0 0 2 2 1 " + str(max_t) + "\n" +  //
                "day_validate:n n 1 0 1 2 1 " + str(max_n) + "\n" +
                "day_validate:k k 0 1 3 " + str(max_k) + " 1 " + str(max_k) + "\n" +
                "day_validate:a a 1 0 0 9 0 " + str(max_a) + "\n" +
                "day_validate:total_n total_n 0 0 3 3 1 " + str(max_total_n) + "\n");
}

// A file it cannot write is a fault of the run, not a verdict on the input.
TEST(day_validate_constraints_file, Unwritable) {
  std::string file = pkg::fresh_dir("day_constraints", "unwritable") + "/no/such/folder";
  pkg::Options options;
  options.args = {"--constraints_file", file};
  pkg::Result r = pkg::run(pkg::bin(validator), "1\n1 1\n0\n", options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "day_validate: cannot write the constraints file " + file + "\n");
}

// The judge compiles the validator from its folder alone: the source, the
// shared reader and the limits header, no include path, no defines.
TEST(day_validate_build, AloneWithTheJudgesCompilerLine) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  fs::path dir = fs::temp_directory_path() / ("day_validate_alone_" + std::to_string(::getpid()));
  // A failed ASSERT below leaves the function before the final removal, so a folder from an
  // earlier process with the same id may remain. copy_file throws when its target exists, so
  // leftovers have to go first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string src = PKG_SOURCE_DIR;
  // filename() drops the source folders, so all three files land side by side. The quoted includes
  // in day_validate.cpp then resolve in its own directory, which is why the command needs no -I
  // option.
  for (const std::string& f :
       {src + "/day/day_validate.cpp", src + "/validate/validate.hpp", src + "/day/day_limits.hpp"})
    fs::copy_file(f, dir / fs::path(f).filename());
  pkg::Options options;
  options.args = {"-O2", "-std=gnu++20",       "-static",
                  "-o",  (dir / "v").string(), (dir / "day_validate.cpp").string()};
  options.timeout = 240;
  pkg::Result cc = pkg::run(PKG_CXX, "", options);
  // This has to be an ASSERT: without a built program the runs below would say nothing about the
  // validator. The compiler's stderr is printed on failure.
  ASSERT_EQ(cc.status, 0) << cc.err;
  pkg::Result ok = pkg::run((dir / "v").string(), "1\n4 3\n1 2 4 5\n");
  EXPECT_EQ(ok.status, 42) << ok.err;
  pkg::Result bad = pkg::run((dir / "v").string(), "1\n4 3\n1 2 5 4\n");
  EXPECT_EQ(bad.status, 43);
  // Here the whole stderr text is compared, program name and final newline included, where the
  // table gives only fragments. In "1 2 5 4" the digits stand in columns 1, 3, 5 and 7, so the 4
  // that breaks the order is at column 7.
  EXPECT_EQ(bad.err,
            "day_validate: line 3, column 7: moment 4 is below the one before it, 5 (the moments "
            "must not decrease)\n");
  fs::remove_all(dir);
}


// Answer mode: the answer checked against its input, as BAPCtools validates
// every .ans (validate.hpp); a fault in it names "the answer".
const std::vector<pkg::AnswerCase> answers = {
    {"example", "1\n4 3\n1 2 4 5\n", "3 1\n"},
    {"two_cases", "2\n1 1\n0\n2 5\n0 9\n", "1 0\n1 0\n"},
    {"every_bound", "1\n2 5\n0 1\n", "2 4\n"},
    {"streak_above_n", "1\n2 5\n0 9\n", "3 0\n", 43, "the answer, line 1, column 1: the streak length = 3 is not in 1..2"},
    {"no_streak", "1\n2 5\n0 9\n", "0 0\n", 43, "the answer, line 1, column 1: the streak length = 0 is not in 1..2"},
    {"shift_k", "1\n2 5\n0 9\n", "1 5\n", 43, "the answer, line 1, column 3: the shift = 5 is not in 0..4"},
    {"negative_shift", "1\n2 5\n0 9\n", "1 -1\n", 43, "the answer, line 1, column 3: the shift = -1 is not in 0..4"},
    {"second_case_bounds", "2\n3 9\n0 1 2\n1 1\n0\n", "3 0\n2 0\n", 43, "the answer, line 2, column 1: the streak length = 2 is not in 1..1"},
    {"a_case_missing", "2\n1 1\n0\n1 1\n0\n", "1 0\n", 43, "the answer, line 2, column 1: expected the streak length, found the end of the input"},
    {"a_line_too_many", "1\n1 1\n0\n", "1 0\n1 0\n", 43, "the answer, line 2, column 1: expected the end of the input, found \"1\""},
    {"one_number", "1\n1 1\n0\n", "1\n", 43, "the answer, line 1, column 2: expected a blank, found the end of the line"},
};

class day_validate_answer : public testing::TestWithParam<pkg::AnswerCase> {};
TEST_P(day_validate_answer, Table) { pkg::expect_answer_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Day, day_validate_answer, testing::ValuesIn(answers), pkg::CaseName());

TEST(day_validate_answer_of, TheExamples) {
  EXPECT_GT(pkg::expect_examples_answered(validator, PKG_EXAMPLES, {"no_test_cases"}), 0);
}

// In answer mode the constraints file gets the answer's quantities, not the
// input's: an answer has none, so the file is written empty.
TEST(day_validate_constraints_file, AnswerModeWritesNoInputQuantities) {
  std::string dir = pkg::fresh_dir("day_constraints", "answer"), file = dir + "/answer_constraints_";
  std::ofstream(dir + "/test.in") << "1\n4 3\n1 2 4 5\n";
  pkg::Options options;
  options.args = {dir + "/test.in", "--constraints_file", file};
  pkg::Result r = pkg::run(pkg::bin(validator), "3 1\n", options);
  EXPECT_EQ(r.status, 42) << r.err;
  EXPECT_EQ(r.out, "");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(pkg::read_file(file), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
