// Black-box tests of anno_main: a table of dates, and a seeded comparison
// with the distance counted year by year on a calendar without a year zero.
#include <string>
#include <vector>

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
};

class AnnoTable : public testing::TestWithParam<pkg::Case> {};
TEST_P(AnnoTable, Case) { pkg::expect_case("anno_main", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Anno, AnnoTable, testing::ValuesIn(cases), pkg::CaseName());

// A year token is not a year: exactly one line on stderr, nothing on stdout.
TEST(AnnoRejection, OneLineOnStderr) {
  for (std::string input : {"AD x\nAD 1\n", "AD 1\n2147483648 BC\n"}) {
    pkg::Result r = pkg::run(pkg::bin("anno_main"), input);
    EXPECT_EQ(r.status, 1) << input;
    EXPECT_EQ(r.out, "") << input;
    ASSERT_FALSE(r.err.empty()) << input;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("anno_main: ", 0), 0u) << r.err;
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

}  // namespace
