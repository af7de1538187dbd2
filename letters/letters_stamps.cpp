// letters_stamps: reference solution of the letters problem.
// Counts the Q and F letters (5 x 3 stamps, upright, inside the picture, no
// shared ink) in a picture of '#' ink and '.' blank cells.
// Idea: peel letters off from the right. Scanning columns right to left and
// each column top to bottom, the first ink cell met is the top-right cell of a
// letter, because every letter further right is already erased; the cell below
// it tells Q (ink) from F (blank). Only the stamp's ink cells are erased, so
// ink of other letters lying in its blank cells stays.
// Time O(h * w), 15 stamp cells per letter; memory: the picture once.
#include <cassert>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>
using namespace std;

[[noreturn]] void fail(const string& what) {
  cerr << "letters_stamps: " << what << '\n';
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

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  int h = read_size("h"), w = read_size("w");
  // Rows of zero characters are empty tokens: with w = 0 there is nothing to read.
  vector<string> s;
  for (int i = 0; i < h && w > 0; ++i) {
    string row;
    if (!(cin >> row)) fail("input ends before row " + to_string(i + 1) + " of " + to_string(h));
    if (row.size() != static_cast<size_t>(w))
      fail("row " + to_string(i + 1) + " of " + to_string(h) + " has length " +
           to_string(row.size()) + ", expected w = " + to_string(w));
    s.push_back(move(row));
  }
  if (string extra; cin >> extra) fail("unexpected token after the last row: " + quoted(extra));

  const map<char, vector<string>> stamps = {
      {'Q', {"###", "#.#", "###", "..#", "..#"}},
      {'F', {"###", "#..", "##.", "#..", "#.."}},
  };
  map<char, int> counts;

  for (int c = w - 1; c >= 0; --c)
    for (long long i = 0; i < h; ++i) {
      if (s[i][c] != '#') continue;
      // (i, c) is the top-right cell of a letter whose box is rows i..i+4,
      // columns j..j+2.
      int j = c - 2;
      assert(i >= 0 && j >= 0 && i + 5 <= h && j + 3 <= w);
      char letter = s[i + 1][c] == '.' ? 'F' : 'Q';
      const vector<string>& stamp = stamps.at(letter);
      for (int di = 0; di < 5; ++di)
        for (int dj = 0; dj < 3; ++dj)
          if (stamp[di][dj] == '#') {
            assert(s[i + di][j + dj] == '#');
            s[i + di][j + dj] = '.';
          }
      ++counts[letter];
    }
  cout << counts['Q'] << ' ' << counts['F'] << '\n';
}
