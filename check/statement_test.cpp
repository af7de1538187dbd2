// Tests of the statements: the number rule, the placeholder filling and its
// errors, the six rendered statements, and a statement that follows a limit
// changed in a scratch copy of a problem folder.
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

const fs::path source_dir = PKG_SOURCE_DIR;
const std::vector<std::string> problems = {"day", "letters", "first", "journey", "kaleidoscopic", "anno"};

// The message of the std::runtime_error that f throws ("" when it returns).
template <class F>
std::string error_of(F f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(StatementNumber, Rule) {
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
  EXPECT_EQ(pkg::fill_limits("@max_a@@max_n@", limits, "t"), "72 \\cdot 10^{5}");
}

TEST(StatementFill, ErrorsNameTheFileAndThePlaceholder) {
  const pkg::Limits limits = {{"max_n", 10}, {"max_k", 20}};
  struct Bad {
    std::string text, fragment;
  };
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
    EXPECT_EQ(e.rfind("some.tex: ", 0), 0u) << bad.text << " -> " << e;
    EXPECT_NE(e.find(bad.fragment), std::string::npos) << bad.text << " -> " << e;
  }
}

// The text between "\section*{name}" and the next \section* (or the end).
std::string section(const std::string& text, const std::string& name) {
  size_t at = text.find("\\section*{" + name + "}");
  if (at == std::string::npos) return "";
  size_t end = text.find("\\section*", at + 1);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Whether the braces outside verbatim blocks balance (\{ and \} are text) and
// every math $ is closed.
bool balanced(const std::string& text) {
  long long depth = 0, dollars = 0;
  bool verbatim = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 16, "\\begin{verbatim}") == 0) verbatim = true;
    if (text.compare(i, 14, "\\end{verbatim}") == 0) verbatim = false;
    if (verbatim) continue;
    if (text[i] == '\\') {
      ++i;  // an escaped character, or the first letter of a command
      continue;
    }
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth < 0) return false;
    if (text[i] == '$') ++dollars;
  }
  return depth == 0 && dollars % 2 == 0 && !verbatim;
}

class Statement : public testing::TestWithParam<std::string> {};

TEST_P(Statement, RendersEveryLimitIntoItsSections) {
  const std::string& problem = GetParam();
  const std::string text = pkg::render_statement(source_dir / problem, problem);
  const std::string name(1, static_cast<char>(problem[0] - 'a' + 'A'));
  EXPECT_EQ(text.rfind("\\problemname{" + name + problem.substr(1) + "}\n", 0), 0u) << text;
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
  EXPECT_LE(pkg::limit(day, "max_a") + pkg::limit(day, "max_k") + 1, int_max) << "a_i + k + 1 in 32 bits";
  auto first = pkg::read_limits(source_dir / "first", "first");
  EXPECT_LE((pkg::limit(first, "max_n") + 1) * (pkg::limit(first, "max_m") + 1) * (pkg::limit(first, "max_k") + 1),
            1LL << 27)
      << "the largest table the first programs allocate";
  // The statement's claim that q is invertible: q's prime factors are at most m.
  EXPECT_LT(pkg::limit(first, "max_m"), 998244353);
  auto journey = pkg::read_limits(source_dir / "journey", "journey");
  EXPECT_LE(pkg::limit(journey, "max_b") + pkg::limit(journey, "max_v"), int_max) << "b + v in 32 bits";
  auto anno = pkg::read_limits(source_dir / "anno", "anno");
  EXPECT_LE(2 * pkg::limit(anno, "max_year") - 1, int_max) << "the distance in 32 bits";
}

// A copy of a problem folder in a fresh scratch directory, removed at the end.
class StatementScratch : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    root = fs::temp_directory_path() / ("statement_test_" + std::to_string(seed()));
    fs::create_directories(root);
    fs::copy(source_dir / "kaleidoscopic", root / "kaleidoscopic", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root); }

  // Replaces `from` by `to` in the copied file (which must hold it).
  void edit(const std::string& file, const std::string& from, const std::string& to) {
    fs::path path = root / "kaleidoscopic" / file;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    s.replace(at, from.size(), to);
    std::ofstream(path) << s;
  }
  std::string render() { return pkg::render_statement(root / "kaleidoscopic", "kaleidoscopic"); }

  fs::path root;
};

TEST_F(StatementScratch, StatementFollowsAChangedLimit) {
  const std::string before = section(render(), "Input");
  ASSERT_NE(before.find("0 \\le m \\le 2 \\cdot 10^{5}"), std::string::npos) << before;
  edit("kaleidoscopic_limits.hpp", "max_m = 200000;", "max_m = 150000;");
  const std::string after = section(render(), "Input");
  EXPECT_NE(after.find("0 \\le m \\le 150\\,000"), std::string::npos) << after;
  EXPECT_EQ(after.find("2 \\cdot 10^{5}"), std::string::npos) << after;
  EXPECT_EQ(pkg::render_statement(source_dir / "kaleidoscopic", "kaleidoscopic").find("150\\,000"), std::string::npos)
      << "the package's own statement is unchanged";
}

TEST_F(StatementScratch, NewLimitMustBeStated) {
  edit("kaleidoscopic_limits.hpp", "#pragma once\n", "#pragma once\nconstexpr long long max_d = 50;\n");
  std::string e = error_of([&] { render(); });
  EXPECT_NE(e.find("statement.en.tex: the limit max_d = 50 is never stated"), std::string::npos) << e;
}

TEST_F(StatementScratch, UnknownPlaceholderThrows) {
  edit("statement.en.tex", "@max_w@", "@max_weight@");
  std::string e = error_of([&] { render(); });
  EXPECT_NE(e.find("statement.en.tex: unknown placeholder @max_weight@"), std::string::npos) << e;
}

TEST_F(StatementScratch, MissingFilesAreNamed) {
  fs::remove(root / "kaleidoscopic" / "kaleidoscopic_limits.hpp");
  EXPECT_NE(error_of([&] { render(); }).find("kaleidoscopic_limits.hpp: cannot be read"), std::string::npos);
  fs::remove(root / "kaleidoscopic" / "statement.en.tex");
  EXPECT_NE(error_of([&] { render(); }).find("statement.en.tex: cannot be read"), std::string::npos);
}

}  // namespace
