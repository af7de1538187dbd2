// anno_validate: input validator of the anno problem (exit 42 valid, 43 with
// one line on stderr naming the fault and its line and column).
// Layout, exactly as anno_gen writes it: two lines, one date each, either
// "AD Y" or "Y BC".
// Checks: 1 <= Y <= max_year for both dates, and that the distance of the two
// years (at most 2 max_year - 1) fits in 32 bits.
// Coverage: y, over both dates (the distance is no limit of its own).
// Answer mode (validate.hpp): the answer is the distance, one line.
// Time and memory O(1).
#include <string>
#include <string_view>

#include "anno_limits.hpp"
#include "validate.hpp"

// The next date, ended by its newline, as a signed year: AD Y is Y, Y BC is -Y.
long long read_date(validate::Reader& in) {
  std::string_view first = in.read_token("a date");
  if (first == "AD") {
    in.expect_space();
    long long y = in.read_int(1, max_year, "the year", "y");
    in.expect_newline();
    return y;
  }
  if (first.find_first_not_of("+-0123456789") != std::string_view::npos)
    validate::fail(in.last(),
                   "a date is \"AD <year>\" or \"<year> BC\", found " + validate::quoted(first));
  long long y = in.to_int(first, 1, max_year, "the year", "y");
  in.expect_space();
  if (std::string_view bc = in.read_token("\"BC\""); bc != "BC")
    validate::fail(
        in.last(),
        "a date is \"AD <year>\" or \"<year> BC\": expected \"BC\" after the year, found " +
            validate::quoted(bc));
  in.expect_newline();
  return -y;
}

int main(int argc, char** argv) {
  validate::Reader in("anno_validate", argc, argv);
  validate::Pos at = in.here();
  long long a = read_date(in), b = read_date(in);
  long long d = (a > b ? a - b : b - a) - ((a > 0) != (b > 0));
  if (d > 2147483647)
    validate::fail(at, "the two years are " + std::to_string(d) + " apart, more than 32 bits hold");
  in.expect_eof();
  if (validate::Reader* ans = in.answer()) {
    ans->read_int(d, d, "the number of years", nullptr);
    ans->expect_newline();
  }
  return in.accept();
}
