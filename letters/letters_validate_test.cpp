// Tests of letters_validate: a table of valid and invalid inputs, the bundled
// examples, letters_gen's outputs (valid inside the limits, their layout
// mutants invalid; rejected outside the limits), and its decision of the
// stamping against an exact-cover search written from the definition, on
// every near-stamping of a small picture and on random ones,
// and the limit coverage it reports with --coverage on the table, the
// examples and the generator outputs.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness.hpp"
#include "letters_limits.hpp"
#include "letters_pictures.hpp"
#include "mutate.hpp"

namespace {

using letters::f_stamp;
using letters::picture;
using letters::q_stamp;

const std::string validator = "letters_validate";

std::string str(long long v) { return std::to_string(v); }
const std::string h_range = " is not in 1.." + str(max_h), w_range = " is not in 1.." + str(max_w);

std::string blank_rows(long long h, long long w) {
  std::string s;
  for (long long i = 0; i < h; ++i) s += std::string(static_cast<size_t>(w), '.') + "\n";
  return s;
}

const std::vector<pkg::Case> cases = {
    {"lone_q", picture(5, 3, q_stamp), "", 42},
    {"lone_f", picture(5, 3, f_stamp), "", 42},
    {"one_cell_no_ink", "1 1\n.\n", "", 42},
    {"largest_without_ink", str(max_h) + " " + str(max_w) + "\n" + blank_rows(max_h, max_w), "",
     42},
    {"f_holding_ink_of_the_next",
     picture(6, 5, {"###..", "#.###", "###..", "#.##.", "#.#..", "..#.."}), "", 42},
    {"q_holding_ink_of_the_next",
     picture(8, 5, {"..###", "..#.#", "..###", "###.#", "#.#.#", "###..", "..#..", "..#.."}), "",
     42},
    {"empty", "", "", 43, "line 1, column 1: expected h, found an empty input"},
    {"h_zero", "0 5\n", "", 43, "line 1, column 1: h = 0" + h_range},
    {"w_zero", "3 0\n", "", 43, "line 1, column 3: w = 0" + w_range},
    {"h_above", str(max_h + 1) + " 3\n", "", 43, "h = " + str(max_h + 1) + h_range},
    {"w_above", "5 " + str(max_w + 1) + "\n", "", 43, "w = " + str(max_w + 1) + w_range},
    {"row_short", "2 3\n...\n..\n", "", 43,
     "line 3, column 1: the row has length 2, expected w = 3"},
    {"row_long", "2 3\n...\n....\n", "", 43,
     "line 3, column 1: the row has length 4, expected w = 3"},
    {"row_missing", "2 3\n...\n", "", 43,
     "line 3, column 1: expected a row, found the end of the input"},
    {"row_extra", "1 3\n...\n...\n", "", 43,
     "line 3, column 1: expected the end of the input, found \"...\""},
    {"other_character", "2 3\n...\n.x.\n", "", 43,
     "line 3, column 2: cell \"x\" is neither '#' nor '.'"},
    {"blank_inside_a_row", "2 3\n...\n. .\n", "", 43,
     "line 3, column 1: the row has length 1, expected w = 3"},
    {"crlf_row", "1 3\n...\r\n", "", 43, "line 2, column 4: cell \"\\x0d\" is neither"},
    {"trailing_blank", "1 3\n... \n", "", 43,
     "line 2, column 4: expected the end of the line, found a blank"},
    {"no_final_newline", "1 3\n...", "", 43,
     "line 2, column 4: expected the end of the line, found the end of the input"},
    {"rows_on_one_line", "2 3\n... ...\n", "", 43,
     "line 2, column 4: expected the end of the line, found a blank"},
    {"plus_sign", "+1 3\n...\n", "", 43, "h has a sign '+'"},
    {"lone_ink", "5 3\n..#\n...\n...\n...\n...\n", "", 43,
     "line 2, column 1: the F whose top-right cell is at line 2, column 3 needs ink here"},
    {"ink_in_column_1", "5 3\n.#.\n...\n...\n...\n...\n", "", 43,
     "line 2, column 2: this ink can only be the top-right cell of a letter, and its 5 x 3 box "
     "leaves the picture"},
    {"letter_cut_at_the_bottom", picture(4, 3, {"###", "#.#", "###", "..#"}), "", 43,
     "line 2, column 3: this ink can only be the top-right cell"},
    {"q_missing_a_cell", picture(5, 3, {"###", "#.#", "###", "..#", "..."}), "", 43,
     "line 6, column 3: the Q whose top-right cell is at line 2, column 3 needs ink here"},
    {"f_with_extra_ink", picture(5, 3, {"###", "#..", "##.", "#.#", "#.."}), "", 43,
     "line 5, column 3: this ink can only be the top-right cell"},
    {"mirrored_f", picture(5, 3, {"###", "..#", ".##", "..#", "..#"}), "", 43,
     "line 3, column 1: the Q whose top-right cell is at line 2, column 3 needs ink here"},
    // An F and a Q sharing the cell (0, 2): the Q is peeled, the F's top row is left.
    {"shared_ink", picture(5, 5, {"#####", "#.#.#", "#####", "#...#", "#...#"}), "", 43,
     "line 2, column 2: this ink can only be the top-right cell"},
};

class letters_validate : public testing::TestWithParam<pkg::Case> {};
TEST_P(letters_validate, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Letters, letters_validate, testing::ValuesIn(cases), pkg::CaseName());

TEST(letters_validate_examples, InsideTheLimitsPassOthersFail) {
  EXPECT_GT(pkg::expect_examples_validated(validator, PKG_EXAMPLES, {"no_rows"}), 0);
}

const std::vector<pkg::GenCase> gens = {
    {"defaults", {}, 20},
    {"crowded", {"h=12", "w=12", "letters=60"}, 20},
    {"only_q", {"h=20", "w=9", "letters=30", "q=100"}},
    {"only_f", {"h=9", "w=20", "letters=30", "q=0"}},
    {"boxes_apart", {"h=30", "w=30", "letters=80", "overlap=0"}},
    {"one_row", {"h=1", "w=30"}, 2},
    {"exact_box", {"h=5", "w=3", "letters=1"}, 4},
    {"largest", {"h=" + str(max_h), "w=" + str(max_w), "letters=" + str(max_h* max_w / 4)}, 1},
    {"largest_apart",
     {"h=" + str(max_h), "w=" + str(max_w), "letters=" + str(max_h* max_w / 4), "overlap=0"},
     1},
    {"no_rows", {"h=0"}, 1, "h = 0" + h_range},
    {"no_columns", {"w=0"}, 1, "w = 0" + w_range},
    {"too_tall", {"h=" + str(max_h + 1), "w=3"}, 1, "h = " + str(max_h + 1) + h_range},
};

class letters_validate_gen : public testing::TestWithParam<pkg::GenCase> {};
TEST_P(letters_validate_gen, Outputs) {
  pkg::expect_generated(validator, "letters_gen", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Letters, letters_validate_gen, testing::ValuesIn(gens), pkg::CaseName());

// The coverage of a valid input, read here with a stream.
std::string coverage(const std::string& in) {
  std::istringstream s(in);
  long long h, w;
  s >> h >> w;
  return pkg::Coverage().add("h", 1, max_h, h).add("w", 1, max_w, w).lines();
}

const std::string bounds_h = "h 1 " + str(max_h), bounds_w = "w 1 " + str(max_w);
const std::string coverage_cases_input = "1 1\n.\n";

const std::vector<pkg::Case> coverage_cases = {
    {"one_cell",
     coverage_cases_input,
     bounds_h + " 1 1\n" + bounds_w + " 1 1\n",
     42,
     "",
     {"--coverage"}},
    {"lone_q",
     picture(5, 3, q_stamp),
     bounds_h + " 5 5\n" + bounds_w + " 3 3\n",
     42,
     "",
     {"--coverage"}},
    {"two_letters",
     picture(6, 5, {"###..", "#.###", "###..", "#.##.", "#.#..", "..#.."}),
     bounds_h + " 6 6\n" + bounds_w + " 5 5\n",
     42,
     "",
     {"--coverage"}},
    {"largest",
     str(max_h) + " " + str(max_w) + "\n" + blank_rows(max_h, max_w),
     bounds_h + " " + str(max_h) + " " + str(max_h) + "\n" + bounds_w + " " + str(max_w) + " " +
         str(max_w) + "\n",
     42,
     "",
     {"--coverage"}},
    {"no_stamping",
     "5 3\n..#\n...\n...\n...\n...\n",
     "",
     43,
     "line 2, column 1: the F whose top-right cell",
     {"--coverage"}},
    // Only the single argument --coverage asks for it; a judge's flags do not.
    {"other_flag", coverage_cases_input, "", 42, "", {"--verbose"}},
    {"coverage_and_more", coverage_cases_input, "", 42, "", {"--coverage", "x"}},
};

class letters_validate_coverage : public testing::TestWithParam<pkg::Case> {};
TEST_P(letters_validate_coverage, Table) { pkg::expect_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Letters, letters_validate_coverage, testing::ValuesIn(coverage_cases),
                         pkg::CaseName());

TEST(letters_validate_coverage_of, TheValidatorTable) {
  pkg::expect_cases_covered(validator, cases, coverage);
}
TEST(letters_validate_coverage_of, TheExamples) {
  pkg::expect_examples_covered(validator, PKG_EXAMPLES, {"no_rows"}, coverage);
}
TEST(letters_validate_coverage_of, GeneratorOutputs) {
  pkg::expect_generated_covered(validator, "letters_gen", gens, coverage);
}

// The number of ways to write the picture's ink as upright Q and F stamps
// inside the picture without shared ink, straight from that definition: the
// first ink cell not yet covered is some ink cell of some letter; try every
// letter placed so, recursively. Each stamping is found once (it gives one
// choice for every first uncovered cell). `counts` gets the Q and F counts of
// the last stamping found.
int stampings(std::vector<std::string>& g, std::pair<int, int>& counts) {
  int h = static_cast<int>(g.size()), w = static_cast<int>(g[0].size());
  int at = 0;
  while (at < h * w && g[at / w][at % w] != '#') ++at;
  if (at == h * w) return 1;
  int r = at / w, c = at % w, ways = 0;
  for (const auto* stamp : {&q_stamp, &f_stamp})
    for (int di = 0; di < 5; ++di)
      for (int dj = 0; dj < 3; ++dj) {
        int i = r - di, j = c - dj;  // top-left cell with stamp cell (di, dj) on (r, c)
        if ((*stamp)[di][dj] != '#' || i < 0 || j < 0 || i + 5 > h || j + 3 > w) continue;
        bool fits = true;
        for (int a = 0; a < 5; ++a)
          for (int b = 0; b < 3; ++b)
            if ((*stamp)[a][b] == '#' && g[i + a][j + b] != '#') fits = false;
        if (!fits) continue;
        auto put = [&](char x) {
          for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 3; ++b)
              if ((*stamp)[a][b] == '#') g[i + a][j + b] = x;
        };
        put('.');
        std::pair<int, int> sub;
        if (int n = stampings(g, sub); n > 0) {
          ways += n;
          counts = {sub.first + (stamp == &q_stamp), sub.second + (stamp == &f_stamp)};
        }
        put('#');
      }
  return ways;
}

// The validator accepts exactly the stampings, which are unique, and
// letters_stamps counts every accepted picture without an assertion.
void expect_decided(std::vector<std::string> rows, int& accepted) {
  std::string in = picture(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), rows);
  SCOPED_TRACE(in);
  std::pair<int, int> counts;
  int ways = stampings(rows, counts);
  ASSERT_LE(ways, 1) << "a picture with two stampings";
  pkg::Result r = pkg::run(pkg::bin(validator), in);
  ASSERT_EQ(r.status, ways == 1 ? 42 : 43) << r.err;
  if (ways == 1) {
    ++accepted;
    pkg::Result s = pkg::run(pkg::bin("letters_stamps"), in);
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(s.out, std::to_string(counts.first) + " " + std::to_string(counts.second) + "\n");
  }
}

// Every set of letters without shared ink in a 7 x 6 picture, and every
// picture one cell away from one of them.
TEST(letters_validate_decision, EveryNearStampingOfASmallPicture) {
  const int h = 7, w = 6;
  std::vector<std::vector<std::pair<int, int>>> placements;
  for (const auto* stamp : {&q_stamp, &f_stamp})
    for (int i = 0; i + 5 <= h; ++i)
      for (int j = 0; j + 3 <= w; ++j) {
        placements.emplace_back();
        for (int di = 0; di < 5; ++di)
          for (int dj = 0; dj < 3; ++dj)
            if ((*stamp)[di][dj] == '#') placements.back().push_back({i + di, j + dj});
      }
  std::set<std::vector<std::string>> stamped, near;
  std::vector<std::string> rows(h, std::string(w, '.'));
  auto place = [&](auto&& self, size_t k) -> void {
    if (k == placements.size()) {
      stamped.insert(rows);
      return;
    }
    self(self, k + 1);
    const auto& ink = placements[k];
    if (std::any_of(ink.begin(), ink.end(), [&](auto c) { return rows[c.first][c.second] == '#'; }))
      return;
    for (auto [r, c] : ink) rows[r][c] = '#';
    self(self, k + 1);
    for (auto [r, c] : ink) rows[r][c] = '.';
  };
  place(place, 0);
  ASSERT_EQ(stamped.size(), 73u);
  for (const auto& p : stamped) {
    near.insert(p);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        auto q = p;
        q[i][j] = q[i][j] == '#' ? '.' : '#';
        near.insert(q);
      }
  }
  int accepted = 0;
  for (const auto& p : near) {
    expect_decided(p, accepted);
    if (HasFatalFailure()) return;
  }
  // Every stamping holds 10 q + 8 f ink cells, an even number; one cell more
  // or less makes it odd, so exactly the stampings are accepted.
  EXPECT_EQ(accepted, static_cast<int>(stamped.size()));
}

// Random stampings of pictures up to 14 x 14 with up to three cells changed.
TEST(letters_validate_decision, RandomNearStampings) {
  pkg::Rand rnd(4242);
  int accepted = 0, rounds = 400;
  for (int round = 0; round < rounds; ++round) {
    letters::Stamped p = letters::stamp_random(rnd, 14, 14);
    for (long long t = rnd.range(0, 3); t > 0; --t) {
      char& x = p.rows[rnd.range(0, p.h - 1)][rnd.range(0, p.w - 1)];
      x = x == '#' ? '.' : '#';
    }
    expect_decided(p.rows, accepted);
    if (HasFatalFailure()) return;
  }
  // Both verdicts occur often.
  EXPECT_GT(accepted, rounds / 10);
  EXPECT_LT(accepted, rounds * 9 / 10);
}


// Answer mode: the answer checked against its input, as BAPCtools validates
// every .ans (validate.hpp); a fault in it names "the answer".
const std::vector<pkg::AnswerCase> answers = {
    {"one_q", "5 3\n###\n#.#\n###\n..#\n..#\n", "1 0\n"},
    {"one_f", "5 3\n###\n#..\n##.\n#..\n#..\n", "0 1\n"},
    {"no_ink", "1 1\n.\n", "0 0\n"},
    {"q_taken_for_f", "5 3\n###\n#.#\n###\n..#\n..#\n", "0 1\n", 43, "the answer, line 1, column 1: the number of Q letters = 0 is not in 1..1"},
    {"an_f_too_many", "5 3\n###\n#..\n##.\n#..\n#..\n", "0 2\n", 43, "the answer, line 1, column 3: the number of F letters = 2 is not in 1..1"},
    {"one_count", "1 1\n.\n", "0\n", 43, "the answer, line 1, column 2: expected a blank, found the end of the line"},
};

class letters_validate_answer : public testing::TestWithParam<pkg::AnswerCase> {};
TEST_P(letters_validate_answer, Table) { pkg::expect_answer_case(validator, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Letters, letters_validate_answer, testing::ValuesIn(answers), pkg::CaseName());

TEST(letters_validate_answer_of, TheExamples) {
  EXPECT_GT(pkg::expect_examples_answered(validator, PKG_EXAMPLES, {"no_rows"}), 0);
}

}  // namespace
