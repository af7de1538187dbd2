// Black-box tests of cleanup_maker: the worked examples, every failed check,
// the argument rules, the large and boundary shapes, write errors, and a
// seeded comparison of whole outputs with the model of model.hpp.
#include <fcntl.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"
#include "model.hpp"
#include "shape.hpp"

namespace {

using Args = std::vector<std::string>;

// Runs the program with empty standard input. A call without stdout_path leaves the output in the
// result, where the tests compare it; FullDeviceStops passes a device path instead.
pkg::Result maker(const Args& args, const std::string& stdout_path = "") {
  return pkg::run(pkg::bin("cleanup_maker"), "", {.args = args, .timeout = 120, .stdout_path = stdout_path});
}

// A finished test: status 0, nothing on stderr, and the bytes of the model.
void expect_test(const Args& args, const std::string& expected) {
  // Callers run this in loops and over tables, so the argument list is attached to every failure
  // reported from here on.
  SCOPED_TRACE(testing::PrintToString(args));
  pkg::Result r = maker(args);
  // A fatal check leaves only this function, not the test that called it; it spares the
  // comparisons below when the run was cut off by the timeout.
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected);
}

// A failed check: status 101, empty stdout, one stderr line with the fragment.
void expect_stop(const Args& args, const std::string& fragment) {
  SCOPED_TRACE(testing::PrintToString(args));
  pkg::Result r = maker(args);
  ASSERT_FALSE(r.timed_out);
  // Checked apart from the status, so that a crash is reported as a signal and not merely as a
  // wrong exit code.
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(fragment), std::string::npos) << r.err;
  // Must come before the newline check: for an empty string find returns npos and size() - 1 wraps
  // to the same value, so an absent diagnostic would pass as one line.
  ASSERT_FALSE(r.err.empty());
  // The first line feed has to be the last byte, which rules out both a second line and an
  // unterminated one.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

// The words of a test and its first line; fails the test on a bad layout.
struct Parsed {
  std::uint64_t size = 0, k = 0;
  std::vector<std::string> words;
};
// Cuts the output at each CR LF, then reads the first line as size and k and takes the rest as
// words: "1 2\r\ncc\r\n" gives size 1, k 2 and the word "cc". Layout faults are recorded with
// non-fatal checks, because a function returning a value cannot use ASSERT. Empty output yields a
// zero Parsed, so callers must not divide by size unguarded.
Parsed parse(const std::string& out) {
  Parsed p;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "unterminated last line";
    if (end == std::string::npos) break;
    lines.push_back(out.substr(at, end - at));
    at = end + 2;
  }
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return p;
  std::istringstream first(lines[0]);
  std::string a, b, rest;
  first >> a >> b;
  // Stream extraction skips any run of blanks, so the line is rebuilt from its two fields; a
  // double blank, a trailing blank or a third field makes the two differ.
  EXPECT_EQ(lines[0], a + " " + b);
  p.size = std::stoull(a);
  p.k = std::stoull(b);
  // The round trip through a number catches spellings that stoull accepts but the generator must
  // not print: "01" parses as 1 and comes back as "1".
  EXPECT_EQ(std::to_string(p.size), a);
  EXPECT_EQ(std::to_string(p.k), b);
  p.words.assign(lines.begin() + 1, lines.end());
  EXPECT_EQ(p.words.size(), p.size);
  return p;
}

// The first seed from which a run with "k" given (so that n is the first
// draw) draws the word count `n` out of 1..max_n.
std::string seed_for_n(std::uint64_t max_n, std::uint64_t n) {
  // The search has no upper bound and ends only when some seed draws n, so n must lie in 1..max_n.
  // It starts at 1 because the program refuses seed 0. If draws spread evenly it takes about max_n
  // attempts, each needing just one draw from a fresh model generator.
  for (std::uint64_t s = 1;; ++s) {
    model::Gen g{s};
    if (g.in(1, max_n + 1) == n) return "seed=" + std::to_string(s);
  }
}

// Here k is the first draw and n the second: the expected first line holds one word and the drawn
// k = 2.
TEST(Examples, DrawnK) {
  expect_test({"seed=1", "max_k=10", "max_n=5", "max_len=4", "max_c=3"}, "1 2\r\ncc\r\n");
}

TEST(Examples, GivenK) {
  expect_test({"seed=1", "k=3", "max_n=6", "max_len=3", "max_c=2"}, "4 3\r\nbb\r\nba\r\na\r\nbbb\r\n");
  model::Outcome o = model::run({"seed=1", "k=3", "max_n=6", "max_len=3", "max_c=2"});
  // The 16 draws are one for n, a length for each of the four words, their 2 + 2 + 1 + 3 = 8
  // characters, and three for shuffling four words. A rejected duplicate would have raised the
  // count.
  EXPECT_EQ(o.draws, 16u);
}

// One argument list that must be refused. The name becomes part of the test's name, and err is a
// fragment of the diagnostic, not the whole line.
struct Failure {
  std::string name;
  Args args;
  std::string err;
};

// The largest value parse_number accepts, and the first one that overflows it. Both must stay
// above the tables, since objects of one source file are initialised in the order of their
// definitions.
const std::string max64 = "18446744073709551615", over64 = "18446744073709551616";

// Every row is expected to end in the stop whose text it quotes, so a row with several bad values
// also fixes the order of the checks. An unknown type is reported though max_len is absent. With n
// = 1082269762 the word length 300000 / n is 0, so max_c = 0 goes unreported and the length is
// blamed instead.
const std::vector<Failure> failures = {
    {"no_arguments", {}, "\"seed\" is missing"},
    {"only_plain_arguments", {"seed", "7"}, "\"seed\" is missing"},
    {"seed_missing", {"k=1", "max_n=3", "max_len=2"}, "\"seed\" is missing"},
    {"seed_key_with_blank", {" seed=7", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is missing"},
    {"seed_trailing_letter", {"seed=7x", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number: \"7x\""},
    {"seed_negative", {"seed=-7", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number"},
    {"seed_empty", {"seed=", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number: \"\""},
    {"seed_lone_plus", {"seed=+", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number"},
    {"seed_with_blank", {"seed=7 8", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number: \"7 8\""},
    {"seed_with_newline", {"seed=7\n", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number: \"7\\x0a\""},
    {"seed_overflows", {"seed=" + over64, "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number"},
    {"seed_zero", {"seed=0", "k=1", "max_n=3", "max_len=2"}, "\"seed\" must not be 0"},
    {"seed_zero_padded", {"seed=+000", "k=1", "max_n=3", "max_len=2"}, "\"seed\" must not be 0"},
    {"seed_last_is_bad", {"seed=3", "seed=x", "k=1", "max_n=3", "max_len=2"}, "\"seed\" is not a number"},
    {"max_k_missing", {"seed=1", "max_n=3", "max_len=2"}, "\"max_k\" is missing"},
    {"k_malformed_max_k_missing", {"seed=1", "k=abc", "max_n=3", "max_len=2"}, "\"max_k\" is missing"},
    {"k_negative_max_k_missing", {"seed=1", "k=-1", "max_n=3", "max_len=2"}, "\"max_k\" is missing"},
    {"max_k_malformed", {"seed=1", "max_k=1.5", "max_n=3", "max_len=2"}, "\"max_k\" is not a number"},
    {"max_k_zero", {"seed=1", "max_k=0", "max_n=3", "max_len=2"}, "\"max_k\" must be 1 to 18446744073709551614"},
    {"max_k_top", {"seed=1", "max_k=" + max64, "max_n=3", "max_len=2"}, "\"max_k\" must be 1"},
    {"max_n_missing", {"seed=1", "k=1", "max_len=2"}, "\"max_n\" is missing"},
    {"max_n_malformed", {"seed=1", "k=1", "max_n=3e2", "max_len=2"}, "\"max_n\" is not a number"},
    {"max_n_after_drawn_k", {"seed=1", "max_k=4", "max_len=2"}, "\"max_n\" is missing"},
    {"max_n_zero", {"seed=1", "k=1", "max_n=0", "max_len=2"}, "\"max_n\" must be 1 to 18446744073709551614"},
    {"max_n_top", {"seed=1", "k=1", "max_n=" + max64, "max_len=2"}, "\"max_n\" must be 1"},
    {"type_capitalised", {"seed=1", "k=1", "max_n=3", "max_len=2", "type=Default"},
     "\"type\" is \"Default\", expected \"default\""},
    {"type_empty", {"seed=1", "k=1", "max_n=3", "max_len=2", "type="}, "\"type\" is \"\", expected \"default\""},
    {"type_trailing_blank", {"seed=1", "k=1", "max_n=3", "type=same_pref "}, "\"type\" is \"same_pref \""},
    {"type_upper_same_pref", {"seed=1", "k=1", "max_n=3", "type=SAME_PREF"}, "\"type\" is \"SAME_PREF\""},
    {"type_checked_before_max_len", {"seed=1", "k=1", "max_n=3", "type=other"}, "\"type\" is \"other\""},
    {"max_len_missing", {"seed=1", "k=1", "max_n=3"}, "\"max_len\" is missing"},
    {"max_len_missing_type_default", {"seed=1", "k=1", "max_n=3", "type=default"}, "\"max_len\" is missing"},
    {"max_len_malformed", {"seed=1", "k=1", "max_n=3", "max_len=two"}, "\"max_len\" is not a number"},
    {"max_len_zero", {"seed=1", "k=1", "max_n=3", "max_len=0"}, "\"max_len\" is 0"},
    {"max_c_zero_default", {"seed=1", "k=1", "max_n=3", "max_len=5", "max_c=0"}, "\"max_c\" is 0"},
    {"max_c_zero_same_pref", {"seed=1", "k=1", "max_n=3", "max_c=0", "type=same_pref"}, "\"max_c\" is 0"},
    // seed 1 draws n = 1082269762 out of 1..2^64-2.
    {"same_pref_n_above_budget", {"seed=1", "k=1", "max_n=18446744073709551614", "type=same_pref"}, "above 300000"},
    {"same_pref_n_above_budget_before_max_c",
     {"seed=1", "k=1", "max_n=18446744073709551614", "type=same_pref", "max_c=0"},
     "above 300000"},
    {"not_utf8_default", {"seed=1", "k=1", "max_n=5", "max_len=5", "max_c=200"}, "not well-formed UTF-8"},
    {"not_utf8_lone_continuation_same_pref", {"seed=1", "k=1", "max_n=1", "max_c=100", "type=same_pref"},
     "not well-formed UTF-8"},
};

// Found by GoogleTest through the namespace of Failure; failing cases are then shown by row name
// instead of by the bytes of the struct.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class Stops : public testing::TestWithParam<Failure> {};
TEST_P(Stops, Table) {
  expect_stop(GetParam().args, GetParam().err);
  // The model has to refuse the same lists, because the property test relies on its stopped flag
  // to decide what the program should do.
  EXPECT_TRUE(model::run(GetParam().args).stopped);
}
// Cases are named after their rows, so names must be unique within a table and keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cleanup, Stops, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<Failure>& i) { return i.param.name; });

// Argument lists that must give the same test as a reference list.
struct Same {
  // The args list is the spelling under test, and like is the plain list it must be equivalent to.
  std::string name;
  Args args, like;
};

// Each row exercises one rule of reading arguments. Malformed values are harmless only where they
// are not needed: max_k = zz is not parsed once k is a number, and max_len = x is not looked up
// for same_pref. A malformed k or max_c instead counts as absent, while "=x" merely fills an empty
// key.
const std::vector<Same> sames = {
    {"seed_plus", {"seed=+7", "k=2", "max_n=9", "max_len=4"}, {"seed=7", "k=2", "max_n=9", "max_len=4"}},
    {"seed_leading_zeros", {"seed=007", "k=2", "max_n=9", "max_len=4"}, {"seed=7", "k=2", "max_n=9", "max_len=4"}},
    {"last_seed_wins", {"seed=3", "k=2", "max_n=9", "max_len=4", "seed=4"}, {"seed=4", "k=2", "max_n=9", "max_len=4"}},
    {"value_ends_at_second_equals", {"seed=5=9", "k=2", "max_n=9", "max_len=4"}, {"seed=5", "k=2", "max_n=9", "max_len=4"}},
    {"malformed_k_is_drawn", {"seed=8", "k=abc", "max_k=10", "max_n=9", "max_len=4"}, {"seed=8", "max_k=10", "max_n=9", "max_len=4"}},
    {"empty_k_is_drawn", {"seed=8", "k=", "max_k=10", "max_n=9", "max_len=4"}, {"seed=8", "max_k=10", "max_n=9", "max_len=4"}},
    {"malformed_max_c_is_26", {"seed=9", "k=1", "max_n=30", "max_len=3", "max_c=z"}, {"seed=9", "k=1", "max_n=30", "max_len=3", "max_c=26"}},
    {"absent_max_c_is_26", {"seed=9", "k=1", "max_n=30", "max_len=3"}, {"seed=9", "k=1", "max_n=30", "max_len=3", "max_c=26"}},
    {"unknown_keys_and_plain_words", {"seed=9", "colour=red", "k=1", "plain", "max_n=30", "=x", "max_len=3"},
     {"seed=9", "k=1", "max_n=30", "max_len=3"}},
    {"order_free", {"max_len=3", "max_n=30", "k=1", "seed=9"}, {"seed=9", "k=1", "max_n=30", "max_len=3"}},
    {"type_default_explicit", {"seed=9", "k=1", "max_n=30", "max_len=3", "type=default"}, {"seed=9", "k=1", "max_n=30", "max_len=3"}},
    {"max_k_ignored_when_k_given", {"seed=9", "k=1", "max_k=zz", "max_n=30", "max_len=3"}, {"seed=9", "k=1", "max_n=30", "max_len=3"}},
    {"max_len_ignored_for_same_pref", {"seed=9", "k=1", "max_n=30", "max_len=x", "type=same_pref"},
     {"seed=9", "k=1", "max_n=30", "type=same_pref"}},
};

void PrintTo(const Same& s, std::ostream* os) { *os << s.name; }

class SameTest : public testing::TestWithParam<Same> {};
TEST_P(SameTest, Table) {
  pkg::Result a = maker(GetParam().args), b = maker(GetParam().like);
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(b.status, 0) << b.err;
  // Two runs failing alike would both print nothing and compare equal, so empty output is excluded
  // first.
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  // The model gets the reference list, so its answer does not depend on how it reads the unusual
  // spelling.
  EXPECT_EQ(a.out, model::run(GetParam().like).out);
}
INSTANTIATE_TEST_SUITE_P(Cleanup, SameTest, testing::ValuesIn(sames),
                         [](const testing::TestParamInfo<Same>& i) { return i.param.name; });

// The lower limit of 1 applies to max_k when k is drawn; a given k is printed as it stands, zero
// included.
TEST(Arguments, KZeroIsPrintedAndNotDrawn) {
  Args args = {"seed=1", "k=0", "max_n=6", "max_len=3", "max_c=2"};
  pkg::Result r = maker(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), std::to_string(parse(r.out).size) + " 0");
  // The same words as with k=3: k is not a draw either way.
  std::string with3 = maker({"seed=1", "k=3", "max_n=6", "max_len=3", "max_c=2"}).out;
  // Compares everything from the end of the first line onwards, which leaves out just the size and
  // k.
  EXPECT_EQ(r.out.substr(r.out.find("\r\n")), with3.substr(with3.find("\r\n")));
  EXPECT_EQ(r.out, model::run(args).out);
}

TEST(Arguments, GivenKRemovesTheFirstDraw) {
  std::string drawn = maker({"seed=1", "max_k=10", "max_n=5", "max_len=4", "max_c=3"}).out;
  // The given k equals the value the other run draws, so the first lines could agree on k. The
  // outputs differ because n now takes the draw that k would have used, which moves every later
  // draw forward by one.
  std::string given = maker({"seed=1", "k=2", "max_n=5", "max_len=4", "max_c=3"}).out;
  EXPECT_EQ(drawn, "1 2\r\ncc\r\n");
  EXPECT_NE(given, drawn);
  EXPECT_EQ(given, model::run({"seed=1", "k=2", "max_n=5", "max_len=4", "max_c=3"}).out);
}

TEST(Arguments, LargestKAndSeed) {
  // A given k may be 2^64-1, but max_k stops one lower: the draw uses max_k + 1 as its exclusive
  // bound, and that sum would wrap to 0.
  for (Args args : {Args{"seed=" + max64, "k=" + max64, "max_n=4", "max_len=3"},
                    Args{"seed=3", "max_k=18446744073709551614", "max_n=4", "max_len=3"}}) {
    model::Outcome o = model::run(args);
    ASSERT_FALSE(o.stopped);
    expect_test(args, o.out);
  }
}

TEST(Arguments, MaxNBelowTopIsAccepted) {
  // n is huge; two one-letter words exist, then 100 duplicates end it.
  Args args = {"seed=1", "k=1", "max_n=18446744073709551614", "max_len=1", "max_c=2"};
  pkg::Result r = maker(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, model::run(args).out);
  EXPECT_EQ(parse(r.out).size, 2u);
}

// The program's own name takes part in the map: a link named "seed=5" runs
// with seed 5, and later arguments still override it.
TEST(Arguments, ProgramNameIsAnArgument) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("cleanup_argv0_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::create_symlink(pkg::bin("cleanup_maker"), dir / "seed=5");
  fs::path back = fs::current_path();
  // The program must be started by its bare name. With a directory in front, the text before "="
  // would be the whole path up to "seed", and the key would no longer match.
  fs::current_path(dir);
  pkg::Result own = pkg::run("seed=5", "", {.args = {"k=1", "max_n=9", "max_len=4"}});
  pkg::Result overridden = pkg::run("seed=5", "", {.args = {"k=1", "max_n=9", "max_len=4", "seed=6"}});
  // The working directory belongs to the whole process, so it is restored before the temporary one
  // is removed and before maker starts the program again.
  fs::current_path(back);
  fs::remove_all(dir);
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out, maker({"seed=5", "k=1", "max_n=9", "max_len=4"}).out);
  EXPECT_EQ(overridden.out, maker({"seed=6", "k=1", "max_n=9", "max_len=4"}).out);
  EXPECT_NE(own.out, overridden.out);
}

TEST(Shapes, SamePrefSingleWord) {
  Args args = {"seed=12", "k=7", "max_n=1", "type=same_pref"};
  pkg::Result r = maker(args);
  ASSERT_EQ(r.status, 0) << r.err;
  Parsed p = parse(r.out);
  ASSERT_EQ(p.size, 1u);
  EXPECT_EQ(p.k, 7u);
  EXPECT_EQ(p.words[0].size(), 300000u);
  model::Outcome o = model::run(args);
  // The 20 draws of the tail are ten changes with two draws each, a position and a character. The
  // draw for n counts even though max_n = 1 leaves it a single possible value.
  EXPECT_EQ(o.draws, 1u + 300000u + 20u);  // n, base_word, the changes; no shuffle
  EXPECT_EQ(r.out, o.out);
}

TEST(Shapes, SamePrefWordsShareAllButTheTail) {
  // These limits keep n at 30000 or less, so words have at least 300000 / 30000 = 10 characters
  // and the changing tail is ten long. At exactly 30000 words the common prefix would be empty.
  for (std::uint64_t max_n : {2u, 7u, 100u, 1000u, 30000u}) {
    Args args = {"seed=" + std::to_string(max_n), "k=1", "max_n=" + std::to_string(max_n), "type=same_pref", "max_c=5"};
    pkg::Result r = maker(args);
    ASSERT_EQ(r.status, 0) << r.err;
    Parsed p = parse(r.out);
    // parse returns size 0 for a bad layout, hence the guard against dividing by zero.
    std::uint64_t len = 300000 / (p.size ? p.size : 1), tail = std::min<std::uint64_t>(len, 10);
    std::set<std::string> distinct(p.words.begin(), p.words.end());
    EXPECT_EQ(distinct.size(), p.size);
    for (auto& w : p.words) {
      ASSERT_EQ(w.size(), len);
      EXPECT_EQ(w.substr(0, len - tail), p.words[0].substr(0, len - tail));
    }
    EXPECT_EQ(r.out, model::run(args).out);
  }
}

// Long words use the budget of 300000 characters exactly; with short words
// the last few characters may stay unused once every short word exists and
// 100 duplicates in a row end construction.
TEST(Shapes, DefaultKeepsTheBudget) {
  struct Budget {
    Args args;
    // The least total is the whole budget for the long words, because each length limit shrinks to
    // what is left and the last word can fill it. For words of up to six letters it allows 100
    // unused characters.
    std::uint64_t max_len, least_total;
  };
  for (const Budget& b : {Budget{{"seed=4", "k=1", "max_n=18446744073709551614", "max_len=300000"}, 300000, 300000},
                          Budget{{"seed=11", "k=5", "max_n=1000000", "max_len=6"}, 6, 299900}}) {
    SCOPED_TRACE(testing::PrintToString(b.args));
    pkg::Result r = maker(b.args);
    ASSERT_EQ(r.status, 0) << r.err;
    Parsed p = parse(r.out);
    std::uint64_t total = 0;
    for (auto& w : p.words) {
      EXPECT_TRUE(w.size() >= 1 && w.size() <= b.max_len);
      total += w.size();
    }
    EXPECT_LE(total, 300000u);
    EXPECT_GE(total, b.least_total);
    EXPECT_GT(p.size, 1u);
    EXPECT_EQ(r.out, model::run(b.args).out);
  }
}

// With max_len 1 and max_c 2 only "a" and "b" exist; after both, 100
// duplicates in a row end construction.
TEST(Shapes, HundredDuplicatesEndConstruction) {
  for (int s = 1; s <= 5; ++s) {
    Args args = {"seed=" + std::to_string(s), "k=4", "max_n=50", "max_len=1", "max_c=2"};
    model::Outcome o = model::run(args);
    ASSERT_FALSE(o.stopped);
    expect_test(args, o.out);
    Parsed p = parse(o.out);
    // n itself is drawn from 1..50 and may be 1, in which case a single word is correct; only a
    // two-word output has an order to check.
    if (p.size == 2) {
      EXPECT_TRUE(o.out == "2 4\r\na\r\nb\r\n" || o.out == "2 4\r\nb\r\na\r\n") << o.out;
    }
  }
  // max_c 1: the second candidate is already a duplicate; k, n, one word of
  // one letter (two draws), 100 duplicates of two draws each.
  Args one = {"seed=3", "k=4", "max_n=50", "max_len=1", "max_c=1"};
  model::Outcome o = model::run(one);
  EXPECT_EQ(o.out, "1 4\r\na\r\n");
  EXPECT_EQ(o.draws, 1u + 2u + 200u);
  expect_test(one, o.out);
}

// Words of bytes above 127 are ordered as unsigned bytes before the shuffle,
// which decides the output.
TEST(Shapes, HighBytesOrderAsUnsigned) {
  int found = 0;
  // With max_c = 130 the bytes run from 97 to 226, and many seeds end in ill-formed text. The
  // model screens the seeds, and the program is started only for those that qualify.
  for (std::uint64_t s = 1; s < 200000 && found < 5; ++s) {
    Args args = {"seed=" + std::to_string(s), "k=1", "max_n=6", "max_len=2", "max_c=130"};
    model::Outcome o = model::run(args);
    // Looks for the first byte of a two-byte character. Compared as signed char it would sort
    // before "a", changing the list that the shuffle starts from; outputs with fewer than three
    // words are passed over.
    if (o.stopped || o.out.find_first_of("\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xcb\xcc\xcd\xce\xcf\xd0") == std::string::npos ||
        parse(o.out).size < 3)
      continue;
    ++found;
    expect_test(args, o.out);
  }
  // Without this count the test would pass even if no seed had qualified.
  EXPECT_EQ(found, 5);
}

// max_c above 256 repeats byte values: (97 + c) mod 256.
TEST(Shapes, AlphabetAbove256Wraps) {
  int found = 0;
  for (std::uint64_t s = 1; s < 100000 && found < 3; ++s) {
    // The index 256 gives 97 again, the same letter as index 0, and index 159 gives byte 0.
    // One-byte words are well-formed only below 128, so the model again picks the seeds that
    // finish.
    Args args = {"seed=" + std::to_string(s), "k=1", "max_n=4", "max_len=1", "max_c=1000"};
    model::Outcome o = model::run(args);
    if (o.stopped || parse(o.out).size < 3) continue;
    ++found;
    expect_test(args, o.out);
  }
  EXPECT_EQ(found, 3);
}

// same_pref reaches (distinct byte values) ^ tail_window words at most; one
// more than that stops before anything is written, exactly that many runs.
struct Reach {
  // The field n is the exact word count wanted, and runs tells whether that many distinct words
  // exist.
  std::string name;
  std::uint64_t n, max_c;
  bool runs;
};

// The rows sit on both sides of the limit. For n = 1024 the words have 300000 / 1024 = 292
// characters, ten of them changing, and two letters give 2^10 = 1024 tails, just enough. For 1025
// the length is still 292, so one word is lacking.
const std::vector<Reach> reaches = {
    {"window_10_all_tails", 1024, 2, true},  // word length 292
    {"window_10_one_too_many", 1025, 2, false},
    {"window_4_all_tails", 65536, 16, true},  // 16^4, word length 4
    {"window_4_one_too_many", 65537, 16, false},
    {"window_1_letters", 150001, 26, false},  // word length 1: 26 words
    {"window_1_all_bytes", 150001, 300, false},
    {"window_2_wrapping_alphabet", 100001, 100000, false},  // at most 256^2
    // 44 and 60 values, but only the 31 below 128 can form a well-formed
    // word: 31^3 = 29791 < n <= 44^3 or 60^3.
    {"window_3_not_utf8_44", 85184, 44, false},
    {"window_3_not_utf8_60", 80000, 60, false},
};

void PrintTo(const Reach& r, std::ostream* os) { *os << r.name; }

class Reachable : public testing::TestWithParam<Reach> {};
TEST_P(Reachable, Table) {
  const Reach& c = GetParam();
  // max_n alone only bounds n, so the seed is chosen to draw the top of the range; since k is
  // given, n is the first draw.
  Args args = {seed_for_n(c.n, c.n), "k=1", "max_n=" + std::to_string(c.n), "type=same_pref",
               "max_c=" + std::to_string(c.max_c)};
  if (!c.runs) {
    expect_stop(args, "reachable");
    return;
  }
  pkg::Result r = maker(args);
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.status, 0) << r.err;
  Parsed p = parse(r.out);
  ASSERT_EQ(p.size, c.n);
  // Every tail over the alphabet occurs once.
  std::uint64_t len = 300000 / c.n, window = std::min<std::uint64_t>(len, 10);
  std::set<std::string> tails;
  for (auto& w : p.words) {
    ASSERT_EQ(w.size(), len);
    EXPECT_EQ(w.substr(0, len - window), p.words[0].substr(0, len - window));
    // The rows that run use at most 16 letters, so the bound 'a' + 16 = 113 fits in a char whether
    // or not it is signed.
    for (char ch : w) EXPECT_TRUE(ch >= 'a' && ch < static_cast<char>('a' + c.max_c));
    tails.insert(w.substr(len - window));
  }
  EXPECT_EQ(tails.size(), c.n);
  // The byte-for-byte model is too slow for the 292-byte words of collecting
  // all 1024 tails (millions of candidates); the short words are compared.
  if (len < 10) {
    EXPECT_EQ(r.out, model::run(args).out);
  }
}
INSTANTIATE_TEST_SUITE_P(Cleanup, Reachable, testing::ValuesIn(reaches),
                         [](const testing::TestParamInfo<Reach>& i) { return i.param.name; });

TEST(Output, FullDeviceStops) {
  // The two lists fail at different places. The short test fits in the program's 8192-byte buffer
  // and fails at the final flush; the word of 300000 characters does not fit and fails while being
  // written. Both messages end in the fragment checked here.
  for (Args args : {Args{"seed=1", "k=3", "max_n=6", "max_len=3", "max_c=2"},
                    Args{"seed=12", "k=7", "max_n=1", "type=same_pref"}}) {
    pkg::Result r = maker(args, "/dev/full");
    EXPECT_EQ(r.status, 101);
    EXPECT_NE(r.err.find("standard output failed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// A reader that closes the pipe early: the failed write stops with 101.
TEST(Output, ClosedPipeStops) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The read end is closed before the fork, so neither process holds a reader and the child's
  // first write to the pipe must fail.
  close(fds[0]);
  std::string path = pkg::bin("cleanup_maker");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An ignored signal stays ignored across exec. Unless the default is restored here, the run
    // would not show whether the program itself guards against SIGPIPE.
    signal(SIGPIPE, SIG_DFL);  // as from a shell; the harness ignores it in this process
    dup2(fds[1], 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execl(path.c_str(), path.c_str(), "seed=12", "k=7", "max_n=1", "type=same_pref", static_cast<char*>(nullptr));
    // Reached only if exec failed; 127 then differs from the expected 101. _exit skips the exit
    // handlers and the stdio buffers copied from the test process.
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 101);
  }
}

// Random argument lists, mostly valid: the program and the model agree byte
// for byte (or both stop), the output parses and keeps its bounds, and a
// second run gives the same bytes.
Args random_args(pkg::Rand& rnd) {
  // Builds one list from independent choices. Leaving out both k and max_k, or drawing a zero seed
  // or a bad type, yields lists that must be refused, so both outcomes are covered.
  Args a;
  auto num = [&](long long lo, long long hi) { return std::to_string(rnd.range(lo, hi)); };
  // Setting the lowest bit keeps a random seed from being 0, so that a zero seed comes only from
  // the deliberate branch.
  a.push_back("seed=" + (rnd.chance(5) ? std::string("0") : std::to_string(rnd.next() | 1)));
  if (rnd.chance(60)) a.push_back("k=" + (rnd.chance(10) ? std::string("x") : num(0, 1000000)));
  if (rnd.chance(60)) a.push_back("max_k=" + (rnd.chance(5) ? std::string("0") : num(1, 1000000000)));
  if (rnd.chance(97)) a.push_back("max_n=" + (rnd.chance(10) ? num(1, 400000) : num(1, 40)));
  if (rnd.chance(70)) {
    // The sizes lie around changes in behaviour: 31 ends at byte 127, 32 adds the first byte above
    // ASCII, 256 covers every byte value and 300 wraps. "z" falls back to 26, and 0 is refused
    // once a character is needed.
    const std::vector<std::string> cs = {"1", "2", "3", "26", "27", "31", "32", "40", "130", "256", "300", "z", "0"};
    a.push_back("max_c=" + cs[static_cast<size_t>(rnd.range(0, static_cast<long long>(cs.size()) - 1))]);
  }
  bool same = rnd.chance(40);
  if (same || rnd.chance(30)) a.push_back(std::string("type=") + (same ? "same_pref" : rnd.chance(90) ? "default" : "bad"));
  // Type default needs max_len, so it is always given there; for same_pref it appears now and then
  // as an argument to be ignored.
  if (!same || rnd.chance(20)) a.push_back("max_len=" + (rnd.chance(10) ? num(0, 300000) : num(1, 12)));
  if (rnd.chance(10)) a.push_back("other=1");
  // A Fisher-Yates shuffle from the end. Each key occurs at most once in the list, so the order
  // must not affect the result.
  for (size_t i = a.size(); i > 1; --i) std::swap(a[i - 1], a[static_cast<size_t>(rnd.range(0, static_cast<long long>(i) - 1))]);
  return a;
}

TEST(Property, AgreesWithModelAndRepeats) {
  // The fixed seed makes each execution of the test try the same 120 lists, so a failure can be
  // reproduced.
  pkg::Rand rnd(20261220);
  int finished = 0;
  for (int round = 0; round < 120; ++round) {
    Args args = random_args(rnd);
    SCOPED_TRACE(testing::PrintToString(args));
    model::Outcome o = model::run(args);
    pkg::Result r = maker(args), again = maker(args);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, again.out);
    EXPECT_EQ(r.status, again.status);
    // For a refused list only the status and the empty output are compared; the wording of the
    // diagnostics is covered by the failures table.
    if (o.stopped) {
      EXPECT_EQ(r.status, 101);
      EXPECT_EQ(r.out, "");
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out, o.out);
    EXPECT_TRUE(well_shaped(r.out));
    ++finished;
    Parsed p = parse(r.out);
    std::set<std::string> distinct(p.words.begin(), p.words.end());
    EXPECT_EQ(distinct.size(), p.size);
    std::uint64_t total = 0;
    for (auto& w : p.words) {
      EXPECT_FALSE(w.empty());
      total += w.size();
    }
    EXPECT_LE(total, 300000u);
  }
  // More than a third of the 120 lists must finish, or the comparison of outputs would rest on too
  // few runs.
  EXPECT_GT(finished, 40);
}

}  // namespace
