// Black-box tests of anno_main: a table of dates, and a seeded comparison
// with the distance counted year by year on a calendar without a year zero.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

const std::vector<pkg::Case> cases = {
    {"across_year_zero", "1 BC\nAD 1\n", "1\n"},
    {"across_year_zero_reversed", "AD 1\n1 BC\n", "1\n"},
    {"caesar_to_augustus", "44 BC\nAD 14\n", "57\n"},
    {"caesar_to_augustus_reversed", "AD 14\n44 BC\n", "57\n"},
    {"both_ad", "AD 5\nAD 3\n", "2\n"},
    {"both_ad_reversed", "AD 3\nAD 5\n", "2\n"},
    {"both_bc", "3 BC\n5 BC\n", "2\n"},
    {"both_bc_reversed", "5 BC\n3 BC\n", "2\n"},
    {"same_ad_date", "AD 7\nAD 7\n", "0\n"},
    {"same_bc_date", "7 BC\n7 BC\n", "0\n"},
    {"one_line", "AD 2000 2000 BC", "3999\n"},
    {"tabs_and_carriage_returns", "AD\t10\r\n10\tBC\r\n", "19\n"},
    // Year 0 is on neither side of the missing year zero.
    {"ad_zero_to_ad", "AD 0\nAD 5\n", "5\n"},
    {"ad_zero_to_bc", "AD 0\n5 BC\n", "5\n"},
    {"bc_zero_to_ad", "0 BC\nAD 5\n", "5\n"},
    // The conversion honours a sign and ignores what follows the digits.
    {"ad_negative_year", "AD -5\nAD 5\n", "9\n"},
    {"bc_negative_year", "-5 BC\nAD 5\n", "0\n"},
    {"plus_sign", "AD +7\nAD 1\n", "6\n"},
    {"leading_zeros", "007 BC\nAD 0010\n", "16\n"},
    {"digits_then_letters", "12abc BC\nAD 1\n", "12\n"},
    {"digits_then_point", "AD 3.9\nAD 1\n", "2\n"},
    {"largest_ad", "AD 2147483647\nAD 1\n", "2147483646\n"},
    {"largest_bc", "2147483647 BC\n1 BC\n", "2147483646\n"},
    {"largest_distance", "AD 2147483647\n1 BC\n", "2147483647\n"},
    {"smallest_year", "AD -2147483648\nAD -1\n", "2147483647\n"},
    {"largest_bc_to_ad_zero", "2147483647 BC\nAD 0\n", "2147483647\n"},
    // A date in neither form: status 1 and nothing written at all.
    {"number_first_ad", "5 AD\nAD 6\n", "", 1},
    {"number_first_ad_alone", "5 AD\n", "", 1},
    {"second_date_malformed", "AD 5\n6 AD\n", "", 1},
    {"lower_case_ad", "ad 5\nAD 6\n", "", 1},
    {"lower_case_bc", "AD 5\n5 bc\n", "", 1},
    {"bc_first", "BC 5\nAD 1\n", "", 1},
    {"two_numbers", "5 6\nAD 1\n", "", 1},
    {"dot_ad", "A.D. 5\nAD 1\n", "", 1},
    // The AD test comes first: BC is then the year, and not a number.
    {"ad_bc", "AD BC\nAD 1\n", "", 1, "\"BC\" is not a year"},
    {"ad_ad", "AD AD\nAD 1\n", "", 1, "\"AD\" is not a year"},
    {"ad_word", "AD x\nAD 1\n", "", 1, "\"x\" is not a year"},
    {"word_bc", "AD 1\nyear BC\n", "", 1, "\"year\" is not a year"},
    {"sign_only", "AD -\nAD 1\n", "", 1, "\"-\" is not a year"},
    {"letters_then_digits", "x12 BC\nAD 1\n", "", 1, "\"x12\" is not a year"},
    {"too_large_ad", "AD 2147483648\nAD 1\n", "", 1, "\"2147483648\" is not a year"},
    {"too_small_ad", "AD -2147483649\nAD 1\n", "", 1, "\"-2147483649\" is not a year"},
    {"too_large_bc", "AD 1\n2147483648 BC\n", "", 1, "\"2147483648\" is not a year"},
    {"huge_ad", "AD 99999999999999999999\nAD 1\n", "", 1, "\"99999999999999999999\" is not a year"},
    // -2147483648 BC would be the year 2147483648.
    {"negation_too_large", "-2147483648 BC\nAD 1\n", "", 1, "\"-2147483648\" is not a year"},
    {"control_byte_escaped", "AD \x01\nAD 1\n", "", 1, "\"\\x01\" is not a year"},
    {"message_names_the_date", "AD 1\ny1 BC\n", "", 1,
     "anno_main: in the date \"y1 BC\" the token \"y1\" is not a year (a 32-bit number)"},
    // Fewer than four tokens: the date that cannot be read is named.
    {"empty_input", "", "", 1, "anno_main: the input ends early: a date is missing"},
    {"one_token", "AD\n", "", 1, "the input ends early: the date starting with \"AD\" has no second token"},
    {"one_date", "AD 5\n", "", 1, "the input ends early: a date is missing"},
    {"three_tokens", "AD 5\nAD\n", "", 1, "the input ends early: the date starting with \"AD\" has no second token"},
    {"three_tokens_number", "44 BC 14\n", "", 1, "the date starting with \"14\" has no second token"},
    // A malformed first date ends the program before the second is read.
    {"malformed_then_short", "5 AD\n", "", 1},
    {"malformed_then_extra", "5 AD\nAD 1 x\n", "", 1},
    {"fifth_token", "AD 1\nAD 2\n3\n", "", 1, "anno_main: data after the second date: \"3\""},
    {"third_date", "AD 1\nAD 2\nAD 3\n", "", 1, "data after the second date: \"AD\""},
    // The distance itself must fit in 32 bits.
    {"distance_two_to_the_31", "AD 2147483647\n2 BC\n", "", 1,
     "anno_main: the distance between the years 2147483647 and -2 does not fit in 32 bits"},
    {"distance_from_smallest_to_zero", "AD -2147483648\nAD 0\n", "", 1, "does not fit in 32 bits"},
    {"distance_largest_possible", "AD 2147483647\nAD -2147483648\n", "", 1, "does not fit in 32 bits"},
    {"distance_bc_to_ad", "2147483647 BC\nAD 2\n", "", 1, "does not fit in 32 bits"},
};

class AnnoTable : public testing::TestWithParam<pkg::Case> {};
TEST_P(AnnoTable, Case) { pkg::expect_case("anno_main", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Anno, AnnoTable, testing::ValuesIn(cases), pkg::CaseName());


// The bundled examples: NAME.in answered with the bytes of NAME.ans.
TEST(AnnoExamples, Bundled) { EXPECT_GE(pkg::expect_examples(PKG_EXAMPLES, {"anno_main"}), 5); }

// Every rejection in the table is exactly one line on stderr.
TEST(AnnoRejection, OneLineOnStderr) {
  for (const pkg::Case& c : cases) {
    if (c.status != 1 || c.err.empty()) continue;
    pkg::Result r = pkg::run(pkg::bin("anno_main"), c.input);
    ASSERT_FALSE(r.err.empty()) << c.name;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.rfind("anno_main: ", 0), 0u) << c.name << ": " << r.err;
  }
}

// The calendar as a list: walk from the earlier year to the later one, one
// year at a time, skipping year zero unless a date is year zero itself.
long long brute(long long a, long long b) {
  if (a > b) std::swap(a, b);
  long long steps = 0;
  for (long long y = a; y < b;) {
    y = (y == -1 && b != 0) ? 1 : y + 1;
    ++steps;
  }
  return steps;
}

std::string date(long long year, bool bc) {
  return bc ? std::to_string(-year) + " BC" : "AD " + std::to_string(year);
}

TEST(AnnoRandom, AgainstYearByYearWalk) {
  pkg::Rand rnd(1220);
  for (int round = 0; round < 200; ++round) {
    long long hi = rnd.chance(50) ? 30 : 3000;
    long long a = rnd.range(-hi, hi), b = rnd.range(-hi, hi);
    // Mostly the usual forms; any year can be written in either form with a sign.
    bool a_bc = rnd.chance(20) ? rnd.chance(50) : a < 0 || (a == 0 && rnd.chance(50));
    bool b_bc = rnd.chance(20) ? rnd.chance(50) : b < 0 || (b == 0 && rnd.chance(50));
    std::string input = date(a, a_bc) + "\n" + date(b, b_bc) + "\n";
    pkg::Result r = pkg::run(pkg::bin("anno_main"), input);
    ASSERT_EQ(r.status, 0) << input << r.err;
    ASSERT_EQ(r.out, std::to_string(brute(a, b)) + "\n") << input;
  }
}

// What anno_main must do with any input, from the problem's rules: status,
// stdout, and whether one stderr line is due (a malformed date is silent).
struct Outcome {
  int status = 0;
  std::string out;
  bool message = false;
};

// A year token: optional sign, at least one digit, anything after the digits
// ignored; the signed value (negated for BC) must fit in 32 bits.
std::optional<long long> year(const std::string& token, bool bc) {
  size_t i = token[0] == '+' || token[0] == '-' ? 1 : 0;
  long long v = 0;
  size_t start = i;
  for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
    if ((v = v * 10 + (token[i] - '0')) > (1LL << 32)) return std::nullopt;
  if (i == start) return std::nullopt;
  if (token[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  if (bc) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return v;
}

Outcome model(const std::string& input) {
  std::istringstream in(input);
  std::vector<std::string> t;
  for (std::string s; in >> s;) t.push_back(s);
  long long y[2];
  for (int d = 0; d < 2; ++d) {
    if (t.size() < size_t(2 * d + 2)) return {1, "", true};
    const std::string &first = t[2 * d], &second = t[2 * d + 1];
    std::optional<long long> v;
    if (first == "AD") v = year(second, false);
    else if (second == "BC") v = year(first, true);
    else return {1, "", false};
    if (!v) return {1, "", true};
    y[d] = *v;
  }
  if (t.size() > 4) return {1, "", true};
  long long dist = std::llabs(y[0] - y[1]) - ((y[0] > 0 && y[1] < 0) || (y[0] < 0 && y[1] > 0));
  if (dist > INT32_MAX) return {1, "", true};
  return {0, std::to_string(dist) + "\n", false};
}

// Mutants of valid dates against the model. pkg::fuzz cannot be used as it
// is: it takes every status-1 run for a rejection with one stderr line, while
// a malformed date must end with status 1 and write nothing at all.
TEST(AnnoFuzz, MutantsAgainstModel) {
  const std::vector<std::string> seeds = {"44 BC\nAD 14\n", "AD 1\n1 BC\n", "AD 2147483647\n1 BC\n",
                                          "7 BC\n7 BC\n", "AD 0\nAD -5\n", "12abc BC\nAD +3\n"};
  const char* env = std::getenv("PKG_FUZZ_RUNS");
  int runs = env && std::atoi(env) > 0 ? std::atoi(env) : 300;
  pkg::Rand rnd(914);
  int answered = 0, silent = 0, rejected = 0;
  for (int k = 0; k < runs; ++k) {
    std::string input = pkg::mutate(seeds[static_cast<size_t>(rnd.range(0, seeds.size() - 1))], rnd);
    Outcome want = model(input);
    pkg::Result r = pkg::run(pkg::bin("anno_main"), input, {.timeout = 10});
    SCOPED_TRACE("input: " + input);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, want.status);
    EXPECT_EQ(r.out, want.out);
    if (want.message) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(r.err.rfind("anno_main: ", 0), 0u) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    if (testing::Test::HasFailure()) return;
    (want.status == 0 ? answered : want.message ? rejected : silent)++;
  }
  std::cout << "fuzz anno_main: runs=" << runs << " answered=" << answered << " silent=" << silent
            << " rejected=" << rejected << "\n";
  EXPECT_GT(answered, 0);
  EXPECT_GT(silent, 0);
  EXPECT_GT(rejected, 0);
}

}  // namespace
