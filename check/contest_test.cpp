// Tests of the contest: the project's contest.txt, the reader's faults (a
// table of files and the message each gives), the YAML text, and the folder
// written from two small fixture packages: its tree, the packages without
// reports, the samples archive, the whole-folder archive, the same bytes on a
// second run, the problem set's pages, and the faults of the writer.
#include "contest.hpp"
#include "contest_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.hpp"
#include "harness.hpp"
#include "package.hpp"
#include "pdf.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// Set by the build; it has to be the project root, since contest.txt and the problem folders are
// looked up below it.
const fs::path source_dir = PKG_SOURCE_DIR;

// The message of the std::runtime_error that f throws ("" when it returns).
template <class F>
string error_of(F f) {
  // Filesystem errors derive from std::runtime_error as well, so they come back as a message and
  // fail the comparison. Other exceptions pass through to the test framework.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// A test's own empty folder.
fs::path scratch() {
  // Needs a running test, as current_test_info() is null outside one. The name in the path keeps
  // the tests' folders apart.
  return pkg::fresh_dir("contest_test", testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Every regular file under `dir`, relative and '/'-separated.
std::set<string> files_under(const fs::path& dir) {
  std::set<string> s;
  // Folders are not listed, so an empty one goes unnoticed by the tree comparisons.
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) s.insert(fs::relative(e.path(), dir).generic_string());
  return s;
}

// The files of an archive (its folders' own entries left out).
std::set<string> zip_names(const fs::path& zip) {
  // -Z1 makes unzip print the bare entry names, one per line. The status is checked with EXPECT
  // because ASSERT needs a function that returns void.
  pkg::Result r = pkg::run("/usr/bin/unzip", "", {.args = {"-Z1", zip.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::set<string> s;
  std::istringstream in(r.out);
  for (string line; std::getline(in, line);)
    if (line.back() != '/') s.insert(line);
  return s;
}

const string good = R"(# a comment
name: Cup & Co_2025 #1 (100%)
short_name: cup-2025.a
start_time: 2024-02-29T09:30:00-05:00
   duration:   4:30:00
penalty_time: 20

scoreboard_freeze_duration: 0:45:00
problem: A day #E6194B
problem: B anno #3cb44b
problem: C first #4363d8
license: cc by
rights_owner: Cup jury (2025), St. O'Neill-Smith
)";

TEST(ContestRead, TheProjectsContestListsEveryProblemOnce) {
  pkg::Contest c = pkg::read_contest(source_dir / "contest.txt");
  EXPECT_FALSE(c.name.empty());
  vector<string> ids, want;
  // The build passes the problem names as one comma-separated string.
  std::istringstream all(PKG_PROBLEMS);
  for (string p; std::getline(all, p, ',');) want.push_back(p);
  string labels;
  for (auto& e : c.problems) {
    ids.push_back(e.problem);
    labels += e.label;
    EXPECT_TRUE(fs::is_regular_file(source_dir / e.problem / "package.txt")) << e.problem;
  }
  // Sorting both lists makes the comparison independent of the contest's order, while a problem
  // left out, added or repeated still shows.
  std::sort(ids.begin(), ids.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(ids, want);
  // Labels must run from A without gaps in file order. The literal has eight letters, so a ninth
  // problem needs it extended.
  EXPECT_EQ(labels, string("ABCDEFGH").substr(0, c.problems.size()));
}

TEST(ContestRead, ReadsEveryField) {
  fs::path d = scratch();
  pkg::write_file(d / "contest.txt", good);
  pkg::Contest c = pkg::read_contest(d / "contest.txt");
  EXPECT_EQ(c.name, "Cup & Co_2025 #1 (100%)");
  EXPECT_EQ(c.short_name, "cup-2025.a");
  EXPECT_EQ(c.start_time, "2024-02-29T09:30:00-05:00");
  EXPECT_EQ(c.duration, "4:30:00");
  EXPECT_EQ(c.penalty_time, 20);
  EXPECT_EQ(c.scoreboard_freeze_duration, "0:45:00");
  ASSERT_EQ(c.problems.size(), 3u);
  EXPECT_EQ(c.problems[0].label, "A");
  EXPECT_EQ(c.problems[0].problem, "day");
  EXPECT_EQ(c.problems[0].rgb, "#e6194b");  // lower case
  EXPECT_EQ(c.problems[2].problem, "first");
  EXPECT_EQ(c.license, "cc by");
  EXPECT_EQ(c.rights_owner, "Cup jury (2025), St. O'Neill-Smith");
  // Without a rights owner for unknown and public domain.
  for (const char* license : {"unknown", "public domain"}) {
    string text = good;
    text.replace(text.find("license: cc by"), string::npos, string("license: ") + license + "\n");
    pkg::write_file(d / "contest.txt", text);
    EXPECT_EQ(pkg::read_contest(d / "contest.txt").rights_owner, "") << license;
  }
}

TEST(ContestRead, FaultsNameFileLineAndReason) {
  fs::path d = scratch();
  // Each case replaces one line of `good` (by its start) or appends one;
  // the message after "<file>" is exact.
  struct Bad {
    string from, to, message;
  };
  const vector<Bad> table = {
      {"name:", "nmae: Cup", ":2: unknown key \"nmae\""},
      {"name:", "name Cup", ":2: \"name Cup\" is not a \"key: value\" line"},
      {"name:", "name:", ":2: name has no value"},
      {"name:", "# no name", ": no name line"},
      {"short_name:", "short_name: cup 2025", ":3: short_name \"cup 2025\" is not an id (letters, digits, _ . -)"},
      {"penalty_time:", "penalty_time: 20\nname: Again", ":7: name given twice (first on line 2)"},
      {"start_time:", "start_time: 2025-02-29T09:30:00-05:00",
       ":4: start_time \"2025-02-29T09:30:00-05:00\" is not a time YYYY-MM-DDTHH:MM:SS+HH:MM (ISO 8601 with its offset)"},
      {"start_time:", "start_time: 2024-10-04T10:00:00",
       ":4: start_time \"2024-10-04T10:00:00\" is not a time YYYY-MM-DDTHH:MM:SS+HH:MM (ISO 8601 with its offset)"},
      {"start_time:", "start_time: 2024-10-04T24:00:00+02:00",
       ":4: start_time \"2024-10-04T24:00:00+02:00\" is not a time YYYY-MM-DDTHH:MM:SS+HH:MM (ISO 8601 with its offset)"},
      {"start_time:", "start_time: 2024-10-04 10:00:00+02:00",
       ":4: start_time \"2024-10-04 10:00:00+02:00\" is not a time YYYY-MM-DDTHH:MM:SS+HH:MM (ISO 8601 with its offset)"},
      {"   duration:", "duration: 4:60:00", ":5: duration \"4:60:00\" is not a duration H:MM:SS"},
      {"   duration:", "duration: 5h", ":5: duration \"5h\" is not a duration H:MM:SS"},
      {"   duration:", "duration: 0:00:00", ":5: duration is zero"},
      {"penalty_time:", "penalty_time: -5", ":6: penalty_time \"-5\" is not a whole number of minutes"},
      {"penalty_time:", "penalty_time: 20 minutes", ":6: penalty_time \"20 minutes\" is not a whole number of minutes"},
      {"scoreboard_freeze_duration:", "scoreboard_freeze_duration: 4:30:01",
       ":8: scoreboard_freeze_duration 4:30:01 is longer than the duration 4:30:00"},
      {"scoreboard_freeze_duration:", "scoreboard_freeze_duration: 45:00",
       ":8: scoreboard_freeze_duration \"45:00\" is not a duration H:MM:SS"},
      {"problem: B", "problem: B anno", ":10: problem takes a label, a problem and a colour: \"B anno\""},
      {"problem: B", "problem: B anno #3cb44b extra",
       ":10: problem takes a label, a problem and a colour: \"B anno #3cb44b extra\""},
      {"problem: B", "problem: b anno #3cb44b", ":10: label \"b\" is not an upper-case letter"},
      {"problem: B", "problem: BB anno #3cb44b", ":10: label \"BB\" is not an upper-case letter"},
      {"problem: B", "problem: B Anno #3cb44b", ":10: \"Anno\" is not a problem folder (lower-case letters, digits, _)"},
      {"problem: B", "problem: B anno #3cb4", ":10: colour \"#3cb4\" is not #RRGGBB"},
      {"problem: B", "problem: B anno 3cb44b", ":10: colour \"3cb44b\" is not #RRGGBB"},
      {"problem: B", "problem: B anno #3cb44g", ":10: colour \"#3cb44g\" is not #RRGGBB"},
      {"problem: B", "problem: B day #3cb44b", ":10: problem day listed twice"},
      {"problem: B", "problem: A anno #3cb44b", ":10: label A given twice"},
      {"problem: B", "problem: B anno #E6194b", ":10: colour #e6194b given twice"},
      {"problem: B", "problem: B anno\t#3cb44b\x01", ":10: problem holds a control character"},
      {"", "time_limit: 1", ":14: unknown key \"time_limit\""},
      {"license:", "license: CC BY", ":12: license \"CC BY\" is not unknown, public domain, cc0, cc by, cc by-sa, educational or permission"},
      {"license:", "license: cc by\nlicense: cc0", ":13: license given twice (first on line 12)"},
      {"license:", "license: public domain", ":13: rights_owner given for a problem set in the public domain"},
      {"license:", "# no license", ": no license line"},
      {"rights_owner:", "# none", ": no rights_owner line (license cc by needs one)"},
      {"rights_owner:", "rights_owner: The jury: all of it", ":13: rights_owner \"The jury: all of it\" is not plain text (letters, digits, spaces and . , ' ( ) -, from a letter or digit)"},
      {"rights_owner:", "rights_owner: Jury #1", ":13: rights_owner \"Jury #1\" is not plain text (letters, digits, spaces and . , ' ( ) -, from a letter or digit)"},
      {"rights_owner:", "rights_owner: 'Jury'", ":13: rights_owner \"'Jury'\" is not plain text (letters, digits, spaces and . , ' ( ) -, from a letter or digit)"},
  };
  for (const Bad& bad : table) {
    string text = good;
    if (bad.from.empty()) {
      text += bad.to + "\n";
    } else {
      size_t at = text.find("\n" + bad.from);
      ASSERT_NE(at, string::npos) << bad.from;
      size_t end = text.find('\n', at + 1);
      text.replace(at + 1, end - at - 1, bad.to);
    }
    pkg::write_file(d / "contest.txt", text);
    EXPECT_EQ(error_of([&] { pkg::read_contest(d / "contest.txt"); }), (d / "contest.txt").string() + bad.message)
        << bad.to;
  }
  pkg::write_file(d / "contest.txt", "name: x\n");
  EXPECT_EQ(error_of([&] { pkg::read_contest(d / "contest.txt"); }), (d / "contest.txt").string() + ": no short_name line");
  string only;
  std::istringstream lines(good);
  for (string line; std::getline(lines, line);)
    if (line.rfind("problem:", 0) != 0) only += line + "\n";
  pkg::write_file(d / "contest.txt", only);
  EXPECT_EQ(error_of([&] { pkg::read_contest(d / "contest.txt"); }), (d / "contest.txt").string() + ": no problem line");
  EXPECT_EQ(error_of([&] { pkg::read_contest(d / "none.txt"); }),
            (d / "none.txt").string() + ": cannot be read (the contest is declared there)");
}

TEST(ContestYaml, TextIsQuotedAndExact) {
  pkg::Contest c;
  c.name = "Say \"hi\": a\\b";
  c.short_name = "cup";
  c.start_time = "2025-10-04T10:00:00+02:00";
  c.duration = "5:00:00";
  c.penalty_time = 20;
  c.scoreboard_freeze_duration = "1:00:00";
  c.problems = {{"A", "day", "#e6194b"}, {"B", "anno", "#3cb44b"}, {"C", "first", "#4363d8"}};
  EXPECT_EQ(pkg::contest_yaml(c),
            "id: \"cup\"\n"
            "short_name: \"cup\"\n"
            "name: \"Say \\\"hi\\\": a\\\\b\"\n"
            "start_time: \"2025-10-04T10:00:00+02:00\"\n"
            "duration: \"5:00:00\"\n"
            "penalty_time: 20\n"
            "scoreboard_freeze_duration: \"1:00:00\"\n");
  // In the contest's order, whatever the order given; a problem left out is
  // not listed.
  vector<pkg::ContestProblem> problems = {{"first", "Fir\"st", 2.5, "", "", {}}, {"day", "Day", 1, "", "", {}}};
  EXPECT_EQ(pkg::problems_yaml(c, problems),
            "- id: \"day\"\n  label: \"A\"\n  name: \"Day\"\n  rgb: \"#e6194b\"\n  time_limit: 1\n"
            "- id: \"first\"\n  label: \"C\"\n  name: \"Fir\\\"st\"\n  rgb: \"#4363d8\"\n  time_limit: 2.5\n");
  EXPECT_EQ(pkg::problems_yaml(c, {}), "[]\n");
  problems.push_back({"quarn", "Quarn", 1, "", "", {}});
  EXPECT_EQ(error_of([&] { pkg::problems_yaml(c, problems); }), "the contest: problem quarn is not listed in contest.txt");
  problems.back() = problems.front();
  EXPECT_EQ(error_of([&] { pkg::problems_yaml(c, problems); }), "the contest: problem first given twice");
}

// The declared letters are kept; a gap or a letter out of order is a warning.
TEST(ContestLetters, AJumpIsAWarning) {
  pkg::Contest c;
  c.problems = {{"A", "day", "#000001"}, {"B", "anno", "#000002"}, {"C", "first", "#000003"}, {"E", "quarn", "#000004"}};
  const string note = " (contest.txt gives each problem its letter, kept when another is left out)";
  const vector<std::pair<vector<string>, string>> table = {
      {{"day", "anno", "first"}, ""},
      {{"first", "anno", "day"}, ""},  // contest order, whatever the order given
      {{"day"}, ""},
      {{"day", "first"}, "letters jump: the teams see A C, not A to B" + note},
      {{"anno", "first"}, "letters jump: the teams see B C, not A to B" + note},
      {{"day", "anno", "first", "quarn"}, "letters jump: the teams see A B C E, not A to D" + note},
  };
  for (auto& [ids, warning] : table) EXPECT_EQ(pkg::letters_warning(c, ids), warning) << ids.size();
  c.problems = {{"B", "anno", "#000002"}, {"A", "day", "#000001"}};
  EXPECT_EQ(pkg::letters_warning(c, {"day", "anno"}), "letters jump: the teams see B A, not A to B" + note);
}

// Two small legacy packages, day and first of the fixture contest, with the
// check's reports beside them and each statement rendered to a PDF.
class ContestWrite : public testing::Test {
 protected:
  void SetUp() override {
    if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
    root = scratch();
    pkg::write_file(root / "contest.txt", good);
    contest = pkg::read_contest(root / "contest.txt");
    package("day", "A", "Daylight", {{"one", "1 2\n", "3\n"}, {"two", "5 5\n", "10\n"}});
    package("first", "C", "First Things", {{"only", "7\n", "7\n"}});
  }

  // A package whose statement has `pages` pages (the samples on the last).
  void package(const string& id, const string& label, const string& name, const vector<pkg::Sample>& samples,
               int pages = 1) {
    fs::path p = root / "packages" / id;
    pkg::write_file(p / "problem.yaml", "name: " + name + "\n");
    pkg::write_file(p / ".timelimit", "2\n");
    pkg::write_file(p / "problem_statement" / "problem.en.tex",
                    "\\problemname{" + name + "}\nThe statement of " + id + ".\n\\begin{Input}\nTwo numbers.\n\\end{Input}\n" +
                        string(pages > 1 ? "\\newpage More.\n" : "") + (pages > 2 ? "\\newpage More.\n" : ""));
    for (auto& s : samples) {
      pkg::write_file(p / "data" / "sample" / (s.name + ".in"), s.in);
      pkg::write_file(p / "data" / "sample" / (s.name + ".ans"), s.ans);
    }
    pkg::write_file(p / "data" / "sample" / "notes.txt", "not a sample\n");
    pkg::write_file(p / "data" / "secret" / "1.in", "9 9\n");
    pkg::write_file(p / "data" / "secret" / "1.ans", "18\n");
    pkg::write_file(p / "submissions" / "accepted" / "a.cpp", "int main() {}\n");
    pkg::write_file(p / "report.txt", "report\n");
    pkg::write_file(p / "report.html", "<p>report</p>\n");
    fs::path pdf = root / "packages" / (id + ".pdf");
    ASSERT_EQ(pkg::render_pdf(p, samples, pdf, root / "work_pdf", pkg::StatementInfo{.time_limit = 2, .memory_mb = 1024, .label = label}), "");
    for (auto& q : problems)
      if (q.id == id) q.pdf = pdf;
    if (std::none_of(problems.begin(), problems.end(), [&](auto& q) { return q.id == id; }))
      problems.push_back({id, name, id == "day" ? 1.0 : 2.5, p, pdf, {}});
  }

  // The contest also lists anno, for which no package is made: the gap at label B is part of what
  // the tests check.
  fs::path root;
  pkg::Contest contest;
  vector<pkg::ContestProblem> problems;
};

TEST_F(ContestWrite, TreePackagesAndArchives) {
  fs::path out = root / "contest", work = root / "work";
  std::reverse(problems.begin(), problems.end());  // written in the contest's order all the same
  pkg::write_contest(out, contest, problems, work);
  const std::set<string> package_files = {".timelimit",         "problem.yaml",       "problem_statement/problem.en.tex",
                                          "data/sample/notes.txt", "data/secret/1.in", "data/secret/1.ans",
                                          "submissions/accepted/a.cpp"};
  std::set<string> day = package_files, first = package_files;
  for (const char* f : {"data/sample/one.in", "data/sample/one.ans", "data/sample/two.in", "data/sample/two.ans"})
    day.insert(f);
  for (const char* f : {"data/sample/only.in", "data/sample/only.ans"}) first.insert(f);
  std::set<string> tree = {"contest.yaml", "problems.yaml", "problemset.pdf", "contest.pdf", "samples.zip", "contest.zip"};
  for (auto& f : day) tree.insert("day/" + f);
  for (auto& f : first) tree.insert("first/" + f);
  EXPECT_EQ(files_under(out), tree);
  // Each package byte for byte, the reports left out.
  for (auto& p : problems)
    for (auto& f : files_under(out / p.id))
      EXPECT_EQ(pkg::read_file((out / p.id / f).string()), pkg::read_file((p.package / f).string())) << f;
  EXPECT_EQ(pkg::read_file((out / "contest.yaml").string()), pkg::contest_yaml(contest));
  EXPECT_EQ(pkg::read_file((out / "problems.yaml").string()),
            "- id: \"day\"\n  label: \"A\"\n  name: \"Daylight\"\n  rgb: \"#e6194b\"\n  time_limit: 1\n"
            "- id: \"first\"\n  label: \"C\"\n  name: \"First Things\"\n  rgb: \"#4363d8\"\n  time_limit: 2.5\n");
  // The samples numbered as the statement numbers them: by name here, the
  // problem's order when given.
  EXPECT_EQ(zip_names(out / "samples.zip"),
            (std::set<string>{"A/1.in", "A/1.ans", "A/2.in", "A/2.ans", "C/1.in", "C/1.ans"}));
  auto unzipped = [&](const string& name) {
    return pkg::run("/usr/bin/unzip", "", {.args = {"-p", (out / "samples.zip").string(), name}}).out;
  };
  EXPECT_EQ(unzipped("A/1.ans"), "3\n");
  EXPECT_EQ(unzipped("A/2.in"), "5 5\n");
  EXPECT_EQ(unzipped("A/2.ans"), "10\n");
  std::set<string> whole = tree;
  whole.erase("contest.zip");
  EXPECT_EQ(zip_names(out / "contest.zip"), whole);
  // DOMjudge 8.3 uploads contest.pdf, 9.0 and later problemset.pdf: the same set.
  EXPECT_EQ(pkg::read_file((out / "contest.pdf").string()), pkg::read_file((out / "problemset.pdf").string()));

  // A second run replaces the folder with the same bytes, the PDF included.
  std::map<string, string> before;
  for (auto& f : tree) before[f] = pkg::read_file((out / f).string());
  pkg::write_file(out / "stale.txt", "from before\n");
  pkg::write_contest(out, contest, problems, work);
  EXPECT_EQ(files_under(out), tree);
  for (auto& f : tree) EXPECT_EQ(pkg::read_file((out / f).string()), before[f]) << f;

  // The problem's order: two first.
  for (auto& p : problems)
    if (p.id == "day") p.samples = {"two", "one"};
  pkg::write_contest(out, contest, problems, work);
  EXPECT_EQ(unzipped("A/1.in"), "5 5\n");
  EXPECT_EQ(unzipped("A/1.ans"), "10\n");
  EXPECT_EQ(unzipped("A/2.ans"), "3\n");
  // A sample the order names that the package does not hold is an error.
  for (auto& p : problems)
    if (p.id == "day") p.samples = {"two", "three"};
  EXPECT_NE(error_of([&] { pkg::write_contest(out, contest, problems, work); }).find("the contest: day has no sample file"),
            string::npos);
}

// The text of a PDF's pages first..last as pdftotext gives it.
string pdf_text(const fs::path& pdf, int first, int last) {
  // env looks the tool up in PATH, and the final "-" sends the text to standard output.
  pkg::Result r = pkg::run("/usr/bin/env", "",
                           {.args = {"pdftotext", "-f", std::to_string(first), "-l", std::to_string(last), pdf.string(), "-"}});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// When the tool is not found, env itself exits with a status other than 0, so absence needs no
// separate case.
bool has_pdftotext() { return pkg::run("/usr/bin/env", "", {.args = {"pdftotext", "-v"}}).status == 0; }

// The pages of a PDF, each as pdftotext gives it.
vector<string> pdf_pages(const fs::path& pdf) {
  pkg::Result r = pkg::run("/usr/bin/env", "", {.args = {"pdftotext", pdf.string(), "-"}});
  EXPECT_EQ(r.status, 0) << r.err;
  vector<string> pages;
  std::istringstream in(r.out);
  for (string page; std::getline(in, page, '\f');) pages.push_back(page);
  return pages;
}

TEST_F(ContestWrite, ProblemSetHasTheTitlePageThenEachStatementUnderItsLabel) {
  if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  fs::path out = root / "contest";
  pkg::write_contest(out, contest, problems, root / "work");
  fs::path pdf = out / "problemset.pdf";
  string title = pdf_text(pdf, 1, 1), day = pdf_text(pdf, 3, 3), first = pdf_text(pdf, 5, 5);
  for (const char* s : {"Cup & Co_2025 #1 (100%)", "29 February 2024", "09:30 (UTC-05:00)", "4:30:00", "Daylight",
                        "First Things", "2.5 s"})
    EXPECT_NE(title.find(s), string::npos) << s << " in\n" << title;
  EXPECT_LT(title.find("Daylight"), title.find("First Things"));
  EXPECT_EQ(title.find("The statement of"), string::npos) << title;
  EXPECT_EQ(day.rfind("Problem A: Daylight", 0), 0u) << day;
  EXPECT_NE(day.find("The statement of day."), string::npos) << day;
  EXPECT_NE(day.find("Time limit: 2 seconds"), string::npos) << day;
  EXPECT_EQ(first.rfind("Problem C: First Things", 0), 0u) << first;
  EXPECT_NE(first.find("The statement of first."), string::npos) << first;
}

// For duplex printing every statement starts on an odd page: a blank page
// after the title page and after a statement of an odd number of pages.
TEST_F(ContestWrite, EveryStatementStartsOnAnOddPage) {
  if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  struct Case {
    int day_pages;
    vector<string> heads;  // each page's first line ("" for a blank page, "#" for the title page)
  };
  const vector<Case> table = {
      {1, {"#", "", "Problem A: Daylight", "", "Problem C: First Things"}},
      {2, {"#", "", "Problem A: Daylight", "Problem A: Daylight", "Problem C: First Things"}},
      {3, {"#", "", "Problem A: Daylight", "Problem A: Daylight", "Problem A: Daylight", "", "Problem C: First Things"}},
  };
  for (auto& c : table) {
    package("day", "A", "Daylight", {{"one", "1 2\n", "3\n"}}, c.day_pages);
    fs::path out = root / "contest";
    pkg::write_contest(out, contest, problems, root / "work");
    vector<string> pages = pdf_pages(out / "problemset.pdf");
    ASSERT_EQ(pages.size(), c.heads.size()) << c.day_pages;
    for (size_t i = 0; i < pages.size(); ++i) {
      string page = pages[i], head = page.substr(0, page.find('\n'));
      if (c.heads[i] == "#")
        EXPECT_NE(page.find("Cup & Co_2025"), string::npos) << page;
      else if (c.heads[i].empty())
        EXPECT_EQ(page.find_first_not_of(" \n"), string::npos) << c.day_pages << " page " << i + 1 << ": " << page;
      else
        EXPECT_EQ(head, c.heads[i]) << c.day_pages << " page " << i + 1;
      // Every page but the title and the blank ones carries its number.
      if (!c.heads[i].empty() && c.heads[i] != "#") {
        EXPECT_NE(page.find("\n" + std::to_string(i + 1) + "\n"), string::npos) << c.day_pages << " page " << i + 1 << ": " << page;
      }
    }
  }
}

TEST_F(ContestWrite, FaultsAreNamedAndLeaveTheFolder) {
  fs::path out = root / "contest", work = root / "work";
  // Edits a copy, so each fault is tried alone on otherwise valid problems. Index 0 is day and 1
  // is first.
  auto with = [&](auto edit) {
    vector<pkg::ContestProblem> v = problems;
    edit(v);
    return error_of([&] { pkg::write_contest(out, contest, v, work); });
  };
  EXPECT_EQ(with([](auto& v) { v[1].id = "quarn"; }), "the contest: problem quarn is not listed in contest.txt");
  EXPECT_EQ(with([](auto& v) { v[1] = v[0]; }), "the contest: problem day given twice");
  EXPECT_EQ(with([&](auto& v) { v[1].pdf = root / "none.pdf"; }),
            "the contest: the statement PDF " + (root / "none.pdf").string() + " of first is missing");
  // `root` exists and is a folder, so it is the absence of problem.yaml that is tested, not that
  // of the path.
  EXPECT_EQ(with([&](auto& v) { v[0].package = root; }),
            "the contest: " + root.string() + " is not a package (no problem.yaml)");
  // A statement name TeX cannot typeset stops the problem set.
  EXPECT_NE(with([](auto& v) { v[0].name = "\\undefinedmacro"; }).find("problemset.pdf not written: Undefined control sequence"),
            string::npos);
  // Holds after all the failures above, including the one from TeX, which comes when the stage is
  // already partly built: the target is not created until everything has succeeded.
  EXPECT_FALSE(fs::exists(out));
  // A folder of something else is not emptied.
  pkg::write_file(out / "mine.txt", "keep\n");
  // The problems are unedited and valid, so only the guard on the target folder can throw.
  EXPECT_EQ(with([](auto&) {}), out.string() + ": not emptied for the contest, it holds files of something else (no contest.yaml)");
  // The refusal has to come before the removal, so the foreign file is still there with its bytes.
  EXPECT_EQ(pkg::read_file((out / "mine.txt").string()), "keep\n");
}


// solutions.pdf holds the slides of the problems that have them, each in a
// section under its letter, in contest order; with no slides there is none;
// slides that do not typeset are named at the setter's file and line.
TEST_F(ContestWrite, SolutionsHoldTheSlidesOfTheProblemsThatHaveThem) {
  if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  fs::path out = root / "contest", work = root / "work";
  pkg::write_contest(out, contest, problems, work);
  EXPECT_FALSE(fs::exists(out / "solutions.pdf"));
  auto slides = [&](const string& id, const string& body) {
    pkg::write_file(root / "packages" / id / "problem_statement" / "solution.en.tex", body);
    for (auto& p : problems)
      if (p.id == id) p.slides = "setter/" + id + "/solution.en.tex";
  };
  slides("first", "\\begin{frame}\\frametitle{\\problemtitle}Count them, in \\timelimit.\\end{frame}\n");
  pkg::write_contest(out, contest, problems, work);
  vector<string> pages = pdf_pages(out / "solutions.pdf");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("Cup & Co_2025 #1 (100%): solutions"), string::npos) << pages[0];
  EXPECT_EQ(pages[1].rfind("C\nFirst Things\n", 0), 0u) << pages[1];
  EXPECT_EQ(pages[2].rfind("C: First Things\n\nCount them, in 2.5 s.", 0), 0u) << pages[2];
  EXPECT_TRUE(fs::exists(out / "first" / "problem_statement" / "solution.en.tex"));
  EXPECT_NE(zip_names(out / "contest.zip").count("solutions.pdf"), 0u);
  // Two problems: in contest order, whatever the order given.
  slides("day", "\\begin{frame}\\frametitle{\\problemtitle}Sort.\\end{frame}\n");
  std::reverse(problems.begin(), problems.end());
  pkg::write_contest(out, contest, problems, work);
  pages = pdf_pages(out / "solutions.pdf");
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(pages[1].rfind("A\nDaylight\n", 0), 0u) << pages[1];
  EXPECT_EQ(pages[2].rfind("A: Daylight\n\nSort.", 0), 0u) << pages[2];
  EXPECT_EQ(pages[3].rfind("C\nFirst Things\n", 0), 0u) << pages[3];
  // A fault in the slides stops the contest, named at the setter's line.
  slides("day", "\\begin{frame}\nOne.\n\\nosuchmacro\n\\end{frame}\n");
  string why = error_of([&] { pkg::write_contest(out, contest, problems, work); });
  EXPECT_EQ(why.rfind("the contest: solutions.pdf not written: setter/day/solution.en.tex:3: Undefined control sequence \\nosuchmacro", 0),
            0u) << why;
}

}  // namespace
