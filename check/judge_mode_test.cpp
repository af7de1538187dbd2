// Tests of judging new submissions against a built package: a small anno
// package made here by hand (two sample and two secret tests, answers from
// the built anno_main, default check, time limit 1 s, cut-off 1.5 s) and
// submissions written here, one per way a run can end. Checked: the final
// "<submission>: <VERDICT>" lines and the status, what the table shows, the
// zip form of the same package, the package's own limits and checker, and
// the one-line errors for what cannot be judged.
#include "judge_mode.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.hpp"
#include "harness.hpp"
#include "judge.hpp"
#include "process.hpp"
#include "zip.hpp"

namespace fs = std::filesystem;
using pkg::JudgeRequest;
using std::string;
using std::vector;

namespace {

void put(const fs::path& p, const string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

const string anno_cpp =
    "#include <iostream>\n"
    "#include <string>\n"
    "long long year() {\n"
    "  std::string a, b;\n"
    "  std::cin >> a >> b;\n"
    "  return a == \"AD\" ? std::stoll(b) : -std::stoll(a);\n"
    "}\n"
    "int main() {\n"
    "  long long a = year(), b = year(), d = a > b ? a - b : b - a;\n"
    "  if ((a > 0) != (b > 0)) --d;\n"
    "  std::cout << d << \"\\n\";\n"
    "}\n";

// Forgets that there is no year zero: wrong on secret/across_year_zero first.
const string wrong_cpp =
    "#include <iostream>\n"
    "#include <string>\n"
    "long long year() {\n"
    "  std::string a, b;\n"
    "  std::cin >> a >> b;\n"
    "  return a == \"AD\" ? std::stoll(b) : -std::stoll(a);\n"
    "}\n"
    "int main() {\n"
    "  long long a = year(), b = year();\n"
    "  std::cout << (a > b ? a - b : b - a) << \"\\n\";\n"
    "}\n";

const string anno_c =
    "#include <stdio.h>\n"
    "#include <stdlib.h>\n"
    "#include <string.h>\n"
    "long year(void) {\n"
    "  char a[32], b[32];\n"
    "  if (scanf(\"%31s %31s\", a, b) != 2) exit(1);\n"
    "  return strcmp(a, \"AD\") == 0 ? atol(b) : -atol(a);\n"
    "}\n"
    "int main(void) {\n"
    "  long a = year(), b = year(), d = labs(a - b);\n"
    "  if ((a > 0) != (b > 0)) --d;\n"
    "  printf(\"%ld\\n\", d);\n"
    "  return 0;\n"
    "}\n";

const string anno_py =
    "import sys\n"
    "t = sys.stdin.read().split()\n"
    "def year(a, b):\n"
    "    return int(b) if a == 'AD' else -int(a)\n"
    "a, b = year(t[0], t[1]), year(t[2], t[3])\n"
    "print(abs(a - b) - (1 if (a > 0) != (b > 0) else 0))\n";

const string loop_cpp = "int main() { volatile unsigned x = 0; for (;;) x = x + 1; }\n";
const string memory_cpp =
    "#include <cstdio>\n#include <vector>\n"
    "int main() { std::vector<char> v(std::size_t(4) << 30, 1); std::printf(\"%d\\n\", v[12345]); }\n";
// The right answers, with 200 MB touched first: within 1024 MiB, over 64 MiB.
const string big_cpp = [] {
  string s = "#include <vector>\nstd::vector<char> ballast(200u << 20, 1);\n" + anno_cpp;
  string print = "std::cout << d";
  return s.replace(s.find(print), print.size(), print + " + ballast[12345] - 1");
}();
const string ole_cpp =
    "#include <cstdio>\n"
    "int main() {\n"
    "  static char line[1000];\n"
    "  for (char& c : line) c = 'a';\n"
    "  line[999] = '\\n';\n"
    "  for (int i = 0; i < 200000; ++i) std::fwrite(line, 1, sizeof line, stdout);\n"
    "}\n";
const string ce_cpp = "int main() { return undeclared_name; }\n";
// The right answer, then 12 MiB of newlines (which the token check passes
// over): over DOMjudge's default output limit of 8 MiB, within 16 MiB.
const string long_cpp = [] {
  string s = "#include <cstdio>\n" + anno_cpp;
  string end = "std::cout << d << \"\\n\";\n";
  return s.replace(s.find(end), end.size(),
                   "std::cout << d << std::endl;\n"
                   "  static char mib[1 << 20];\n"
                   "  for (char& c : mib) c = '\\n';\n"
                   "  for (int i = 0; i < 12; ++i) std::fwrite(mib, 1, sizeof mib, stdout);\n");
}();
// The right answer, then newlines past the output limit with SIGXFSZ ignored:
// the writes fail quietly and it exits 0.
const string quiet_ole_cpp = [] {
  string s = "#include <csignal>\n#include <cstdio>\n" + anno_cpp;
  string end = "std::cout << d << \"\\n\";\n";
  return s.replace(s.find(end), end.size(),
                   "std::cout << d << std::endl;\n"
                   "  std::signal(SIGXFSZ, SIG_IGN);\n"
                   "  static char mib[1 << 20];\n"
                   "  for (char& c : mib) c = '\\n';\n"
                   "  for (int i = 0; i < 70; ++i) std::fwrite(mib, 1, sizeof mib, stdout);\n");
}();

// A custom checker: the first token of the output against the answer's, with
// a message saying both.
const string checker_cpp =
    "#include <fstream>\n#include <iostream>\n#include <string>\n"
    "int main(int argc, char** argv) {\n"
    "  if (argc < 4) return 1;\n"
    "  std::ifstream ans(argv[2]);\n"
    "  std::string want, got;\n"
    "  ans >> want;\n"
    "  std::cin >> got;\n"
    "  if (want == got) return 42;\n"
    "  std::ofstream(std::string(argv[3]) + \"/judgemessage.txt\") << \"expected \" << want << \", got \" << got;\n"
    "  return 43;\n"
    "}\n";

// TMPDIR names `dir` while this lives, for the scratch folders of judge mode.
struct TmpdirAt {
  bool had;
  string saved;
  explicit TmpdirAt(const fs::path& dir) : had(std::getenv("TMPDIR")), saved(had ? std::getenv("TMPDIR") : "") {
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TmpdirAt() {
    if (had)
      setenv("TMPDIR", saved.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  TmpdirAt(const TmpdirAt&) = delete;
  TmpdirAt& operator=(const TmpdirAt&) = delete;
};

struct Judged {
  int status = -1;
  string text;
};

Judged judge(const JudgeRequest& q) {
  char* buf = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&buf, &size);
  Judged j;
  try {
    j.status = pkg::judge_package(q, f);
  } catch (...) {
    std::fclose(f);
    std::free(buf);
    throw;
  }
  std::fclose(f);
  j.text.assign(buf, size);
  std::free(buf);
  return j;
}

vector<string> last_lines(const string& text, size_t n) {
  vector<string> lines;
  std::istringstream in(text);
  for (string l; std::getline(in, l);) lines.push_back(l);
  if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
  return lines;
}

class JudgeMode : public testing::Test {
 protected:
  static fs::path root, package;

  // The anno package: answers from anno_main, which must agree with the
  // bundled examples they come from.
  static void SetUpTestSuite() {
    root = fs::temp_directory_path() / ("judge_mode_test." + std::to_string(getpid()));
    fs::remove_all(root);
    package = root / "anno";
    put(package / "problem.yaml",
        "name: Anno\n"
        "license: unknown\n"
        "validation: default  # the token check\n"
        "limits:\n"
        "  time_multiplier: 2\n"
        "  time_safety_margin: 1.5\n"
        "  memory: 1024\n");
    put(package / ".timelimit", "1\n");
    const vector<std::pair<string, string>> tests = {{"sample", "both_ad"},
                                                     {"sample", "both_bc"},
                                                     {"secret", "across_year_zero"},
                                                     {"secret", "caesar_to_augustus"}};
    for (auto& [group, name] : tests) {
      fs::path example = fs::path(PKG_SOURCE_DIR) / "anno" / "examples" / name;
      string in = pkg::read_file(example.string() + ".in");
      pkg::Result r = pkg::run(pkg::bin("anno_main"), in);
      ASSERT_EQ(r.status, 0) << name;
      ASSERT_EQ(r.out, pkg::read_file(example.string() + ".ans")) << name;
      put(package / "data" / group / (name + ".in"), in);
      put(package / "data" / group / (name + ".ans"), r.out);
    }
    const vector<std::pair<string, string>> sources = {
        {"anno.cpp", anno_cpp},       {"accepted/anno.cpp", anno_cpp},   {"anno.c", anno_c},
        {"anno.py", anno_py},         {"wrong.cpp", wrong_cpp},          {"accepted/wrong.cpp", wrong_cpp},
        {"wrong_answer/wrong.cpp", wrong_cpp}, {"loop.cpp", loop_cpp},   {"memory.cpp", memory_cpp},
        {"run_time_error/memory.cpp", memory_cpp}, {"big.cpp", big_cpp}, {"ole.cpp", ole_cpp},
        {"wrong_answer/ole.cpp", ole_cpp}, {"ce.cpp", ce_cpp},          {"quiet_ole.cpp", quiet_ole_cpp},
        {"long.cpp", long_cpp},
        {"notes.txt", "not a program\n"},
        {"folder/anno.cpp", anno_cpp}, {"folder/readme.md", "a folder submission\n"}, {"empty/readme.md", "x\n"}};
    for (auto& [name, text] : sources) put(root / "subs" / name, text);
  }
  static void TearDownTestSuite() { fs::remove_all(root); }

  static fs::path sub(const string& name) { return root / "subs" / name; }
  // A copy of the package to change.
  static fs::path copy(const string& name) {
    fs::path to = root / name;
    fs::remove_all(to);
    fs::copy(package, to, fs::copy_options::recursive);
    return to;
  }
};

fs::path JudgeMode::root, JudgeMode::package;

// The per-test table of a section, one string per row: its tokens joined by
// one space, the time (which varies with the machine's load) shown as "T",
// or ">T" for a run cut off, whose time must be at least the 1.5 s cut-off;
// a test after the first failing one reads "not run".
// Every row's cell starts in the column of the header's "verdict".
vector<string> table(const string& section) {
  vector<string> rows;
  std::istringstream in(section);
  size_t column = string::npos;
  for (string line; std::getline(in, line);) {
    if (line.rfind("test ", 0) == 0) {
      column = line.find("  verdict") + 2;
      continue;
    }
    if (column == string::npos) continue;
    if (line.empty() || line[0] == '(') break;
    EXPECT_TRUE(line.size() > column && line[column - 1] == ' ' && line[column] != ' ') << line;
    std::istringstream tokens(line);
    string row, t;
    for (int i = 0; tokens >> t; ++i) {
      if (i == 3 && t != "run") {
        bool cut = t[0] == '>';
        double seconds = std::stod(t.substr(cut));
        if (cut) {
          EXPECT_GE(seconds, 1.5) << line;
        }
        t = cut ? ">T" : "T";
      }
      row += (row.empty() ? "" : " ") + t;
    }
    rows.push_back(row);
  }
  return rows;
}

// Every way a run ends, judged in one request: the final lines in the order
// given, the verdicts allowed for each, its table and what its section says.
TEST_F(JudgeMode, EverySubmissionGetsItsVerdict) {
  struct Row {
    string name;
    std::set<string> verdicts;
    vector<string> cells;  // as table() gives them; empty: not checked
    vector<string> shows;
  };
  const vector<string> accepted = {"sample/both_ad 10 AC T", "sample/both_bc 10 AC T",
                                   "secret/across_year_zero 10 AC T", "secret/caesar_to_augustus 12 AC T"};
  const vector<string> wrong = {"sample/both_ad 10 AC T", "sample/both_bc 10 AC T",
                                "secret/across_year_zero 10 WA T *", "secret/caesar_to_augustus 12 not run"};
  const vector<string> after_first = {"sample/both_bc 10 not run", "secret/across_year_zero 10 not run",
                                      "secret/caesar_to_augustus 12 not run"};
  auto first_fails = [&](const string& cell) {
    vector<string> v = {"sample/both_ad 10 " + cell + " *"};
    v.insert(v.end(), after_first.begin(), after_first.end());
    return v;
  };
  const vector<Row> rows = {
      {"accepted/anno.cpp", {"AC"}, accepted,
       {": C++, time limit 1 s, cut-off 1.50 s\ntest                       bytes  verdict\n",
        "verdict AC, expected AC (its folder accepted): as expected"}},
      {"anno.c", {"AC"}, accepted, {"anno.c: C, time limit 1 s"}},
      {"anno.py", {"AC"}, accepted, {"anno.py: Python 3 (py"}},
      {"folder", {"AC"}, accepted, {"folder: C++, time limit 1 s"}},
      {"wrong.cpp", {"WA"}, wrong,
       {"first failing test secret/across_year_zero: wrong answer: the output differs from the answer\n",
        "verdict WA, expected AC (by default): NOT as expected"}},
      // Cut off by CPU, or on a busy machine by the wall bound first: TLE either way.
      {"loop.cpp", {"TLE"}, first_fails("TLE >T"),
       {"first failing test sample/both_ad: cut off ", "1 run(s) near the limit re-run alone"}},
      {"memory.cpp", {"MLE", "RTE"}, {}, {"first failing test sample/both_ad: "}},
      {"ole.cpp", {"OLE"}, first_fails("OLE T"), {"first failing test sample/both_ad: output over the limit of 8 MiB"}},
      {"quiet_ole.cpp", {"OLE"}, first_fails("OLE T"), {}},
      {"ce.cpp", {"CE"}, {}, {"ce.cpp: does not build\nce.cpp does not compile: ", "undeclared_name"}},
      {"wrong_answer/wrong.cpp", {"WA"}, wrong, {"verdict WA, expected WA (its folder wrong_answer): as expected"}},
  };
  JudgeRequest q{package, {}, "", 4};
  for (auto& r : rows) q.submissions.push_back(sub(r.name));
  Judged j = judge(q);
  EXPECT_EQ(j.status, 1) << j.text;  // the loose wrong ones are expected AC
  vector<string> finals = last_lines(j.text, rows.size());
  ASSERT_EQ(finals.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const string head = sub(rows[i].name).string() + ": ";
    ASSERT_EQ(finals[i].rfind(head, 0), 0u) << finals[i];
    EXPECT_TRUE(rows[i].verdicts.count(finals[i].substr(head.size()))) << finals[i];
    size_t from = j.text.find("== " + head), to = j.text.find("\n\n", from);
    ASSERT_NE(from, string::npos) << rows[i].name << "\n" << j.text;
    string section = j.text.substr(from, to - from + 1);
    if (!rows[i].cells.empty()) {
      EXPECT_EQ(table(section), rows[i].cells) << section;
    }
    for (auto& s : rows[i].shows) EXPECT_NE(section.find(s), string::npos) << s << "\nin\n" << section;
  }
}

// The status: 0 only when every verdict is the expected one; folders allow
// OLE for WA and MLE for RTE, expect= must match exactly, else AC is expected.
TEST_F(JudgeMode, StatusFollowsTheExpectedVerdicts) {
  struct Row {
    vector<string> subs;
    string expect;
    int status;
  };
  const vector<Row> rows = {
      {{"anno.cpp"}, "", 0},
      {{"wrong_answer/wrong.cpp"}, "", 0},
      {{"accepted/wrong.cpp"}, "", 1},
      {{"wrong_answer/ole.cpp"}, "", 0},
      {{"run_time_error/memory.cpp"}, "", 0},
      {{"ole.cpp"}, "WA", 1},
      {{"ole.cpp"}, "OLE", 0},
      {{"anno.cpp"}, "WA", 1},
      {{"ce.cpp"}, "CE", 0},
      {{"ce.cpp"}, "", 1},
      {{"wrong_answer/wrong.cpp", "accepted/anno.cpp"}, "", 0},
      {{"wrong_answer/wrong.cpp", "accepted/wrong.cpp"}, "", 1},
  };
  for (auto& r : rows) {
    JudgeRequest q{package, {}, r.expect, 3};
    for (auto& s : r.subs) q.submissions.push_back(sub(s));
    Judged j = judge(q);
    EXPECT_EQ(j.status, r.status) << r.subs[0] << " expect=" << r.expect << "\n" << j.text;
  }
}

// The zip of the package judges as the folder does, with the files at its
// top or in one folder, and leaves nothing in the temp folder.
TEST_F(JudgeMode, ZipJudgesLikeTheFolder) {
  fs::path flat = root / "anno.zip", nested = root / "nested.zip", tmp = root / "tmp";
  pkg::write_zip(package, flat);
  fs::create_directories(root / "outer");
  fs::copy(package, root / "outer" / "anno", fs::copy_options::recursive);
  pkg::write_zip(root / "outer", nested);
  fs::create_directories(tmp);
  TmpdirAt at(tmp);
  vector<string> outputs;
  for (auto& p : {package, flat, nested}) {
    Judged j = judge({p, {sub("accepted/anno.cpp"), sub("wrong.cpp")}, "", 2});
    EXPECT_EQ(j.status, 1) << p;
    EXPECT_EQ(last_lines(j.text, 2),
              (vector<string>{sub("accepted/anno.cpp").string() + ": AC", sub("wrong.cpp").string() + ": WA"}))
        << p << "\n" << j.text;
    EXPECT_NE(j.text.find("first failing test secret/across_year_zero"), string::npos) << j.text;
  }
  EXPECT_TRUE(fs::is_empty(tmp));
}

// A zip with an entry that would land outside its scratch folder is refused
// whole, naming the entry: nothing is written there or beside it.
TEST_F(JudgeMode, HostileZipIsRefusedAndWritesNothing) {
  fs::path zip = root / "hostile.zip", tmp = root / "hostile_tmp";
  pkg::write_zip(package, zip);
  // The scratch folder is <tmp>/judge_mode.XXXXXX/package: "../../escape" is <tmp>/escape.
  pkg::Result r = pkg::run("/usr/bin/env", "",
                           {.args = {"python3", "-c",
                                     "import sys, zipfile\n"
                                     "with zipfile.ZipFile(sys.argv[1], 'a') as z: z.writestr('../../escape', 'x')",
                                     zip.string()}});
  ASSERT_EQ(r.status, 0) << r.err;
  fs::create_directories(tmp);
  string why;
  try {
    TmpdirAt at(tmp);
    judge({zip, {sub("anno.cpp")}, "", 1});
  } catch (const std::runtime_error& e) {
    why = e.what();
  }
  EXPECT_EQ(why, zip.string() + ": entry \"../../escape\" leaves the package");
  EXPECT_TRUE(fs::is_empty(tmp));
  EXPECT_FALSE(fs::exists(root / "escape"));
}

// Relative paths work from the current folder (a Python source included, which
// its interpreter opens from the run's own folder) and are shown as given.
TEST_F(JudgeMode, RelativePathsAreShownAsGiven) {
  fs::path here = fs::current_path();
  fs::current_path(root);
  Judged j = judge({"anno", {"subs/anno.py", "subs/wrong_answer/wrong.cpp"}, "", 2});
  fs::current_path(here);
  EXPECT_EQ(j.status, 0) << j.text;
  EXPECT_EQ(last_lines(j.text, 2), (vector<string>{"subs/anno.py: AC", "subs/wrong_answer/wrong.cpp: WA"})) << j.text;
}

// The limits are the package's: its .timelimit, margin and memory.
TEST_F(JudgeMode, LimitsComeFromThePackage) {
  fs::path p = copy("limits");
  put(p / "problem.yaml",
      "validation: 'default'\n"
      "limits:\n"
      "  time_safety_margin: 2\n"
      "  memory: 64\n");
  put(p / ".timelimit", "2\n");
  Judged j = judge({p, {sub("anno.cpp"), sub("big.cpp")}, "", 2});
  EXPECT_NE(j.text.find("anno.cpp: C++, time limit 2 s, cut-off 4.00 s\n"), string::npos) << j.text;
  vector<string> finals = last_lines(j.text, 2);
  EXPECT_EQ(finals[0], sub("anno.cpp").string() + ": AC");
  EXPECT_TRUE(finals[1] == sub("big.cpp").string() + ": MLE" || finals[1] == sub("big.cpp").string() + ": RTE")
      << finals[1];
  // Under the fixture's 1024 MiB the same program is accepted.
  EXPECT_EQ(judge({package, {sub("big.cpp")}, "", 1}).status, 0);
}

// The output limit is the package's limits: output (MiB), else DOMjudge's
// default of 8 MiB: a run's 12 MiB is over 8 and 12, within 13 and 16.
TEST_F(JudgeMode, OutputLimitComesFromThePackage) {
  struct Case {
    string output;  // the limits: output line's value, "" for none
    string verdict, shown;
  };
  const vector<Case> table = {
      {"", "OLE", "output over the limit of 8 MiB"},
      {"12", "OLE", "output over the limit of 12 MiB"},
      {"13", "AC", ""},
      {"16", "AC", ""},
  };
  for (auto& c : table) {
    fs::path p = copy("output_" + (c.output.empty() ? string("none") : c.output));
    put(p / "problem.yaml", "validation: default\nlimits:\n  memory: 1024\n" +
                                (c.output.empty() ? "" : "  output: " + c.output + "\n"));
    Judged j = judge({p, {sub("long.cpp")}, "", 1});
    EXPECT_EQ(last_lines(j.text, 1)[0], sub("long.cpp").string() + ": " + c.verdict) << c.output << "\n" << j.text;
    if (!c.shown.empty()) {
      EXPECT_NE(j.text.find(c.shown), string::npos) << c.output << "\n" << j.text;
    }
  }
}

// With custom validation the package's checker judges, and its message is shown.
TEST_F(JudgeMode, CustomCheckerJudgesAndExplains) {
  fs::path p = copy("custom");
  put(p / "problem.yaml", "validation: custom\nlimits:\n  memory: 1024\n");
  put(p / "output_validators" / "first_token" / "first_token.cpp", checker_cpp);
  Judged j = judge({p, {sub("anno.cpp"), sub("wrong.cpp")}, "", 2});
  EXPECT_EQ(last_lines(j.text, 2),
            (vector<string>{sub("anno.cpp").string() + ": AC", sub("wrong.cpp").string() + ": WA"}))
      << j.text;
  EXPECT_NE(j.text.find("first failing test secret/across_year_zero: wrong answer: expected 1, got 2\n"),
            string::npos)
      << j.text;
  // A checker that does not build, or none at all, is a package that cannot be judged.
  put(p / "output_validators" / "first_token" / "first_token.cpp", "int main() { return }\n");
  EXPECT_THROW(judge({p, {sub("anno.cpp")}, "", 1}), std::runtime_error);
  fs::remove_all(p / "output_validators");
  EXPECT_THROW(judge({p, {sub("anno.cpp")}, "", 1}), std::runtime_error);
}

// all=1 runs every test: the ones after the first failing one are shown with
// their own verdicts, the verdict is still the first failing test's. Only
// the runs up to that test are run again alone: a later one cut off among
// the others is shown so, marked, since it decides nothing.
TEST_F(JudgeMode, AllRunsEveryTest) {
  JudgeRequest q{package, {sub("wrong.cpp"), sub("ole.cpp"), sub("loop.cpp")}, "", 4, true};
  Judged j = judge(q);
  EXPECT_EQ(last_lines(j.text, 3), (vector<string>{sub("wrong.cpp").string() + ": WA", sub("ole.cpp").string() + ": OLE",
                                                   sub("loop.cpp").string() + ": TLE"}))
      << j.text;
  EXPECT_EQ(j.text.find("not run"), string::npos) << j.text;
  size_t wrong = j.text.find("== " + sub("wrong.cpp").string()), ole = j.text.find("== " + sub("ole.cpp").string()),
         loop = j.text.find("== " + sub("loop.cpp").string());
  EXPECT_EQ(table(j.text.substr(wrong, ole - wrong)),
            (vector<string>{"sample/both_ad 10 AC T", "sample/both_bc 10 AC T", "secret/across_year_zero 10 WA T *",
                            "secret/caesar_to_augustus 12 WA T"}));
  EXPECT_EQ(table(j.text.substr(ole, loop - ole)),
            (vector<string>{"sample/both_ad 10 OLE T *", "sample/both_bc 10 OLE T", "secret/across_year_zero 10 OLE T",
                            "secret/caesar_to_augustus 12 OLE T"}));
  const string looped = j.text.substr(loop);
  EXPECT_EQ(table(looped), (vector<string>{"sample/both_ad 10 TLE >T *", "sample/both_bc 10 TLE >T ~",
                                           "secret/across_year_zero 10 TLE >T ~", "secret/caesar_to_augustus 12 TLE >T ~"}))
      << looped;
  EXPECT_NE(looped.find("; 1 run(s) near the limit re-run alone; ~ = near the limit, as run among others"), string::npos)
      << looped;
}

// A checker that leaves judgemessage.txt as a FIFO or as a link to a secret
// file is the checker's fault: a judging error naming it, without waiting on
// the FIFO and without the secret.
TEST_F(JudgeMode, CheckerFeedbackThatIsNotAFileIsAJudgingError) {
  const fs::path secret = root / "secret.txt";
  put(secret, "hostile_checker_secret\n");
  struct Row {
    string what, make, says;
  };
  const vector<Row> rows = {
      {"a FIFO", "mkfifo((dir + \"/judgemessage.txt\").c_str(), 0644);", "judgemessage.txt is a FIFO"},
      {"a link", "symlink(\"" + secret.string() + "\", (dir + \"/judgemessage.txt\").c_str());",
       "judgemessage.txt is a symbolic link"},
  };
  for (auto& r : rows) {
    fs::path p = copy("feedback");
    put(p / "problem.yaml", "validation: custom\n");
    put(p / "output_validators" / "hostile" / "hostile.cpp",
        "#include <string>\n#include <sys/stat.h>\n#include <unistd.h>\n"
        "int main(int argc, char** argv) {\n"
        "  if (argc < 4) return 1;\n"
        "  std::string dir = argv[3];\n  " + r.make + "\n  return 43;\n}\n");
    string why;
    try {
      judge({p, {sub("anno.cpp")}, "", 1});
    } catch (const std::runtime_error& e) {
      why = e.what();
    }
    EXPECT_NE(why.find("judging error: the output validator hostile"), string::npos) << r.what << ": " << why;
    EXPECT_NE(why.find(r.says), string::npos) << r.what << ": " << why;
    EXPECT_EQ(why.find("hostile_checker_secret"), string::npos) << r.what << ": " << why;
  }
}

// A package's checker is bounded as a submission is: past 2 GiB of memory,
// or past 2.5 GiB or 4096 entries in its feedback folder (even when it then
// accepts), it is a judging error that names the bound; its standard
// output, however large, never reaches the judge's memory.
TEST_F(JudgeMode, CheckerIsBoundedLikeASubmission) {
  struct Row {
    string what, body, bound;
  };
  const string folder = "its feedback folder over its bound of 2.5 GiB in 4096 entries";
  const vector<Row> rows = {
      {"3 GiB touched",
       // volatile: not optimised away; refused, the allocation throws
       "  volatile char* p = new char[3ULL << 30];\n"
       "  for (size_t i = 0; i < (3ULL << 30); i += 4096) p[i] = 1;\n  return 42;\n",
       "over its 2 GiB memory bound"},
      {"1 GiB on stdout",
       "  static char block[1 << 20];\n"
       "  for (int i = 0; i < 1024; ++i) std::fwrite(block, 1, sizeof block, stdout);\n  return 42;\n",
       ""},
      // sparse: 3 GiB of file sizes, none of it on the disk
      {"three files of 1 GiB in its feedback folder",
       "  for (int i = 0; i < 3; ++i) {\n"
       "    std::FILE* f = std::fopen((std::string(argv[3]) + \"/big\" + std::to_string(i)).c_str(), \"w\");\n"
       "    if (!f || ftruncate(fileno(f), 1LL << 30) != 0) return 1;\n    std::fclose(f);\n  }\n  return 42;\n",
       folder},
      {"5000 files in its feedback folder",
       "  for (int i = 0; i < 5000; ++i)\n"
       "    if (std::FILE* f = std::fopen((std::string(argv[3]) + \"/f\" + std::to_string(i)).c_str(), \"w\")) std::fclose(f);\n"
       "  return 42;\n",
       folder},
  };
  for (auto& r : rows) {
    fs::path p = copy("bounded");
    put(p / "problem.yaml", "validation: custom\n");
    put(p / "output_validators" / "hostile" / "hostile.cpp",
        "#include <cstdio>\n#include <cstdlib>\n#include <string>\n#include <unistd.h>\n"
        "int main(int argc, char** argv) {\n  if (argc < 4) return 1;\n" + r.body + "}\n");
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    string why;
    Judged j;
    try {
      j = judge({p, {sub("anno.cpp")}, "", 1});
    } catch (const std::runtime_error& e) {
      why = e.what();
    }
    getrusage(RUSAGE_SELF, &after);
    if (r.bound.empty()) {
      EXPECT_EQ(why, "") << r.what;
      EXPECT_EQ(j.status, 0) << r.what << ": " << j.text;
    } else {
      EXPECT_NE(why.find("judging error: the output validator hostile failed on"), string::npos)
          << r.what << ": " << why << j.text;
      EXPECT_NE(why.find(r.bound), string::npos) << r.what << ": " << why;
    }
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256L << 10) << r.what << ": the judge grew";
  }
}

// Files as a judge must handle what a run leaves: read without following a
// link or waiting on a FIFO, at most so many bytes; folders with names no
// run can guess; trees removed without following links, however deep.
TEST(SafeFiles, ReadCappedReadsOnlyRegularFiles) {
  const fs::path dir = pkg::fresh_dir("safe_files", "read");
  put(dir / "file", "0123456789");
  fs::create_symlink(dir / "file", dir / "link");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directories(dir / "folder");
  struct Row {
    string name;
    size_t cap;
    string why, bytes;
  };
  const vector<Row> rows = {
      {"file", 100, "", "0123456789"}, {"file", 4, "", "0123"},     {"missing", 100, "", ""},
      {"link", 100, "is a symbolic link", ""}, {"fifo", 100, "is a FIFO", ""}, {"folder", 100, "is not a regular file", ""},
  };
  for (auto& r : rows) {
    string bytes = "stale";
    EXPECT_EQ(pkg::read_capped(dir / r.name, r.cap, bytes), r.why) << r.name;
    EXPECT_EQ(bytes, r.bytes) << r.name;
  }
  fs::remove_all(dir);
}

TEST(SafeFiles, MakeDirNamesAreFreshAndUnguessable) {
  const fs::path dir = pkg::fresh_dir("safe_files", "make");
  std::set<fs::path> made;
  for (int i = 0; i < 20; ++i) {
    fs::path p = pkg::make_dir(dir / "runs", "run.");
    EXPECT_EQ(p.parent_path(), dir / "runs");
    EXPECT_EQ(p.filename().string().rfind("run.", 0), 0u) << p;
    EXPECT_EQ(p.filename().string().size(), 10u) << p;
    EXPECT_TRUE(fs::is_directory(p) && fs::is_empty(p)) << p;
    made.insert(p);
  }
  EXPECT_EQ(made.size(), 20u);
  EXPECT_THROW(pkg::make_dir("/proc/no/such", "x."), std::runtime_error);
  fs::remove_all(dir);
}

TEST(SafeFiles, RemoveTreeTakesDeepTreesAndNeverFollowsLinks) {
  const fs::path dir = pkg::fresh_dir("safe_files", "remove");
  const fs::path outside = dir / "outside", tree = dir / "tree";
  put(outside / "keep", "keep\n");
  // 2000 levels of 10-character names: about 22000 characters of path.
  fs::create_directories(tree);
  fs::path here = fs::current_path();
  fs::current_path(tree);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(mkdir("deepfolder", 0755), 0) << i;
    ASSERT_EQ(chdir("deepfolder"), 0) << i;
  }
  std::ofstream("file") << "x";
  ASSERT_EQ(symlink(outside.c_str(), "link"), 0);
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  fs::current_path(here);
  fs::create_symlink(outside, tree / "top_link");
  fs::create_directories(tree / "locked" / "inner");
  put(tree / "locked" / "inner" / "f", "x");
  fs::permissions(tree / "locked", fs::perms::none);
  EXPECT_EQ(pkg::remove_tree(tree), "");
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_EQ(pkg::read_file((outside / "keep").string()), "keep\n");
  // A link itself goes, not what it names; what does not exist is no fault.
  fs::create_symlink(outside, dir / "alone_link");
  EXPECT_EQ(pkg::remove_tree(dir / "alone_link"), "");
  EXPECT_TRUE(fs::exists(outside / "keep"));
  EXPECT_EQ(pkg::remove_tree(dir / "nothing"), "");
  fs::remove_all(dir);
}

// What cannot be judged throws one line naming the reason.
TEST_F(JudgeMode, WhatCannotBeJudgedThrowsOneLine) {
  fs::path no_limit = copy("no_limit"), no_yaml = copy("no_yaml"), no_ans = copy("no_ans"), bad_limit = copy("bad_limit"),
           no_tests = copy("no_tests"), garbage = root / "garbage.zip", huge_margin = copy("huge_margin"),
           huge_limit = copy("huge_limit"), bad_tolerance = copy("bad_tolerance"), no_tolerance = copy("no_tolerance");
  fs::remove(no_limit / ".timelimit");
  fs::remove(no_yaml / "problem.yaml");
  fs::remove(no_ans / "data" / "secret" / "caesar_to_augustus.ans");
  put(bad_limit / ".timelimit", "1.5\n");
  fs::remove_all(no_tests / "data");
  put(garbage, "this is not a zip archive\n");
  const string yaml = "name: Anno\nvalidation: default\n";
  put(huge_margin / "problem.yaml", yaml + "limits:\n  time_safety_margin: 1e300\n");
  put(huge_limit / ".timelimit", "999999\n");
  put(bad_tolerance / "problem.yaml", yaml + "validator_flags: float_tolerance abc\n");
  put(no_tolerance / "problem.yaml", yaml + "validator_flags: float_tolerance\n");
  struct Row {
    string name;
    JudgeRequest q;
    string says;
  };
  const vector<Row> rows = {
      {"missing submission", {package, {sub("nothing.cpp")}, "", 1}, "nothing.cpp: no such submission"},
      {"unknown language", {package, {sub("notes.txt")}, "", 1}, "notes.txt: unknown language (not .cpp, .cc, .c or .py)"},
      {"folder without sources", {package, {sub("empty")}, "", 1}, "empty: no source of a known language (.cpp, .cc, .c, .py) in it"},
      {"bad expect", {package, {sub("anno.cpp")}, "XX", 1}, "expect=XX: not one of"},
      {"no submission", {package, {}, "", 1}, "no submission"},
      {"missing package", {root / "nowhere", {sub("anno.cpp")}, "", 1}, "no such package"},
      {"no .timelimit", {no_limit, {sub("anno.cpp")}, "", 1}, "no .timelimit"},
      {"fractional .timelimit", {bad_limit, {sub("anno.cpp")}, "", 1}, "not a whole number of seconds"},
      {"no problem.yaml", {no_yaml, {sub("anno.cpp")}, "", 1}, "no problem.yaml"},
      {"an .in without .ans", {no_ans, {sub("anno.cpp")}, "", 1}, "caesar_to_augustus.in has no .ans"},
      {"no tests", {no_tests, {sub("anno.cpp")}, "", 1}, "no tests"},
      {"not a zip", {garbage, {sub("anno.cpp")}, "", 1}, "garbage.zip"},
      {"huge safety margin", {huge_margin, {sub("anno.cpp")}, "", 1}, "limits: time_safety_margin is over 100: \"1e300\""},
      {"huge .timelimit", {huge_limit, {sub("anno.cpp")}, "", 1},
       "the cut-off, time limit 999999 s x time_safety_margin 1.5, is over 600 s"},
      {"tolerance not a number", {bad_tolerance, {sub("anno.cpp")}, "", 1},
       "validator_flags: float_tolerance \"abc\" is not a number of 0 or more"},
      {"tolerance without a value", {no_tolerance, {sub("anno.cpp")}, "", 1}, "validator_flags: float_tolerance has no value"},
  };
  for (auto& r : rows) {
    try {
      judge(r.q);
      ADD_FAILURE() << r.name << ": judged";
    } catch (const std::runtime_error& e) {
      string what = e.what();
      EXPECT_NE(what.find(r.says), string::npos) << r.name << ": " << what;
      EXPECT_EQ(what.find('\n'), string::npos) << r.name << ": " << what;
    }
  }
}

// A program that does not compile, in a package being written (the check
// builds it in <out>/.writing.<problem>, then renames that into place): the
// message names the file as the package holds it, at the line of the fault,
// and keeps the compiler's words. A header of a folder submission is named
// the same way where it is included.
TEST(CompileMessage, NamesTheFileAsThePackageHoldsIt) {
  const fs::path base = fs::path(pkg::fresh_dir("compile_message", "writing")) / ".writing.anno";
  const fs::path accepted = base / "submissions" / "accepted";
  put(accepted / "anno_main.cpp", "#include <cstdio>\nint main() {\n  std::printf(\"%d\\n\", undeclared_d);\n}\n");
  put(accepted / "anno_kit" / "main.cpp", "#include \"kit.hpp\"\nint main() { return twice(1); }\n");
  put(accepted / "anno_kit" / "kit.hpp", "inline int twice(int x) {\n  return x * missing_factor;\n}\n");
  put(accepted / "anno_esc.cpp", "#error \x1b[2J\x1b]0;owned\x07 cleared\nint main() {}\n");
  struct Row {
    string what;
    fs::path source;
    vector<string> says;  // in the message, in this order
  };
  const vector<Row> rows = {
      {"one file", accepted / "anno_main.cpp",
       {"submissions/accepted/anno_main.cpp:3:", "error:", "undeclared_d", "was not declared"}},
      {"a folder", accepted / "anno_kit",
       {"from submissions/accepted/anno_kit/main.cpp:1", "submissions/accepted/anno_kit/kit.hpp:2:", "error:",
        "missing_factor"}},
      // Control bytes the compiler quotes reach no terminal: each is shown escaped.
      {"escape bytes", accepted / "anno_esc.cpp", {"\\x1b[2J\\x1b]0;owned\\x07 cleared"}},
  };
  const fs::path bin = base.parent_path() / "bin";
  for (auto& r : rows) {
    pkg::Faults error, line;
    pkg::compile(r.source, bin / "judge", error, base);
    EXPECT_FALSE(pkg::build_with(pkg::compile_lines.front(), r.source, bin / "domjudge", line, base)) << r.what;
    for (const string& m : {error.joined(), line.joined()}) {
      EXPECT_EQ(m.find(".writing."), string::npos) << r.what << ": " << m;
      EXPECT_EQ(m.find_first_of("\x1b\x07"), string::npos) << r.what << ": " << m;
      EXPECT_EQ(m.find(base.parent_path().string()), string::npos) << r.what << ": " << m;
      size_t at = 0;
      for (auto& s : r.says) {
        at = m.find(s, at);
        ASSERT_NE(at, string::npos) << r.what << ": no \"" << s << "\" in order in " << m;
      }
    }
    // Without a base the compiler's paths stay as given.
    pkg::Faults faults;
    pkg::compile(r.source, bin / "plain", faults);
    const string plain = faults.joined();
    EXPECT_NE(plain.find((base / "submissions/accepted/").string()), string::npos) << r.what << ": " << plain;
  }
  fs::remove_all(base.parent_path());
}

}  // namespace
