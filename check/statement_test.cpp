// Tests of the statements: the number rule, the placeholder filling and its
// errors, the six rendered statements, and a statement that follows a limit
// changed in a scratch copy of a problem folder; the statement PDF: the
// label and limits it prints, its TeX errors at their statement line, and
// the same bytes on a second run.
#include "statement.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests read the real problem folders below this path; those that change a file work on a
// scratch copy.
const fs::path source_dir = PKG_SOURCE_DIR;
// Each name is the problem's folder, the prefix of its limits header, its title in lower case and
// the suffix of its test's name, so it must stay a plain identifier.
const std::vector<std::string> problems = {"day", "letters", "first", "journey", "kaleidoscopic", "anno"};

// The message of the std::runtime_error that f throws ("" when it returns).
template <class F>
std::string error_of(F f) {
  // Only std::runtime_error is caught. Another exception leaves the helper and fails the test, so
  // a wrong error type is not taken for the expected one.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(StatementNumber, Rule) {
  // The rows sit on both sides of each border of the rule: 999 and 1000 for the first space, 10000
  // and 100000 for the power of ten, 1000000 and 1000001 for a digit that breaks the zeros. The
  // smallest long long is written as a difference because its magnitude does not fit the type as a
  // literal.
  const std::vector<std::pair<long long, std::string>> table = {
      {0, "0"},
      {1, "1"},
      {20, "20"},
      {999, "999"},
      {1000, "1\\,000"},
      {2000, "2\\,000"},
      {10000, "10\\,000"},
      {25000, "25\\,000"},
      {100000, "10^{5}"},
      {200000, "2 \\cdot 10^{5}"},
      {1000000, "10^{6}"},
      {1000000000, "10^{9}"},
      {900000000000000000, "9 \\cdot 10^{17}"},
      {1500000, "1\\,500\\,000"},
      {1000001, "1\\,000\\,001"},
      {123456, "123\\,456"},
      {998244353, "998\\,244\\,353"},
      {2147483647, "2\\,147\\,483\\,647"},
      {-5, "-5"},
      {-200000, "-2 \\cdot 10^{5}"},
      {-9223372036854775807 - 1, "-9\\,223\\,372\\,036\\,854\\,775\\,808"},
  };
  for (const auto& [v, text] : table) EXPECT_EQ(pkg::latex_number(v), text) << v;
}

TEST(StatementFill, ReplacesEveryUseAndKeepsTheRest) {
  const pkg::Limits limits = {{"max_n", 200000}, {"max_a", 7}};
  EXPECT_EQ(pkg::fill_limits("$n \\le @max_n@$, {a} $\\le @max_a@$; again @max_n@.\n", limits, "t"),
            "$n \\le 2 \\cdot 10^{5}$, {a} $\\le 7$; again 2 \\cdot 10^{5}.\n");
  // Two placeholders side by side: the second @ closes the first name and the third opens the
  // next. Nothing is put between the values, so 7 and 2 \cdot 10^{5} join to 72 \cdot 10^{5}.
  EXPECT_EQ(pkg::fill_limits("@max_a@@max_n@", limits, "t"), "72 \\cdot 10^{5}");
}

TEST(StatementFill, ErrorsNameTheFileAndThePlaceholder) {
  const pkg::Limits limits = {{"max_n", 10}, {"max_k", 20}};
  struct Bad {
    std::string text, fragment;
  };
  // Errors found while scanning come before the check for unused limits: the row with @MAX_K@
  // never states max_k either, yet the malformed placeholder is what gets reported. The empty text
  // leaves both limits unstated, and only the first one in the order of the limits is named, here
  // max_k.
  const std::vector<Bad> table = {
      {"@max_n@ @max_k@ @max_m@", "unknown placeholder @max_m@"},
      {"@max_n@ @MAX_K@", "opens no placeholder"},
      {"@max_n@ @max_k@ mail@host", "opens no placeholder @name@, at \"@host\""},
      {"@max_n@ @max_k", "opens no placeholder"},
      {"@max_n@ @max_k@ @@", "opens no placeholder"},
      {"@max_n@ @max_k@ @1x@", "opens no placeholder"},
      {"@max_n@ @max k@", "opens no placeholder"},
      {"only @max_n@ here", "the limit max_k = 20 is never stated (no @max_k@)"},
      {"", "the limit max_k = 20 is never stated"},
  };
  for (const auto& bad : table) {
    std::string e = error_of([&] { pkg::fill_limits(bad.text, limits, "some.tex"); });
    // rfind with position 0 is a prefix test: the message must start with the name passed as
    // `where`.
    EXPECT_EQ(e.rfind("some.tex: ", 0), 0u) << bad.text << " -> " << e;
    EXPECT_NE(e.find(bad.fragment), std::string::npos) << bad.text << " -> " << e;
  }
}

// The text between "\section*{name}" and the next \section* (or the end).
std::string section(const std::string& text, const std::string& name) {
  // The result starts with the heading itself, so a section that exists is never empty and ""
  // means that it is missing.
  size_t at = text.find("\\section*{" + name + "}");
  if (at == std::string::npos) return "";
  // The search starts one character further on, or it would find this section's own heading again.
  size_t end = text.find("\\section*", at + 1);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Whether the braces outside verbatim blocks balance (\{ and \} are text) and
// every math $ is closed.
bool balanced(const std::string& text) {
  long long depth = 0, dollars = 0;
  bool verbatim = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The flag rises at the backslash of the opening, so that command's braces are skipped with
    // the block. It falls at the backslash of the closing, whose braces are then counted and
    // cancel out.
    if (text.compare(i, 16, "\\begin{verbatim}") == 0) verbatim = true;
    if (text.compare(i, 14, "\\end{verbatim}") == 0) verbatim = false;
    if (verbatim) continue;
    // Skipping the next character also handles a double backslash: in \\{ the second backslash is
    // used up by the first, and the brace counts as a real one.
    if (text[i] == '\\') {
      ++i;  // an escaped character, or the first letter of a command
      continue;
    }
    if (text[i] == '{') ++depth;
    // Checked at each closing brace, so "}{" fails although its counts match.
    if (text[i] == '}' && --depth < 0) return false;
    // Only an even number is asked for, so a display's $$ counts as two and passes.
    if (text[i] == '$') ++dollars;
  }
  return depth == 0 && dollars % 2 == 0 && !verbatim;
}

// The parameter is a problem's name; the test below runs once for each entry of `problems`.
class Statement : public testing::TestWithParam<std::string> {};

TEST_P(Statement, RendersEveryLimitIntoItsSections) {
  const std::string& problem = GetParam();
  const std::string text = pkg::render_statement(source_dir / problem, problem);
  const std::string name(1, static_cast<char>(problem[0] - 'a' + 'A'));
  EXPECT_EQ(text.rfind("\\problemname{" + name + problem.substr(1) + "}\n", 0), 0u) << text;
  EXPECT_EQ(pkg::statement_title(source_dir / problem), name + problem.substr(1));
  const std::string input = section(text, "Input"), output = section(text, "Output");
  ASSERT_FALSE(input.empty()) << text;
  ASSERT_FALSE(output.empty()) << text;
  EXPECT_LT(text.find("\\section*{Input}"), text.find("\\section*{Output}"));
  EXPECT_EQ(text.find('@'), std::string::npos) << text;
  EXPECT_TRUE(balanced(text)) << text;
  for (const auto& [limit, value] : pkg::read_limits(source_dir / problem, problem))
    EXPECT_NE(input.find(pkg::latex_number(value)), std::string::npos) << limit << " in\n" << input;
  // The judge appends the samples; the text names none of them.
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"sample", "example 1", "example 2"})
    EXPECT_EQ(lower.find(word), std::string::npos) << word << " in\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Statements, Statement, testing::ValuesIn(problems),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Conditions the validators check beyond the plain ranges, which the
// statements leave out because the stated limits already imply them: if a
// limit grows past one of these, its statement must say more.
TEST(Statement, UnstatedConditionsFollowFromTheLimits) {
  const long long int_max = 2147483647;
  auto day = pkg::read_limits(source_dir / "day", "day");
  // The sums and products here are computed in long long, so the check does not overflow at the
  // border it tests.
  EXPECT_LE(pkg::limit(day, "max_a") + pkg::limit(day, "max_k") + 1, int_max) << "a_i + k + 1 in 32 bits";
  auto first = pkg::read_limits(source_dir / "first", "first");
  // Each factor is one larger than its limit because an index runs from 0 to the limit. The bound
  // is 2^27 = 134217728 entries.
  EXPECT_LE((pkg::limit(first, "max_n") + 1) * (pkg::limit(first, "max_m") + 1) * (pkg::limit(first, "max_k") + 1),
            1LL << 27)
      << "the largest table the first programs allocate";
  // The statement's claim that q is invertible: q's prime factors are at most m.
  EXPECT_LT(pkg::limit(first, "max_m"), 998244353);
  auto journey = pkg::read_limits(source_dir / "journey", "journey");
  EXPECT_LE(pkg::limit(journey, "max_b") + pkg::limit(journey, "max_v"), int_max) << "b + v in 32 bits";
  auto anno = pkg::read_limits(source_dir / "anno", "anno");
  // The largest max_year that passes is 1073741824: twice that, less one, is 2147483647.
  EXPECT_LE(2 * pkg::limit(anno, "max_year") - 1, int_max) << "the distance in 32 bits";
}

// A copy of a problem folder in a fresh scratch directory, removed at the end.
class StatementScratch : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("statement_test_" + std::to_string(seed()));
    fs::create_directories(root);
    // The whole folder is copied under its own name, since render_statement looks for the template
    // and the limits header side by side.
    fs::copy(source_dir / "kaleidoscopic", root / "kaleidoscopic", fs::copy_options::recursive);
  }
  // GoogleTest calls this after a failed assertion too, so the copy does not stay behind.
  void TearDown() override { fs::remove_all(root); }

  // Replaces `from` by `to` in the copied file (which must hold it).
  void edit(const std::string& file, const std::string& from, const std::string& to) {
    fs::path path = root / "kaleidoscopic" / file;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    size_t at = s.find(from);
    // A failed ASSERT leaves only edit(), not the test that called it. The failure is still
    // recorded, and the file stays as it was.
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    // Only the first occurrence is replaced, so `from` should be long enough to hit the intended
    // place.
    s.replace(at, from.size(), to);
    // The temporary stream is flushed and closed here, so a render() right after it reads the new
    // text.
    std::ofstream(path) << s;
  }
  std::string render() { return pkg::render_statement(root / "kaleidoscopic", "kaleidoscopic"); }

  fs::path root;
};

TEST_F(StatementScratch, StatementFollowsAChangedLimit) {
  const std::string before = section(render(), "Input");
  ASSERT_NE(before.find("0 \\le m \\le 2 \\cdot 10^{5}"), std::string::npos) << before;
  // 150000 has a second non-zero digit, so it prints as 150\,000 and not as a power of ten. Old
  // and new value thus differ in form, and either one is easy to find in the text.
  edit("kaleidoscopic_limits.hpp", "max_m = 200000;", "max_m = 150000;");
  const std::string after = section(render(), "Input");
  EXPECT_NE(after.find("0 \\le m \\le 150\\,000"), std::string::npos) << after;
  // The old form must be gone from the whole section, so this also fails if another limit of
  // 200000 is stated there.
  EXPECT_EQ(after.find("2 \\cdot 10^{5}"), std::string::npos) << after;
  EXPECT_EQ(pkg::render_statement(source_dir / "kaleidoscopic", "kaleidoscopic").find("150\\,000"), std::string::npos)
      << "the package's own statement is unchanged";
}

TEST_F(StatementScratch, NewLimitMustBeStated) {
  // The constant goes into the header alone. The template still fills without trouble, and the
  // error comes from the check for unused limits after the pass.
  edit("kaleidoscopic_limits.hpp", "#pragma once\n", "#pragma once\nconstexpr long long max_d = 50;\n");
  std::string e = error_of([&] { render(); });
  EXPECT_NE(e.find("statement.en.tex: the limit max_d = 50 is never stated"), std::string::npos) << e;
}

TEST_F(StatementScratch, UnknownPlaceholderThrows) {
  // Renaming the placeholder may also leave max_w unstated, but the unknown name is met during the
  // scan and is thrown first.
  edit("statement.en.tex", "@max_w@", "@max_weight@");
  std::string e = error_of([&] { render(); });
  EXPECT_NE(e.find("statement.en.tex: unknown placeholder @max_weight@"), std::string::npos) << e;
}

TEST_F(StatementScratch, MissingFilesAreNamed) {
  // The order of the removals matters. render_statement opens the template before it reads the
  // limits, so the header's error shows only while the template is still there; with both gone,
  // the template is the one named.
  fs::remove(root / "kaleidoscopic" / "kaleidoscopic_limits.hpp");
  EXPECT_NE(error_of([&] { render(); }).find("kaleidoscopic_limits.hpp: cannot be read"), std::string::npos);
  fs::remove(root / "kaleidoscopic" / "statement.en.tex");
  EXPECT_NE(error_of([&] { render(); }).find("statement.en.tex: cannot be read"), std::string::npos);
}

}  // namespace

// ---------------------------------------------------------------- statement PDFs

#include "files.hpp"
#include "harness.hpp"
#include "package.hpp"
#include "pdf.hpp"

namespace {

TEST(StatementTexError, ReadsTheMessageTheSequenceAndTheLine) {
  struct Out {
    std::string what, output, message;
    int line;
  };
  // The expected message is the first line that starts with "!", without its final full stop. For
  // an undefined control sequence the name is added from the end of the line where TeX stopped: in
  // the second row that is the <argument> line, not the l.17 line. The number comes from
  // "l.<number>", and is 0 when there is none.
  const std::vector<Out> table = {
      {"in the text", "(./statement.tex\n! Undefined control sequence.\nl.20 Some text \\undefinedmacro\n                  more\n",
       "Undefined control sequence \\undefinedmacro", 20},
      {"in an argument",
       "! Undefined control sequence.\n<argument> \\foo \n                \nl.17 \\problemname{\\foo}\n",
       "Undefined control sequence \\foo", 17},
      {"another error", "! Missing $ inserted.\n<inserted text> \n                $\nl.31 a_\n        1\n",
       "Missing $ inserted", 31},
      {"no line", "! Emergency stop.\n<*> statement.tex\n", "Emergency stop", 0},
      {"the first error only", "! Extra }, or forgotten $.\nl.5 }\n! Undefined control sequence.\nl.9 \\x\n",
       "Extra }, or forgotten $", 5},
      {"no error", "This is pdfTeX\nOutput written on statement.pdf\n", "", 0},
  };
  for (const auto& o : table) {
    // tex_error works on the text alone, so this test needs no TeX and is never skipped.
    pkg::TexError e = pkg::tex_error(o.output);
    EXPECT_EQ(e.message, o.message) << o.what;
    EXPECT_EQ(e.line, o.line) << o.what;
  }
}

// The one sample of every statement package below.
const std::vector<pkg::Sample> samples = {{"1", "3 4\n", "7\n"}};

// A package folder holding only a statement and the sample.
std::filesystem::path statement_package(const std::string& name, const std::string& body) {
  std::filesystem::path d = pkg::fresh_dir("statement_test_pdf", name);
  pkg::write_file(d / "problem_statement" / "problem.en.tex", body);
  for (auto& smp : samples) {
    pkg::write_file(d / "data" / "sample" / (smp.name + ".in"), smp.in);
    pkg::write_file(d / "data" / "sample" / (smp.name + ".ans"), smp.ans);
  }
  return d;
}

// The PDF's text (pdftotext) without its blank lines, or the reason it could
// not be read.
std::string pdf_text(const std::filesystem::path& pdf) {
  // env looks pdftotext up on PATH, and the "-" sends the text to standard output instead of a
  // file.
  pkg::Result r = pkg::run("/usr/bin/env", "", {.args = {"pdftotext", pdf.string(), "-"}});
  // The reason is returned as if it were the text, so the caller's comparison fails and prints it.
  if (r.status != 0) return "pdftotext failed: " + r.err;
  std::string text;
  // Without blank lines the expected texts do not depend on the vertical space in the layout.
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) text += line + "\n";
  return text;
}

// env itself ends with a non-zero status when it cannot find the program, so a missing tool gives
// false here.
bool has_pdftotext() { return pkg::run("/usr/bin/env", "", {.args = {"pdftotext", "-v"}}).status == 0; }

TEST(StatementPdfError, NamesTheStatementLine) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  struct Bad {
    std::string what, body;
    int line;
  };
  const std::vector<Bad> table = {
      {"name", "\\problemname{Tiny \\undefinedmacro}\nText.\n", 1},
      {"text", "\\problemname{Tiny}\nOne.\n\nTwo \\undefinedmacro{} three.\n", 4},
      {"math", "\\problemname{Tiny}\n\\begin{Input}\nA line\nwith $1 \\le n \\undefinedmacro 10$.\n\\end{Input}\n", 4},
      {"last line, no newline", "\\problemname{Tiny}\nA\nB\nC\nD\nE\nF\n\\undefinedmacro", 8},
  };
  for (const auto& bad : table)
    for (const pkg::StatementInfo& info : {pkg::StatementInfo{}, pkg::StatementInfo{.time_limit = 2, .memory_mb = 512, .label = "C"}}) {
      std::filesystem::path d = statement_package("error", bad.body);
      std::string why = pkg::render_pdf(d, samples, d / "out.pdf", d / "work", info);
      std::string want = "problem_statement/problem.en.tex:" + std::to_string(bad.line) +
                         ": Undefined control sequence \\undefinedmacro (pdflatex; log in ";
      EXPECT_EQ(why.substr(0, want.size()), want) << bad.what << ": " << why;
      EXPECT_EQ(why.find('\n'), std::string::npos) << why;
      EXPECT_FALSE(std::filesystem::exists(d / "out.pdf")) << bad.what;
    }
  // An error TeX finds after the body names the document's line.
  std::filesystem::path d = statement_package("after", "\\problemname{Tiny}\n\\begin{Input}\nNo end.\n");
  std::string why = pkg::render_pdf(d, samples, d / "out.pdf", d / "work");
  EXPECT_NE(why.find("(after problem_statement/problem.en.tex): LaTeX Error: \\begin{Input}"), std::string::npos) << why;
}

TEST(StatementPdf, PrintsTheLabelAndTheLimits) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  std::filesystem::path d = statement_package("limits", pkg::render_statement(source_dir / "day", "day"));
  struct Case {
    double time_limit;
    int memory_mb;
    const char* label;
    std::string shown;
    std::vector<std::string> hidden;
  };
  const std::vector<Case> table = {
      {1, 1024, "A", "Problem A: Day\nProblem A\nDay\nTime limit: 1 second \u00b7 Memory limit: 1024 MiB\nA log", {}},
      {2.5, 512, "", "Day\nTime limit: 2.5 seconds \u00b7 Memory limit: 512 MiB\nA log", {"Problem"}},
      {3, 0, "B", "Problem B: Day\nProblem B\nDay\nTime limit: 3 seconds\nA log", {"Memory"}},
      {0, 0, "", "Day\nA log", {"Time limit", "Memory limit", "Problem"}},
  };
  // Everything above the statement's first line is in `shown`.
  for (const auto& c : table) {
    ASSERT_EQ(pkg::render_pdf(d, samples, d / "out.pdf", d / "work", pkg::StatementInfo{.time_limit = c.time_limit, .memory_mb = c.memory_mb, .label = c.label}), "");
    std::string text = pdf_text(d / "out.pdf");
    EXPECT_EQ(text.rfind(c.shown, 0), 0u) << c.shown << " first in\n" << text;
    for (const auto& s : c.hidden) EXPECT_EQ(text.find(s), std::string::npos) << s << " in\n" << text;
    // The statement and its sample as today.
    EXPECT_NE(text.find("Input"), std::string::npos) << text;
    EXPECT_NE(text.find("Sample input 1"), std::string::npos) << text;
    EXPECT_NE(text.find("3 4"), std::string::npos) << text;
  }
  // With a label every page's head names it and the problem; without, no page has a head.
  std::filesystem::path two = statement_package("two_pages", "\\problemname{Tiny}\nFirst page.\n\\newpage\nSecond page.\n");
  for (const char* label : {"C", ""}) {
    ASSERT_EQ(pkg::render_pdf(two, {}, two / "out.pdf", two / "work", pkg::StatementInfo{.time_limit = 1, .memory_mb = 0, .label = label}), "");
    pkg::Result r = pkg::run("/usr/bin/env", "", {.args = {"pdftotext", (two / "out.pdf").string(), "-"}});
    std::vector<std::string> pages;
    std::istringstream in(r.out);
    for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
    ASSERT_EQ(pages.size(), 2u) << r.out;
    for (auto& page : pages)
      EXPECT_EQ(page.rfind("Problem C: Tiny\n", 0) == 0, *label != 0) << label << ": " << page;
  }
}

TEST(StatementPdf, SameBytesOnASecondRun) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  std::filesystem::path d = statement_package("bytes", pkg::render_statement(source_dir / "anno", "anno"));
  const pkg::StatementInfo info{.time_limit = 1, .memory_mb = 1024, .label = "G"};
  ASSERT_EQ(pkg::render_pdf(d, samples, d / "one.pdf", d / "work", info), "");
  ASSERT_EQ(pkg::render_pdf(d, samples, d / "two.pdf", d / "work", info), "");
  std::string one = pkg::read_file((d / "one.pdf").string());
  EXPECT_EQ(one.rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(one == pkg::read_file((d / "two.pdf").string()));
}


// ---------------------------------------------------------------- solution slides

// The six problems' slides as the contest shows them.
std::vector<pkg::Slides> project_slides() {
  const std::vector<std::pair<std::string, std::string>> labels = {{"A", "day"},     {"B", "letters"},       {"C", "first"},
                                                                   {"D", "journey"}, {"F", "kaleidoscopic"}, {"G", "anno"}};
  std::vector<pkg::Slides> v;
  for (auto& [label, p] : labels) {
    fs::path file = source_dir / p / "solution.en.tex";
    v.push_back({label, pkg::statement_title(source_dir / p), 1.5, pkg::read_file(file.string()), file.string()});
  }
  return v;
}

// Every page of a PDF, each as pdftotext gives it.
std::vector<std::string> pdf_pages(const fs::path& pdf) {
  pkg::Result r = pkg::run("/usr/bin/env", "", {.args = {"pdftotext", pdf.string(), "-"}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> pages;
  std::istringstream in(r.out);
  for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
  return pages;
}

// Each complete problem has slides that render; in the document each
// problem is a section opening with a slide of its letter and name, its
// frames titled "<label>: <name>", in the order given, after a title slide.
TEST(Slides, EveryProblemsSlidesRenderUnderItsLetter) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  std::vector<pkg::Slides> slides = project_slides();
  fs::path d = pkg::fresh_dir("statement_test_slides", "all");
  ASSERT_EQ(pkg::render_solutions("Cup & Co_2025: solutions", slides, d / "out" / "solutions.pdf", d / "work"), "");
  std::vector<std::string> pages = pdf_pages(d / "out" / "solutions.pdf");
  ASSERT_GT(pages.size(), 1 + 2 * slides.size());
  EXPECT_NE(pages[0].find("Cup & Co_2025: solutions"), std::string::npos) << pages[0];
  size_t page = 1;
  for (auto& sl : slides) {
    // The section's own slide: the letter, then the name.
    while (page < pages.size() && pages[page].rfind(sl.label + "\n", 0) != 0) ++page;
    ASSERT_LT(page, pages.size()) << sl.label << " has no slide of its own (or is out of order)";
    EXPECT_EQ(pages[page].rfind(sl.label + "\n" + sl.name + "\n", 0), 0u) << pages[page];
    // Then the setter's frames under "<label>: <name>", the idea and the complexity among them.
    std::string frames;
    for (size_t q = page + 1; q < pages.size() && pages[q].rfind(sl.label + ": " + sl.name + "\n", 0) == 0; ++q) frames += pages[q];
    EXPECT_NE(frames.find("Complexity"), std::string::npos) << sl.label << ": " << frames;
    ++page;
  }
  // The same bytes on a second run.
  ASSERT_EQ(pkg::render_solutions("Cup & Co_2025: solutions", slides, d / "two.pdf", d / "work"), "");
  EXPECT_TRUE(pkg::read_file((d / "out" / "solutions.pdf").string()) == pkg::read_file((d / "two.pdf").string()));
  // A macro two problems define is each one's own.
  std::vector<pkg::Slides> two = {
      {"A", "One", 1, "\\newcommand{\\mine}{first}\n\\begin{frame}\\mine\\end{frame}\n", "one.tex"},
      {"B", "Two", 0, "\\newcommand{\\mine}{second}\n\\begin{frame}\\mine\\end{frame}\n", "two.tex"}};
  ASSERT_EQ(pkg::render_solutions("T", two, d / "mine.pdf", d / "work"), "");
  pages = pdf_pages(d / "mine.pdf");
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_NE(pages[2].find("first"), std::string::npos) << pages[2];
  EXPECT_NE(pages[4].find("second"), std::string::npos) << pages[4];
}

// A TeX error in a problem's frames is named at that problem's file and the
// line of the fault: an undefined control sequence where it is used, other
// errors where TeX stops (a frame's \end{frame}); an error in none of them
// names the document's line. No PDF is written, and the log is named.
TEST(Slides, AnErrorNamesTheSettersFileAndLine) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  const std::string good = "\\begin{frame}\n\\frametitle{\\problemtitle}\nFine, in \\timelimit.\n\\end{frame}\n";
  struct Bad {
    std::string what, body;
    size_t at;  // which of the three problems has it
    std::string where, message;
  };
  const std::vector<Bad> table = {
      {"in a frame", "\\begin{frame}\n\\frametitle{X}\n\\begin{itemize}\n\\item one \\nosuchmacro\n\\end{itemize}\n\\end{frame}\n", 1,
       "b.tex:4", "Undefined control sequence \\nosuchmacro"},
      {"its first use in the frame", "\\begin{frame}\nA \\emph{a}\nB \\emp{}\nC \\emp{}\n\\end{frame}\n", 0, "a.tex:3",
       "Undefined control sequence \\emp"},
      {"the second frame", good + "\n\\begin{frame}\nOne.\n\nTwo \\nosuchmacro.\n\\end{frame}\n", 2, "c.tex:9",
       "Undefined control sequence \\nosuchmacro"},
      {"outside a frame", "\\nosuchmacro\n" + good, 1, "b.tex:1", "Undefined control sequence \\nosuchmacro"},
      {"other errors where TeX stops", "\\begin{frame}\nOne $x^$ two.\nThree.\n\\end{frame}\n", 0, "a.tex:4", ""},
      {"a frame left open", "\\begin{frame}\nNo end.\n", 2, "solutions.tex", "File ended while scanning"},
  };
  fs::path d = pkg::fresh_dir("statement_test_slides", "errors");
  for (auto& bad : table) {
    std::vector<pkg::Slides> v = {{"A", "Aa", 1, good, "a.tex"}, {"B", "Bb", 2, good, "b.tex"}, {"C", "Cc", 0, good, "c.tex"}};
    v[bad.at].body = bad.body;
    std::string why = pkg::render_solutions("T", v, d / "out.pdf", d / "work", "the.log");
    EXPECT_NE(why.find(bad.where + ": " + bad.message), std::string::npos) << bad.what << ": " << why;
    EXPECT_NE(why.find("(pdflatex; log in the.log)"), std::string::npos) << bad.what << ": " << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(d / "out.pdf")) << bad.what;
    EXPECT_TRUE(fs::exists(d / "work" / "solutions.log")) << bad.what;
  }
  // Alone, a problem's slides are named even where TeX gives no line.
  std::string why = pkg::render_solutions("T", {{"C", "Cc", 0, "\\begin{frame}\nNo end.\n", "c.tex"}}, d / "out.pdf", d / "work");
  EXPECT_EQ(why.rfind("c.tex: File ended while scanning", 0), 0u) << why;
}

}  // namespace
