// Black-box tests of the letters programs: one table of pictures run against
// all four programs (answers, failed assertions and rejected input), and
// bounded fuzzing.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"
#include "letters_pictures.hpp"

namespace {

using namespace letters;

// Text of the box check in letters_stamps.cpp. A failed assert prints its argument as written, so
// this string and the assert there have to change together. Ink too near the left or bottom edge
// triggers it: a lone '#' in a 1 x 1 picture has c = 0, so j = -2.
const std::string fits_inside = "i >= 0 && j >= 0 && i + 5 <= h && j + 3 <= w";
// Text of the second assert in letters_stamps.cpp, reached only once the box check has passed. It
// means that the letter chosen from the cell below the top-right one lacks some of its ink.
const std::string stamp_ink = "s[i + di][j + dj] == '#'";

// What one program does with an input: an answer line, a failed assertion
// naming `err`, or a rejection (status 1) whose whole stderr is the program's
// name, ": " and `err`.
struct Want {
  // The whole of stdout, newline included; empty for a failed assertion or a rejection.
  std::string out;
  int status = 0;
  std::string err = {};
};
// The line comes without its newline, which is added here; status 0 and an empty `err` come from
// the defaults in Want.
Want ok(const std::string& line) { return {line + "\n"}; }
// Nothing is expected on stdout: letters_stamps prints its counts only after the scan, so an
// assert that stops the scan leaves no partial answer.
Want assertion(const std::string& expression) { return {"", pkg::aborted, expression}; }
// `what` is the message alone, without the program's name: check() puts the name in front, so one
// text serves all four programs.
Want rejected(const std::string& what) { return {"", 1, what}; }

// One row of the table. The input is kept as raw text, not as rows, so that malformed sizes, odd
// whitespace and trailing tokens can be written down as well.
struct Picture {
  std::string name, input;
  // The rows below fill these by position, so their order here must stay stamps, erase, wa2, wa3.
  Want stamps, erase, wa2, wa3;
};

// F letters at (0, 0) and (1, 2). The second one's left column fills (1, 2) to (4, 2), the blank
// cells of the first one's box, so a complete Q also stands at (0, 0). A scan trying Q first takes
// it, and the 6 ink cells left hold no letter: "1 0" instead of "0 2".
const std::string two_f = picture(6, 5, {"###..", "#.###", "###..", "#.##.", "#.#..", "..#.."});
// Q letters at (0, 2) and (3, 0). The lower one's ink at (3, 2) and (4, 2) completes an F at (0,
// 2). A row by row scan meets that cell first and takes the F, which ruins both Q: "0 1". A column
// by column scan starts at (3, 0), erases the lower Q, and then only a Q fits at (0, 2).
const std::string two_q =
    picture(8, 5, {"..###", "..#.#", "..###", "###.#", "#.#.#", "###..", "..#..", "..#.."});

// The table uses two_f, two_q and the stamps while it is being initialized, so they must be
// defined before it. Where ink is no stamping, letters_stamps is expected to stop on an assertion,
// while the erasing programs skip ink that starts no letter and still answer.
const std::vector<Picture> pictures = {
    // Pictures that keep the letter rules, and the ink that breaks them.
    {"empty_picture", picture(3, 4, {"....", "....", "...."}), ok("0 0"), ok("0 0"), ok("0 0"),
     ok("0 0")},
    {"h_zero", "0 5\n", ok("0 0"), ok("0 0"), ok("0 0"), ok("0 0")},
    {"h_and_w_zero", "0 0\n", ok("0 0"), ok("0 0"), ok("0 0"), ok("0 0")},
    {"lone_q", picture(5, 3, q_stamp), ok("1 0"), ok("1 0"), ok("1 0"), ok("1 0")},
    {"lone_f", picture(5, 3, f_stamp), ok("0 1"), ok("0 1"), ok("0 1"), ok("0 1")},
    {"two_f_interleaved", two_f, ok("0 2"), ok("0 2"), ok("0 2"), ok("1 0")},
    {"two_q_interleaved", two_q, ok("2 0"), ok("2 0"), ok("0 1"), ok("2 0")},
    {"three_q_one_f",
     picture(5, 16,
             {"###.###.###..###", "#.#.#.#.#....#.#", "###.###.##...###", "..#...#.#......#",
              "..#...#.#......#"}),
     ok("3 1"), ok("3 1"), ok("3 1"), ok("3 1")},
    {"q_and_f_side_by_side", picture(5, 6, {"######", "#.##..", "#####.", "..##..", "..##.."}),
     ok("1 1"), ok("1 1"), ok("1 1"), ok("1 1")},
    {"f_above_q",
     picture(10, 3, {"###", "#..", "##.", "#..", "#..", "###", "#.#", "###", "..#", "..#"}),
     ok("1 1"), ok("1 1"), ok("1 1"), ok("1 1")},
    {"f_in_bottom_right_corner",
     picture(7, 6, {"......", "......", "...###", "...#..", "...##.", "...#..", "...#.."}),
     ok("0 1"), ok("0 1"), ok("0 1"), ok("0 1")},
    {"rows_split_across_lines", "5\n3 ### #.#\n###   ..#\n\n..#", ok("1 0"), ok("1 0"), ok("1 0"),
     ok("1 0")},
    {"lone_ink_one_by_one", picture(1, 1, {"#"}), assertion(fits_inside), ok("0 0"), ok("0 0"),
     ok("0 0")},
    {"lone_ink_taken_for_f", picture(5, 3, {"..#", "...", "...", "...", "..."}),
     assertion(stamp_ink), ok("0 0"), ok("0 0"), ok("0 0")},
    {"ink_in_last_four_rows", picture(6, 4, {"....", "....", "...#", "....", "....", "...."}),
     assertion(fits_inside), ok("0 0"), ok("0 0"), ok("0 0")},
    {"ink_in_column_1", picture(5, 4, {".#..", "....", "....", "....", "...."}),
     assertion(fits_inside), ok("0 0"), ok("0 0"), ok("0 0")},
    {"ink_in_column_0", picture(5, 4, {"....", "#...", "....", "....", "...."}),
     assertion(fits_inside), ok("0 0"), ok("0 0"), ok("0 0")},
    {"stray_ink_beside_q", picture(6, 4, {"###.", "#.#.", "###.", "..#.", "..#.", "...#"}),
     assertion(fits_inside), ok("1 0"), ok("1 0"), ok("1 0")},
    {"q_with_other_blank_characters", picture(5, 3, {"###", "#x#", "###", "xx#", "-?#"}), ok("1 0"),
     ok("1 0"), ok("1 0"), ok("1 0")},
    // Below the top-right cell only '.' makes an F; any other character makes
    // it a Q, whose ink is then missing.
    {"f_with_other_character_below_top_right", picture(5, 3, {"###", "#.x", "##.", "#..", "#.."}),
     assertion(stamp_ink), ok("0 1"), ok("0 1"), ok("0 1")},

    // Malformed sizes: every program rejects them.
    {"input_empty", "", rejected("input ends before h"), rejected("input ends before h"),
     rejected("input ends before h"), rejected("input ends before h")},
    {"w_missing", "5\n", rejected("input ends before w"), rejected("input ends before w"),
     rejected("input ends before w"), rejected("input ends before w")},
    {"h_not_a_number", "x 3\n###\n", rejected("h is not a number: \"x\""),
     rejected("h is not a number: \"x\""), rejected("h is not a number: \"x\""),
     rejected("h is not a number: \"x\"")},
    {"w_with_trailing_letter", "1 3x\n###\n", rejected("w is not a number: \"3x\""),
     rejected("w is not a number: \"3x\""), rejected("w is not a number: \"3x\""),
     rejected("w is not a number: \"3x\"")},
    {"h_sign_only", "- 3\n", rejected("h is not a number: \"-\""),
     rejected("h is not a number: \"-\""), rejected("h is not a number: \"-\""),
     rejected("h is not a number: \"-\"")},
    {"h_negative", "-1 3\n", rejected("h is negative: \"-1\""), rejected("h is negative: \"-1\""),
     rejected("h is negative: \"-1\""), rejected("h is negative: \"-1\"")},
    {"w_negative", "1 -3\n###\n", rejected("w is negative: \"-3\""),
     rejected("w is negative: \"-3\""), rejected("w is negative: \"-3\""),
     rejected("w is negative: \"-3\"")},
    {"h_above_32_bits", "2147483648 3\n", rejected("h is too large: \"2147483648\""),
     rejected("h is too large: \"2147483648\""), rejected("h is too large: \"2147483648\""),
     rejected("h is too large: \"2147483648\"")},
    {"long_token_cut_in_message", "abcdefghijklmnopqrstuvwxyz 3\n",
     rejected("h is not a number: \"abcdefghijklmnopqrst...\""),
     rejected("h is not a number: \"abcdefghijklmnopqrst...\""),
     rejected("h is not a number: \"abcdefghijklmnopqrst...\""),
     rejected("h is not a number: \"abcdefghijklmnopqrst...\"")},
    {"sizes_with_signs", "+5 -0\n", ok("0 0"), ok("0 0"), ok("0 0"), ok("0 0")},
    {"w_zero_rows_are_empty", "3 0\n", ok("0 0"), ok("0 0"), ok("0 0"), ok("0 0")},

    // Rows missing and data after the rows: every program rejects them.
    // Whitespace after the last row is allowed.
    {"second_row_missing", "2 3\n###\n", rejected("input ends before row 2 of 2"),
     rejected("input ends before row 2 of 2"), rejected("input ends before row 2 of 2"),
     rejected("input ends before row 2 of 2")},
    {"largest_sizes_no_rows", "2147483647 2147483647\n",
     rejected("input ends before row 1 of 2147483647"),
     rejected("input ends before row 1 of 2147483647"),
     rejected("input ends before row 1 of 2147483647"),
     rejected("input ends before row 1 of 2147483647")},
    {"rows_missing", picture(5, 3, {"###", "#.#", "###"}), rejected("input ends before row 4 of 5"),
     rejected("input ends before row 4 of 5"), rejected("input ends before row 4 of 5"),
     rejected("input ends before row 4 of 5")},
    {"rows_missing_below_q", picture(7, 3, q_stamp), rejected("input ends before row 6 of 7"),
     rejected("input ends before row 6 of 7"), rejected("input ends before row 6 of 7"),
     rejected("input ends before row 6 of 7")},
    {"token_after_the_rows", picture(5, 3, q_stamp) + "5 3\n",
     rejected("unexpected token after the last row: \"5\""),
     rejected("unexpected token after the last row: \"5\""),
     rejected("unexpected token after the last row: \"5\""),
     rejected("unexpected token after the last row: \"5\"")},
    {"long_token_after_the_rows", picture(5, 3, f_stamp) + "#.#.#.#.#.#.#.#.#.#.#.#.#\n",
     rejected("unexpected token after the last row: \"#.#.#.#.#.#.#.#.#.#....\""),
     rejected("unexpected token after the last row: \"#.#.#.#.#.#.#.#.#.#....\""),
     rejected("unexpected token after the last row: \"#.#.#.#.#.#.#.#.#.#....\""),
     rejected("unexpected token after the last row: \"#.#.#.#.#.#.#.#.#.#....\"")},
    {"w_zero_with_a_token", "2 0\n#\n", rejected("unexpected token after the last row: \"#\""),
     rejected("unexpected token after the last row: \"#\""),
     rejected("unexpected token after the last row: \"#\""),
     rejected("unexpected token after the last row: \"#\"")},
    {"h_zero_with_a_row", "0 3\n###\n", rejected("unexpected token after the last row: \"###\""),
     rejected("unexpected token after the last row: \"###\""),
     rejected("unexpected token after the last row: \"###\""),
     rejected("unexpected token after the last row: \"###\"")},
    {"whitespace_after_the_rows", picture(5, 3, q_stamp) + " \t\r\n\n  ", ok("1 0"), ok("1 0"),
     ok("1 0"), ok("1 0")},

    // Short and long rows: letters_stamps rejects them; the erasing programs
    // read the cells past the end of a short row as blank and look at the
    // first w characters of a row only.
    {"short_rows_hold_f", picture(5, 3, {"###", "#", "##", "#", "#"}),
     rejected("row 2 of 5 has length 1, expected w = 3"), ok("0 1"), ok("0 1"), ok("0 1")},
    {"short_row_breaks_q", picture(5, 3, {"###", "#.#", "###", "..#", "."}),
     rejected("row 5 of 5 has length 1, expected w = 3"), ok("0 0"), ok("0 0"), ok("0 0")},
    {"long_row", picture(5, 3, {"###.#", "#.#", "###", "..#", "..#"}),
     rejected("row 1 of 5 has length 5, expected w = 3"), ok("1 0"), ok("1 0"), ok("1 0")},
};

// Runs one program on one input and compares the outcome with `want`.
void check(const std::string& program, const std::string& name, const std::string& input,
           const Want& want) {
  // Answers and failed assertions go to the shared case check. Rejections are handled below, where
  // stderr is compared in full and not just searched for a text.
  if (want.status != 1) {
    pkg::expect_case(program, {name, input, want.out, want.status, want.err});
    return;
  }
  // Names the program and the picture in each failure message below, since one test runs four
  // programs.
  SCOPED_TRACE(program + " / " + name);
  pkg::Result r = pkg::run(pkg::bin(program), input);
  // A rejection is an ordinary exit; a crash or an abort would show up here as a signal.
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  // No part of an answer may be printed before the input has been found bad.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, program + ": " + want.err + "\n");
}

// googletest finds this overload through the namespace of Picture, so it must stay in that
// namespace. Failure messages then show the picture's name in place of a dump of the object.
void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

class Pictures : public testing::TestWithParam<Picture> {};
// The field passed must belong to the program named on the same line; a swap would still compile,
// as all four are of type Want.
TEST_P(Pictures, AllPrograms) {
  const Picture& p = GetParam();
  check("letters_stamps", p.name, p.input, p.stamps);
  check("letters_erase", p.name, p.input, p.erase);
  check("letters_wa2", p.name, p.input, p.wa2);
  check("letters_wa3", p.name, p.input, p.wa3);
}
INSTANTIATE_TEST_SUITE_P(Letters, Pictures, testing::ValuesIn(pictures), pkg::CaseName());

// A fuzzed input read back as the programs read it: h, w, then the h rows
// (none when w = 0). `complete`: all of them are there and nothing follows.
struct Read {
  bool complete = false;
  // Wider than the programs' int, so that a fuzzed size just above 2147483647 is still read as a
  // number.
  long long h = 0, w = 0;
  std::vector<std::string> rows;
};

// Each early return leaves `complete` false, so input without two readable sizes counts as
// incomplete.
Read read_back(const std::string& input) {
  std::istringstream in(input);
  Read r;
  std::string a, b;
  if (!(in >> a >> b)) return r;
  try {
    // stoll accepts a sign, so "+5 -0" reads as 5 and 0; it throws on a token that starts with no
    // number or is out of range.
    r.h = std::stoll(a), r.w = std::stoll(b);
  } catch (...) {
    return r;
  }
  std::string row;
  while (r.w > 0 && static_cast<long long>(r.rows.size()) < r.h && in >> row) r.rows.push_back(row);
  // Both halves are needed: three rows under "5 3" fail the count, while "0 3" followed by "###"
  // has the right count, zero, but a token left over. Row lengths are not checked, because the
  // erasing programs accept short and long rows.
  r.complete = (r.w == 0 || static_cast<long long>(r.rows.size()) == r.h) && !(in >> row);
  return r;
}

// Accepts exactly the form "Q F\n". Writing the parsed numbers out again and comparing catches
// what the stream forgives, such as "01 0" or two spaces. `q` and `f` are meaningful only when
// this returns true.
bool parse_answer(const std::string& out, long long& q, long long& f) {
  std::istringstream in(out);
  std::string rest;
  return out.size() >= 4 && out.back() == '\n' && std::count(out.begin(), out.end(), '\n') == 1 &&
         out.find_first_not_of("0123456789 \n") == std::string::npos && (in >> q >> f) &&
         !(in >> rest) && std::to_string(q) + " " + std::to_string(f) + "\n" == out;
}

// Counts ink in the first w characters of each row, the part the erasing programs look at: with w
// = 3 the row "###.#" holds 3 cells, not 4. The minimum keeps the end iterator inside a short row.
long long ink(const Read& r) {
  long long n = 0;
  for (const auto& row : r.rows)
    n += std::count(row.begin(), row.begin() + std::min<long long>(r.w, row.size()), '#');
  return n;
}

std::vector<std::string> fuzz_seeds() {
  std::vector<std::string> seeds;
  // Only pictures that letters_stamps answers become seeds; those it rejects or asserts on are
  // left out.
  for (const auto& p : pictures)
    if (p.stamps.status == 0) seeds.push_back(p.input);
  // Adds six random stampings, 5 to 12 rows by 3 to 12 columns, from a fixed seed.
  pkg::Rand rnd(99);
  for (int k = 0; k < 6; ++k) {
    Stamped p = stamp_random(rnd, 12, 12);
    seeds.push_back(picture(p.h, p.w, p.rows));
  }
  return seeds;
}

// letters_stamps answers only a complete picture, and then it has erased all
// of its ink: 10 cells per Q, 8 per F.
TEST(Letters, FuzzStamps) {
  pkg::FuzzRules rules;
  // Altered ink need not be a stamping any more, so stopping on either of these two asserts is an
  // allowed outcome here.
  rules.assertions = {fits_inside, stamp_ink};
  rules.valid = [](const std::string& input, const std::string& out) {
    long long q, f;
    Read r = read_back(input);
    // parse_answer must come first, as it sets `q` and `f`. One Q and one F need 10 + 8 = 18 ink
    // cells. This balances ink only: four Q and five F both weigh 40, and exact counts are
    // compared in the tests with known letters.
    return parse_answer(out, q, f) && r.complete && 10 * q + 8 * f == ink(r);
  };
  pkg::FuzzStats s = pkg::fuzz("letters_stamps", fuzz_seeds(), 200, 4242, rules);
  // Without these three the test could pass with an outcome that never occurred, for example with
  // no answer for the rule to judge.
  EXPECT_GT(s.answered, 0);
  EXPECT_GT(s.asserted, 0);
  EXPECT_GT(s.rejected, 0);
}

// The erasing programs never stop on a complete picture: their answer is the
// scan on the full grid (or, for a grid too large to model here, erases no
// more ink than there is); a picture with rows missing or data after it is
// rejected.
TEST(Letters, FuzzErasing) {
  for (const auto& program : {"letters_erase", "letters_wa2", "letters_wa3"}) {
    // No assertions are listed, unlike for letters_stamps: any ink at all is ordinary input for
    // these programs.
    pkg::FuzzRules rules;
    std::string name = program;
    // The name is captured by value, so the stored rule keeps its own copy.
    rules.valid = [name](const std::string& input, const std::string& out) {
      long long q, f;
      Read r = read_back(input);
      if (!parse_answer(out, q, f) || !r.complete) return false;
      // The model allocates the full h x w grid, 4 million cells at this bound. A complete input
      // can declare far more in a few characters: "2147483647 0" has no rows to supply.
      if (r.h <= 2000 && r.w <= 2000)
        return out == model_answer(name, static_cast<int>(r.h), static_cast<int>(r.w), r.rows);
      // At most, not equal: the scan may leave stray ink behind, but each letter counted has
      // erased its own 10 or 8 cells.
      return 10 * q + 8 * f <= ink(r);
    };
    pkg::FuzzStats s = pkg::fuzz(program, fuzz_seeds(), 100, 4343, rules);
    EXPECT_GT(s.answered, 0) << program;
    EXPECT_GT(s.rejected, 0) << program;
    // Together with the two checks above, this shows that the runs ended in answers and
    // rejections, never in a failed assertion.
    EXPECT_EQ(s.asserted, 0) << program;
  }
}

}  // namespace
