// Seeded and exhaustive tests of the letters programs: pictures of stamped
// letters whose counts are known, and the shape-erasing programs against
// their scan written out on a full grid.
#include <algorithm>
#include <string>
#include <vector>

#include "harness.hpp"
#include "letters_pictures.hpp"

namespace {

using namespace letters;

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

// Every set of letters without shared ink that fits a 9 x 6 picture, which
// holds the letters' top-left cells at every offset from one another: the
// sets give different pictures, and letters_stamps and letters_erase count
// each one exactly.
TEST(Letters, EveryStampingOfASmallPicture) {
  const int h = 9, w = 6;
  struct Letter {
    std::vector<std::pair<int, int>> ink;
    bool q;
  };
  std::vector<Letter> letters;
  for (const auto* stamp : {&q_stamp, &f_stamp})
    for (int i = 0; i + 5 <= h; ++i)
      for (int j = 0; j + 3 <= w; ++j) {
        Letter l{{}, stamp == &q_stamp};
        for (int di = 0; di < 5; ++di)
          for (int dj = 0; dj < 3; ++dj)
            if ((*stamp)[di][dj] == '#') l.ink.push_back({i + di, j + dj});
        letters.push_back(l);
      }
  std::vector<std::pair<std::vector<std::string>, std::string>> all;  // picture, counts
  std::vector<std::string> rows(h, std::string(w, '.'));
  auto place = [&](auto&& self, size_t k, int q, int f) -> void {
    if (k == letters.size()) {
      all.push_back({rows, std::to_string(q) + " " + std::to_string(f) + "\n"});
      return;
    }
    self(self, k + 1, q, f);
    const Letter& l = letters[k];
    if (std::any_of(l.ink.begin(), l.ink.end(),
                    [&](auto c) { return rows[c.first][c.second] == '#'; }))
      return;
    for (auto [r, c] : l.ink) rows[r][c] = '#';
    self(self, k + 1, q + l.q, f + !l.q);
    for (auto [r, c] : l.ink) rows[r][c] = '.';
  };
  place(place, 0, 0, 0);
  ASSERT_EQ(all.size(), 269u);
  std::vector<std::vector<std::string>> distinct;
  for (const auto& [p, counts] : all) distinct.push_back(p);
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (const auto& [p, counts] : all)
    for (const auto& program : {"letters_stamps", "letters_erase"}) {
      pkg::Result r = pkg::run(pkg::bin(program), picture(h, w, p));
      ASSERT_EQ(r.out, counts) << program << "\n" << picture(h, w, p) << r.err;
    }
}

// Any ink at all, rows of any length (none when w = 0): the erasing programs
// against their scan on the full grid.
TEST(Letters, RandomInkErasingAgainstFullGrid) {
  pkg::Rand rnd(7031);
  for (int round = 0; round < 100; ++round) {
    int h = static_cast<int>(rnd.range(0, 14)), w = static_cast<int>(rnd.range(0, 14));
    int density = static_cast<int>(rnd.range(30, 95));
    bool ragged = rnd.chance(30);
    std::vector<std::string> rows;
    for (int i = 0; i < (w > 0 ? h : 0); ++i) {
      int len = ragged ? static_cast<int>(rnd.range(1, w + 3)) : w;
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
}  // namespace
