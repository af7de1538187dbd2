// Mutation fuzzing of cleanup_maker's arguments: every run either writes a
// well-shaped test with status 0 or stops cleanly (status 101, one line on
// stderr, nothing on stdout).
#include "fuzz.hpp"
#include "shape.hpp"

namespace {

TEST(Fuzz, ArgumentsAnswerOrStopCleanly) {
  const std::vector<std::vector<std::string>> seeds = {
      {"seed=1", "max_k=10", "max_n=5", "max_len=4", "max_c=3"},
      {"seed=1", "k=3", "max_n=6", "max_len=3", "max_c=2"},
      {"seed=12", "k=7", "max_n=1", "type=same_pref"},
      {"seed=5", "k=2", "max_n=30", "type=same_pref", "max_c=3"},
      {"seed=9", "max_k=100", "max_n=1000", "max_len=8", "max_c=40"},
      {"seed=77", "k=1", "max_n=200", "max_len=3", "max_c=300"},
      {"seed=3", "k=0", "max_n=100000", "type=same_pref", "max_c=26"},
  };
  pkg::FuzzRules rules;
  rules.reject_status = 101;
  rules.valid = [](const std::string&, const std::string& out) { return well_shaped(out); };
  pkg::FuzzStats s = pkg::fuzz_args("cleanup_maker", seeds, 300, 5, rules);
  EXPECT_GT(s.answered, 0);
  EXPECT_GT(s.rejected, 0);
  EXPECT_EQ(s.asserted, 0);
}

}  // namespace

namespace {

// The judge of answered runs must itself tell broken tests apart.
TEST(Shape, JudgesLayout) {
  const std::vector<std::pair<std::string, bool>> table = {
      {"1 2\r\ncc\r\n", true},
      {"4 3\r\nbb\r\nba\r\na\r\nbbb\r\n", true},
      {"1 0\r\na\r\n", true},
      {"1 2\ncc\n", false},               // bare line feeds
      {"1 2\r\ncc", false},               // last line unterminated
      {"2 2\r\ncc\r\n", false},           // size above the word count
      {"1 2\r\ncc\r\ndd\r\n", false},     // size below the word count
      {"2 2\r\ncc\r\ncc\r\n", false},     // duplicate words
      {"2 2\r\ncc\r\n\r\n", false},       // empty word
      {"01 2\r\ncc\r\n", false},          // leading zero
      {"1  2\r\ncc\r\n", false},          // two blanks
      {"1 -2\r\ncc\r\n", false},          // sign
      {"", false},                        // nothing
      {"0 1\r\n", false},                 // no word
      {"1 2\r\nc\rc\r\n", false},         // carriage return inside a word
      {"1 1\r\n" + std::string(300001, 'a') + "\r\n", false},  // over the budget
      {"1 1\r\n" + std::string(300000, 'a') + "\r\n", true},
  };
  for (auto& [out, want] : table) EXPECT_EQ(well_shaped(out), want) << testing::PrintToString(out.substr(0, 40));
}

}  // namespace
