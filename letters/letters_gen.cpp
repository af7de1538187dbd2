// letters_gen: seeded random test generator of the letters problem.
// Writes "h w" and h rows of '#' and '.': upright Q and F letters stamped
// wholly inside the picture, no two sharing an ink cell.
// Parameters (key=value arguments; a bad or unknown one stops with status 101
// before anything is written):
//   seed     required, 1 to 18446744073709551615: the state of the random source
//   h=10     rows, 0 to 100000000
//   w=10     columns, 0 to 100000000; h * w at most 100000000
//   letters=3  letters tried, 0 to 100000000; a letter that does not fit where
//            it is tried is dropped, so fewer may be placed
//   area=0   when > 0, letters = h * w / area: one letter tried per that many
//            cells (letters must then not be given)
//   q=50     percent chance that a letter is a Q (else an F), 0 to 100
//   overlap=1  1: a letter's box may cover other letters' blank cells, never
//            their ink; 0: the boxes of two letters never meet
// Idea: each letter draws its kind and one place for its top-left cell, and is
// stamped when the place is free. With overlap=1 every other letter is tried
// next to a letter already placed (at most 4 rows and 2 columns away), so
// letters often reach into each other's boxes.
// Time O(h * w + letters); memory: the picture, and with overlap=0 a box map.
// Role: generator. The same arguments give the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "args.hpp"
#include "rng.hpp"

using namespace std;

const vector<string> q_stamp = {"###", "#.#", "###", "..#", "..#"};
const vector<string> f_stamp = {"###", "#..", "##.", "#..", "#.."};

uint64_t bounded(const ArgMap& args, const string& key, uint64_t fallback, uint64_t most) {
  uint64_t v = param(args, key, fallback);
  if (v > most)
    stop("argument " + quoted(key) + " is " + to_string(v) + ", at most " + to_string(most));
  return v;
}

int main(int argc, char* argv[]) {
  ArgMap args = read_args(argc - 1, argv + 1);
  for (const auto& [key, value] : args)
    if (key != "seed" && key != "h" && key != "w" && key != "letters" && key != "q" &&
        key != "overlap" && key != "area")
      stop("unknown argument " + quoted(key));
  uint64_t seed = required(args, "seed");
  if (seed == 0) stop("argument \"seed\" is 0, must be at least 1");
  const uint64_t most = 100000000;
  uint64_t h = bounded(args, "h", 10, most), w = bounded(args, "w", 10, most);
  if (h * w > most)
    stop("picture of " + to_string(h) + " x " + to_string(w) + " cells, at most " +
         to_string(most));
  uint64_t letters = bounded(args, "letters", 3, most);
  if (uint64_t area = bounded(args, "area", 0, most); area > 0) {
    if (args.count("letters")) stop("letters and area must not both be given");
    letters = h * w / area;
  }
  uint64_t q = bounded(args, "q", 50, 100);
  bool overlap = bounded(args, "overlap", 1, 1) == 1;

  Rng rng(seed);
  // The rows as they are written: cell (i, j) is pic[i * (w + 1) + j], and
  // each row ends with a newline.
  string pic;
  for (uint64_t i = 0; i < h; ++i) pic += string(w, '.') + '\n';
  auto cell = [&](uint64_t i, uint64_t j) -> char& { return pic[i * (w + 1) + j]; };
  // With overlap=0: box[i * w + j] is 1 when the cell lies in a placed letter's box.
  vector<char> box(overlap ? 0 : h * w, 0);
  vector<pair<uint64_t, uint64_t>> placed;  // top-left cells of the letters stamped
  for (uint64_t t = 0; t < letters && h >= 5 && w >= 3; ++t) {
    const vector<string>& stamp = rng.range(0, 100) < q ? q_stamp : f_stamp;
    uint64_t i, j;
    if (overlap && !placed.empty() && rng.range(0, 2) == 0) {
      // Next to a placed letter: -4 to 4 rows and -2 to 2 columns away,
      // moved back inside the picture.
      auto [pi, pj] = placed[rng.range(0, placed.size())];
      uint64_t di = rng.range(0, 9), dj = rng.range(0, 5);
      i = min(max(pi + di, uint64_t{4}) - 4, h - 5);
      j = min(max(pj + dj, uint64_t{2}) - 2, w - 3);
    } else {
      i = rng.range(0, h - 4);
      j = rng.range(0, w - 2);
    }
    bool free = true;
    for (uint64_t di = 0; di < 5; ++di)
      for (uint64_t dj = 0; dj < 3; ++dj)
        if (overlap ? stamp[di][dj] == '#' && cell(i + di, j + dj) == '#'
                    : box[(i + di) * w + j + dj] != 0)
          free = false;
    if (!free) continue;
    for (uint64_t di = 0; di < 5; ++di)
      for (uint64_t dj = 0; dj < 3; ++dj) {
        if (stamp[di][dj] == '#') cell(i + di, j + dj) = '#';
        if (!overlap) box[(i + di) * w + j + dj] = 1;
      }
    placed.push_back({i, j});
  }

  string head = to_string(h) + " " + to_string(w) + "\n";
  fwrite(head.data(), 1, head.size(), stdout);
  fwrite(pic.data(), 1, pic.size(), stdout);
  if (fflush(stdout) != 0) stop("writing the test failed");
}
