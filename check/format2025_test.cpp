// The 2025-09 writer and the statement PDFs, on a small legacy package built
// here: the written tree file by file, problem.yaml and the per-test yaml
// text, generators.yaml's entries for every data/ file, the checker's
// arguments, the archive's entries, partial packages refused, the proof of
// the validation cases with shell scripts as programs, and pdflatex's
// outcomes (skipped where it is not installed).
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

#include "cases.hpp"
#include "package.hpp"
#include "pdf.hpp"

namespace {

namespace fs = std::filesystem;
using std::string;
using std::vector;

// The runs of the tests here take slots of one pool, as the check's do.
pkg::Pool& pool() {
  static pkg::Pool p(4);
  return p;
}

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
                              "limits:\n  time_multiplier: 2\n  time_safety_margin: 1.5\n  memory: 1024\n  output: 8\n");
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

// Every part a judge needs, as the check says it wrote the tiny package.
const pkg::Parts complete{true, true, true, true, true};

// What the check passes with the tiny package: its reference, no cases.
const pkg::Extra2025 tiny_extra{"tiny", {}, {}, complete};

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

// The check writes the 2025-09 version from the tests it holds; a package
// folder is read back into the same model. Both must give the same bytes for
// a package the check writes: a sample, a generated test, a test written by
// hand (its call is no generator's), names whose file order is not their
// order as strings ("02_a-b" before "02_a"), a description with a quote.
TEST(Format2025, TheHeldTestsAndTheirFolderGiveTheSameVersion) {
  Temp t;
  fs::path from = legacy(t.dir, false);
  auto test = [](string name, string desc, string input, string answer, string call) {
    pkg::TestCase c;
    c.name = name, c.desc = desc, c.input = input, c.answer = answer, c.call = call;
    return c;
  };
  vector<pkg::TestCase> held = {
      test("sample/small", "", "1 2\n", "3\n", ""),
      test("secret/01_random", "random values; tiny_gen seed=1 n=5", "5 7\n", "12\n", "tiny_gen seed=1 n=5"),
      test("secret/02_a", "by hand; written by hand: tests/a.in", "0 0", "0\n", "written by hand: tests/a.in"),
      test("secret/02_a-b", "a \"zero\" case", "0 1\n", "1\n", "tiny_gen seed=2 n=1"),
  };
  vector<string> answers;
  for (auto& c : held) answers.push_back(*c.answer);
  fs::remove_all(from / "data");
  pkg::write_tests(from, held, answers);
  pkg::Problem pb;
  pb.generator = "tiny_gen";
  pkg::write_calls(from, pb, held);
  pkg::Extra2025 extra = tiny_extra;
  extra.answers_by_hand = {"secret/02_a"};
  pkg::write_2025(from, t.dir / "read", {}, extra);
  pkg::Legacy model{pkg::read_meta(from / "problem.yaml"), "3", held};
  pkg::write_2025(model, from, t.dir / "held", {}, extra);
  std::set<string> files = files_under(t.dir / "read");
  EXPECT_EQ(files_under(t.dir / "held"), files);
  EXPECT_TRUE(files.count("data/secret/02_a-b.yaml") && files.count("generators/by_hand/secret/02_a.in"));
  for (auto& f : files) EXPECT_EQ(slurp(t.dir / "held" / f), slurp(t.dir / "read" / f)) << f;
  // The recipe lists the tests in the order of their files' names.
  string recipe = slurp(t.dir / "held" / "generators" / "generators.yaml");
  EXPECT_LT(recipe.find("      02_a-b:\n"), recipe.find("      02_a:\n")) << recipe;
}


TEST(Format2025, WritesEveryPartWithTheSameBytes) {
  Temp t;
  fs::path from = legacy(t.dir, false), to = pkg::format2025_dir(t.dir / "out", "tiny");
  EXPECT_EQ(to, t.dir / "out" / "2025-09" / "tiny");
  std::ofstream(from / "problem_statement" / "solution.en.tex") << "\\begin{frame}Sort.\\end{frame}\n";
  pkg::write_2025(from, to, pkg::format2025_zip(t.dir / "out", "tiny"), tiny_extra);

  std::set<string> want = {
      "problem.yaml",
      "statement/problem.en.tex",
      "solution/solution.en.tex",
      "data/sample/small.in",
      "data/sample/small.ans",
      "data/test_group.yaml",
      "data/secret/01_random.in",
      "data/secret/01_random.ans",
      "data/secret/01_random.yaml",
      "data/secret/02_quoted.in",
      "data/secret/02_quoted.ans",
      "data/secret/02_quoted.yaml",
      "input_validators/tiny_validate/tiny_validate.cpp",
      "input_validators/tiny_validate/validate.hpp",
      "answer_validators/tiny_validate/tiny_validate.cpp",
      "answer_validators/tiny_validate/validate.hpp",
      "submissions/accepted/tiny.cpp",
      "submissions/wrong_answer/tiny_wa.cpp",
      "submissions/time_limit_exceeded/tiny_slow/tiny_slow.cpp",
      "generators/tests.txt",
      "generators/tiny_gen/tiny_gen.cpp",
      "generators/generators.yaml",
  };
  EXPECT_EQ(files_under(to), want);

  // Everything but problem.yaml, the descriptions and the group settings is
  // the legacy file's bytes.
  // The input validator is the answer validator too.
  std::map<string, string> renamed = {{"statement/problem.en.tex", "problem_statement/problem.en.tex"},
                                      {"solution/solution.en.tex", "problem_statement/solution.en.tex"},
                                      {"answer_validators/tiny_validate/tiny_validate.cpp", "input_validators/tiny_validate/tiny_validate.cpp"},
                                      {"answer_validators/tiny_validate/validate.hpp", "input_validators/tiny_validate/validate.hpp"}};
  for (auto& f : want) {
    if (f.ends_with(".yaml")) continue;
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
            "  memory: 1024\n"
            "  output: 8\n");
  EXPECT_EQ(slurp(to / "data/secret/01_random.yaml"), "description: \"random values; tiny_gen seed=1 n=5\"\n");
  EXPECT_EQ(slurp(to / "data/secret/02_quoted.yaml"), "description: \"a \\\"zero\\\" case: back\\\\slash\"\n");
  // The default check's flags once, in data/, where every group and every
  // validation case inherits them (BAPCtools' legacy export reads them only
  // there); the number stays a string.
  EXPECT_EQ(slurp(to / "data/test_group.yaml"), "output_validator_args: [\"float_tolerance\", \"1e-6\"]\n");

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

// ---------------------------------------------------------------- generators.yaml

// The tiny package with what the check adds: a test written by hand, a
// sample and a case whose bytes cannot be inline, an answer the reference
// does not print as it is, and a case of each kind.
pkg::Extra2025 tiny_with_cases(const fs::path& d) {
  put(d / "data" / "secret" / "03_by_hand.in", "9 9\n");
  put(d / "data" / "secret" / "03_by_hand.ans", "18\n");
  put(d / "data" / "secret" / "03_by_hand.desc", "written by hand: tests/by_hand.in\n");
  put(d / "data" / "sample" / "open.in", "2 2");  // no final newline
  put(d / "data" / "sample" / "open.ans", "4\n");
  put(d / "generators" / "tests.txt", "# calls\nsecret/01_random.in: tiny_gen seed=1 n=5\nsecret/02_quoted.in: tiny_gen seed=2 n=0\n"
                                      "secret/03_by_hand.in: written by hand: tests/by_hand.in\n");
  return {"tiny",
          {{"invalid_input", "too_many", "three numbers", "1 2 3\n", "", ""},
           {"invalid_input", "open", "no final newline", "1", "", ""},
           {"valid_output", "near", "within the tolerance", "1 2\n", "3\n", "3.0000001\n"},
           {"invalid_output", "far", "beyond it", "1 2\n", "3\n", "3.1\n"}},
          {"secret/02_quoted"},
          complete};
}

// The entries of a generators.yaml as this writer lays it out: group ->
// entry -> its keys ("in", "generate", "yaml.description", ...) and values.
std::map<string, std::map<string, std::map<string, string>>> entries(const string& yaml) {
  std::map<string, std::map<string, std::map<string, string>>> m;
  std::istringstream in(yaml);
  string group, entry, parent;
  for (string line; std::getline(in, line);) {
    size_t indent = line.find_first_not_of(' ');
    if (indent == string::npos || line[indent] == '#') continue;
    string key = line.substr(indent, line.find(':') - indent), value = line.substr(line.find(':') + 1);
    if (!value.empty()) value = value.substr(1);
    if (indent == 2) group = key;
    if (indent == 6) entry = key, m[group][entry];
    if (indent == 8) parent = key, m[group][entry][key] = value;
    if (indent == 10) m[group][entry][parent + "." + key] = value;
  }
  return m;
}

TEST(Format2025, GeneratorsYamlListsEveryDataFile) {
  Temp t;
  fs::path from = legacy(t.dir, false), to = t.dir / "tiny2025";
  pkg::write_2025(from, to, {}, tiny_with_cases(from));
  string yaml = slurp(to / "generators/generators.yaml");
  // The reference answers; the flags go to data/test_group.yaml.
  EXPECT_NE(yaml.find("\nsolution: /submissions/accepted/tiny.cpp\n"), string::npos) << yaml;
  EXPECT_NE(yaml.find("\ntest_group.yaml:\n  output_validator_args: [\"float_tolerance\", \"1e-6\"]\ndata:\n"), string::npos)
      << yaml;
  auto m = entries(yaml);

  // Every test and case file of data/ is an entry's: a generated .in by its
  // call, naming the generator's folder shipped in generators/; a .ans by
  // the solution unless given; a .yaml by its description.
  std::set<string> listed;
  for (auto& f : files_under(to / "data")) {
    if (f == "test_group.yaml") continue;
    fs::path p(f);
    string group = p.parent_path().string(), name = p.stem().string(), ext = p.extension().string().substr(1);
    ASSERT_TRUE(m.count(group) && m[group].count(name)) << f << "\n" << yaml;
    auto& keys = m[group][name];
    bool made = keys.count(ext) || keys.count("copy") || (ext == "in" && keys.count("generate")) ||
                (ext == "ans" && group == "secret") || (ext == "yaml" && keys.count("yaml.description"));
    EXPECT_TRUE(made) << f << " is in no entry\n" << yaml;
    listed.insert(group + "/" + name);
    if (keys.count("generate")) {
      string call = keys["generate"].substr(1, keys["generate"].size() - 2);
      EXPECT_TRUE(fs::is_directory(to / "generators" / call.substr(0, call.find(' ')))) << call;
      EXPECT_EQ(call, group + "/" + name == "secret/01_random" ? "tiny_gen seed=1 n=5" : "tiny_gen seed=2 n=0");
    }
  }
  size_t count = 0;
  for (auto& [group, es] : m) count += es.size();
  EXPECT_EQ(count, listed.size()) << "an entry without data\n" << yaml;

  // The bytes: inline where BAPCtools writes them back as they are, copied
  // where not (no final newline), an answer inline where the reference does
  // not print it as it is.
  EXPECT_EQ(m["sample"]["small"]["in"], "\"1 2\\n\"");
  EXPECT_EQ(m["sample"]["small"]["ans"], "\"3\\n\"");
  EXPECT_EQ(m["sample"]["open"]["copy"], "by_hand/sample/open");
  EXPECT_EQ(slurp(to / "generators/by_hand/sample/open.in"), "2 2");
  EXPECT_EQ(slurp(to / "generators/by_hand/sample/open.ans"), "4\n");
  EXPECT_FALSE(m["secret"]["01_random"].count("ans"));
  EXPECT_EQ(m["secret"]["02_quoted"]["ans"], "\"0\\n\"");
  EXPECT_EQ(m["secret"]["02_quoted"]["yaml.description"], "\"a \\\"zero\\\" case: back\\\\slash\"");
  EXPECT_EQ(m["secret"]["03_by_hand"]["in"], "\"9 9\\n\"");
  EXPECT_FALSE(m["secret"]["03_by_hand"].count("generate"));
  EXPECT_EQ(m["invalid_input"]["open"]["copy"], "by_hand/invalid_input/open");
  EXPECT_EQ(slurp(to / "generators/by_hand/invalid_input/open.in"), "1");
  EXPECT_EQ(m["valid_output"]["near"]["out"], "\"3.0000001\\n\"");

  // The order: groups as BAPCtools' folders, tests in name order.
  for (auto [a, b] : {std::pair{"  sample:", "  secret:"}, {"  secret:", "  invalid_input:"},
                      {"  invalid_input:", "  valid_output:"}, {"  valid_output:", "  invalid_output:"},
                      {"01_random:", "02_quoted:"}, {"02_quoted:", "03_by_hand:"}})
    EXPECT_LT(yaml.find(a), yaml.find(b)) << a << " " << b;

  // The cases' files in data/, each with its description.
  EXPECT_EQ(slurp(to / "data/invalid_input/too_many.in"), "1 2 3\n");
  EXPECT_FALSE(fs::exists(to / "data/invalid_input/too_many.ans"));
  EXPECT_EQ(slurp(to / "data/invalid_input/too_many.yaml"), "description: \"three numbers\"\n");
  EXPECT_EQ(slurp(to / "data/valid_output/near.ans"), "3\n");
  EXPECT_EQ(slurp(to / "data/invalid_output/far.out"), "3.1\n");
  // Not in the legacy package: its format has no such folders.
  EXPECT_FALSE(fs::exists(from / "data/invalid_input"));
}

TEST(Format2025, YamlStringsEscapeAsBapctoolsWritesThem) {
  EXPECT_EQ(pkg::yaml_string("plain text; a=1"), "\"plain text; a=1\"");
  EXPECT_EQ(pkg::yaml_string("\"q\" \\"), "\"\\\"q\\\" \\\\\"");
  EXPECT_EQ(pkg::yaml_string(string("\0\a\b\t\n\v\f\r\x1b", 9)), "\"\\0\\a\\b\\t\\n\\v\\f\\r\\e\"");
  EXPECT_EQ(pkg::yaml_string("\x01\x7f"), "\"\\x01\\x7F\"");
}

TEST(Format2025, WhatGeneratorsYamlCannotNameIsRefused) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&, pkg::Extra2025&)> change;
    string message;
  } cases[] = {
      {"a call of a generator not shipped",
       [](const fs::path& d, pkg::Extra2025&) { put(d / "generators" / "tests.txt", "secret/01_random.in: other_gen seed=1\n"); },
       "secret/01_random: its call names other_gen, which is not in generators/"},
      {"a reference that is not accepted", [](const fs::path&, pkg::Extra2025& e) { e.reference = "tiny_wa"; },
       "the reference \"tiny_wa\" is not among submissions/accepted"},
      {"no reference", [](const fs::path&, pkg::Extra2025& e) { e.reference = ""; }, "is not among submissions/accepted"},
      {"a file outside the groups", [](const fs::path& d, pkg::Extra2025&) { put(d / "data" / "notes.txt", "x\n"); },
       "is not in a test group"},
      {"an answer without its input",
       [](const fs::path& d, pkg::Extra2025&) { put(d / "data" / "secret" / "09_lost.ans", "1\n"); },
       "belongs to no test"},
  };
  for (auto& c : cases) {
    Temp t;
    fs::path from = legacy(t.dir, false);
    pkg::Extra2025 extra = tiny_extra;
    c.change(from, extra);
    try {
      pkg::write_2025(from, t.dir / "to", {}, extra);
      ADD_FAILURE() << c.what << ": written";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(string(e.what()).find(c.message), string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(Format2025, StatementPdfIsTheEnglishOne) {
  Temp t;
  fs::path from = legacy(t.dir, false), to = t.dir / "tiny2025";
  put(from / "problem_statement" / "problem.pdf", "%PDF-1.5 tiny\n");
  pkg::write_2025(from, to, {}, tiny_extra);
  EXPECT_EQ(slurp(to / "statement/problem.en.pdf"), "%PDF-1.5 tiny\n");
  EXPECT_FALSE(fs::exists(to / "statement/problem.pdf"));
  EXPECT_TRUE(fs::exists(to / "statement/problem.en.tex"));
}

// ---------------------------------------------------------------- the proof of the cases

// A program for the proof: a shell script, `body` after the shebang.
pkg::Program script(const fs::path& p, const string& body) {
  put(p, "#!/bin/sh\n" + body);
  fs::permissions(p, fs::perms::owner_all);
  return {p, {}, "sh"};
}

TEST(ValidationCases, EachIsProvenOrANamedError) {
  Temp t;
  pkg::kept::Store store;  // keeps nothing
  fs::path dir = t.dir / "toy";
  put(dir / "tests/bad.in", "1 2 3\n");
  put(dir / "tests/two.in", "1 2\n");
  put(dir / "tests/near.out", "3.0000001\n");
  put(dir / "tests/far.out", "3.1\n");
  put(dir / "tests/none.in", "\n");  // the validator below rejects it
  // The validator takes two numbers on a line; the reference prints 3 with no newline.
  std::map<string, pkg::Program> good = {
      {"v", script(t.dir / "bin/v", "read a b c; [ -n \"$b\" ] && [ -z \"$c\" ] && exit 42; echo \"not two numbers\" >&2; exit 43\n")},
      {"r", script(t.dir / "bin/r", "printf 3\n")},
      {"yes", script(t.dir / "bin/yes", "cat >/dev/null; exit 42\n")},
  };
  auto problem = [&](vector<pkg::Problem::Case> cases, const string& checker, const string& flags) {
    pkg::Problem pb;
    // Whole strings moved in: g++ 12 warns falsely (-Wrestrict) on a literal assigned here.
    pb.name = string("toy"), pb.dir = dir, pb.validator = string("v"), pb.reference = string("r");
    pb.checker = checker, pb.validator_flags = flags, pb.cases = std::move(cases);
    return pb;
  };
  const pkg::Problem::Case bad{"invalid_input", "bad", "three numbers", "tests/bad.in", ""},
      two{"invalid_input", "two", "two numbers", "tests/two.in", ""},
      near{"valid_output", "near", "within", "tests/two.in", "tests/near.out"},
      far{"invalid_output", "far", "beyond", "tests/two.in", "tests/far.out"},
      near_as_invalid{"invalid_output", "near", "within", "tests/two.in", "tests/near.out"},
      far_as_valid{"valid_output", "far", "beyond", "tests/two.in", "tests/far.out"},
      off_input{"valid_output", "off", "a rejected input", "tests/none.in", "tests/near.out"};
  struct Case {
    const char* what;
    pkg::Problem pb;
    std::map<string, pkg::Program> exes;
    vector<string> errors;
  } cases[] = {
      {"all hold, default check with tolerance", problem({bad, near, far}, "", "float_tolerance 1e-6"), good, {}},
      {"an input the validator accepts", problem({bad, two}, "", ""), good,
       {"invalid_input two: the input validator accepts it"}},
      {"outputs on the wrong side of the tolerance", problem({near_as_invalid, far_as_valid}, "", "float_tolerance 1e-6"), good,
       {"invalid_output near: the output check accepts it", "valid_output far: the output check rejects it (the output differs from the answer)"}},
      {"no tolerance: 3.0000001 is not 3", problem({near}, "", ""), good,
       {"valid_output near: the output check rejects it (the output differs from the answer)"}},
      {"a checker that accepts everything", problem({far}, "yes", ""), good,
       {"invalid_output far: the output check accepts it"}},
      {"an output case on an input the validator rejects", problem({off_input}, "", "float_tolerance 1e-6"), good,
       {"valid_output off: the input validator rejects its input tests/none.in (not two numbers)"}},
      {"no validator built", problem({bad}, "", ""), {{"r", good["r"]}},
       {"invalid_input bad: not proven: the input validator v is not built"}},
      {"no checker built", problem({far}, "check", ""), good,
       {"invalid_output far: not proven: the reference or the output validator is not built"}},
  };
  for (auto& c : cases) {
    pkg::Extra2025 extra;
    pkg::Faults faults;
    pkg::prove_2025(pool(), store, c.pb, c.exes, t.dir / "legacy", t.dir / "scratch", extra, faults);
    EXPECT_EQ(faults.lines(), c.errors) << c.what;
    EXPECT_EQ(extra.reference, "r") << c.what;
  }

  // A proven case carries its bytes: the input, the reference's answer with
  // its final newline, the output.
  pkg::Extra2025 extra;
  pkg::Faults faults;
  pkg::prove_2025(pool(), store, problem({bad, near}, "", "float_tolerance 1e-6"), good, t.dir / "legacy", t.dir / "scratch", extra,
                  faults);
  ASSERT_EQ(faults.lines(), vector<string>{});
  ASSERT_EQ(extra.cases.size(), 2u);
  EXPECT_EQ(extra.cases[0].kind, "invalid_input");
  EXPECT_EQ(extra.cases[0].input, "1 2 3\n");
  EXPECT_EQ(extra.cases[1].name, "near");
  EXPECT_EQ(extra.cases[1].what, "within");
  EXPECT_EQ(extra.cases[1].answer, "3\n");
  EXPECT_EQ(extra.cases[1].output, "3.0000001\n");
}

TEST(ValidationCases, AnswersTheReferenceDoesNotPrintAsTheyAreAreNamed) {
  Temp t;
  fs::path legacy = t.dir / "legacy";
  put(legacy / "data/secret/01_a.in", "1\n");
  put(legacy / "data/secret/01_a.ans", "1\n");
  put(legacy / "data/secret/02_b.in", "2\n");
  put(legacy / "data/secret/02_b.ans", "2\n");
  put(legacy / "data/sample/s.in", "1\n");  // samples are always inline
  put(legacy / "data/sample/s.ans", "1\n");
  // Prints its input's number, with the final newline only for 1.
  std::map<string, pkg::Program> exes = {{"r", script(t.dir / "bin/r", "read x; if [ \"$x\" = 1 ]; then echo 1; else printf %s \"$x\"; fi\n")}};
  pkg::Problem pb;
  pb.name = "toy", pb.dir = t.dir, pb.reference = "r";
  pkg::Extra2025 extra;
  pkg::Faults faults;
  pkg::kept::Store store;  // keeps nothing
  pkg::prove_2025(pool(), store, pb, exes, legacy, t.dir / "scratch", extra, faults);
  EXPECT_EQ(faults.lines(), vector<string>{});
  EXPECT_EQ(extra.answers_by_hand, std::set<string>{"secret/02_b"});
}

TEST(Format2025, CustomCheckerIsTheOneOutputValidator) {
  Temp t;
  fs::path from = legacy(t.dir, true), to = t.dir / "tiny2025";
  pkg::write_2025(from, to, {}, tiny_extra);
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
  EXPECT_THROW(pkg::write_2025(from, to, {}, tiny_extra), std::runtime_error);
}

TEST(Format2025, WritingAgainReplacesTheOldTree) {
  Temp t;
  fs::path from = legacy(t.dir, false), to = t.dir / "tiny2025";
  put(to / "stale.txt", "from an earlier run\n");
  pkg::write_2025(from, to, {}, tiny_extra);
  EXPECT_FALSE(fs::exists(to / "stale.txt"));
  EXPECT_TRUE(fs::exists(to / "problem.yaml"));
}

TEST(Format2025, LegacyYamlItCannotCarryOverIsRefused) {
  struct Case {
    const char* what;
    string yaml;
  } cases[] = {
      {"an unknown key", "name: Tiny\nuuid: x\nkeywords: sums\n"},
      {"an unknown limit", "name: Tiny\nlimits:\n  validation_passes: 2\n"},
      {"a nested key outside limits", "name: Tiny\n  memory: 1024\n"},
      {"a line without a key", "name: Tiny\njust text\n"},
      {"an interactive problem", "name: Tiny\nvalidation: custom interactive\n"},
  };
  for (auto& c : cases) {
    Temp t;
    fs::path from = legacy(t.dir, false);
    put(from / "problem.yaml", c.yaml);
    EXPECT_THROW(pkg::write_2025(from, t.dir / "to", {}, tiny_extra), std::runtime_error) << c.what;
  }
}

// ---------------------------------------------------------------- partial packages

TEST(Format2025, PartialPackagesSayWhatTheyLackAndAreNotWritten) {
  // Each package lacks on disk what its parts say it lacks.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> remove;
    pkg::Parts parts;
    vector<string> missing;
  } cases[] = {
      {"complete", [](const fs::path&) {}, complete, {}},
      {"no accepted submission",
       [](const fs::path& d) { fs::remove_all(d / "submissions" / "accepted"); },
       {false, true, true, true, true},
       {"an accepted submission"}},
      {"an answer missing",
       [](const fs::path& d) { fs::remove(d / "data" / "secret" / "02_quoted.ans"); },
       {true, false, true, true, true},
       {"answer files"}},
      {"no time limit", [](const fs::path& d) { fs::remove(d / ".timelimit"); }, {true, true, false, true, true},
       {"the time limit"}},
      {"an empty validator folder",
       [](const fs::path& d) { fs::remove_all(d / "input_validators" / "tiny_validate"); },
       {true, true, true, false, true},
       {"an input validator"}},
      {"no statement", [](const fs::path& d) { fs::remove_all(d / "problem_statement"); },
       {true, true, true, true, false}, {"a statement"}},
      // cleanup and quarn as the check writes them: tests without answers,
      // at most wrong submissions, no validator, statement or time limit.
      {"nothing but tests",
       [](const fs::path& d) {
         for (auto* p : {"submissions/accepted", "input_validators", "problem_statement", ".timelimit"})
           fs::remove_all(d / p);
         for (auto* a : {"data/sample/small.ans", "data/secret/01_random.ans", "data/secret/02_quoted.ans"})
           fs::remove(d / a);
       },
       {},
       {"an accepted submission", "answer files", "the time limit", "an input validator", "a statement"}},
  };
  for (auto& c : cases) {
    Temp t;
    fs::path from = legacy(t.dir, false);
    c.remove(from);
    EXPECT_EQ(pkg::missing_parts(c.parts), c.missing) << c.what;
    pkg::Extra2025 extra = tiny_extra;
    extra.parts = c.parts;
    fs::path to = t.dir / "to", zip = t.dir / "to.zip";
    if (c.missing.empty()) {
      EXPECT_NO_THROW(pkg::write_2025(from, to, zip, extra)) << c.what;
      continue;
    }
    try {
      pkg::write_2025(from, to, zip, extra);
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
  // The second answer has no final newline.
  const vector<pkg::Sample> samples = {{"another", "4 4\n", "8"}, {"small", "1 2\n", "3\n"}};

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

// The tiny package's data/sample, as the check holds it.
const vector<pkg::Sample> tiny_samples = {{"small", "1 2\n", "3\n"}};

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
  string note = pkg::render_pdf(d, tiny_samples, t.dir / "tiny.pdf", t.dir / "work");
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
  EXPECT_EQ(pkg::render_pdf(d, tiny_samples, pdf, t.dir / "work"), "");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(slurp(pdf).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(files_under(d), before);  // nothing written into the package

  // A statement pdflatex cannot typeset: its error, on one line, and no PDF.
  put(d / "problem_statement" / "problem.en.tex", "\\problemname{Tiny}\n\\nosuchcommand\n");
  fs::path bad = t.dir / "bad.pdf";
  string note = pkg::render_pdf(d, tiny_samples, bad, t.dir / "work2");
  EXPECT_NE(note.find("Undefined control sequence"), string::npos) << note;
  EXPECT_EQ(note.find('\n'), string::npos) << note;
  EXPECT_FALSE(fs::exists(bad));

  // No statement at all.
  fs::remove_all(d / "problem_statement");
  EXPECT_NE(pkg::render_pdf(d, tiny_samples, bad, t.dir / "work3").find("no statement"), string::npos);
}

TEST(StatementPdf, AStatementThatWaitsIsStoppedAtTheTimeOut) {
  if (pkg::find_pdflatex().empty()) GTEST_SKIP() << "pdflatex is not installed (.ci/setup --tex)";
  Temp t;
  fs::path d = legacy(t.dir, false);
  // An endless macro loop: pdflatex never finishes on its own.
  put(d / "problem_statement" / "problem.en.tex", "\\problemname{Tiny}\n\\def\\loop{\\loop}\\loop\n");
  string note = pkg::render_pdf(d, tiny_samples, t.dir / "loop.pdf", t.dir / "work", 2);
  EXPECT_NE(note.find("ran over 2 s"), string::npos) << note;
  EXPECT_FALSE(fs::exists(t.dir / "loop.pdf"));
}

}  // namespace
