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
#include <fstream>

#include "harness.hpp"
#include "process.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

const string check = pkg::bin("package_check");

fs::path scratch(const string& name) { return pkg::fresh_dir("pkg_check_test", name); }

// A project folder holding a copy of anno and what its programs include.
fs::path anno_copy(const string& name) {
  fs::path root = scratch(name);
  for (auto d : {"anno", "cleanup", "validate"}) fs::copy(fs::path(PKG_SOURCE_DIR) / d, root / d, fs::copy_options::recursive);
  return root;
}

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
void write(const fs::path& file, const string& text) { std::ofstream(file, std::ios::trunc) << text; }

pkg::Result check_anno(const fs::path& root) {
  return pkg::run(check, "",
                  {.args = {"quick=1", "growth=0", "only=anno", "source=" + root.string(), "out=" + (root / "out").string()},
                   .timeout = 300});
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
// in the summary, no zip, and never the line that every verdict matches.
TEST(NamedErrors, EachFaultIsNamedAndNothingIsReportedAsSuccess) {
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
      {"generator_fails", [](const fs::path& a) { append(a / "package.txt", "test bad \"bad\": max_year=0\n"); },
       {"anno_gen (generator) failed on anno_gen seed=", " max_year=0: max_year = 0 is not in"}},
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
      {"accepted_python_is_wrong",
       [](const fs::path& a) {
         write(a / "anno_zero.py", "print(0)\n");
         append(a / "package.txt", "accepted: anno_zero\n");
       },
       {"anno_zero (accepted) gets WA on sample/", "it disagrees with the reference anno_main"}},
  };
  for (auto& c : cases) {
    fs::path root = anno_copy(c.name);
    c.spoil(root / "anno");
    pkg::Result r = check_anno(root);
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out << r.err;
    for (auto& s : c.says) EXPECT_NE(r.out.find(s), string::npos) << c.name << ": no \"" << s << "\" in\n" << r.out;
    EXPECT_NE(r.out.find("package check: BROKEN"), string::npos) << c.name;
    EXPECT_EQ(r.out.find("every verdict matches"), string::npos) << c.name;
    EXPECT_EQ(r.out.find(".writing."), string::npos) << c.name << ": a message names the copy being written\n" << r.out;
    EXPECT_FALSE(fs::exists(root / "out/anno.zip")) << c.name;
    EXPECT_FALSE(fs::exists(root / "out/anno/.timelimit")) << c.name;
    EXPECT_TRUE(fs::exists(root / "out/anno/report.txt")) << c.name;
    fs::remove_all(root);
  }
}

// What a setter adds to the declaration is judged as its folder says: a C and
// a Python 3 solution accepted, a program that crashes in run_time_error.
TEST(Submissions, AddedProgramsInEveryLanguageAndFolderAreJudged) {
  fs::path root = anno_copy("added");
  fs::path a = root / "anno";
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
// written package: here while an accepted program that never ends is judged.
TEST(Interrupt, StopsEveryRunAndRemovesWhatWasHalfWritten) {
  fs::path root = anno_copy("interrupt");
  write(root / "anno/anno_forever.cpp", "int main() { for (volatile unsigned i = 0;; ++i) {} }\n");
  append(root / "anno/package.txt", "accepted: anno_forever\n");
  fs::path out = root / "out";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    string s = "source=" + root.string(), o = "out=" + out.string();
    execl(check.c_str(), "package_check", "quick=1", "growth=0", "only=anno", s.c_str(), o.c_str(), (char*)nullptr);
    _exit(127);
  }
  // Wait until the endless program runs, then interrupt.
  bool running = false;
  for (int i = 0; i < 600 && !running; ++i) {
    usleep(100000);
    for (auto& e : fs::directory_iterator("/proc")) {
      string c = cmdline(e.path());
      // The program itself: its command line is its path alone (not the compiler's, not the helper's).
      if (c.size() > 18 && c.compare(c.size() - 18, 18, string("/bin/anno_forever") + '\0') == 0) running = true;
    }
  }
  ASSERT_TRUE(running);
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
  usleep(200000);
  for (auto& e : fs::directory_iterator("/proc")) {
    string c = cmdline(e.path());
    EXPECT_EQ(c.find("anno_forever"), string::npos) << "left running: " << e.path();
  }
  for (auto& e : fs::directory_iterator(out)) EXPECT_EQ(e.path().filename().string().rfind(".writing.", 0), string::npos) << e.path();
  EXPECT_FALSE(fs::exists(out / "anno"));
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / ("package_check." + std::to_string(pid))));
  fs::remove_all(root);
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
    if (!e.is_regular_file() || name.rfind("report.", 0) == 0 || name == "index.html" || name.rfind(".package_check", 0) == 0)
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
  EXPECT_NE(r.out.find("contest        " + (out / "contest").string() +
                       ": A day B letters C first D journey F kaleidoscopic G anno; left out, partial: E cleanup, H quarn\n"),
            string::npos) << r.out;
  fs::path c = out / "contest";
  for (auto f : {"contest.yaml", "problems.yaml", "problemset.pdf", "samples.zip", "contest.zip"})
    EXPECT_TRUE(fs::exists(c / f)) << f;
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
    EXPECT_EQ(has_pdflatex(), fs::exists(c / id / "problem_statement" / "problem.pdf")) << id;
  }
  for (auto id : {"cleanup", "quarn"}) EXPECT_FALSE(fs::exists(c / id)) << id;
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
  EXPECT_NE(r.out.find("BROKEN: contest: " + (root / "contest.txt").string() + ": the problem anno has no problem line; " +
                       (root / "contest.txt").string() + ": anon (label G) is not a problem folder"),
            string::npos) << r.out;
  EXPECT_FALSE(fs::exists(out / "contest"));
  EXPECT_TRUE(fs::exists(out / "anno.zip"));
  fs::remove_all(root);
  fs::remove_all(out);
}
