// Shared pieces of the letters tests: the two stamps, the input text of a
// picture, the shape-erasing scan written out on a full grid, and pictures of
// randomly stamped letters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "harness.hpp"

namespace letters {

const std::vector<std::string> programs = {"letters_stamps", "letters_erase", "letters_wa2",
                                           "letters_wa3"};
const std::vector<std::string> q_stamp = {"###", "#.#", "###", "..#", "..#"};
const std::vector<std::string> f_stamp = {"###", "#..", "##.", "#..", "#.."};

inline std::string picture(int h, int w, const std::vector<std::string>& rows) {
  std::string in = std::to_string(h) + " " + std::to_string(w) + "\n";
  for (const auto& r : rows) in += r + "\n";
  return in;
}

// The shape-erasing scan as described, on a full h x w grid of 0/1 cells in
// which cells past a short row and rows past the given ones are blank.
inline std::string erase_model(int h, int w, const std::vector<std::string>& rows, bool rows_first,
                               bool q_first) {
  const std::vector<std::vector<std::pair<int, int>>> shapes = {
      {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {4, 2}},
      {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}},
  };
  std::vector<std::vector<int>> g(h, std::vector<int>(w, 0));
  for (int i = 0; i < h && i < static_cast<int>(rows.size()); ++i)
    for (int k = 0; k < w && k < static_cast<int>(rows[i].size()); ++k) g[i][k] = rows[i][k] == '#';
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

inline std::string model_answer(const std::string& program, int h, int w,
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

inline Stamped stamp_random(pkg::Rand& rnd, int max_h, int max_w) {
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

}  // namespace letters
