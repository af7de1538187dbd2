// Tests of the declaration reader: every problem folder's package.txt reads
// and agrees with its CMake list; a fixture problem shows each rejection with
// its file, line and reason; placeholders, quick limits and growth sizes; a
// test's seed from its name, so that its call is its line's alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "problems.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// A problem folder "toy" in a fresh temp folder: a limits header, three
// programs and the given package.txt.
fs::path toy(const string& declaration) {
  static int count = 0;
  fs::path root = fs::temp_directory_path() / ("pkg_problems_test_" + std::to_string(getpid()) + "_" + std::to_string(++count));
  fs::remove_all(root);
  fs::create_directories(root / "toy");
  auto write = [&](const string& name, const string& text) { std::ofstream(root / "toy" / name) << text; };
  write("toy_limits.hpp", "constexpr long long max_n = 1000;\nconstexpr long long max_a = 50;\n");
  for (auto p : {"toy_main.cpp", "toy_slow.cpp", "toy_gen.cpp", "toy_validate.cpp"}) write(p, "int main() {}\n");
  write("toy_py.py", "print(1)\n");
  fs::create_directories(root / "toy" / "tests");
  for (auto f : {"tests/bad.in", "tests/two.in", "tests/near.out", "tests/far.out"}) write(f, "1\n");
  fs::create_directories(root / "toy" / "examples");
  for (auto f : {"examples/a.in", "examples/b.in", "examples/c.in"}) write(f, "1\n");
  write("package.txt", declaration);
  return root;
}

const string base =
    "accepted: toy_main\n"
    "reference: toy_main\n"
    "generator: toy_gen\n"
    "validator: toy_validate\n";

}  // namespace

TEST(Declaration, EveryProblemReadsAndMatchesItsCMakeList) {
  std::map<string, vector<string>> built;
  std::ifstream in(PKG_PROGRAM_LIST);
  // The list is whitespace-separated pairs of problem and program, one pair per turn. A list that
  // cannot be opened leaves the map empty, which the comparison of folders below then reports.
  for (string problem, program; in >> problem >> program;) built[problem].push_back(program);
  // The build configures exactly the folders the check finds.
  vector<string> folders = pkg::problem_folders(PKG_SOURCE_DIR), configured;
  // A std::map is walked in key order, so this list comes out sorted by name, the order
  // problem_folders promises. The two can then be compared as they are.
  for (auto& [problem, programs] : built) configured.push_back(problem);
  EXPECT_EQ(folders, configured);
  // A floor, so that the test cannot pass on two empty lists, with the loop below checking
  // nothing.
  EXPECT_GE(folders.size(), 8u);
  for (auto& name : folders) {
    pkg::Problem pb = pkg::read_problem(PKG_SOURCE_DIR, name);
    // For a folder missing from the list, built[name] adds an empty entry, and the programs it
    // declares for CMake to build show up as messages here. The checks do not stop the loop, so
    // one run shows the faults of all the folders it can read.
    EXPECT_EQ(pkg::compare_with_build(pb, built[name]), vector<string>{}) << name;
    EXPECT_FALSE(pkg::plan(pb, false).empty()) << name;
  }
}

// A problem is a top-level folder holding package.txt, and nothing else is.
TEST(Folders, AreTheTopLevelFoldersHoldingADeclaration) {
  fs::path root = toy(base);
  // Each folder is a different near miss or hit: beta holds a declaration, alpha holds one only a
  // level deeper, empty has none, and gamma gets a folder named package.txt. The folders come
  // first because the streams on the next line create none.
  for (auto d : {"beta", "alpha/deeper", "empty", "gamma"}) fs::create_directories(root / d);
  for (auto f : {"beta/package.txt", "alpha/deeper/package.txt", "package.txt"}) std::ofstream(root / f) << base;
  fs::create_directories(root / "gamma" / "package.txt");  // a folder of that name declares nothing
  EXPECT_EQ(pkg::problem_folders(root), (vector<string>{"beta", "toy"}));
  // A source folder that does not exist gives an empty list, not an exception.
  EXPECT_EQ(pkg::problem_folders(root / "none"), vector<string>{});
}

TEST(Declaration, NamesItsSourceOrLeavesItToTheContest) {
  EXPECT_EQ(pkg::read_problem(toy(base), "toy").source, "");
  // Blanks around the value are trimmed, while the comma and the single spaces inside it stay.
  EXPECT_EQ(pkg::read_problem(toy(base + "source:   Spring Cup 2027, day 2  \n"), "toy").source, "Spring Cup 2027, day 2");
}

// The title is the statement template's \problemname, read once with the
// declaration; none without limits, or when the template names none.
TEST(Declaration, TakesItsTitleFromTheStatement) {
  fs::path root = toy(base);
  EXPECT_EQ(pkg::read_problem(root, "toy").title, "");  // no template
  std::ofstream(root / "toy" / "statement.en.tex") << "\\problemname{Toy Story 2}\nAt most $@max_n@$ toys.\n";
  EXPECT_EQ(pkg::read_problem(root, "toy").title, "Toy Story 2");
  std::ofstream(root / "toy" / "statement.en.tex") << "No name here.\n";
  EXPECT_EQ(pkg::read_problem(root, "toy").title, "");
  std::ofstream(root / "toy" / "statement.en.tex") << "\\problemname{Toy}\n";
  fs::remove(root / "toy" / "toy_limits.hpp");
  EXPECT_EQ(pkg::read_problem(root, "toy").title, "");  // no limits: no statement is written
}

TEST(Declaration, ReadsTestsPlaceholdersQuickLimitsAndGrowth) {
  fs::path root = toy(base +
                      "time_limit_exceeded: toy_slow\n"
                      "# a comment\n\n"
                      "test small \"a small one\": n=3 max_a=5\n"
                      "test largest \"as large as allowed\": n=@max_n@ max_a=@max_a@ note=a=b\n"
                      "quick: max_n=10\n"
                      "growth: key=n from=4 to=40 step=x2 programs=toy_main,toy_slow\n"
                      "growth_call: n=@size@ max_a=@size@0\n"
                      "quick growth: to=8\n"
                      "probe: n=1..20 max_a=7\n"
                      "probe: n=0..3\n");
  pkg::Problem pb = pkg::read_problem(root, "toy");
  ASSERT_EQ(pb.probes.size(), 2u);
  ASSERT_EQ(pb.probes[0].size(), 2u);
  EXPECT_EQ(pb.probes[0][0].key, "n");
  EXPECT_EQ(pb.probes[0][0].lo, 1);
  EXPECT_EQ(pb.probes[0][0].hi, 20);
  EXPECT_EQ(pb.probes[0][1].key, "max_a");
  EXPECT_EQ(pb.probes[0][1].lo, 7);
  EXPECT_EQ(pb.probes[0][1].hi, 7);
  EXPECT_EQ(pb.probes[1][0].lo, 0);
  ASSERT_EQ(pb.submissions.size(), 2u);
  EXPECT_EQ(pb.submissions[1].folder, pkg::Folder::time_limit_exceeded);
  auto full = pkg::plan(pb, false), quick = pkg::plan(pb, true);
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[0].what, "a small one");
  EXPECT_EQ(full[0].args, (vector<string>{"seed=1534221428", "n=3", "max_a=5"}));
  EXPECT_EQ(full[1].args, (vector<string>{"seed=1443745976", "n=1000", "max_a=50", "note=a=b"}));
  EXPECT_EQ(quick[1].args, (vector<string>{"seed=1443745976", "n=10", "max_a=50", "note=a=b"}));
  auto g = pkg::series(pb, false), q = pkg::series(pb, true);
  ASSERT_TRUE(g && q);
  EXPECT_EQ(g->sizes, (vector<long long>{4, 8, 16, 32}));
  EXPECT_EQ(q->sizes, (vector<long long>{4, 8}));
  EXPECT_EQ(g->args(16), (vector<string>{"n=16", "max_a=160"}));
  EXPECT_FALSE(g->exponential);
  fs::remove_all(root);
}

// A test's seed is FNV-1a 64 of its name, h, as h mod (2^31 - 1) + 1; the
// values below are that rule worked out by hand ("a": h = 0xaf63dc4c8601ec8c).
TEST(Seeds, FollowTheNameByTheRule) {
  // For "a" the sum can be done by halves. Modulo 2^31 - 1, 2^32 is 2, so h becomes 2 * 0xaf63dc4c
  // + 0x8601ec8c = 8133387556, which leaves 1690936615; adding 1 gives 1690936616. A change to the
  // rule changes these values and with them the bytes of the generated tests.
  const vector<std::pair<string, uint64_t>> cases = {
      {"", 470244594}, {"a", 1690936616}, {"random", 1119033002}, {"small", 1534221428}, {"largest", 1443745976}};
  for (auto& [name, seed] : cases) EXPECT_EQ(pkg::seed_of(name), seed) << '"' << name << '"';
}

// A test's call is the same whatever is inserted above it, removed above it or
// moved around it; a seed= of its own wins over its name's.
TEST(Seeds, ATestsCallDependsOnItsLineAlone) {
  // Each string is one line with one newline at its end, which the count of calls below relies on.
  // The lines cover the ways a call is formed: plain arguments, a placeholder, a seed of its own,
  // and a file with no generator. The line d repeats the arguments of a under another name.
  const string a = "test alpha \"a\": n=3\n", b = "test beta \"b\": n=4 max_a=@max_a@\n",
               c = "test gamma \"c\": n=5 seed=7\n", f = "file hand \"by hand\": tests/two.in\n",
               d = "test delta \"d\": n=3\n";
  // Plans the given test lines in a fixture of their own and returns the arguments by test name. A
  // key per name loses nothing, as the reader rejects a name declared twice.
  auto calls = [](const string& tests) {
    fs::path root = toy(base + tests);
    std::map<string, vector<string>> by_name;
    for (auto& call : pkg::plan(pkg::read_problem(root, "toy"), false)) by_name[call.name] = call.args;
    fs::remove_all(root);
    return by_name;
  };
  auto before = calls(a + b + f + c);
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before["alpha"], (vector<string>{"seed=" + std::to_string(pkg::seed_of("alpha")), "n=3"}));
  EXPECT_EQ(before["beta"], (vector<string>{"seed=" + std::to_string(pkg::seed_of("beta")), "n=4", "max_a=50"}));
  // A seed the line names stays where it was written, here after n=5, and none is added in front.
  EXPECT_EQ(before["gamma"], (vector<string>{"n=5", "seed=7"}));
  // A test written by hand has no arguments, not even a seed. Looking up a missing name would give
  // an empty list as well, so it is the size check above that shows the call is there.
  EXPECT_EQ(before["hand"], vector<string>{});
  // Same arguments, other name: another draw.
  EXPECT_NE(calls(d)["delta"], before["alpha"]);
  // The label goes into the failure message; the text is the edited declaration, compared with the
  // one planned above. Some edits drop lines, so the loop checks the tests that remain and not the
  // full set.
  const vector<std::pair<string, string>> edits = {
      {"inserted above", d + a + b + f + c},  {"inserted between", a + d + b + f + c}, {"removed above", b + f + c},
      {"removed between", a + c},             {"reordered", c + f + b + a},           {"reversed halves", f + c + a + b}};
  for (auto& [edit, tests] : edits) {
    auto after = calls(tests);
    // One newline per test line makes this the number of tests declared. Without it a lost call
    // would go unseen, because the loop below looks only at calls that are there.
    EXPECT_EQ(after.size(), static_cast<size_t>(std::count(tests.begin(), tests.end(), '\n'))) << edit;
    for (auto& [name, args] : after) {
      // delta is not in the first plan, and before.at would throw for it.
      if (name == "delta") continue;
      EXPECT_EQ(args, before.at(name)) << name << ", " << edit;
    }
  }
}

TEST(Declaration, ReadsValidationCasesInFileOrder) {
  fs::path root = toy(base +
                      "invalid_input bad \"n over its limit\": tests/bad.in\n"
                      "valid_output near \"within the tolerance\": tests/two.in tests/near.out\n"
                      "test small \"a small one\": n=3\n"
                      "invalid_output far \"beyond it\": tests/two.in tests/far.out\n"
                      "invalid_output near \"the same name in another kind\": tests/two.in tests/far.out\n");
  pkg::Problem pb = pkg::read_problem(root, "toy");
  // Five lines are added but only four are cases: the test between them goes to pb.tests and
  // leaves the order of the cases as it was. The name near appears twice, which is allowed because
  // names need to differ only within a kind.
  ASSERT_EQ(pb.cases.size(), 4u);
  EXPECT_EQ(pb.tests.size(), 1u);  // a case is not a test
  struct Want {
    string kind, name, what, input, output;
  };
  // The paths are expected as the declaration writes them, relative to the problem folder and not
  // joined to it. An invalid_input has no output, so its path is empty.
  const vector<Want> want = {{"invalid_input", "bad", "n over its limit", "tests/bad.in", ""},
                             {"valid_output", "near", "within the tolerance", "tests/two.in", "tests/near.out"},
                             {"invalid_output", "far", "beyond it", "tests/two.in", "tests/far.out"},
                             {"invalid_output", "near", "the same name in another kind", "tests/two.in", "tests/far.out"}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(pb.cases[i].kind, want[i].kind) << i;
    EXPECT_EQ(pb.cases[i].name, want[i].name) << i;
    EXPECT_EQ(pb.cases[i].what, want[i].what) << i;
    EXPECT_EQ(pb.cases[i].input, fs::path(want[i].input)) << i;
    EXPECT_EQ(pb.cases[i].output, fs::path(want[i].output)) << i;
  }
  fs::remove_all(root);
}

// Every complete problem declares inputs its validator must reject; the two
// whose output check is more than equal tokens declare outputs too.
TEST(Declaration, EveryCompleteProblemDeclaresValidationCases) {
  for (auto name : {"day", "letters", "first", "journey", "kaleidoscopic", "anno"}) {
    pkg::Problem pb = pkg::read_problem(PKG_SOURCE_DIR, name);
    std::map<string, int> kinds;
    // A kind not seen before starts at 0, so the lookups below also work for a kind the problem
    // does not use.
    for (auto& c : pb.cases) ++kinds[c.kind];
    EXPECT_GE(kinds["invalid_input"], 4) << name;
    bool judged_loosely = !pb.checker.empty() || !pb.validator_flags.empty();
    // The equality works both ways. A problem with its own checker or with validator flags needs
    // at least one output case of each kind; one judged by the plain default check must not have
    // both, though one kind alone would pass.
    EXPECT_EQ(kinds["valid_output"] > 0 && kinds["invalid_output"] > 0, judged_loosely) << name;
  }
}

// Well-formed UTF-8 of every length, to the last scalar value, is taken as it is.
TEST(Declaration, ReadsUtf8Descriptions) {
  // Sequences of two, three and four bytes, with the borders of the range: U+D7FF and U+E000 on
  // either side of the surrogates, and U+10FFFF at the top. A hex escape swallows every hex digit
  // after it, so a letter from a to f must not follow one directly in the same literal.
  const string what = "caf\xc3\xa9, \xe2\x82\xac, \xed\x9f\xbf, \xee\x80\x80, \xf0\x9f\x98\x80 and \xf4\x8f\xbf\xbf";
  // The same text goes through a test, a file and a case line, as each of them carries a
  // description.
  fs::path root = toy(base + "test t \"" + what + "\": n=3\nfile f \"" + what + "\": tests/two.in\n" +
                      "invalid_input bad \"" + what + "\": tests/bad.in\n");
  pkg::Problem pb = pkg::read_problem(root, "toy");
  ASSERT_EQ(pb.tests.size(), 2u);
  EXPECT_EQ(pb.tests[0].what, what);
  EXPECT_EQ(pb.tests[1].what, what);
  ASSERT_EQ(pb.cases.size(), 1u);
  EXPECT_EQ(pb.cases[0].what, what);
  fs::remove_all(root);
}

TEST(Declaration, PythonSubmissionIsAProgramButNotInTheCMakeList) {
  fs::path root = toy(base + "accepted: toy_py\n");
  pkg::Problem pb = pkg::read_problem(root, "toy");
  // The extensions are tried in the order .cpp, .cc, .c, .py, and toy_py has only the last.
  EXPECT_EQ(pkg::source_of(pb, "toy_py").filename(), "toy_py.py");
  // A Python program is not built by CMake, so it need not be listed there.
  EXPECT_EQ(pkg::compare_with_build(pb, {"toy_main", "toy_gen", "toy_validate"}), vector<string>{});
  // One difference in each direction: toy_extra is built but not declared, toy_validate is
  // declared but not built. The undeclared one comes first, and toy_py again causes no message.
  auto both = pkg::compare_with_build(pb, {"toy_main", "toy_gen", "toy_extra"});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NE(both[0].find("toy/CMakeLists.txt builds toy_extra, which toy/package.txt does not declare"), string::npos);
  EXPECT_NE(both[1].find("declares toy_validate, which toy/CMakeLists.txt does not build"), string::npos);
  fs::remove_all(root);
}

// Each fault names the file, the line and the reason.
// The samples in the declaration's order, the examples it does not name
// after them by name.
TEST(Declaration, SamplesFollowTheDeclaredOrder) {
  struct Case {
    string line;
    vector<string> order;
  };
  const vector<Case> table = {
      {"", {"a", "b", "c"}},
      {"samples: c a b\n", {"c", "a", "b"}},
      {"samples: b\n", {"b", "a", "c"}},
      {"samples: c b\n", {"c", "b", "a"}},
  };
  for (auto& c : table) {
    fs::path root = toy(base + c.line);
    pkg::Problem pb = pkg::read_problem(root, "toy");
    EXPECT_EQ(pkg::in_sample_order(pb, {"c", "b", "a"}), c.order) << c.line;
    EXPECT_EQ(pkg::in_sample_order(pb, {"a", "c"}).size(), 2u) << "only the names given";
    fs::remove_all(root);
  }
}

TEST(Declaration, RejectsWithFileLineAndReason) {
  struct Case {
    string text, where;
  };
  const vector<Case> cases = {
      {base + "accepted: toy_mian\n", "package.txt:5: unknown program toy_mian: there is no toy/toy_mian.cpp, .cc, .c or .py"},
      {"accepted: toy_main\nreference: toy_slow\n", "package.txt:2: the reference toy_slow is not among the accepted"},
      {base + "test big \"big\": n=@max_m@\n", "package.txt:5: unknown limit @max_m@ (not in toy_limits.hpp)"},
      {base + "test big \"big\": n=@max_n\n", "package.txt:5: \"n=@max_n\" has an @ that opens no @limit@"},
      {base + "test big: n=3\n", "package.txt:5: a test is: test <name> \"<what it is>\": <key=value>..."},
      {base + "test Big \"big\": n=3\n", "package.txt:5: test name \"Big\" is not lower-case"},
      {base + "test a \"x\": n=3\ntest a \"y\": n=4\n", "package.txt:6: test a is declared twice"},
      {base + "test a \"x\": n\n", "package.txt:5: \"n\" is not a key=value argument"},
      {base + "acepted: toy_main\n", "package.txt:5: unknown key \"acepted\""},
      {base + "source:  \n", "package.txt:5: source: names nothing"},
      {base + "samples:\n", "package.txt:5: samples: names nothing"},
      {base + "samples: b d\n", "package.txt:5: samples: no examples/d.in"},
      {base + "tolerance_proof:\n", "package.txt:5: tolerance_proof: names no program"},
      {base + "tolerance_proof: toy_shrot\n", "package.txt:5: unknown program toy_shrot: there is no toy/toy_shrot.cpp"},
      {base + "time_limit_exceeded: toy_slow\ntolerance_proof: toy_slow\n",
       "package.txt:6: the tolerance proof toy_slow is not among the accepted submissions"},
      {base + "tolerance_proof: toy_slow\n", "package.txt:5: the tolerance proof toy_slow is not among the accepted"},
      {base + "tolerance_proof: toy_main\n", "package.txt:5: the tolerance proof toy_main is the reference"},
      {"accepted: toy_main toy_slow\nreference: toy_main\ntolerance_proof: toy_slow\ntolerance_proof: toy_slow\n",
       "package.txt:4: tolerance_proof: toy_slow named twice"},
      {base + "samples: b a b\n", "package.txt:5: samples: b named twice"},
      {base + "samples: b\nsamples: a\n", "package.txt:6: samples: given twice"},
      {base + "just words\n", "package.txt:5: expected \"<key>: <value>\" or a test"},
      {base + "quick: max_q=3\n", "package.txt:5: unknown limit max_q"},
      {base + "quick: max_n=2000\n", "package.txt:5: the quick max_n is above the limit, 1000"},
      {base + "wrong_answer: toy_main\n", "package.txt:5: toy_main is already a submission, in accepted"},
      {base + "growth: key=n from=4 to=2 step=x2 programs=toy_main\ngrowth_call: n=@size@\n",
       "package.txt:5: from and to must be whole numbers"},
      {base + "growth: key=n from=1 to=9 step=x1 programs=toy_main\n", "package.txt:5: step must be xN (N >= 2) or +N"},
      {base + "growth: key=n from=1 to=9 step=x2 programs=toy_main\n", "package.txt:5: growth without growth_call"},
      {base + "probe: n=5..2\n", "package.txt:5: \"n=5..2\" is not key=low..high or key=value"},
      {base + "probe: n=1..\n", "package.txt:5: \"n=1..\" is not key=low..high"},
      {base + "probe: n=-1..3\n", "package.txt:5: \"n=-1..3\" is not key=low..high"},
      {base + "probe: n\n", "package.txt:5: \"n\" is not key=low..high"},
      {base + "probe: seed=1..3\n", "package.txt:5: \"seed=1..3\" is not key=low..high"},
      {base + "probe: n=1..3 n=4\n", "package.txt:5: probe names n twice"},
      {base + "probe:\n", "package.txt:5: probe names no option"},
      {"accepted: toy_main\nreference: toy_main\nprobe: n=1..3\n", "package.txt: a probe but no generator"},
      {"accepted: toy_main\nreference: toy_main\ngenerator: toy_gen\n", "package.txt: contest limits but no input validator"},
      {base + "invalid_input bad: tests/bad.in\n",
       "package.txt:5: a case is: invalid_input <name> \"<what it is>\": <input file> (files of the problem folder)"},
      {base + "invalid_input bad \"x\": tests/bad.in tests/two.in\n", "package.txt:5: a case is: invalid_input"},
      {base + "valid_output near \"x\": tests/near.out\n",
       "package.txt:5: a case is: valid_output <name> \"<what it is>\": <input file> <output file>"},
      {base + "invalid_output far \"x\": tests/two.in tests/far.out extra\n", "package.txt:5: a case is: invalid_output"},
      {base + "invalid_input bad \"x\": tests/none.in\n", "package.txt:5: invalid_input bad: no file tests/none.in in toy/"},
      {base + "valid_output near \"x\": tests/two.in tests/none.out\n",
       "package.txt:5: valid_output near: no file tests/none.out in toy/"},
      {base + "invalid_input Bad \"x\": tests/bad.in\n", "package.txt:5: case name \"Bad\" is not lower-case"},
      {base + "invalid_input test_group \"x\": tests/bad.in\n", "package.txt:5: case name \"test_group\""},
      {base + "invalid_input bad \"x\": tests/bad.in\ninvalid_input bad \"y\": tests/two.in\n",
       "package.txt:6: invalid_input bad is declared twice"},
      {"accepted: toy_main\nreference: toy_main\ninvalid_input bad \"x\": tests/bad.in\n",
       "package.txt:3: invalid_input bad but no input validator"},
      {"validator: toy_validate\nvalid_output near \"x\": tests/two.in tests/near.out\n",
       "package.txt:2: valid_output near but no reference to write its answer"},
      // A description goes into the 2025-09 version's YAML as it is: only
      // well-formed UTF-8 is taken, and the first bad byte is named.
      {base + "test caf \"caf\xe9 latin-1\": n=3\n", "package.txt:5: the description is not UTF-8 (byte 0xe9 at column 14)"},
      {base + "test x \"a \xff\": n=3\n", "package.txt:5: the description is not UTF-8 (byte 0xff at column 11)"},
      {base + "test x \"\xc0\x80 overlong\": n=3\n", "(byte 0xc0 at column 9)"},
      {base + "test x \"\xed\xa0\x80 surrogate\": n=3\n", "(byte 0xed at column 9)"},
      {base + "test x \"\xf4\x90\x80\x80 above U+10FFFF\": n=3\n", "(byte 0xf4 at column 9)"},
      {base + "test x \"cut \xe2\x82\": n=3\n", "(byte 0xe2 at column 13)"},
      {base + "test x \"\x80 alone\": n=3\n", "(byte 0x80 at column 9)"},
      {base + "file x \"\xe2\x82( cut\": tests/two.in\n", "package.txt:5: the description is not UTF-8 (byte 0xe2 at column 9)"},
      {base + "invalid_input bad \"\xfe\": tests/bad.in\n", "package.txt:5: the description is not UTF-8 (byte 0xfe at column 20)"},
      {base + "valid_output near \"ok \xf8\": tests/two.in tests/near.out\n", "package.txt:5: the description is not UTF-8 (byte 0xf8 at column 23)"},
      {base + "test ok \"fine\": n=1\ninvalid_output far \"\xc1\xbf\": tests/two.in tests/far.out\n",
       "package.txt:6: the description is not UTF-8 (byte 0xc1 at column 21)"},
  };
  for (auto& c : cases) {
    fs::path root = toy(c.text);
    try {
      pkg::read_problem(root, "toy");
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const pkg::DeclarationError& e) {
      string what = e.what();
      EXPECT_EQ(what.rfind((root / "toy").string(), 0), 0u) << what;
      EXPECT_NE(what.find(c.where), string::npos) << what << "\nwanted: " << c.where;
    }
    fs::remove_all(root);
  }
  // A missing declaration says where it is expected.
  fs::path root = toy("");
  fs::remove(root / "toy" / "package.txt");
  EXPECT_THROW(pkg::read_problem(root, "toy"), pkg::DeclarationError);
  fs::remove_all(root);
}

// The faults no case above reaches, and which of two faults is reported: the
// first one of the file, the line's own before the checks across lines, and
// those in the order they are made (within a line; then growth, reference,
// generator, cases, validator).
TEST(Declaration, ReportsTheFirstFaultOfEach) {
  const vector<std::pair<string, string>> cases = {
      {base + "test: n=3\n", "package.txt:5: unknown key \"test\""},  // a test's kind is no key
      {base + "invalid_input: tests/bad.in\n", "package.txt:5: unknown key \"invalid_input\""},
      {base + "reference: toy_main toy_slow\n", "package.txt:5: reference takes one program"},
      {base + "validator:\n", "package.txt:5: validator takes one program"},
      {base + "growth_call: n=@size@\n", "package.txt:5: growth_call comes after growth"},
      {base + "quick growth: to=8\n", "package.txt:5: quick growth comes after growth"},
      {"accepted: toy_main\nvalidator: toy_validate\n", "package.txt: accepted submissions but no reference to write"},
      {"validator: toy_validate\ntest a \"x\": n=3\n", "package.txt: tests but no generator"},
      {"validator: toy_validate\nsearch: n=3\n", "package.txt: a search but no generator"},
      // Two faults: the one named is the first.
      {base + "acepted: x\njust words\n", "package.txt:5: unknown key \"acepted\""},
      {"reference: toy_slow\njust words\n", "package.txt:2: expected \"<key>: <value>\" or a test"},
      {base + "test a \"caf\xe9\": n\n", "package.txt:5: the description is not UTF-8"},
      {base + "test A \"x\": n\n", "package.txt:5: \"n\" is not a key=value argument"},
      {base + "file A \"x\": tests/none.in\n", "package.txt:5: file test A: no file tests/none.in in toy/"},
      {base + "invalid_input Bad \"x\": tests/none.in\n", "package.txt:5: case name \"Bad\" is not lower-case"},
      {"accepted: toy_main\nreference: toy_slow\ngrowth: key=n from=1 to=4 step=x2 programs=toy_main\n",
       "package.txt:3: growth without growth_call"},
      {"accepted: toy_slow\nreference: toy_main\n", "package.txt:2: the reference toy_main is not among the accepted"},
      {"validator: toy_validate\ntest a \"x\": n=3\nsearch: n=1\nprobe: n=1..2\n", "package.txt: tests but no generator"},
      {"validator: toy_validate\nsearch: n=1\nprobe: n=1..2\n", "package.txt: a search but no generator"},
      {"test a \"x\": n=3\ninvalid_input bad \"x\": tests/bad.in\n", "package.txt: tests but no generator"},
      {"generator: toy_gen\ninvalid_input bad \"x\": tests/bad.in\n", "package.txt:2: invalid_input bad but no input validator"},
  };
  for (auto& [text, where] : cases) {
    fs::path root = toy(text);
    try {
      pkg::read_problem(root, "toy");
      ADD_FAILURE() << "accepted:\n" << text;
    } catch (const pkg::DeclarationError& e) {
      string what = e.what();
      EXPECT_EQ(what.rfind((root / "toy").string(), 0), 0u) << what;
      EXPECT_NE(what.find(where), string::npos) << what << "\nwanted: " << where;
    }
    fs::remove_all(root);
  }
}

// A line may end in \r; the quick series takes the growth's call, also from a
// growth_call that stands after quick growth.
TEST(Declaration, ReadsCarriageReturnsAndALateGrowthCall) {
  fs::path root = toy(base +
                      "validator_flags: float_tolerance 1e-6\r\n"
                      "test t \"x\": n=3\r\n"
                      "growth: key=n from=2 to=16 step=x2 programs=toy_main\n"
                      "quick growth: to=4\n"
                      "growth_call: n=@size@\n");
  pkg::Problem pb = pkg::read_problem(root, "toy");
  EXPECT_EQ(pb.validator_flags, "float_tolerance 1e-6");
  ASSERT_EQ(pb.tests.size(), 1u);
  EXPECT_EQ(pb.tests[0].args, vector<string>{"n=3"});
  auto q = pkg::series(pb, true);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->sizes, (vector<long long>{2, 4}));
  EXPECT_EQ(q->args(4), vector<string>{"n=4"});
  fs::remove_all(root);
}
