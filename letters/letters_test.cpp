// Black-box tests of the letters programs: one table of pictures run against
// all four programs (answers, failed assertions and rejected input), seeded
// pictures of randomly stamped letters whose counts are known, a comparison of
// the shape-erasing programs with their scan written out on a full grid, and
// bounded fuzzing.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

const std::string fits_inside = "i >= 0 && j >= 0 && i + 5 <= h && j + 3 <= w";
const std::string stamp_ink = "s[i + di][j + dj] == '#'";
const std::vector<std::string> programs = {"letters_stamps", "letters_erase", "letters_wa2",
                                           "letters_wa3"};

const std::vector<std::string> q_stamp = {"###", "#.#", "###", "..#", "..#"};
const std::vector<std::string> f_stamp = {"###", "#..", "##.", "#..", "#.."};

std::string picture(int h, int w, const std::vector<std::string>& rows) {
  std::string in = std::to_string(h) + " " + std::to_string(w) + "\n";
  for (const auto& r : rows) in += r + "\n";
  return in;
}

// What one program does with an input: an answer line, a failed assertion
// naming `err`, or a rejection (status 1) whose whole stderr is the program's
// name, ": " and `err`.
struct Want {
  std::string out;
  int status = 0;
  std::string err = {};
};
Want ok(const std::string& line) { return {line + "\n"}; }
Want assertion(const std::string& expression) { return {"", pkg::aborted, expression}; }
Want rejected(const std::string& what) { return {"", 1, what}; }

struct Picture {
  std::string name, input;
  Want stamps, erase, wa2, wa3;
};

const std::string two_f = picture(6, 5, {"###..", "#.###", "###..", "#.##.", "#.#..", "..#.."});
const std::string two_q =
    picture(8, 5, {"..###", "..#.#", "..###", "###.#", "#.#.#", "###..", "..#..", "..#.."});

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
    {"q_with_other_blank_characters", picture(5, 3, {"###", "#x#", "###", "xx#", "-?#"}),
     ok("1 0"), ok("1 0"), ok("1 0"), ok("1 0")},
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

    // Missing, short and long rows and extra tokens: letters_stamps rejects
    // them; the erasing programs read missing cells as blank, look at the
    // first w characters of a row only, and ignore what follows the rows.
    {"largest_sizes_no_rows", "2147483647 2147483647\n",
     rejected("input ends before row 1 of 2147483647"), ok("0 0"), ok("0 0"), ok("0 0")},
    {"rows_missing", picture(5, 3, {"###", "#.#", "###"}),
     rejected("input ends before row 4 of 5"), ok("0 0"), ok("0 0"), ok("0 0")},
    {"rows_missing_below_q", picture(7, 3, q_stamp), rejected("input ends before row 6 of 7"),
     ok("1 0"), ok("1 0"), ok("1 0")},
    {"short_rows_hold_f", picture(5, 3, {"###", "#", "##", "#", "#"}),
     rejected("row 2 of 5 has length 1, expected w = 3"), ok("0 1"), ok("0 1"), ok("0 1")},
    {"short_row_breaks_q", picture(5, 3, {"###", "#.#", "###", "..#", "."}),
     rejected("row 5 of 5 has length 1, expected w = 3"), ok("0 0"), ok("0 0"), ok("0 0")},
    {"long_row", picture(5, 3, {"###.#", "#.#", "###", "..#", "..#"}),
     rejected("row 1 of 5 has length 5, expected w = 3"), ok("1 0"), ok("1 0"), ok("1 0")},
    {"token_after_the_rows", picture(5, 3, q_stamp) + "5 3\n",
     rejected("unexpected token after the last row: \"5\""), ok("1 0"), ok("1 0"), ok("1 0")},
    {"w_zero_with_a_token", "2 0\n#\n", rejected("unexpected token after the last row: \"#\""),
     ok("0 0"), ok("0 0"), ok("0 0")},
};

void check(const std::string& program, const std::string& name, const std::string& input,
           const Want& want) {
  if (want.status != 1) {
    pkg::expect_case(program, {name, input, want.out, want.status, want.err});
    return;
  }
  SCOPED_TRACE(program + " / " + name);
  pkg::Result r = pkg::run(pkg::bin(program), input);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, program + ": " + want.err + "\n");
}

void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

class Pictures : public testing::TestWithParam<Picture> {};
TEST_P(Pictures, AllPrograms) {
  const Picture& p = GetParam();
  check("letters_stamps", p.name, p.input, p.stamps);
  check("letters_erase", p.name, p.input, p.erase);
  check("letters_wa2", p.name, p.input, p.wa2);
  check("letters_wa3", p.name, p.input, p.wa3);
}
INSTANTIATE_TEST_SUITE_P(Letters, Pictures, testing::ValuesIn(pictures), pkg::CaseName());

// The shape-erasing scan as described, on a full h x w grid of 0/1 cells in
// which cells past a short row and rows past the given ones are blank.
std::string erase_model(int h, int w, const std::vector<std::string>& rows, bool rows_first,
                        bool q_first) {
  const std::vector<std::vector<std::pair<int, int>>> shapes = {
      {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {4, 2}},
      {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}},
  };
  std::vector<std::vector<int>> g(h, std::vector<int>(w, 0));
  for (int i = 0; i < h && i < static_cast<int>(rows.size()); ++i)
    for (int k = 0; k < w && k < static_cast<int>(rows[i].size()); ++k)
      g[i][k] = rows[i][k] == '#';
  int cnt[2] = {0, 0};
  for (int a = 0; a < (rows_first ? h : w); ++a)
    for (int b = 0; b < (rows_first ? w : h); ++b) {
      int i = rows_first ? a : b, j = rows_first ? b : a;
      if (!g[i][j]) continue;
      for (int s : {q_first ? 0 : 1, q_first ? 1 : 0}) {
        bool fits = true;
        for (auto [dr, dc] : shapes[s]) {
          int r = i + dr, c = j + dc;
          if (r >= h || c >= w || !g[r][c]) {
            fits = false;
            break;
          }
        }
        if (!fits) continue;
        for (auto [dr, dc] : shapes[s]) g[i + dr][j + dc] = 0;
        ++cnt[s];
        break;
      }
    }
  return std::to_string(cnt[0]) + " " + std::to_string(cnt[1]) + "\n";
}

std::string model_answer(const std::string& program, int h, int w,
                         const std::vector<std::string>& rows) {
  return erase_model(h, w, rows, program == "letters_wa2", program == "letters_wa3");
}

// Upright Q and F letters stamped at random places inside an h x w picture,
// never on ink already there; a letter's ink may land in another's blank cells.
struct Stamped {
  int h = 0, w = 0, q = 0, f = 0;
  std::vector<std::string> rows;
  bool interleaved = false;  // some letter's box holds ink of another letter
};

Stamped stamp_random(pkg::Rand& rnd, int max_h, int max_w) {
  Stamped p;
  p.h = static_cast<int>(rnd.range(5, max_h));
  p.w = static_cast<int>(rnd.range(3, max_w));
  p.rows.assign(p.h, std::string(p.w, '.'));
  struct Placed {
    int i, j;
    const std::vector<std::string>* stamp;
  };
  std::vector<Placed> placed;
  int attempts = static_cast<int>(rnd.range(1, p.h * p.w / 4 + 1));
  for (int t = 0; t < attempts; ++t) {
    const auto& stamp = rnd.chance(50) ? q_stamp : f_stamp;
    int i = static_cast<int>(rnd.range(0, p.h - 5)), j = static_cast<int>(rnd.range(0, p.w - 3));
    bool free = true;
    for (int di = 0; di < 5; ++di)
      for (int dj = 0; dj < 3; ++dj)
        if (stamp[di][dj] == '#' && p.rows[i + di][j + dj] == '#') free = false;
    if (!free) continue;
    for (int di = 0; di < 5; ++di)
      for (int dj = 0; dj < 3; ++dj)
        if (stamp[di][dj] == '#') p.rows[i + di][j + dj] = '#';
    placed.push_back({i, j, &stamp});
    ++(&stamp == &q_stamp ? p.q : p.f);
  }
  for (const auto& l : placed)
    for (int di = 0; di < 5; ++di)
      for (int dj = 0; dj < 3; ++dj)
        if ((*l.stamp)[di][dj] == '.' && p.rows[l.i + di][l.j + dj] == '#') p.interleaved = true;
  return p;
}

// letters_stamps, and letters_erase which scans from the left trying F first,
// count exactly the letters stamped; the variants follow their own scan.
TEST(Letters, RandomStampedPictures) {
  pkg::Rand rnd(20261220);
  int interleaved = 0, wa2_differs = 0, wa3_differs = 0;
  for (int round = 0; round < 150; ++round) {
    Stamped p = stamp_random(rnd, 30, 30);
    std::string in = picture(p.h, p.w, p.rows);
    std::string expected = std::to_string(p.q) + " " + std::to_string(p.f) + "\n";
    interleaved += p.interleaved;
    for (const auto& program : programs) {
      pkg::Result r = pkg::run(pkg::bin(program), in);
      ASSERT_EQ(r.status, 0) << program << "\n" << r.err << in;
      if (program == "letters_stamps" || program == "letters_erase")
        ASSERT_EQ(r.out, expected) << program << "\n" << in;
      else
        ASSERT_EQ(r.out, model_answer(program, p.h, p.w, p.rows)) << program << "\n" << in;
      wa2_differs += program == "letters_wa2" && r.out != expected;
      wa3_differs += program == "letters_wa3" && r.out != expected;
    }
  }
  // The pictures must exercise letters reaching into each other's boxes, where
  // the variants go astray.
  EXPECT_GE(interleaved, 50);
  EXPECT_GE(wa2_differs, 1);
  EXPECT_GE(wa3_differs, 1);
}

// Any ink at all, rows of any length, rows missing: the erasing programs
// against their scan on the full grid.
TEST(Letters, RandomInkErasingAgainstFullGrid) {
  pkg::Rand rnd(7031);
  for (int round = 0; round < 100; ++round) {
    int h = static_cast<int>(rnd.range(0, 14)), w = static_cast<int>(rnd.range(0, 14));
    int density = static_cast<int>(rnd.range(30, 95));
    bool ragged = rnd.chance(30);
    int given = ragged ? static_cast<int>(rnd.range(0, h)) : h;
    std::vector<std::string> rows;
    for (int i = 0; i < given; ++i) {
      int len = ragged ? static_cast<int>(rnd.range(1, w + 3)) : std::max(w, 1);
      std::string r;
      for (int k = 0; k < len; ++k) r += rnd.chance(density) ? '#' : '.';
      rows.push_back(r);
    }
    std::string in = picture(h, w, rows);
    for (const auto& program : {"letters_erase", "letters_wa2", "letters_wa3"}) {
      pkg::Result r = pkg::run(pkg::bin(program), in);
      ASSERT_EQ(r.status, 0) << program << "\n" << r.err << in;
      ASSERT_EQ(r.out, model_answer(program, h, w, rows)) << program << "\n" << in;
    }
  }
}

// A fuzzed input read back as the programs read it: h, w, then up to h rows.
struct Read {
  bool sizes = false;
  long long h = 0, w = 0;
  std::vector<std::string> rows;
};

Read read_back(const std::string& input) {
  std::istringstream in(input);
  Read r;
  std::string a, b;
  if (!(in >> a >> b)) return r;
  try {
    r.h = std::stoll(a), r.w = std::stoll(b);
  } catch (...) {
    return r;
  }
  r.sizes = true;
  std::string row;
  while (static_cast<long long>(r.rows.size()) < r.h && in >> row) r.rows.push_back(row);
  return r;
}

bool parse_answer(const std::string& out, long long& q, long long& f) {
  std::istringstream in(out);
  std::string rest;
  return out.size() >= 4 && out.back() == '\n' && std::count(out.begin(), out.end(), '\n') == 1 &&
         out.find_first_not_of("0123456789 \n") == std::string::npos && (in >> q >> f) &&
         !(in >> rest) && std::to_string(q) + " " + std::to_string(f) + "\n" == out;
}

long long ink(const Read& r) {
  long long n = 0;
  for (const auto& row : r.rows)
    n += std::count(row.begin(), row.begin() + std::min<long long>(r.w, row.size()), '#');
  return n;
}

std::vector<std::string> fuzz_seeds() {
  std::vector<std::string> seeds;
  for (const auto& p : pictures)
    if (p.stamps.status == 0) seeds.push_back(p.input);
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
  rules.assertions = {fits_inside, stamp_ink};
  rules.valid = [](const std::string& input, const std::string& out) {
    long long q, f;
    Read r = read_back(input);
    return parse_answer(out, q, f) && r.sizes && 10 * q + 8 * f == ink(r);
  };
  pkg::FuzzStats s = pkg::fuzz("letters_stamps", fuzz_seeds(), 200, 4242, rules);
  EXPECT_GT(s.answered, 0);
  EXPECT_GT(s.asserted, 0);
  EXPECT_GT(s.rejected, 0);
}

// The erasing programs never stop on a picture: their answer is the scan on
// the full grid (or, for a grid too large to model here, erases no more ink
// than there is).
TEST(Letters, FuzzErasing) {
  for (const auto& program : {"letters_erase", "letters_wa2", "letters_wa3"}) {
    pkg::FuzzRules rules;
    std::string name = program;
    rules.valid = [name](const std::string& input, const std::string& out) {
      long long q, f;
      Read r = read_back(input);
      if (!parse_answer(out, q, f) || !r.sizes) return false;
      if (r.h * r.w <= 1000000)
        return out == model_answer(name, static_cast<int>(r.h), static_cast<int>(r.w), r.rows);
      return 10 * q + 8 * f <= ink(r);
    };
    pkg::FuzzStats s = pkg::fuzz(program, fuzz_seeds(), 100, 4343, rules);
    EXPECT_GT(s.answered, 0) << program;
    EXPECT_GT(s.rejected, 0) << program;
    EXPECT_EQ(s.asserted, 0) << program;
  }
}

}  // namespace
