// letters_validate: input validator of the letters problem (exit 42 valid, 43
// with one line on stderr naming the fault and its line and column).
// Layout, exactly as letters_gen writes it:
//   h w
//   h rows of exactly w characters '#' or '.'
// Checks: 1 <= h <= max_h, 1 <= w <= max_w, and that the ink is a stamping:
// upright Q and F stamps (5 x 3) wholly inside the picture, no two sharing an
// ink cell, their ink together exactly the picture's ink.
// Coverage: h and w.
// Deciding the stamping: peel letters from the right as letters_stamps does
// (columns right to left, each column top to bottom; the ink cell met is a
// letter's top-right cell, the cell below it tells Q from F) and fail where
// that peel cannot go on. This decides exactly. Take any stamping and the
// first ink cell (i, c) met: all ink lies in columns <= c, and column c holds
// none above row i. Every letter has ink in all of its top row, so its
// top-right cell is ink. The letter L owning (i, c) thus has its right column
// at least c (it covers column c) and at most c (its top-right ink), and its
// top row at most i (it covers row i) and at least i (its top-right ink in
// column c): L's box is rows i..i+4, columns c-2..c. If L were an F and
// (i+1, c) the ink of another letter L', the same reasoning puts the right
// column of L' at c and its top row at i+1 (not i: L owns (i, c)), and the
// full top row of L' would share the ink (i+1, c-2) with the F. So (i+1, c) is
// ink exactly when L is a Q: every stamping has this very letter here. Erase
// its ink (no other letter owns it) and the rest is a stamping of the other
// letters. Conversely a peel that meets ink only where its letter needs it,
// inside the picture, and so erases all ink, lists letters inside the picture
// whose ink partitions the picture's ink. So the peel succeeds exactly on
// stampings, and letters_stamps (the same peel) answers every valid picture
// without an assertion.
// Answer mode (validate.hpp): one line "q f", the numbers of Q and F letters
// of that very stamping.
// Time O(h * w), 15 stamp cells per letter; memory: the input and the picture.
#include <string>
#include <string_view>
#include <vector>

#include "letters_limits.hpp"
#include "validate.hpp"
using namespace std;

int main(int argc, char** argv) {
  validate::Reader in("letters_validate", argc, argv);
  long long h = in.read_int(1, max_h, "h");
  in.expect_space();
  long long w = in.read_int(1, max_w, "w");
  in.expect_newline();
  vector<string> s(h);
  for (long long i = 0; i < h; ++i) {
    string_view row = in.read_token("a row");
    validate::Pos at = in.last();
    if (size_t bad = row.find_first_not_of("#."); bad != string_view::npos)
      validate::fail({at.line, at.column + static_cast<long long>(bad)},
                     "cell " + validate::quoted(row.substr(bad, 1)) + " is neither '#' nor '.'");
    if (row.size() != size_t(w))
      validate::fail(
          at, "the row has length " + to_string(row.size()) + ", expected w = " + to_string(w));
    s[i] = row;
    in.expect_newline();
  }
  in.expect_eof();

  const vector<string> q_stamp = {"###", "#.#", "###", "..#", "..#"};
  const vector<string> f_stamp = {"###", "#..", "##.", "#..", "#.."};
  // Cell (i, j) of the picture stands at line i + 2, column j + 1.
  auto pos = [](long long i, long long j) { return validate::Pos{i + 2, j + 1}; };
  long long letters[2] = {0, 0};  // F, Q
  auto where = [](validate::Pos p) {
    return "line " + to_string(p.line) + ", column " + to_string(p.column);
  };
  for (long long c = w - 1; c >= 0; --c)
    for (long long i = 0; i < h; ++i) {
      if (s[i][c] != '#') continue;
      if (c < 2 || i + 5 > h)
        validate::fail(pos(i, c),
                       "this ink can only be the top-right cell of a letter, and its 5 x 3 box "
                       "leaves the picture");
      bool q = s[i + 1][c] == '#';
      ++letters[q];
      const vector<string>& stamp = q ? q_stamp : f_stamp;
      for (int di = 0; di < 5; ++di)
        for (int dj = 0; dj < 3; ++dj) {
          if (stamp[di][dj] != '#') continue;
          char& x = s[i + di][c - 2 + dj];
          if (x != '#')
            validate::fail(pos(i + di, c - 2 + dj),
                           string("the ") + (q ? "Q" : "F") + " whose top-right cell is at " +
                               where(pos(i, c)) +
                               " needs ink here, and the cell is blank or another letter's");
          x = '.';
        }
    }
  if (validate::Reader* ans = in.answer()) {
    ans->read_int(letters[1], letters[1], "the number of Q letters", nullptr);
    ans->expect_space();
    ans->read_int(letters[0], letters[0], "the number of F letters", nullptr);
    ans->expect_newline();
  }
  return in.accept();
}
