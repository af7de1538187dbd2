// letters_erase: counts the Q and F letters of a picture by fitting whole
// shapes at ink cells.
// Idea: visit the cells in a fixed scan order; at an ink cell try the two
// shapes in a fixed priority, with the cell as the shape's top-left cell. The
// first shape whose cells are all ink is erased and counted; ink that fits no
// shape is passed over, nothing is checked and nothing stops the scan. On
// pictures that keep the letter rules, scanning columns from the left and
// trying F first fits exactly the stamped letters; another scan order or
// priority can fit a shape across parts of two letters.
// Role: the base of letters_wa2 and letters_wa3; it scans column by column
// from the left, each column from the top, and tries F before Q.
// Input: h and w, then h row tokens. A row shorter than w holds its first
// cells, the cells past its end are blank; of a longer row only the first w
// characters are looked at. With w = 0 the rows are empty and no token is
// read for them. Input that ends before the h-th row, data after it, or a
// size that is not a number from 0 to 2147483647 is rejected: status 1,
// nothing on stdout, one line on stderr saying what and where.
// Time O(h * w), at most 18 cell tests per ink cell; memory O(h * w).
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>
using namespace std;

const string name = "letters_erase";

// The ink cells of shape 0 (Q) and shape 1 (F) as (row, column) offsets from
// the shape's top-left cell, row by row, left to right.
const vector<vector<pair<int, int>>> shapes = {
    {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {4, 2}},
    {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}},
};

[[noreturn]] void fail(const string& what) {
  cerr << name << ": " << what << '\n';
  exit(1);
}

// A token for a diagnostic: in double quotes, cut after 20 characters.
string quoted(const string& t) { return '"' + (t.size() > 20 ? t.substr(0, 20) + "..." : t) + '"'; }

// Reads h or w: a decimal number from 0 to 2147483647, else the program ends.
int read_size(const string& what) {
  string t;
  if (!(cin >> t)) fail("input ends before " + what);
  size_t k = t[0] == '+' || t[0] == '-' ? 1 : 0;
  if (k == t.size() || t.find_first_not_of("0123456789", k) != string::npos)
    fail(what + " is not a number: " + quoted(t));
  if (t[0] == '-' && t.find_first_not_of('0', 1) != string::npos)
    fail(what + " is negative: " + quoted(t));
  long long v = 0;
  for (; k < t.size(); ++k)
    if ((v = v * 10 + (t[k] - '0')) > INT_MAX) fail(what + " is too large: " + quoted(t));
  return static_cast<int>(v);
}

void solve() {
  int h = read_size("h"), w = read_size("w");
  // g[i][k] is 1 for ink, 0 for anything else or erased. Row i holds the
  // first min(w, length) cells of its token; cells past a short row are blank
  // and not stored.
  vector<vector<int>> g;
  for (long long i = 0; i < h && w > 0; ++i) {
    string row;
    if (!(cin >> row)) fail("input ends before row " + to_string(i + 1) + " of " + to_string(h));
    g.emplace_back(min(row.size(), static_cast<size_t>(w)));
    for (size_t k = 0; k < g.back().size(); ++k) g.back()[k] = row[k] == '#';
  }
  if (string extra; cin >> extra) fail("unexpected token after the last row: " + quoted(extra));
  long long rows = static_cast<long long>(g.size()), cols = 0;
  for (auto& r : g) cols = max(cols, static_cast<long long>(r.size()));

  auto ink = [&](long long i, long long j) {
    return i >= 0 && i < rows && j >= 0 && j < static_cast<long long>(g[i].size()) && g[i][j];
  };
  const int order[2] = {1, 0};  // shapes in the order they are tried
  int cnt[2] = {0, 0};
  auto visit = [&](long long i, long long j) {
    if (!ink(i, j)) return;
    for (int s : order) {
      bool fits = true;
      for (auto [dr, dc] : shapes[s])
        if (!ink(i + dr, j + dc)) {
          fits = false;
          break;
        }
      if (!fits) continue;
      for (auto [dr, dc] : shapes[s]) g[i + dr][j + dc] = 0;
      ++cnt[s];
      return;
    }
  };
  for (long long j = 0; j < cols; ++j)
    for (long long i = 0; i < rows; ++i) visit(i, j);
  cout << cnt[0] << ' ' << cnt[1] << '\n';
}

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  solve();
}
