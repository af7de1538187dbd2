// The 2025-09 writer and the statement PDFs, on a small legacy package built
// here: the written tree file by file, problem.yaml and the per-test yaml
// text, the checker's arguments, the archive's entries, partial packages
// refused, and pdflatex's outcomes (skipped where it is not installed).
#include "format2025.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf.hpp"

namespace {

namespace fs = std::filesystem;
using std::string;
using std::vector;

string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& p, const string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder per test, removed afterwards.
struct Temp {
  fs::path dir;
  Temp() {
    string t = (fs::temp_directory_path() / "format2025_test.XXXXXX").string();
    dir = mkdtemp(t.data());
  }
  ~Temp() { fs::remove_all(dir); }
};

// The regular files under dir, relative and '/'-separated, sorted.
std::set<string> files_under(const fs::path& dir) {
  std::set<string> s;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) s.insert(fs::relative(e.path(), dir).generic_string());
  return s;
}

const string statement = "\\problemname{Tiny}\nAdd two numbers.\n\n\\section*{Input}\nTwo integers.\n";

// A complete legacy package as the check writes one: default output check
// with a flag, or (custom) an output validator of two files.
fs::path legacy(const fs::path& root, bool custom) {
  fs::path d = root / "tiny";
  put(d / "problem.yaml", string("name: Tiny\n") + "uuid: 8f2a6c1e-1b2d-4c3e-9f40-5a6b7c8d9e0f\n" +
                              "source: a small test set\nlicense: unknown\n" +
                              (custom ? "validation: custom\n" : "validation: default\nvalidator_flags: float_tolerance 1e-6\n") +
                              "limits:\n  time_multiplier: 2\n  time_safety_margin: 1.5\n  memory: 1024\n");
  put(d / ".timelimit", "3\n");
  put(d / "problem_statement" / "problem.en.tex", statement);
  put(d / "data" / "sample" / "small.in", "1 2\n");
  put(d / "data" / "sample" / "small.ans", "3\n");
  put(d / "data" / "secret" / "01_random.in", "5 7\n");
  put(d / "data" / "secret" / "01_random.ans", "12\n");
  put(d / "data" / "secret" / "01_random.desc", "random values; tiny_gen seed=1 n=5\n");
  put(d / "data" / "secret" / "02_quoted.in", "0 0\n");
  put(d / "data" / "secret" / "02_quoted.ans", "0\n");
  put(d / "data" / "secret" / "02_quoted.desc", "a \"zero\" case: back\\slash\n");
  put(d / "input_validators" / "tiny_validate" / "tiny_validate.cpp", "int main() { return 42; }\n");
  put(d / "input_validators" / "tiny_validate" / "validate.hpp", "// reader\n");
  if (custom) {
    put(d / "output_validators" / "tiny_check" / "tiny_check.cpp", "int main() { return 42; }\n");
    put(d / "output_validators" / "tiny_check" / "tiny_limits.hpp", "// limits\n");
  }
  put(d / "submissions" / "accepted" / "tiny.cpp", "// adds\n");
  put(d / "submissions" / "wrong_answer" / "tiny_wa.cpp", "// subtracts\n");
  put(d / "submissions" / "time_limit_exceeded" / "tiny_slow" / "tiny_slow.cpp", "// loops\n");
  put(d / "generators" / "tests.txt", "secret/01_random.in: tiny_gen seed=1 n=5\n");
  put(d / "generators" / "tiny_gen" / "tiny_gen.cpp", "// writes tests\n");
  // The check's reports sit in the folder too; they are not package files.
  put(d / "report.txt", "tiny: OK\n");
  put(d / "report.html", "<!DOCTYPE html>\n");
  return d;
}

// The entry names of a stored zip archive, from its local file headers.
vector<string> zip_names(const fs::path& zip) {
  string z = slurp(zip);
  auto u16 = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(z[at]) | static_cast<unsigned char>(z[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  vector<string> names;
  for (size_t at = 0; at + 30 <= z.size() && u32(at) == 0x04034b50;) {
    size_t size = u32(at + 18), name = u16(at + 26), extra = u16(at + 28);
    names.push_back(z.substr(at + 30, name));
    at += 30 + name + extra + size;
  }
  return names;
}

// ---------------------------------------------------------------- answers

TEST(Format2025, AnswerFilesEndWithANewline) {
  struct Case {
    string output, file;
  } cases[] = {
      {"", ""},             // an empty answer stays empty
      {"5", "5\n"},         // kaleidoscopic's reference prints no final newline
      {"5\n", "5\n"},       // already a text file: unchanged
      {"1 2\n3", "1 2\n3\n"},
      {"\n", "\n"},
      {"0.5000000000000 ", "0.5000000000000 \n"},
  };
  for (auto& c : cases) EXPECT_EQ(pkg::answer_file_bytes(c.output), c.file) << '"' << c.output << '"';
}

// ---------------------------------------------------------------- the tree

TEST(Format2025, WritesEveryPartWithTheSameBytes) {
  Temp t;
  fs::path from = legacy(t.dir, false), to = pkg::format2025_dir(t.dir / "out", "tiny");
  EXPECT_EQ(to, t.dir / "out" / "2025-09" / "tiny");
  pkg::write_2025(from, to, pkg::format2025_zip(t.dir / "out", "tiny"));

  std::set<string> want = {
      "problem.yaml",
      "statement/problem.en.tex",
      "data/sample/small.in",
      "data/sample/small.ans",
      "data/sample/test_group.yaml",
      "data/secret/test_group.yaml",
      "data/secret/01_random.in",
      "data/secret/01_random.ans",
      "data/secret/01_random.yaml",
      "data/secret/02_quoted.in",
      "data/secret/02_quoted.ans",
      "data/secret/02_quoted.yaml",
      "input_validators/tiny_validate/tiny_validate.cpp",
      "input_validators/tiny_validate/validate.hpp",
      "submissions/accepted/tiny.cpp",
      "submissions/wrong_answer/tiny_wa.cpp",
      "submissions/time_limit_exceeded/tiny_slow/tiny_slow.cpp",
      "generators/tests.txt",
      "generators/tiny_gen/tiny_gen.cpp",
  };
  EXPECT_EQ(files_under(to), want);

  // Everything but problem.yaml, the descriptions and the group settings is
  // the legacy file's bytes.
  std::map<string, string> renamed = {{"statement/problem.en.tex", "problem_statement/problem.en.tex"}};
  for (auto& f : want) {
    if (f == "problem.yaml" || f.ends_with(".yaml")) continue;
    string old = renamed.count(f) ? renamed[f] : f;
    EXPECT_EQ(slurp(to / f), slurp(from / old)) << f;
  }

  EXPECT_EQ(slurp(to / "problem.yaml"),
            "problem_format_version: 2025-09\n"
            "type: pass-fail\n"
            "name: Tiny\n"
            "uuid: 8f2a6c1e-1b2d-4c3e-9f40-5a6b7c8d9e0f\n"
            "source: a small test set\n"
            "license: unknown\n"
            "limits:\n"
            "  time_limit: 3\n"
            "  time_multipliers:\n"
            "    ac_to_time_limit: 2\n"
            "    time_limit_to_tle: 1.5\n"
            "  memory: 1024\n");
  EXPECT_EQ(slurp(to / "data/secret/01_random.yaml"), "description: \"random values; tiny_gen seed=1 n=5\"\n");
  EXPECT_EQ(slurp(to / "data/secret/02_quoted.yaml"), "description: \"a \\\"zero\\\" case: back\\\\slash\"\n");
  // The default check's flags, for samples and secret tests alike; the
  // number stays a string.
  for (auto* group : {"sample", "secret"})
    EXPECT_EQ(slurp(to / "data" / group / "test_group.yaml"),
              "output_validator_args: [\"float_tolerance\", \"1e-6\"]\n")
        << group;

  // The archive holds the folder's files and an entry "name/" for each of
  // its folders, in name order, problem.yaml at its root.
  std::set<string> entries = want;
  for (auto& f : want)
    for (fs::path p = fs::path(f).parent_path(); !p.empty(); p = p.parent_path()) entries.insert(p.string() + "/");
  vector<string> names = zip_names(t.dir / "out" / "2025-09" / "tiny.zip");
  EXPECT_EQ(std::set<string>(names.begin(), names.end()), entries);
  EXPECT_EQ(names.size(), entries.size());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(Format2025, CustomCheckerIsTheOneOutputValidator) {
  Temp t;
  fs::path from = legacy(t.dir, true), to = t.dir / "tiny2025";
  pkg::write_2025(from, to, {});
  std::set<string> files = files_under(to);
  EXPECT_TRUE(files.count("output_validator/tiny_check.cpp"));
  EXPECT_TRUE(files.count("output_validator/tiny_limits.hpp"));
  EXPECT_EQ(slurp(to / "output_validator/tiny_check.cpp"), slurp(from / "output_validators/tiny_check/tiny_check.cpp"));
  for (auto& f : files) {
    EXPECT_NE(f.rfind("output_validators/", 0), 0u) << f;
    EXPECT_FALSE(f.ends_with("test_group.yaml")) << f;  // no flags, no group settings
  }
  string yaml = slurp(to / "problem.yaml");
  EXPECT_NE(yaml.find("type: pass-fail\n"), string::npos);
  EXPECT_EQ(yaml.find("validation"), string::npos);
  EXPECT_FALSE(fs::exists(t.dir / "tiny2025.zip"));  // no archive asked for

  // Two output validators have no 2025-09 form.
  put(from / "output_validators" / "other" / "other.cpp", "int main() {}\n");
  EXPECT_THROW(pkg::write_2025(from, to, {}), std::runtime_error);
}

TEST(Format2025, WritingAgainReplacesTheOldTree) {
  Temp t;
  fs::path from = legacy(t.dir, false), to = t.dir / "tiny2025";
  put(to / "stale.txt", "from an earlier run\n");
  pkg::write_2025(from, to, {});
  EXPECT_FALSE(fs::exists(to / "stale.txt"));
  EXPECT_TRUE(fs::exists(to / "problem.yaml"));
}

TEST(Format2025, LegacyYamlItCannotCarryOverIsRefused) {
  struct Case {
    const char* what;
    string yaml;
  } cases[] = {
      {"an unknown key", "name: Tiny\nuuid: x\nkeywords: sums\n"},
      {"an unknown limit", "name: Tiny\nlimits:\n  output: 8\n"},
      {"a nested key outside limits", "name: Tiny\n  memory: 1024\n"},
      {"a line without a key", "name: Tiny\njust text\n"},
      {"an interactive problem", "name: Tiny\nvalidation: custom interactive\n"},
  };
  for (auto& c : cases) {
    Temp t;
    fs::path from = legacy(t.dir, false);
    put(from / "problem.yaml", c.yaml);
    EXPECT_THROW(pkg::write_2025(from, t.dir / "to", {}), std::runtime_error) << c.what;
  }
}

// ---------------------------------------------------------------- partial packages

TEST(Format2025, PartialPackagesSayWhatTheyLackAndAreNotWritten) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> remove;
    vector<string> missing;
  } cases[] = {
      {"complete", [](const fs::path&) {}, {}},
      {"no accepted submission",
       [](const fs::path& d) { fs::remove_all(d / "submissions" / "accepted"); },
       {"an accepted submission"}},
      {"an answer missing",
       [](const fs::path& d) { fs::remove(d / "data" / "secret" / "02_quoted.ans"); },
       {"answer files"}},
      {"no time limit", [](const fs::path& d) { fs::remove(d / ".timelimit"); }, {"the time limit"}},
      {"an empty validator folder",
       [](const fs::path& d) { fs::remove_all(d / "input_validators" / "tiny_validate"); },
       {"an input validator"}},
      {"no statement", [](const fs::path& d) { fs::remove_all(d / "problem_statement"); }, {"a statement"}},
      // cleanup and quarn as the check writes them: tests without answers,
      // at most wrong submissions, no validator, statement or time limit.
      {"nothing but tests",
       [](const fs::path& d) {
         for (auto* p : {"submissions/accepted", "input_validators", "problem_statement", ".timelimit"})
           fs::remove_all(d / p);
         for (auto* a : {"data/sample/small.ans", "data/secret/01_random.ans", "data/secret/02_quoted.ans"})
           fs::remove(d / a);
       },
       {"an accepted submission", "answer files", "the time limit", "an input validator", "a statement"}},
  };
  for (auto& c : cases) {
    Temp t;
    fs::path from = legacy(t.dir, false);
    c.remove(from);
    EXPECT_EQ(pkg::missing_parts(from), c.missing) << c.what;
    fs::path to = t.dir / "to", zip = t.dir / "to.zip";
    if (c.missing.empty()) {
      EXPECT_NO_THROW(pkg::write_2025(from, to, zip)) << c.what;
      continue;
    }
    try {
      pkg::write_2025(from, to, zip);
      ADD_FAILURE() << c.what << ": written";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(string(e.what()).find("partial (it lacks " + c.missing[0]), string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(to)) << c.what;
    EXPECT_FALSE(fs::exists(zip)) << c.what;
  }
}

// ---------------------------------------------------------------- statement PDFs

TEST(StatementPdf, DocumentHoldsPreambleBodyAndSamples) {
  Temp t;
  fs::path d = legacy(t.dir, false);
  put(d / "data" / "sample" / "another.in", "4 4\n");
  put(d / "data" / "sample" / "another.ans", "8");  // no final newline
  vector<pkg::Sample> samples = pkg::read_samples(d);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].name, "another");  // name order
  EXPECT_EQ(samples[1].name, "small");
  EXPECT_EQ(samples[1].in, "1 2\n");
  EXPECT_EQ(samples[1].ans, "3\n");

  string doc = pkg::statement_document(statement, samples);
  EXPECT_EQ(doc.rfind("\\documentclass", 0), 0u);
  EXPECT_NE(doc.find("\\newcommand{\\problemname}"), string::npos);
  size_t begin = doc.find("\\begin{document}\n"), body = doc.find(statement), end = doc.find("\\end{document}");
  ASSERT_NE(body, string::npos);
  EXPECT_LT(begin, body);
  EXPECT_LT(body, end);
  // Each sample's files as verbatim blocks, input before answer, in order,
  // the final newline not shown as a blank line.
  size_t a_in = doc.find("\\begin{verbatim}\n4 4\n\\end{verbatim}"), a_ans = doc.find("\\begin{verbatim}\n8\n\\end{verbatim}");
  size_t s_in = doc.find("\\begin{verbatim}\n1 2\n\\end{verbatim}"), s_ans = doc.find("\\begin{verbatim}\n3\n\\end{verbatim}");
  for (size_t at : {a_in, a_ans, s_in, s_ans}) ASSERT_NE(at, string::npos) << doc;
  EXPECT_LT(body, a_in);
  EXPECT_LT(a_in, a_ans);
  EXPECT_LT(a_ans, s_in);
  EXPECT_LT(s_in, s_ans);
  EXPECT_LT(s_ans, end);
  EXPECT_NE(doc.find("Sample input 1"), string::npos);
  EXPECT_NE(doc.find("Sample output 2"), string::npos);
  // A file that would end the verbatim block is not pasted in.
  string odd = pkg::statement_document(statement, {{"x", "\\end{verbatim}\\input{/etc/passwd}\n", "1\n"}});
  EXPECT_EQ(odd.find("\\input{/etc/passwd}"), string::npos);
  // No samples: no samples section.
  EXPECT_EQ(pkg::statement_document(statement, {}).find("Samples"), string::npos);
}

// Sets PATH for one scope.
struct PathAs {
  string old;
  explicit PathAs(const string& p) : old(std::getenv("PATH") ? std::getenv("PATH") : "") { setenv("PATH", p.c_str(), 1); }
  ~PathAs() { setenv("PATH", old.c_str(), 1); }
};

TEST(StatementPdf, WithoutPdflatexANote) {
  Temp t;
  fs::path d = legacy(t.dir, false);
  PathAs none((t.dir / "empty").string());
  EXPECT_EQ(pkg::find_pdflatex(), "");
  string note = pkg::render_pdf(d, t.dir / "tiny.pdf", t.dir / "work");
  EXPECT_NE(note.find("pdflatex is not on PATH"), string::npos) << note;
  EXPECT_EQ(note.find('\n'), string::npos);
  EXPECT_FALSE(fs::exists(t.dir / "tiny.pdf"));
}

TEST(StatementPdf, RendersBesideThePackageOrSaysWhyNot) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  Temp t;
  fs::path d = legacy(t.dir, false);
  std::set<string> before = files_under(d);
  fs::path pdf = t.dir / "tiny.pdf";
  EXPECT_EQ(pkg::render_pdf(d, pdf, t.dir / "work"), "");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(slurp(pdf).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(files_under(d), before);  // nothing written into the package

  // A statement pdflatex cannot typeset: its error, on one line, and no PDF.
  put(d / "problem_statement" / "problem.en.tex", "\\problemname{Tiny}\n\\nosuchcommand\n");
  fs::path bad = t.dir / "bad.pdf";
  string note = pkg::render_pdf(d, bad, t.dir / "work2");
  EXPECT_NE(note.find("Undefined control sequence"), string::npos) << note;
  EXPECT_EQ(note.find('\n'), string::npos) << note;
  EXPECT_FALSE(fs::exists(bad));

  // No statement at all.
  fs::remove_all(d / "problem_statement");
  EXPECT_NE(pkg::render_pdf(d, bad, t.dir / "work3").find("no statement"), string::npos);
}

TEST(StatementPdf, AStatementThatWaitsIsStoppedAtTheTimeOut) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  Temp t;
  fs::path d = legacy(t.dir, false);
  // An endless macro loop: pdflatex never finishes on its own.
  put(d / "problem_statement" / "problem.en.tex", "\\problemname{Tiny}\n\\def\\loop{\\loop}\\loop\n");
  string note = pkg::render_pdf(d, t.dir / "loop.pdf", t.dir / "work", 2);
  EXPECT_NE(note.find("ran over 2 s"), string::npos) << note;
  EXPECT_FALSE(fs::exists(t.dir / "loop.pdf"));
}

}  // namespace
