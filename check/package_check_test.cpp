// Black-box tests of package_check as a setter meets it: a strict command
// line (status 2, one line, nothing written), and a copy of the anno problem
// with one fault each, which must end as a named error with status 1, never
// as a crash or a report of success; and the submissions a setter adds in any
// language and folder, judged as their folder says.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness.hpp"
#include "process.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

const string check = pkg::bin("package_check");

fs::path scratch(const string& name) { return pkg::fresh_dir("pkg_check_test", name); }

// A project folder holding a copy of a problem, the cleanup problem beside
// it, and what their programs include.
fs::path copy_of(const string& name, const string& problem = "anno") {
  fs::path root = scratch(name);
  for (auto d : {problem, string("cleanup"), string("generate"), string("validate")})
    if (!fs::exists(root / d)) fs::copy(fs::path(PKG_SOURCE_DIR) / d, root / d, fs::copy_options::recursive);
  return root;
}
fs::path anno_copy(const string& name) { return copy_of(name); }

// A process's command line, "" when it has just ended.
string cmdline(const fs::path& proc) {
  int fd = open((proc / "cmdline").c_str(), O_RDONLY);
  if (fd < 0) return "";
  char buf[4096];
  ssize_t got = read(fd, buf, sizeof buf);
  close(fd);
  return got > 0 ? string(buf, static_cast<size_t>(got)) : "";
}

void append(const fs::path& file, const string& text) { std::ofstream(file, std::ios::app) << text; }

// The number of the line that append() adds to the project's anno/package.txt.
string appended_line() {
  string t = pkg::read_file((fs::path(PKG_SOURCE_DIR) / "anno" / "package.txt").string());
  return std::to_string(std::count(t.begin(), t.end(), '\n') + 1);
}
void write(const fs::path& file, const string& text) { std::ofstream(file, std::ios::trunc) << text; }

// A quick check of one problem of the copy at `root`, into `out` (default: root/out).
pkg::Result check_anno(const fs::path& root, fs::path out = {}, const string& problem = "anno") {
  if (out.empty()) out = root / "out";
  return pkg::run(check, "",
                  {.args = {"quick=1", "growth=0", "only=" + problem, "source=" + root.string(), "out=" + out.string()},
                   .timeout = 300});
}

// The copy's anno with only its C++ submission, anno_main: the project's own
// Python one left out, so that a case adds exactly the programs it names.
void cxx_only(const fs::path& anno) {
  string decl = pkg::read_file((anno / "package.txt").string());
  const string line = "accepted: anno_main anno_py\n";
  size_t at = decl.find(line);
  ASSERT_NE(at, string::npos) << "anno/package.txt has no line \"" << line << "\"";
  write(anno / "package.txt", decl.replace(at, line.size(), "accepted: anno_main\n"));
  fs::remove(anno / "anno_py.py");
}

// A correct Python 3 solution: AD y is y, y BC is 1 - y (no year zero).
const string anno_py =
    "import sys\n"
    "t = sys.stdin.read().split()\n"
    "def year(a, b):\n"
    "    return int(b) if a == 'AD' else 1 - int(a)\n"
    "print(abs(year(t[0], t[1]) - year(t[2], t[3])))\n";

}  // namespace

TEST(CommandLine, EveryFaultIsStatusTwoWithOneLineAndNothingWritten) {
  fs::path dir = scratch("cli");
  struct Case {
    vector<string> args;
    string says;
  };
  const vector<Case> cases = {
      {{"only=dya"}, "only=dya: \"dya\" is not a problem (day, letters"},
      {{"onyl=day"}, "unknown key \"onyl\""},
      {{"submission=x.cpp"}, "submission=x.cpp: no such file or folder"},
      {{"judge=/nonexistent"}, "judge=/nonexistent: no such package folder or zip"},
      {{"expect=AC"}, "judge= and submission= go together"},
      {{"judge=" PKG_SOURCE_DIR "/anno", "submission=" PKG_SOURCE_DIR "/anno/anno_main.cpp"}, "out= does not go with judge="},
      {{"quick=2"}, "quick is 0 or 1, not \"2\""},
      {{"growth=yes"}, "growth is 0 or 1"},
      {{"quick"}, "\"quick\" is not key=value"},
      {{"only=day", "only=first"}, "only is given twice"},
      {{"only=day,,first"}, "\"\" is not a problem"},
      {{"out="}, "out= names no folder"},
      {{"source=/nonexistent/x"}, "source=/nonexistent/x is not a folder"},
  };
  for (auto& c : cases) {
    vector<string> args = c.args;
    args.push_back("out=" + (dir / "out").string());
    if (c.args[0] == "out=") args.pop_back();
    pkg::Result r = pkg::run(check, "", {.args = args, .timeout = 30});
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: package_check"), string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out")) << c.args[0];
  }
  // A value may hold "=".
  pkg::Result r = pkg::run(check, "", {.args = {"only=dya", "out=" + (dir / "a=b").string()}, .timeout = 30});
  EXPECT_EQ(r.status, 2);
  fs::remove_all(dir);
}

// help, --help and -h, alone or among other keys, print every key with what
// it does and its default on stdout, with status 0, and write nothing.
TEST(CommandLine, HelpExplainsEveryKeyWithItsDefaultAndWritesNothing) {
  fs::path dir = scratch("help");
  fs::create_directories(dir / "project");
  struct Key {
    string key, says;
  };
  const vector<Key> keys = {
      {"quick=", "(default 0)"},
      {"growth=", "(default 1)"},
      {"out=", "(default: the source folder's build/packages, " PKG_SOURCE_DIR "/build/packages"},
      {"only=", "(default: every problem: day, letters, first, journey, cleanup, kaleidoscopic, anno, quarn)"},
      {"jobs=", "(default: the number of cores, " + std::to_string(std::max(1u, std::thread::hardware_concurrency())) + " here)"},
      {"mutants=", "(default 24; with quick=1 2)"},
      {"source=", "(default " PKG_SOURCE_DIR ");"},
      {"fresh=", "(default 0: a compile, test, run or step whose inputs are the same"},
      {"help,", "prints this, status 0, and writes nothing"},
      {"judge=", "judge submissions against a built package"},
      {"submission=", "judge= and submission= go together"},
      {"expect=", "(default: the judge folder the submission sits in, else AC)"},
  };
  string first;
  for (vector<string> args : {vector<string>{"help"}, {"--help"}, {"-h"},
                              {"source=" + (dir / "project").string(), "--help", "quick=7"},
                              {"out=" + (dir / "out").string(), "help"}}) {
    pkg::Result r = pkg::run(check, "", {.args = args, .timeout = 30});
    EXPECT_EQ(r.status, 0) << args[0] << "\n" << r.err;
    EXPECT_EQ(r.err, "") << args[0];
    if (first.empty()) first = r.out;
    EXPECT_EQ(r.out, first) << args[0];
  }
  EXPECT_NE(first.find("usage: package_check"), string::npos) << first;
  // The entries: a line indented by two, then the lines indented further,
  // joined by one space.
  vector<string> entries;
  std::istringstream lines(first);
  for (string line; std::getline(lines, line);) {
    if (line.rfind("  ", 0) != 0) continue;
    if (line[2] != ' ')
      entries.push_back(line + "\n");
    else if (!entries.empty())
      entries.back() += " " + line.substr(line.find_first_not_of(' '));
  }
  // Every phase the progress line names is explained, in the order it runs.
  size_t at = 0;
  for (string phase : {"build", "tests", "screening", "mutation", "settle", "writing"}) {
    size_t line = first.find("\n  " + phase + " ", at);
    EXPECT_NE(line, string::npos) << phase << " is not explained after the phases before it:\n" << first;
    if (line != string::npos) at = line;
  }
  EXPECT_NE(first.find("PKG_CHECK_ARGS"), string::npos) << first;
  for (auto& k : keys) {
    auto e = std::find_if(entries.begin(), entries.end(),
                          [&](const string& x) { return x.substr(0, x.find('\n')).find(k.key) != string::npos; });
    ASSERT_NE(e, entries.end()) << k.key << " is not explained in\n" << first;
    EXPECT_NE(e->find(k.says), string::npos) << k.key << ": no \"" << k.says << "\" in\n" << *e;
  }
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "project/build"));
  fs::remove_all(dir);
}

// Judging a zip with an entry that would land outside judge mode's scratch
// folder (<TMPDIR>/judge_mode.XXXXXX/package) is a package fault: status 2,
// one line naming the entry, nothing written.
TEST(CommandLine, JudgingAHostileZipIsStatusTwoWithOneLineAndNothingWritten) {
  fs::path dir = scratch("hostile"), zip = dir / "hostile.zip", tmp = dir / "tmp";
  fs::create_directories(tmp);
  pkg::Result made = pkg::run("/usr/bin/env", "",
                              {.args = {"python3", "-c",
                                        "import sys, zipfile\n"
                                        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                        "    z.writestr('problem.yaml', 'name: X\\n')\n"
                                        "    z.writestr('../../escape', 'x')\n",
                                        zip.string()}});
  ASSERT_EQ(made.status, 0) << made.err;
  pkg::Result r = pkg::run("/usr/bin/env", "",
                           {.args = {"TMPDIR=" + tmp.string(), check, "judge=" + zip.string(),
                                     "submission=" PKG_SOURCE_DIR "/anno/anno_main.cpp"},
                            .timeout = 60});
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "package_check: " + zip.string() + ": entry \"../../escape\" leaves the package\n");
  EXPECT_TRUE(fs::is_empty(tmp));
  EXPECT_FALSE(fs::exists(dir / "escape"));
  fs::remove_all(dir);
}

// Each fault of a setter's copy becomes a named error: status 1, the reason
// in the summary, and never the line that every verdict matches. Each runs
// over the output of an earlier good run, of which nothing that could look
// current is left: no zip, no .timelimit, no 2025-09 folder or zip.
TEST(NamedErrors, EachFaultIsNamedAndNothingIsReportedAsSuccess) {
  fs::path earlier = scratch("earlier_out");
  {
    fs::path root = anno_copy("earlier");
    pkg::Result r = check_anno(root, earlier);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (auto f : {"anno.zip", "anno/.timelimit", "2025-09/anno.zip", "2025-09/anno/problem.yaml"})
      ASSERT_TRUE(fs::exists(earlier / f)) << f;
    fs::remove_all(root);
  }
  struct Case {
    string name;
    void (*spoil)(const fs::path& anno);
    vector<string> says;
  };
  const vector<Case> cases = {
      {"reference_does_not_compile", [](const fs::path& a) { append(a / "anno_main.cpp", "int broken(\n"); },
       {"anno_main (reference): anno_main.cpp does not compile: submissions/accepted/anno_main.cpp:", "error:",
        "no answers and nothing judged: the reference anno_main does not build"}},
      {"declaration_typo",
       [](const fs::path& a) {
         string t = pkg::read_file((a / "package.txt").string());
         write(a / "package.txt", t.replace(t.find("accepted: anno_main"), 19, "accepted: anno_mian"));
       },
       {"package.txt:4: unknown program anno_mian: there is no anno/anno_mian.cpp"}},
      {"declaration_key_typo",
       [](const fs::path& a) {
         string t = pkg::read_file((a / "package.txt").string());
         write(a / "package.txt", t.replace(t.find("validator:"), 10, "validatr:"));
       },
       {"package.txt:7: unknown key \"validatr\""}},
      {"answer_rejected",
       [](const fs::path& a) {
         string t = pkg::read_file((a / "anno_validate.cpp").string());
         write(a / "anno_validate.cpp", t.replace(t.find("ans->read_int(d, d,"), 19, "ans->read_int(d + 1, d + 1,"));
       },
       {"data/sample/across_year_zero.ans is rejected by anno_validate as an answer: anno_validate: the answer, line 1, "
        "column 1: the number of years = 1 is not in 2..2"}},
      {"description_not_utf8", [](const fs::path& a) { append(a / "package.txt", "test old \"years before \xff\": max_year=5\n"); },
       {"package.txt:" + appended_line() + ": the description is not UTF-8 (byte 0xff at column 24)"}},
      {"generator_fails", [](const fs::path& a) { append(a / "package.txt", "test bad \"bad\": max_year=0\n"); },
       {"anno_gen (generator) failed on anno_gen seed=", " max_year=0: exit status 101; stderr ends: ", "max_year = 0 is not in"}},
      // A generator that dies of a signal is named with it.
      {"generator_segfaults",
       [](const fs::path& a) {
         string g = pkg::read_file((a / "anno_gen.cpp").string());
         size_t at = g.find("int main(");
         ASSERT_NE(at, string::npos);
         write(a / "anno_gen.cpp", "#include <csignal>\n" + g.substr(0, at) +
                                       "static int crash = [] { std::raise(SIGSEGV); return 0; }();\n" + g.substr(at));
       },
       {"anno_gen (generator) failed on anno_gen seed=", "killed by signal 11 (SIGSEGV), nothing on stderr"}},
      {"validator_fails", [](const fs::path& a) { write(a / "anno_validate.cpp", "int main() { return 3; }\n"); },
       {"examples/across_year_zero.in: anno_validate itself failed (status 3", "secret/01_random: anno_validate itself failed"}},
      {"validator_does_not_compile", [](const fs::path& a) { append(a / "anno_validate.cpp", "}}\n"); },
       {"anno_validate (input validator): anno_validate does not compile", "no test is validated"}},
      // Sources that only the project's standard takes, and a header that
      // defines a function: DOMjudge's line compiles it as a unit of its own.
      {"needs_cxx20", [](const fs::path& a) { append(a / "anno_main.cpp", "struct p { int x; bool operator==(const p&) const = default; };\n"); },
       {"anno_main (reference) does not build with g++ -x c++ -Wall -O2 -static -pipe (DOMjudge's default, gnu++17): ",
        "only available with"}},
      {"header_defines_a_function",
       [](const fs::path& a) {
         write(a / "anno_help.hpp", "#pragma once\nint twice(int x) { return 2 * x; }\n");
         string t = pkg::read_file((a / "anno_main.cpp").string());
         write(a / "anno_main.cpp", "#include \"anno_help.hpp\"\n" + t);
       },
       {"anno_main (reference) does not build with g++ -x c++ -Wall -O2 -static -pipe (DOMjudge's default, gnu++17): ",
        "multiple definition of"}},
      // A declared test that another test or a sample already is: the setter
      // does not get it.
      {"test_declared_twice",
       [](const fs::path& a) { append(a / "package.txt", "test small_years_3 \"a copy\": seed=5 max_year=5 bc=50\n"); },
       {"secret/10_small_years_3 has the same bytes as secret/09_small_years_2"}},
      {"sample_declared_as_a_test",
       [](const fs::path& a) { append(a / "package.txt", "file zero \"a sample again\": examples/across_year_zero.in\n"); },
       {"secret/10_zero has the same bytes as sample/across_year_zero"}},
      // An example or a hand-written test outside the contest limits: an
      // error at its file, or at its line of the declaration.
      {"example_outside_the_limits",
       [](const fs::path& a) {
         write(a / "examples/far.in", "AD 1000000001\nAD 1\n");
         write(a / "examples/far.ans", "1000000000\n");
       },
       {"anno/examples/far.in: the example is rejected by the input validator anno_validate (",
        "an example must be inside the contest limits, or be declared an invalid_input case"}},
      {"hand_written_test_outside_the_limits",
       [](const fs::path& a) {
         write(a / "tests/far.in", "AD 1000000001\nAD 1\n");
         append(a / "package.txt", "file far \"too far\": tests/far.in\n");
       },
       {"anno/package.txt:" + appended_line() + ": secret/10_far (", "anno/tests/far.in) is rejected by anno_validate: "}},
      {"accepted_python_is_wrong",
       [](const fs::path& a) {
         write(a / "anno_zero.py", "print(0)\n");
         append(a / "package.txt", "accepted: anno_zero\n");
       },
       {"anno_zero (accepted) gets WA on sample/", "it disagrees with the reference anno_main"}},
      // Accepted, but the answers' tokens, other blanks only: it proves no tolerance.
      {"tolerance_proof_prints_the_answers",
       [](const fs::path& a) {
         write(a / "anno_same.py", "import sys\nt = sys.stdin.read().split()\ny = lambda a, b: int(b) if a == 'AD' else 1 - int(a)\n"
                                   "print('  ', abs(y(t[0], t[1]) - y(t[2], t[3])), end='')\n");
         append(a / "package.txt", "accepted: anno_same\ntolerance_proof: anno_same\n");
       },
       {"anno_same (tolerance proof) prints the .ans's tokens on every test it passes"}},
  };
  for (auto& c : cases) {
    fs::path root = anno_copy(c.name), out = scratch(c.name + "_out");
    fs::copy(earlier, out, fs::copy_options::recursive);
    c.spoil(root / "anno");
    pkg::Result r = check_anno(root, out);
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out << r.err;
    for (auto& s : c.says) EXPECT_NE(r.out.find(s), string::npos) << c.name << ": no \"" << s << "\" in\n" << r.out;
    EXPECT_NE(r.out.find("package check: BROKEN"), string::npos) << c.name;
    EXPECT_EQ(r.out.find("every verdict matches"), string::npos) << c.name;
    EXPECT_EQ(r.out.find(".writing."), string::npos) << c.name << ": a message names the copy being written\n" << r.out;
    for (auto f : {"anno.zip", "anno/.timelimit", "2025-09/anno.zip", "2025-09/anno"})
      EXPECT_FALSE(fs::exists(out / f)) << c.name << ": the earlier run's " << f << " is left";
    for (auto& e : fs::directory_iterator(out))
      EXPECT_EQ(e.path().filename().string().rfind(".writing.", 0), string::npos) << c.name << ": " << e.path();
    ASSERT_TRUE(fs::exists(out / "anno/report.html")) << c.name;
    // A broken problem's folder is no package: it holds its reports only.
    for (auto& e : fs::directory_iterator(out / "anno"))
      EXPECT_EQ(e.path().filename().string().rfind("report.", 0), 0u) << c.name << ": " << e.path();
    ASSERT_TRUE(fs::exists(out / "anno/report.txt")) << c.name;
    string report = pkg::read_file((out / "anno/report.txt").string());
    EXPECT_NE(report.find(c.says[0]), string::npos) << c.name << ": the report does not name the fault\n" << report;
    fs::remove_all(root);
    fs::remove_all(out);
  }
  fs::remove_all(earlier);
}

// A statement that does not typeset is an error at the setter's own file
// and line (not the package's copy), and the log the message names is kept
// there, beside the reports, after the scratch space is gone.
TEST(NamedErrors, AStatementErrorNamesTheSettersLineAndKeepsItsLog) {
  if (pkg::run("/usr/bin/env", "", {.args = {"pdflatex", "--version"}}).status != 0)
    GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  fs::path root = anno_copy("statement_error"), a = root / "anno", out = scratch("statement_error_out");
  string tex = pkg::read_file((a / "statement.en.tex").string());
  size_t third = tex.find('\n', tex.find('\n') + 1);
  ASSERT_NE(third, string::npos);
  write(a / "statement.en.tex", tex.substr(0, third + 1) + "Here \\nosuchmacro{} breaks.\n" + tex.substr(third + 1));
  pkg::Result r = check_anno(root, out);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const string log = (out / "anno/statement.log").string();
  const string want = (a / "statement.en.tex").string() + ":3: Undefined control sequence \\nosuchmacro (pdflatex; log in " +
                      log + ")";
  EXPECT_NE(r.out.find(want), string::npos) << "no \"" << want << "\" in\n" << r.out;
  EXPECT_EQ(r.out.find("problem_statement/problem.en.tex:"), string::npos) << r.out;
  ASSERT_TRUE(fs::exists(log));
  EXPECT_NE(pkg::read_file(log).find("Undefined control sequence"), string::npos);
  EXPECT_NE(pkg::read_file((out / "anno/report.txt").string()).find(want), string::npos);
  // Mended, the package is written whole and the log of the failure is gone.
  write(a / "statement.en.tex", tex);
  r = check_anno(root, out);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(log));
  fs::remove_all(root);
  fs::remove_all(out);
}

// Solution slides that do not typeset are an error at the setter's own file
// and line, with the log kept beside the reports; a problem without slides
// gets a note in its report, and its package none.
TEST(NamedErrors, SlidesErrorsNameTheSettersLineAndMissingSlidesAreANote) {
  if (pkg::run("/usr/bin/env", "", {.args = {"pdflatex", "--version"}}).status != 0)
    GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  fs::path root = anno_copy("slides_error"), a = root / "anno", out = scratch("slides_error_out");
  string tex = pkg::read_file((a / "solution.en.tex").string());
  size_t third = tex.find('\n', tex.find('\n', tex.find('\n') + 1) + 1);
  ASSERT_NE(third, string::npos);
  write(a / "solution.en.tex", tex.substr(0, third + 1) + "Here \\nosuchmacro{} breaks.\n" + tex.substr(third + 1));
  pkg::Result r = check_anno(root, out);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const string log = (out / "anno/slides.log").string();
  const string want = (a / "solution.en.tex").string() + ":4: Undefined control sequence \\nosuchmacro (pdflatex; log in " + log + ")";
  EXPECT_NE(r.out.find("BROKEN: anno: " + want), string::npos) << "no \"" << want << "\" in\n" << r.out;
  ASSERT_TRUE(fs::exists(log));
  EXPECT_NE(pkg::read_file(log).find("Undefined control sequence"), string::npos);
  EXPECT_FALSE(fs::exists(out / "anno.zip"));
  // Without slides the package is written, and the report says there are none.
  fs::remove(a / "solution.en.tex");
  r = check_anno(root, out);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("no solution slides: " + (a / "solution.en.tex").string() + " is missing"), string::npos) << r.out;
  EXPECT_NE(pkg::read_file((out / "anno/report.html").string()).find("no solution slides"), string::npos);
  EXPECT_FALSE(fs::exists(out / "anno/problem_statement/solution.en.tex"));
  EXPECT_FALSE(fs::exists(out / "2025-09/anno/solution"));
  EXPECT_TRUE(fs::exists(out / "2025-09/anno/problem.yaml"));
  // Mended, the slides are in both versions and the report names them.
  write(a / "solution.en.tex", tex);
  r = check_anno(root, out);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("solution slides: anno/problem_statement/solution.en.tex"), string::npos) << r.out;
  EXPECT_EQ(pkg::read_file((out / "2025-09/anno/solution/solution.en.tex").string()), tex);
  EXPECT_FALSE(fs::exists(log));
  fs::remove_all(root);
  fs::remove_all(out);
}

// Text from setters and programs in the reports is valid UTF-8: a
// description that is not is an error at its line naming the byte, one in
// valid UTF-8 is shown as it is; a program's stderr, bytes it chose, is shown
// with any byte that is not UTF-8 escaped (\xNN).
TEST(Reports, TextFromSettersAndProgramsIsShownAsValidUtf8) {
  struct Case {
    string name, lines, file, source;
    int status;
    vector<string> shown;
  };
  const vector<Case> cases = {
      {"latin_desc", "test latin \"caf\xe9 years\": max_year=5 bc=50\n", "", "", 1,
       {"package.txt:" + appended_line() + ": the description is not UTF-8 (byte 0xe9 at column 16)"}},
      {"utf8_desc", "test umlaut \"Jahre f\xc3\xbcr \xe2\x82\xac\": max_year=7 bc=50\n", "", "", 0,
       {"Jahre f\xc3\xbcr \xe2\x82\xac"}},
      {"stderr", "accepted: anno_crash\n", "anno_crash.py",
       "import sys\nsys.stderr.buffer.write(b'caf\\xe9 \\xc3\\xbc crashed\\n')\nsys.exit(3)\n", 1,
       {"caf\\xe9 \xc3\xbc crashed"}},
  };
  for (auto& c : cases) {
    fs::path root = anno_copy("utf8_" + c.name), out = scratch("utf8_" + c.name + "_out");
    append(root / "anno/package.txt", c.lines);
    if (!c.file.empty()) write(root / "anno" / c.file, c.source);
    pkg::Result r = check_anno(root, out);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
    for (auto f : {"anno/report.txt", "anno/report.html", "index.html"}) {
      string page = pkg::read_file((out / f).string());
      EXPECT_EQ(page.find("\xe9"), string::npos) << c.name << ": " << f << ": the raw byte is copied";
      EXPECT_EQ(pkg::run("/usr/bin/env", page, {.args = {"iconv", "-f", "UTF-8", "-t", "UTF-8"}}).status, 0)
          << c.name << ": " << f;
    }
    // only= writes no contest folder: the index links none.
    EXPECT_EQ(pkg::read_file((out / "index.html").string()).find("href=\"contest/"), string::npos) << c.name;
    for (auto f : {"anno/report.txt", "anno/report.html"})
      for (auto& s : c.shown)
        EXPECT_NE(pkg::read_file((out / f).string()).find(s), string::npos) << c.name << ": " << f << ": no " << s;
    fs::remove_all(root);
    fs::remove_all(out);
  }
}

// The kept results hold the check's own bytes: a second run of the same
// binary takes the mutation step from the store, a copy of it that differs
// in one byte (a rebuilt check) makes it again.
TEST(Reruns, AChangedCheckTakesNothingKept) {
  fs::path dir = scratch("changed_check"), copy = dir / "package_check", out = dir / "out";
  fs::create_directories(dir);
  fs::copy_file(check, copy);
  auto kept = [&]() {
    pkg::Result r = pkg::run(copy.string(), "",
                             {.args = {"quick=1", "growth=0", "only=anno", "out=" + out.string()}, .timeout = 300});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("anno: mutation( \\d+/\\d+)? done"))) << r.err;
    return std::regex_search(r.err, std::regex("anno: mutation done \\([0-9.]+ s\\), kept"));
  };
  EXPECT_FALSE(kept()) << "a first run";
  EXPECT_TRUE(kept()) << "the same binary again";
  append(copy, "\n");
  EXPECT_FALSE(kept()) << "another binary";
  EXPECT_TRUE(kept()) << "that binary again";
  fs::remove_all(dir);
}

// After a failed run nothing says OK: the check workflow first marks the
// output folder's index.html out of date (a step that builds nothing, so a
// failed build after it leaves the mark), and a run of the check that ends
// writes the page anew. A run of every problem removes what earlier runs
// wrote for a problem folder that is gone.
TEST(OutputFolder, AFailedRunLeavesNothingThatLooksCurrent) {
  fs::path root = anno_copy("stale"), out = scratch("stale_out");
  ASSERT_EQ(check_anno(root, out).status, 0);
  string page = pkg::read_file((out / "index.html").string());
  ASSERT_EQ(page.find("OUT OF DATE"), string::npos);
  const string script = string(PKG_SOURCE_DIR) + "/cmake/stale.cmake";
  for (int k = 0; k < 2; ++k) {
    pkg::Result r = pkg::run("/usr/bin/env", "", {.args = {"cmake", "-DOUT=" + out.string(), "-P", script}, .timeout = 60});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  string marked = pkg::read_file((out / "index.html").string());
  size_t body = marked.find("<body>\n"), banner = marked.find("<p id=\"stale\"");
  ASSERT_NE(banner, string::npos) << marked;
  EXPECT_EQ(banner, body + 7) << "the mark is at the top";
  EXPECT_EQ(marked.find("<p id=\"stale\"", banner + 1), string::npos) << "marked once";
  EXPECT_NE(marked.find("OUT OF DATE: the last run of the check did not end"), string::npos);
  EXPECT_EQ(marked.substr(0, banner) + marked.substr(marked.find("</p>\n", banner) + 5), page);
  // The workflow runs that step before it builds anything.
  string presets = pkg::read_file(PKG_SOURCE_DIR "/CMakePresets.json");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(presets, m, std::regex("\"name\": \"check\",\\s*\"steps\": \\[([^\\]]*)\\]")))
      << presets;
  string steps = m[1];
  size_t stale = steps.find("\"name\": \"check_stale\""), build = steps.find("\"type\": \"build\"");
  ASSERT_NE(stale, string::npos) << steps;
  EXPECT_LT(build, stale) << steps;
  EXPECT_EQ(steps.find("\"type\": \"build\"", build + 1) < stale, false) << "check_stale is the first build step";
  EXPECT_NE(steps.find("\"name\": \"check\"", stale), string::npos) << steps;
  // A run of the check that ends clears the mark.
  ASSERT_EQ(check_anno(root, out).status, 0);
  EXPECT_EQ(pkg::read_file((out / "index.html").string()).find("OUT OF DATE"), string::npos);

  // A deleted problem: what an earlier run wrote for it goes in a run of
  // every problem, and nothing else does.
  for (auto f : {"gone/report.txt", "gone/problem.yaml", "2025-09/gone/problem.yaml"}) {
    fs::create_directories((out / f).parent_path());
    write(out / f, "x\n");
  }
  for (auto f : {"gone.zip", "2025-09/gone.zip", "gone.pdf"}) write(out / f, "x");
  pkg::Result r = pkg::run(check, "", {.args = {"quick=1", "growth=0", "source=" + root.string(), "out=" + out.string()},
                                       .timeout = 300});
  EXPECT_NE(r.out.find("removed the package of gone: it is no longer a problem folder"), string::npos) << r.out;
  for (auto f : {"gone", "gone.zip", "gone.pdf", "2025-09/gone", "2025-09/gone.zip"})
    EXPECT_FALSE(fs::exists(out / f)) << f;
  for (auto f : {"anno.zip", "anno/problem.yaml", "2025-09/anno.zip", "cleanup/report.txt", "index.html"})
    EXPECT_TRUE(fs::exists(out / f)) << f;
  fs::remove_all(root);
  fs::remove_all(out);
}

// An example that the declaration names an invalid_input case is meant to
// be invalid: it is no sample, and no error.
TEST(NamedErrors, AnExampleDeclaredInvalidIsNoSampleAndNoError) {
  fs::path root = anno_copy("example_declared_invalid"), a = root / "anno";
  write(a / "examples/far.in", "AD 1000000001\nAD 1\n");
  write(a / "examples/far.ans", "1000000000\n");
  append(a / "package.txt", "invalid_input far \"a year over its limit\": examples/far.in\n");
  pkg::Result r = check_anno(root);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("examples/far.in is not a sample: it is the invalid_input case far"), string::npos) << r.out;
  EXPECT_FALSE(fs::exists(root / "out/anno/data/sample/far.in"));
  EXPECT_TRUE(fs::exists(root / "out/2025-09/anno/data/invalid_input/far.in"));
  fs::remove_all(root);
}

// A wrong anno in Python 3: right unless a year reaches 10^8, where it is off by one.
const string anno_wa_py =
    "import sys\n"
    "t = sys.stdin.read().split()\n"
    "def year(a, b):\n"
    "    return int(b) if a == 'AD' else 1 - int(a)\n"
    "x, y = year(t[0], t[1]), year(t[2], t[3])\n"
    "print(abs(x - y) + (max(abs(x), abs(y)) >= 10**8))\n";

// The counterexample search is spoken of only where it ran: a wrong program
// that the tests show failing, with no search: line, gets no word of a
// search; a search that finds nothing says so, one that finds an input names
// it. Without a reference as well, nothing shows a wrong program wrong: that
// is an error, not a search that found nothing.
TEST(Search, IsSpokenOfOnlyWhereItRan) {
  struct Case {
    string name, problem, spoil;  // the problem copied and the lines appended to its package.txt (a # drops its search: lines)
    int status;
    vector<string> says, never;
  };
  const vector<Case> cases = {
      {"no_search", "anno", "wrong_answer: anno_wa\n", 0,
       {"package check: every verdict matches its folder"}, {"no generated input", "counterexample", "search"}},
      {"search_finds_nothing", "anno", "wrong_answer: anno_wa\nsearch: max_year=5 bc=50\n", 0,
       {"anno_wa: no generated input on which it prints a wrong answer", "package check: every verdict matches its folder"},
       {"smallest counterexample"}},
      {"search_finds", "anno", "wrong_answer: anno_wa\nsearch: max_year=1000000000 bc=50\n", 0,
       {"anno_wa: smallest counterexample anno_gen seed=", "package check: every verdict matches its folder"},
       {"no generated input"}},
      {"no_reference_no_search", "quarn", "#", 1,
       {"quarn_wa1: nothing shows that it is wrong: there is no reference to judge it by, and no search: line"},
       {"no generated input", "counterexample", "every verdict matches"}},
  };
  for (auto& c : cases) {
    // The folder's name says nothing of a search either.
    fs::path root = copy_of("spoken_" + std::to_string(&c - cases.data()), c.problem), decl = root / c.problem / "package.txt";
    write(root / "anno/anno_wa.py", anno_wa_py);
    if (c.spoil == "#") {
      string t = pkg::read_file(decl.string()), kept;
      std::istringstream lines(t);
      for (string line; std::getline(lines, line);)
        if (line.rfind("search:", 0) != 0) kept += line + "\n";
      write(decl, kept);
    } else {
      append(decl, c.spoil);
    }
    pkg::Result r = check_anno(root, {}, c.problem);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
    string report = pkg::read_file((root / "out" / c.problem / "report.txt").string());
    for (auto& w : c.says) EXPECT_NE(r.out.find(w), string::npos) << c.name << ": no \"" << w << "\" in\n" << r.out;
    for (auto& w : c.never) {
      EXPECT_EQ(r.out.find(w), string::npos) << c.name << ": \"" << w << "\" in\n" << r.out;
      EXPECT_EQ(report.find(w), string::npos) << c.name << ": \"" << w << "\" in the report\n" << report;
    }
    if (c.problem == "anno") {
      // The tests show it failing in the verdict table: WA on the largest years.
      size_t row = report.find("08_largest_year");
      ASSERT_NE(row, string::npos) << report;
      EXPECT_NE(report.find("WA", row), string::npos) << report;
    }
    fs::remove_all(root);
  }
}

// A correct anno in Python 3 that runs forever on the sample whose distance
// is 57 (caesar_to_augustus): a slow program whose first failing test is a
// TLE. `tail` replaces its last line.
string slow_py(const string& tail = "print(abs(x - y))\n") {
  return "import sys\n"
         "t = sys.stdin.read().split()\n"
         "def year(a, b):\n"
         "    return int(b) if a == 'AD' else 1 - int(a)\n"
         "x, y = year(t[0], t[1]), year(t[2], t[3])\n"
         "while abs(x - y) == 57:\n"
         "    pass\n" +
         tail;
}

// Every accepted and slow program is judged on every test it finishes, also
// after a cut-off: a wrong answer or a crash there is an error naming the
// program, the test, both outputs and who prints what; where another program
// prints the same against the reference, the reference is the suspect.
TEST(Judging, EveryTestAProgramFinishesIsChecked) {
  struct Case {
    string name;
    bool wrong_reference;  // anno_main one less on the test "AD 1000000000 / AD 1" only
    vector<std::pair<string, string>> programs;  // file, its folder's line
    vector<string> says;
  };
  const vector<Case> cases = {
      {"wrong_reference_slow_alone", true, {{"anno_slow.py", "time_limit_exceeded: anno_slow"}},
       {"anno_slow (time_limit_exceeded) gets WA on secret/08_largest_year: it prints \"999999999\", the answer "
        "(the reference anno_main's output) is \"999999998\"; this output: anno_slow; the answer: anno_main; "
        "either anno_slow or the reference anno_main is wrong on it"}},
      {"wrong_reference_two_agree", true,
       {{"anno_slow.py", "time_limit_exceeded: anno_slow"}, {"anno_py.py", "accepted: anno_py"}},
       {"anno_slow (time_limit_exceeded) gets WA on secret/08_largest_year",
        "anno_py (accepted) gets WA on secret/08_largest_year",
        "this output: anno_slow, anno_py; the answer: anno_main; the reference anno_main is the suspect: "
        "anno_slow, anno_py agree against it"}},
      {"slow_wrong_after_its_cut_off", false,
       {{"anno_slow.py", "time_limit_exceeded: anno_slow"}, {"anno_py.py", "accepted: anno_py"}},
       {"anno_slow (time_limit_exceeded) gets WA on secret/08_largest_year: it prints \"1000000000\", the answer "
        "(the reference anno_main's output) is \"999999999\"; this output: anno_slow; the answer: anno_main, anno_py"}},
      {"slow_crashes_after_its_cut_off", false, {{"anno_slow.py", "time_limit_exceeded: anno_slow"}},
       {"anno_slow (time_limit_exceeded) gets RTE on secret/08_largest_year: exit status 1; stderr ends: ",
        "File \"submissions/time_limit_exceeded/anno_slow.py\", line 8, in <module>", "ZeroDivisionError: "}},
  };
  for (auto& c : cases) {
    fs::path root = anno_copy("every_test_" + c.name), a = root / "anno";
    cxx_only(a);
    if (c.wrong_reference) {
      string m = pkg::read_file((a / "anno_main.cpp").string());
      size_t at = m.find("  cout << d << \"\\n\";");
      ASSERT_NE(at, string::npos);
      write(a / "anno_main.cpp", m.replace(at, 20, "  cout << d - (a == 1000000000 && b == 1) << \"\\n\";"));
    }
    for (auto& [file, line] : c.programs) {
      string source = file == "anno_py.py" ? anno_py : slow_py();
      if (c.name == "slow_wrong_after_its_cut_off" && file == "anno_slow.py")
        source = slow_py("print(abs(x - y) + (x == 10**9))\n");
      if (c.name == "slow_crashes_after_its_cut_off")
        source = slow_py("print(abs(x - y) // (x != 10**9))\n");
      write(a / file, source);
      append(a / "package.txt", line + "\n");
    }
    pkg::Result r = check_anno(root, root / "out");
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out << r.err;
    for (auto& s : c.says) EXPECT_NE(r.out.find(s), string::npos) << c.name << ": no \"" << s << "\" in\n" << r.out;
    EXPECT_EQ(r.out.find("every verdict matches"), string::npos) << c.name;
    EXPECT_EQ(r.out.find(".writing."), string::npos) << c.name << ": a message names the copy being written\n" << r.out;
    EXPECT_FALSE(fs::exists(root / "out/anno.zip")) << c.name;
    fs::remove_all(root);
  }
}

// The time limit is derived from the accepted programs in a compiled
// language only: a slower accepted Python program is judged against it and
// never raises it; it holds the limit only when its slowest run x the
// multiplier is within the limit (else a judge deriving the limit from every
// accepted program would raise it). With no compiled accepted program the
// Python ones derive it. Each other Python program gets a note on how it
// stands; two of them run on the same test at once, each in its own folder.
TEST(Judging, TheLimitComesFromTheCompiledAcceptedPrograms) {
  // Correct; spends `cpu` seconds of its CPU time on the samples 57 years apart.
  auto heavy = [](const string& cpu) {
    return "import sys, time\n"
           "t = sys.stdin.read().split()\n"
           "def year(a, b):\n"
           "    return int(b) if a == 'AD' else 1 - int(a)\n"
           "d = abs(year(t[0], t[1]) - year(t[2], t[3]))\n"
           "while d == 57 and time.process_time() < " + cpu + ":\n"
           "    pass\n"
           "print(d)\n";
  };
  struct Case {
    string name, cpu, declaration;  // the heavy program's CPU seconds; the lines that replace the accepted one
    int status;
    vector<string> says, not_says;
  };
  const string raise = "anno_heavy (accepted) would raise the time limit 1 s that the compiled programs derive: its slowest run ";
  const vector<Case> cases = {
      {"python_over_the_limit", "1.8", "accepted: anno_main anno_py anno_heavy\n", 1,
       {"anno: time limit 1 s", "anno_py (accepted) holds the limit: its slowest run ",
        " x the multiplier 2 = ", " s, within the limit 1 s",
        "anno_heavy (accepted) is over the limit: its slowest run ", "; it would need a limit of ",
        "anno_heavy (accepted) gets TLE on sample/", raise},
       {}},
      {"python_within_the_margin_only", "0.7", "accepted: anno_main anno_heavy\n", 1,
       {"anno: time limit 1 s", "anno_heavy (accepted) does not hold the limit, nor is it over the limit x the safety "
        "margin (1.50 s): its slowest run ", raise},
       {"gets TLE"}},
      {"only_python_accepted", "0.7", "accepted: anno_heavy\nreference: anno_heavy\n", 0,
       {"anno: time limit 2 s", ", rounded up to 2 s;"},
       {"would raise", "Python 3 ("}},
  };
  for (auto& c : cases) {
    fs::path root = anno_copy("limit_" + c.name), a = root / "anno";
    write(a / "anno_heavy.py", heavy(c.cpu));
    string decl = pkg::read_file((a / "package.txt").string()), kept;
    std::istringstream lines(decl);
    for (string line; std::getline(lines, line);)
      if (line.rfind("accepted:", 0) != 0 && line.rfind("reference:", 0) != 0) kept += line + "\n";
    if (c.declaration.find("reference:") == string::npos) kept += "reference: anno_main\n";
    write(a / "package.txt", kept + c.declaration);
    pkg::Result r = check_anno(root);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
    string report = pkg::read_file((root / "out/anno/report.txt").string());
    for (auto& s : c.says) {
      EXPECT_NE(r.out.find(s), string::npos) << c.name << ": no \"" << s << "\" in\n" << r.out;
      EXPECT_NE(report.find(s), string::npos) << c.name << ": no \"" << s << "\" in report.txt";
    }
    for (auto& s : c.not_says) EXPECT_EQ(r.out.find(s), string::npos) << c.name << ": \"" << s << "\" in\n" << r.out;
    fs::remove_all(root);
  }
}

// What a setter adds to the declaration is judged as its folder says: a C and
// a Python 3 solution accepted, a program that crashes in run_time_error.
TEST(Submissions, AddedProgramsInEveryLanguageAndFolderAreJudged) {
  fs::path root = anno_copy("added");
  fs::path a = root / "anno";
  cxx_only(a);
  write(a / "anno_py.py", anno_py);
  write(a / "anno_c.c",
        "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n"
        "static long year(const char* x, const char* y) { return strcmp(x, \"AD\") == 0 ? atol(y) : 1 - atol(x); }\n"
        "int main(void) { char a[16], b[16], c[16], d[16];\n"
        "  if (scanf(\"%15s %15s %15s %15s\", a, b, c, d) != 4) return 1;\n"
        "  printf(\"%ld\\n\", labs(year(a, b) - year(c, d))); return 0; }\n");
  write(a / "anno_crash.cpp", "#include <cstdlib>\nint main() { std::abort(); }\n");
  append(a / "package.txt", "accepted: anno_py anno_c\nrun_time_error: anno_crash\n");
  pkg::Result r = check_anno(root);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("package check: every verdict matches its folder"), string::npos) << r.out;
  string report = pkg::read_file((root / "out/anno/report.txt").string());
  for (auto s : {"anno_py", "anno_c", "anno_crash"}) EXPECT_NE(report.find(s), string::npos) << s;
  EXPECT_TRUE(fs::exists(root / "out/anno/submissions/accepted/anno_py.py"));
  EXPECT_TRUE(fs::exists(root / "out/anno/submissions/accepted/anno_c.c"));
  EXPECT_TRUE(fs::exists(root / "out/anno/submissions/run_time_error/anno_crash.cpp"));
  EXPECT_TRUE(fs::exists(root / "out/anno.zip"));
  fs::remove_all(root);
}

// The output folder is the check's own: it refuses every other folder before
// writing anything, and two runs on one folder exclude each other.
TEST(OutputFolder, RefusedUnlessItIsTheChecksOwnAndLockedPerRun) {
  fs::path dir = scratch("out");
  write(dir / "a_file", "x");
  fs::create_directories(dir / "foreign");
  write(dir / "foreign/notes.txt", "mine");
  struct Case {
    string out, says;
  };
  const vector<Case> cases = {
      {PKG_SOURCE_DIR, "is the project folder or holds it"},
      {"/", "is the project folder or holds it"},
      {string(PKG_SOURCE_DIR) + "/day", "is inside the project's source folder day/"},
      {string(PKG_SOURCE_DIR) + "/build/../anno", "is inside the project's source folder anno/"},
      {(dir / "a_file").string(), "is a file, not a folder"},
      {(dir / "foreign").string(), "holds files this check did not write"},
      {"/proc/no_such/out", "cannot be made"},
  };
  for (auto& c : cases) {
    pkg::Result r = pkg::run(check, "", {.args = {"only=anno", "quick=1", "out=" + c.out}, .timeout = 60});
    EXPECT_EQ(r.status, 2) << c.out;
    EXPECT_NE(r.err.find(c.says), string::npos) << c.out << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(pkg::read_file((dir / "foreign/notes.txt").string()), "mine");
  EXPECT_TRUE(fs::exists(fs::path(PKG_SOURCE_DIR) / "day/package.txt"));

  // A run holding the lock keeps a second one out.
  fs::create_directories(dir / "ours");
  write(dir / "ours/.package_check", "an earlier run's\n");
  int fd = open((dir / "ours/.package_check.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  pkg::Result r = pkg::run(check, "", {.args = {"only=anno", "quick=1", "out=" + (dir / "ours").string()}, .timeout = 60});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("is in use by another package_check run"), string::npos) << r.err;
  close(fd);
  fs::remove_all(dir);
}

// Interrupted, the check stops every program it started and leaves no half
// written package, at two moments: while the package is first being written
// (its folder has just appeared) and while an accepted program that never
// ends is judged.
// Stopped while writing, while a program runs, and in a deep mutation run
// (whose cut-short runs are no verdicts: no deep file is written).
TEST(Interrupt, StopsEveryRunAndRemovesWhatWasHalfWritten) {
  for (string when : {"early", "running", "deep"}) {
    fs::path root = anno_copy("interrupt_" + when);
    if (when != "deep") {
      write(root / "anno/anno_forever.cpp", "int main() { for (volatile unsigned i = 0;; ++i) {} }\n");
      append(root / "anno/package.txt", "accepted: anno_forever\n");
    }
    fs::path out = root / "out", tmp = root / "tmp";
    fs::create_directories(tmp);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv("TMPDIR", tmp.c_str(), 1);
      string s = "source=" + root.string(), o = "out=" + out.string(), m = when == "deep" ? "mutants=1000" : "mutants=2";
      execl(check.c_str(), "package_check", "quick=1", "growth=0", "only=anno", m.c_str(), s.c_str(), o.c_str(),
            (char*)nullptr);
      _exit(127);
    }
    // The endless program of this check (its binary is in the check's own
    // scratch folder, named by its pid), not the compiler's command line.
    const fs::path work = tmp / ("package_check." + std::to_string(pid));
    const string mine = "/package_check." + std::to_string(pid) + "/anno/bin/anno_forever" + '\0';
    auto moment = [&] {
      if (when == "early") return fs::exists(out / ".writing.anno");
      if (when == "deep") return fs::exists(work / "anno" / "mutants");
      for (auto& e : fs::directory_iterator("/proc")) {
        string c = cmdline(e.path());
        if (c.size() > mine.size() && c.compare(c.size() - mine.size(), mine.size(), mine) == 0) return true;
      }
      return false;
    };
    bool reached = false;
    for (int i = 0; i < 6000 && !reached; ++i) {
      usleep(10000);
      reached = moment();
    }
    ASSERT_TRUE(reached) << when;
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    // Each run's supervisor ends its sandbox as the check goes; give them a
    // moment on a loaded machine, then nothing of the check may be left.
    auto left = [&] {
      vector<fs::path> v;
      for (auto& e : fs::directory_iterator("/proc"))
        if (cmdline(e.path()).find("/package_check." + std::to_string(pid) + "/") != string::npos) v.push_back(e.path());
      return v;
    };
    for (int i = 0; i < 50 && !left().empty(); ++i) usleep(100000);
    for (auto& p : left()) ADD_FAILURE() << "left running: " << p << " " << cmdline(p);
    for (auto& e : fs::directory_iterator(out))
      EXPECT_EQ(e.path().filename().string().rfind(".writing.", 0), string::npos) << when << " " << e.path();
    EXPECT_FALSE(fs::exists(out / "anno"));
    EXPECT_FALSE(fs::exists(out / ".deep" / "anno.txt")) << "a stopped deep run gives no verdicts";
    EXPECT_FALSE(fs::exists(work));
    // Nor anything else of it in its TMPDIR (the sandboxes' copy of /etc).
    for (auto& e : fs::directory_iterator(tmp)) ADD_FAILURE() << "left in TMPDIR: " << e.path();
    fs::remove_all(root);
  }
}

// One job or many: the same package bytes (reports aside), and no deadlock
// when every run must wait for the one slot.
TEST(Jobs, OneJobWritesTheSameBytesAsMany) {
  fs::path dir = scratch("jobs");
  for (auto jobs : {"1", "8"}) {
    pkg::Result r = pkg::run(check, "",
                             {.args = {"quick=1", "only=day,kaleidoscopic", "mutants=0", string("jobs=") + jobs,
                                       "out=" + (dir / jobs).string()},
                              .timeout = 600});
    ASSERT_EQ(r.status, 0) << jobs << "\n" << r.out << r.err;
  }
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(dir / "1")) {
    string name = e.path().filename().string();
    bool store = fs::relative(e.path(), dir / "1").begin()->string() == ".kept";  // keyed by the jobs, too
    if (!e.is_regular_file() || store || name.rfind("report.", 0) == 0 || name == "index.html" ||
        name.rfind(".package_check", 0) == 0)
      continue;
    fs::path other = dir / "8" / fs::relative(e.path(), dir / "1");
    ASSERT_TRUE(fs::exists(other)) << other;
    EXPECT_EQ(pkg::read_file(e.path().string()), pkg::read_file(other.string())) << other;
    ++files;
  }
  EXPECT_GT(files, 50u);
  fs::remove_all(dir);
}

// The files of a folder tree, relative to it, in name order.
vector<string> tree(const fs::path& dir) {
  vector<string> v;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) v.push_back(fs::relative(e.path(), dir).string());
  std::sort(v.begin(), v.end());
  return v;
}

bool has_pdflatex() { return pkg::run("/bin/sh", "", {.args = {"-c", "command -v pdflatex"}, .timeout = 10}).status == 0; }

// The whole project checked at once: the contest folder holds exactly the
// complete packages in contest order, each the same bytes as its package
// without the reports, and the summary names the problems left out; a
// multi-file submission is found in the zip by its folder's own entry; the
// statement is inside the package.
TEST(Contest, HoldsEveryCompletePackageAndNamesThePartialOnes) {
  fs::path out = scratch("contest");
  pkg::Result r = pkg::run(check, "", {.args = {"quick=1", "growth=0", "mutants=0", "out=" + out.string()}, .timeout = 600});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  if (!has_pdflatex()) {  // the test suite may run without TeX: then there is no contest, and it says why
    EXPECT_NE(r.out.find("contest        not written: day has no statement PDF (no statement PDF: pdflatex is not on PATH"),
              string::npos) << r.out;
    EXPECT_FALSE(fs::exists(out / "contest"));
    // The index links no contest that was not written.
    EXPECT_EQ(pkg::read_file((out / "index.html").string()).find("href=\"contest/"), string::npos);
    fs::remove_all(out);
    GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex): the contest folder is not written";
  }
  EXPECT_NE(r.out.find("contest        " + (out / "contest").string() +
                       ": A day B letters C first D journey F kaleidoscopic G anno; left out, partial: E cleanup, H quarn\n"
                       "  warning: contest: letters jump: the teams see A B C D F G, not A to F"),
            string::npos) << r.out;
  fs::path c = out / "contest";
  for (auto f : {"contest.yaml", "problems.yaml", "problemset.pdf", "contest.pdf", "solutions.pdf", "samples.zip", "contest.zip"})
    EXPECT_TRUE(fs::exists(c / f)) << f;
  // The index links the contest's problem set, which was written.
  EXPECT_NE(pkg::read_file((out / "index.html").string()).find("<a href=\"contest/problemset.pdf\">contest: " +
                                                               (out / "contest").string() + ": A day"),
            string::npos);
  // The solution slides: each problem's section under its letter, in contest
  // order; the setter's file in each package where its version keeps it.
  string slides = pkg::run("/usr/bin/env", "", {.args = {"pdftotext", (c / "solutions.pdf").string(), "-"}, .timeout = 30}).out;
  size_t from = 0;
  for (auto s : {"\fA\nDay\n", "\fB\nLetters\n", "\fC\nFirst\n", "\fD\nJourney\n", "\fF\nKaleidoscopic\n", "\fG\nAnno\n"}) {
    size_t next = slides.find(s, from);
    EXPECT_NE(next, string::npos) << s << " not in order in\n" << slides;
    from = next == string::npos ? from : next;
  }
  for (auto id : {"day", "letters", "first", "journey", "kaleidoscopic", "anno"}) {
    string setter = pkg::read_file((fs::path(PKG_SOURCE_DIR) / id / "solution.en.tex").string());
    EXPECT_EQ(pkg::read_file((out / id / "problem_statement" / "solution.en.tex").string()), setter) << id;
    EXPECT_EQ(pkg::read_file((out / "2025-09" / id / "solution" / "solution.en.tex").string()), setter) << id;
    EXPECT_FALSE(fs::exists(out / "2025-09" / id / "statement" / "solution.en.tex")) << id;
    // The input validator again as BAPCtools' answer validator.
    EXPECT_EQ(tree(out / "2025-09" / id / "answer_validators"), tree(out / "2025-09" / id / "input_validators")) << id;
    EXPECT_FALSE(tree(out / "2025-09" / id / "answer_validators").empty()) << id;
  }
  string problems = pkg::read_file((c / "problems.yaml").string());
  size_t at = 0;
  for (auto id : {"day", "letters", "first", "journey", "kaleidoscopic", "anno"}) {
    size_t next = problems.find(string("- id: \"") + id + "\"", at);
    ASSERT_NE(next, string::npos) << id << " not in order in\n" << problems;
    at = next;
    vector<string> package = tree(out / id), copy = tree(c / id);
    package.erase(std::remove_if(package.begin(), package.end(), [](auto& f) { return f.rfind("report.", 0) == 0; }),
                  package.end());
    EXPECT_EQ(copy, package) << id;
    for (auto& f : copy) EXPECT_EQ(pkg::read_file((c / id / f).string()), pkg::read_file((out / id / f).string())) << f;
    EXPECT_TRUE(fs::exists(c / id / "problem_statement" / "problem.pdf")) << id;
  }
  for (auto id : {"cleanup", "quarn"}) EXPECT_FALSE(fs::exists(c / id)) << id;
  // day's samples in its declaration's order (samples: example first), in
  // samples.zip and in its statement.
  fs::path day = fs::path(PKG_SOURCE_DIR) / "day" / "examples";
  auto unzipped = [&](const string& name) {
    return pkg::run("/usr/bin/unzip", "", {.args = {"-p", (c / "samples.zip").string(), name}, .timeout = 30}).out;
  };
  EXPECT_EQ(unzipped("A/1.in"), pkg::read_file((day / "example.in").string()));
  EXPECT_EQ(unzipped("A/1.ans"), pkg::read_file((day / "example.ans").string()));
  EXPECT_EQ(unzipped("A/2.in"), pkg::read_file((day / "equal_moments.in").string()));
  string text = pkg::run("/usr/bin/env", "", {.args = {"pdftotext", (out / "day" / "problem_statement" / "problem.pdf").string(), "-"},
                                              .timeout = 30}).out;
  size_t one = text.find("Sample input 1"), two = text.find("Sample input 2");
  ASSERT_NE(two, string::npos) << text;
  EXPECT_NE(text.substr(one, two - one).find("1 2 4 5"), string::npos) << text.substr(one, two - one);
  string dirs = pkg::run("/usr/bin/unzip", "", {.args = {"-Z1", (out / "day.zip").string()}, .timeout = 30}).out;
  for (auto d : {"submissions/\n", "submissions/accepted/\n", "submissions/accepted/day_ranges/\n", "input_validators/day_validate/\n"})
    EXPECT_NE(dirs.find(d), string::npos) << d << " not in\n" << dirs;
  fs::remove_all(out);
}

// A contest.txt that does not match the problem folders is a named error,
// and no contest folder is left to look current.
TEST(Contest, AFaultyDeclarationIsNamedAndLeavesNoContest) {
  fs::path root = scratch("contest_typo");
  for (auto& e : fs::directory_iterator(PKG_SOURCE_DIR))
    if (e.is_directory() && e.path().filename() != "build" && e.path().filename() != ".git")
      fs::copy(e.path(), root / e.path().filename(), fs::copy_options::recursive);
  string t = pkg::read_file((fs::path(PKG_SOURCE_DIR) / "contest.txt").string());
  write(root / "contest.txt", t.replace(t.find("problem: G anno"), 15, "problem: G anon"));
  fs::path out = scratch("contest_typo_out");
  fs::create_directories(out / "contest");
  write(out / "contest" / "contest.yaml", "name: \"an older run\"\n");
  pkg::Result r = pkg::run(check, "", {.args = {"quick=1", "growth=0", "mutants=0", "source=" + root.string(),
                                                "out=" + out.string()}, .timeout = 600});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("contest        not written: contest.txt does not match the problem folders\n"), string::npos) << r.out;
  EXPECT_NE(r.out.find("BROKEN: contest: " + (root / "contest.txt").string() + ": anon (label G) is not a problem folder\n"),
            string::npos) << r.out;
  EXPECT_FALSE(fs::exists(out / "contest"));
  EXPECT_TRUE(fs::exists(out / "anno.zip"));
  fs::remove_all(root);
  fs::remove_all(out);
}

// Every entry of a kept store and its time stamp.
std::map<string, fs::file_time_type> entries(const fs::path& store) {
  std::map<string, fs::file_time_type> m;
  for (auto& e : fs::recursive_directory_iterator(store))
    if (e.is_regular_file()) m[fs::relative(e.path(), store).string()] = e.last_write_time();
  return m;
}

// Every file of a package folder with its bytes, the reports left out when asked.
std::map<string, string> files(const fs::path& dir, bool reports) {
  std::map<string, string> m;
  for (auto& f : tree(dir))
    if (reports || f.find("report.") == string::npos) m[f] = pkg::read_file((dir / f).string());
  return m;
}

// The setter's loop: a second run with nothing changed takes every result
// from out=/.kept and writes the same bytes, reports included (their figures
// are the kept ones); a changed test makes only what it touches anew; a
// damaged store is only a slower run; fresh=1 makes everything again and
// writes the same package. (With only=, the store is not pruned.)
TEST(Kept, ARerunTakesWhatItKeptAndMakesAnewOnlyWhatChanged) {
  fs::path root = anno_copy("kept"), out = scratch("kept_out"), store = out / ".kept";
  pkg::Result first = check_anno(root, out);
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  // Not a terminal: one line per finished phase.
  for (string phase : {"build", "tests", "screening", "settle", "mutation", "writing"})
    EXPECT_TRUE(std::regex_search(first.err, std::regex("(^|\n)anno: " + phase + "( \\d+/\\d+)? done \\(\\d+\\.\\d s\\)\n")))
        << phase << "\n" << first.err;
  EXPECT_EQ(first.err.find('\x1b'), string::npos);
  auto made = entries(store);
  auto package = files(out / "anno", true);
  ASSERT_GT(made.size(), 20u);

  pkg::Result again = check_anno(root, out);
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_TRUE(std::regex_search(again.err, std::regex("anno: mutation done \\(\\d+\\.\\d s\\), kept\n"))) << again.err;
  EXPECT_EQ(entries(store), made);  // nothing new, nothing written again
  EXPECT_EQ(files(out / "anno", true), package);

  // One test changed: its generation, validation, answer and runs, and the
  // mutation step, which judges on every test; nothing else.
  string decl = pkg::read_file((root / "anno" / "package.txt").string());
  size_t at = decl.find("max_year=", decl.find("test both_ad "));
  ASSERT_NE(at, string::npos);
  write(root / "anno" / "package.txt", decl.insert(at + 9, "1"));
  pkg::Result changed = check_anno(root, out);
  ASSERT_EQ(changed.status, 0) << changed.out << changed.err;
  EXPECT_EQ(changed.err.find("kept\n"), string::npos) << changed.err;
  auto now = entries(store);
  size_t renewed = 0;
  for (auto& [name, time] : now) renewed += !made.count(name) || made.at(name) != time;
  EXPECT_GT(renewed, 3u);
  EXPECT_LT(renewed, now.size() / 3) << renewed << " of " << now.size();
  auto kept_package = files(out / "anno", false);
  for (auto& [f, bytes] : kept_package) {
    if (f.rfind("data/", 0) != 0 || f.find(".ans") != string::npos) continue;
    EXPECT_EQ(bytes != package.at(f), f.find("secret/") != string::npos && f.find("_both_ad.") != string::npos) << f;
  }

  // Every entry cut in half: each is a miss, the run still right.
  for (auto& [name, time] : now) {
    string bytes = pkg::read_file((store / name).string());
    write(store / name, bytes.substr(0, bytes.size() / 2));
  }
  pkg::Result damaged = check_anno(root, out);
  ASSERT_EQ(damaged.status, 0) << damaged.out << damaged.err;
  EXPECT_EQ(files(out / "anno", false), kept_package);

  // fresh=1 takes nothing: every entry is written again, the package is the same.
  auto before = entries(store);
  pkg::Result fresh = pkg::run(check, "", {.args = {"quick=1", "growth=0", "only=anno", "source=" + root.string(),
                                                    "out=" + out.string(), "fresh=1"}, .timeout = 300});
  ASSERT_EQ(fresh.status, 0) << fresh.out << fresh.err;
  EXPECT_EQ(fresh.err.find("kept\n"), string::npos) << fresh.err;
  // Each result it makes is written again; a few of the earlier run's stay
  // unused (which two tests decide the limit follows the figures).
  size_t rewritten = 0;
  for (auto& [name, time] : entries(store)) rewritten += before.count(name) && before.at(name) != time;
  EXPECT_GT(rewritten, before.size() * 3 / 4) << rewritten << " of " << before.size();
  EXPECT_EQ(files(out / "anno", false), kept_package);
  fs::remove_all(root);
  fs::remove_all(out);
}

// A mutant's runs are kept test by test: after one test changes, a rerun
// runs each mutant on that test at most (where it gets that far), not on the
// tests that did not change; its strength table and its package are a fresh
// run's on the edited declaration. So too when a rerun of every problem
// with nothing changed came between, which took the strength table whole
// and pruned the store of what it did not use. anno_main counts its runs in
// a file outside its folder, so its runs here are bare.
TEST(Kept, AChangedTestRunsTheMutantsOnlyOnIt) {
  struct Case {
    string name;
    bool every_problem;  // no only=: the store is pruned after each run
    bool rerun_first;    // a rerun with nothing changed before the edit
  };
  for (const Case& c : vector<Case>{{"only anno", false, false}, {"every problem, after a rerun", true, true}}) {
    SCOPED_TRACE(c.name);
    fs::path root = anno_copy("kept_mutants"), out = scratch("kept_mutants_out"), fresh_out = scratch("kept_mutants_fresh");
    fs::path log = scratch("kept_mutants_log") / "runs";
    fs::path main = root / "anno" / "anno_main.cpp";
    string src = pkg::read_file(main.string());
    size_t at = src.find("int main() {\n");
    ASSERT_NE(at, string::npos);
    src.insert(at + 13, "  if (FILE* f = fopen(\"" + log.string() + "\", \"a\")) fputs(\"run\\n\", f), fclose(f);\n");
    write(main, "#include <cstdio>\n" + src);
    if (c.every_problem) {  // the copy's problems, anno and cleanup, as a contest
      string t = pkg::read_file((fs::path(PKG_SOURCE_DIR) / "contest.txt").string());
      write(root / "contest.txt", t.substr(0, t.find("\nproblem: ") + 1) + "problem: E cleanup #f58231\nproblem: G anno #42d4f4\n");
    }
    auto runs = [&] {
      string text = std::filesystem::exists(log) ? pkg::read_file(log.string()) : "";
      fs::remove(log);
      return std::count(text.begin(), text.end(), '\n');
    };
    auto check_it = [&](const fs::path& to, bool fresh) {
      setenv("PKG_SANDBOX_WITHOUT", "bwrap,cgroup,tmpfs", 1);
      vector<string> args = {"quick=1", "growth=0", "mutants=8", "source=" + root.string(), "out=" + to.string()};
      if (!c.every_problem) args.push_back("only=anno");
      if (fresh) args.push_back("fresh=1");
      pkg::Result r = pkg::run(check, "", {.args = args, .timeout = 600});
      unsetenv("PKG_SANDBOX_WITHOUT");
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      return r;
    };
    auto strength = [](const fs::path& to) {
      string report = pkg::read_file((to / "anno" / "report.txt").string());
      size_t from = report.find("test strength"), end = report.find("\nprobes: ", from);
      return from == string::npos ? string() : report.substr(from, end - from);
    };
    check_it(out, false);
    long first = runs();
    ASSERT_GT(first, 50) << "anno_main's runs are not counted";
    if (c.rerun_first) {
      pkg::Result again = check_it(out, false);
      EXPECT_NE(again.err.find("anno: mutation done"), string::npos) << again.err;
      EXPECT_NE(again.err.find("kept\n"), string::npos) << again.err;
      EXPECT_EQ(runs(), 0) << "a rerun with nothing changed runs nothing";
    }

    string decl = pkg::read_file((root / "anno" / "package.txt").string());
    at = decl.find("max_year=", decl.find("test both_ad "));
    ASSERT_NE(at, string::npos);
    write(root / "anno" / "package.txt", decl.insert(at + 9, "1"));
    check_it(out, false);
    long rerun = runs();
    check_it(fresh_out, true);
    long fresh = runs();
    EXPECT_GT(rerun, 0);
    EXPECT_LT(rerun * 4, fresh) << rerun << " runs after one changed test, " << fresh << " in a fresh run";
    EXPECT_NE(strength(out), "");
    EXPECT_EQ(strength(out), strength(fresh_out));
    EXPECT_EQ(files(out / "anno", false), files(fresh_out / "anno", false));
    fs::remove_all(root);
    fs::remove_all(out);
    fs::remove_all(fresh_out);
    fs::remove_all(log.parent_path());
  }
}

// The problems are the source's folders holding a package.txt: a copy with
// anno and cleanup has those two, and a new folder is one more.
TEST(Folders, TheProblemsAreTheFoldersWithADeclaration) {
  fs::path root = anno_copy("folders");
  auto known = [&] {
    pkg::Result r = pkg::run(check, "", {.args = {"source=" + root.string(), "only=none", "out=" + (root / "out").string()},
                                         .timeout = 30});
    EXPECT_EQ(r.status, 2);
    return r.err;
  };
  EXPECT_NE(known().find("\"none\" is not a problem (anno, cleanup)"), string::npos) << known();
  fs::create_directories(root / "ninth");
  EXPECT_NE(known().find("(anno, cleanup)"), string::npos) << known();  // no package.txt yet
  write(root / "ninth" / "package.txt", "");
  EXPECT_NE(known().find("(anno, cleanup, ninth)"), string::npos) << known();
  fs::remove_all(root);
}

// A deep run's verdicts, copied into the problem folder as deep.txt, are
// taken by every later run on the same programs and probes: its survivors
// are "equivalent" there without being probed again. An edit of a probe
// region makes them unknown again.
TEST(Deep, VerdictsKeptWithTheProblemHoldForTheirProbesOnly) {
  fs::path root = anno_copy("deep"), out = scratch("deep_out");
  fs::remove(root / "anno" / "deep.txt");  // the project's: a full run's, which quick=1 does not take
  auto strength = [&](const string& mutants) {
    pkg::Result r = pkg::run(check, "", {.args = {"quick=1", "growth=0", "only=anno", "mutants=" + mutants,
                                                  "source=" + root.string(), "out=" + out.string(), "fresh=1"},
                                         .timeout = 600});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The row: program, mutants, sampled, built, killed WA, TLE, RTE, told
    // apart, not told apart, equivalent, unsafe, probes.
    string report = pkg::read_file((out / "anno" / "report.txt").string());
    std::smatch m;
    EXPECT_TRUE(std::regex_search(report, m, std::regex("\n anno_main +(\\d+) +(\\d+) +\\d+ +\\d+ +\\d+ +\\d+ +\\d+ +(\\d+) +(\\d+) +0 +([^\n]*)")))
        << report;
    // Each survivor is named, at its file, line and column, with its change.
    std::regex named("\nanno_main\\.cpp:\\d+:\\d+ [^\n]+ -> [^\n]+: survives every test; (equivalent|not told apart) in \\d+ probes");
    long survivors = std::distance(std::sregex_iterator(report.begin(), report.end(), named), std::sregex_iterator());
    if (m.size() > 4) {
      EXPECT_EQ(survivors, std::stol(m[3]) + std::stol(m[4])) << report;
    }
    return vector<string>{m[1], m[2], m[3], m[4], m[5]};
  };
  vector<string> deep = strength("1000");
  ASSERT_EQ(deep.size(), 5u);
  EXPECT_EQ(deep[0], deep[1]) << "a deep run takes every mutant";
  EXPECT_EQ(deep[2], "0") << "a deep run leaves none \"not told apart\"";
  ASSERT_NE(deep[3], "0") << "anno_main has survivors no probe tells apart";
  EXPECT_NE(deep[4].find("(deep)"), string::npos) << deep[4];
  fs::copy_file(out / ".deep" / "anno.txt", root / "anno" / "deep.txt");
  fs::remove_all(out);

  // Another out folder: only the problem's deep.txt holds the verdicts.
  vector<string> main = strength("100");
  ASSERT_EQ(main.size(), 5u);
  EXPECT_EQ(main[2], "0");
  EXPECT_EQ(main[3], deep[3]) << "every survivor's verdict is taken";
  EXPECT_NE(main[4].find(", deep "), string::npos) << main[4];

  string decl = pkg::read_file((root / "anno" / "package.txt").string());
  size_t at = decl.find("probe: max_year=1..12");
  ASSERT_NE(at, string::npos) << decl;
  write(root / "anno" / "package.txt", decl.replace(at, 21, "probe: max_year=1..13"));
  vector<string> edited = strength("100");
  ASSERT_EQ(edited.size(), 5u);
  EXPECT_EQ(edited[3], "0") << "other probes: no verdict is taken";
  EXPECT_NE(edited[2], "0") << "its survivors are probed again";
  fs::remove_all(root);
  fs::remove_all(out);
}

// A survivor that reads one past the end of its table, and prints the right
// answer whatever it finds there, passes every test and every probe; its
// build with the sanitizers fails on the smallest probe, so not even a deep
// run calls it equivalent: it is unsafe, named at its line with its change
// and the probe's generator call, and kept out of the deep verdicts. A rerun
// after a changed test builds none of the sanitized programs again.
TEST(Deep, ASurvivorThatReadsOutOfBoundsIsUnsafe) {
  fs::path root = anno_copy("unsafe"), out = scratch("unsafe_out"), a = root / "anno";
  fs::remove(a / "deep.txt");
  write(a / "anno_past.cpp",
        "// anno with the two years in a table, each checked against a year no\n"
        "// date gives (10^9 + 1 BC) before the span is taken.\n"
        "#include <iostream>\n"
        "#include <string>\n"
        "#include <vector>\n"
        "\n"
        "int main() {\n"
        "  std::vector<long long> year(2);\n"
        "  for (auto& y : year) {\n"
        "    std::string a, b;\n"
        "    std::cin >> a >> b;\n"
        "    y = a == \"AD\" ? std::stoll(b) : 1 - std::stoll(a);\n"
        "  }\n"
        "  for (size_t i = 0; i < year.size(); ++i)\n"
        "    if (year[i] == -1000000000) return 1;\n"
        "  std::cout << (year[0] < year[1] ? year[1] - year[0] : year[0] - year[1]) << \"\\n\";\n"
        "}\n");
  string decl = pkg::read_file((a / "package.txt").string());
  size_t at = decl.find("accepted: anno_main");
  ASSERT_NE(at, string::npos) << decl;
  write(a / "package.txt", decl.substr(0, at + 19) + " anno_past" + decl.substr(at + 19));
  auto report = [&] {
    pkg::Result r = pkg::run(check, "", {.args = {"quick=1", "growth=0", "only=anno", "mutants=1000",
                                                  "source=" + root.string(), "out=" + out.string()},
                                         .timeout = 600});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return pkg::read_file((out / "anno" / "report.txt").string());
  };
  // The binaries linked with a sanitizer's runtime in the store, with their time stamps.
  auto sanitized = [&] {
    std::map<string, fs::file_time_type> m;
    for (auto& [name, time] : entries(out / ".kept"))
      if (pkg::read_file((out / ".kept" / name).string()).find("libasan.so") != string::npos) m[name] = time;
    return m;
  };
  const std::regex unsafe_note(
      "\nanno_past\\.cpp:14:24 < -> <=: survives every test and \\d+ probes, but its build with the sanitizers fails "
      "on probe anno_gen [^\n]*\\(\\d+ bytes\\): AddressSanitizer: heap-buffer-overflow \\(READ of size 8\\); a data gap");
  string first = report();
  // program, mutants, sampled, built, WA, TLE, RTE, told apart, not told apart, equivalent, unsafe, probes
  std::smatch row;
  ASSERT_TRUE(std::regex_search(first, row, std::regex("\n anno_past +\\d+ +\\d+ +\\d+ +\\d+ +\\d+ +\\d+ +(\\d+) +(\\d+) +(\\d+) +(\\d+) +\\d+ \\(deep\\)\n")))
      << first;
  EXPECT_EQ(row[4], "1") << first;
  EXPECT_EQ(row[2], "0") << "a deep run leaves none \"not told apart\"";
  long equivalent = std::stol(row[3]);
  ASSERT_TRUE(std::regex_search(first, row, std::regex("\n anno_main +\\d+ +\\d+ +\\d+ +\\d+ +\\d+ +\\d+ +\\d+ +\\d+ +(\\d+) +0 +")))
      << "anno_main's survivors are clean under the sanitizers\n" << first;
  equivalent += std::stol(row[1]);
  EXPECT_TRUE(std::regex_search(first, unsafe_note)) << first;
  EXPECT_EQ(first.find("anno_past.cpp:14:24 < -> <=: survives every test;"), string::npos) << "not called equivalent";
  string deep = pkg::read_file((out / ".deep" / "anno.txt").string());
  EXPECT_EQ(std::count(deep.begin(), deep.end(), '\n'), equivalent) << "only the equivalent ones are deep verdicts\n" << deep;
  EXPECT_NE(pkg::read_file((out / "anno" / "report.html").string()).find("<th>unsafe</th>"), string::npos);

  auto built = sanitized();
  EXPECT_GE(built.size(), 2u) << "anno_past and its survivor, at least";
  decl = pkg::read_file((a / "package.txt").string());
  at = decl.find("max_year=", decl.find("test both_ad "));
  ASSERT_NE(at, string::npos);
  write(a / "package.txt", decl.substr(0, at + 9) + "1" + decl.substr(at + 9));
  string again = report();
  EXPECT_TRUE(std::regex_search(again, unsafe_note)) << again;
  for (auto& [name, time] : sanitized()) {
    EXPECT_TRUE(built.count(name) && built.at(name) == time) << name << " was built again";
  }
  fs::remove_all(root);
  fs::remove_all(out);
}
