// Tests of the package tooling's units: a submission copied out of the
// project builds alone with the judge's command and answers like the build's
// program; which language a file or a folder is in, by the languages
// table; the zip archive holds exactly the files, byte for byte, the same
// bytes on every run; the default output check; the judge's time limit and
// the verdict summary; problem.yaml written and read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "files.hpp"
#include "harness.hpp"
#include "judge.hpp"
#include "language.hpp"
#include "package.hpp"
#include "problem_yaml.hpp"
#include "problems.hpp"
#include "zip.hpp"

namespace fs = std::filesystem;
using pkg::Folder;
using pkg::Verdict;
using pkg::Cell;
using pkg::Report;
using std::string;

namespace {

// Gives each test a folder under its own name, so two tests do not write over each other's files.
// The tests delete it in their last statement, so an ASSERT that returns early leaves the folder
// on disk for inspection.
fs::path scratch(const string& name) { return pkg::fresh_dir("pkg_package_test", name); }

// compile(), with its faults as one line in `error` ("" when it built).
pkg::Program compiled(const fs::path& source, const fs::path& exe, string& error) {
  pkg::Faults faults;
  pkg::Program p = pkg::compile(source, exe, faults);
  EXPECT_EQ(p.path.empty(), !faults.empty()) << faults.joined();
  error = faults.joined();
  return p;
}

// build_with() or builds_with(), with its fault as the answer ("" when it built).
template <class F>
string why_not(F build, const pkg::CompileLine& line, const fs::path& source, const fs::path& exe) {
  pkg::Faults faults;
  bool built = build(line, source, exe, faults, {});
  EXPECT_EQ(built, faults.empty()) << faults.joined();
  return faults.joined();
}

}  // namespace

// first_main includes two headers of its folder: it must be copied as a folder
// holding all three files, and build from there alone.
TEST(Submission, CopiedFolderBuildsAloneAndAnswersLikeTheBuild) {
  fs::path dir = scratch("submission");
  fs::path copied = pkg::copy_program(PKG_SOURCE_DIR, pkg::read_problem(PKG_SOURCE_DIR, "first"), "first_main",
                                      dir / "accepted");
  ASSERT_TRUE(fs::is_directory(copied));
  for (auto f : {"first_main.cpp", "first.hpp", "modular.hpp"}) EXPECT_TRUE(fs::exists(copied / f)) << f;
  EXPECT_EQ(std::distance(fs::directory_iterator(copied), {}), 3);

  string error;
  compiled(copied, dir / "bin" / "first_main", error);
  ASSERT_EQ(error, "");
  string input = pkg::read_file(fs::path(PKG_SOURCE_DIR) / "first/examples/two_rows.in");
  pkg::Result mine = pkg::run((dir / "bin" / "first_main").string(), input);
  pkg::Result build = pkg::run(pkg::bin("first_main"), input);
  EXPECT_EQ(mine.status, 0);
  EXPECT_EQ(mine.out, pkg::read_file(fs::path(PKG_SOURCE_DIR) / "first/examples/two_rows.ans"));
  EXPECT_EQ(mine.out, build.out);
  fs::remove_all(dir);
}

TEST(Submission, OneFileProgramIsCopiedAsOneFile) {
  fs::path dir = scratch("one_file");
  pkg::Problem anno = pkg::read_problem(PKG_SOURCE_DIR, "anno");
  fs::path copied = pkg::copy_program(PKG_SOURCE_DIR, anno, "anno_main", dir);
  EXPECT_EQ(copied, dir / "anno_main.cpp");
  EXPECT_EQ(pkg::read_file(copied), pkg::read_file(fs::path(PKG_SOURCE_DIR) / "anno/anno_main.cpp"));
  // A validator or checker sits in a folder of its own even when it is one file.
  fs::path own = pkg::copy_program(PKG_SOURCE_DIR, anno, "anno_main", dir / "validators", true);
  // With the last argument true, the path passed in is the parent and the program gets a folder
  // named after itself; without it, as above, the source file lands directly in the path passed
  // in.
  EXPECT_EQ(own, dir / "validators" / "anno_main");
  EXPECT_EQ(pkg::read_file(own / "anno_main.cpp"), pkg::read_file(copied));
  fs::remove_all(dir);
}

// A generator needs the units beside the headers it includes.
TEST(Submission, ClosureTakesTheUnitsOfIncludedHeaders) {
  auto files = pkg::closure(fs::path(PKG_SOURCE_DIR) / "day/day_gen.cpp", PKG_SOURCE_DIR, "day");
  // A set of bare file names makes the comparison independent of the order and the folders in
  // which closure lists the files; a file listed twice would also go unnoticed.
  std::set<string> names;
  for (auto& f : files) names.insert(f.filename().string());
  EXPECT_EQ(names, (std::set<string>{"day_gen.cpp", "args.hpp", "args.cpp", "rng.hpp", "rng.cpp"}));
}

TEST(Submission, CompileErrorIsReported) {
  fs::path dir = scratch("broken");
  pkg::write_file(dir / "broken.cpp", "int main() { return x; }\n");
  string e;
  compiled(dir / "broken.cpp", dir / "broken", e);
  EXPECT_NE(e.find("broken.cpp does not compile"), string::npos) << e;
  EXPECT_NE(e.find("was not declared"), string::npos) << e;
  fs::remove_all(dir);
}

// Each language a submission may be in builds (or is handed to its
// interpreter) and runs; anything else is a clear error, not a crash.
TEST(Submission, EveryLanguageBuildsAndRuns) {
  fs::path dir = scratch("languages");
  struct Case {
    string file, text, language, error;
  };
  const std::vector<Case> cases = {
      {"a.cpp", "#include <cstdio>\nint main() { int x; std::scanf(\"%d\", &x); std::printf(\"%d\\n\", 2 * x); }\n", "C++", ""},
      {"b.c", "#include <stdio.h>\n#include <math.h>\nint main(void) { int x; scanf(\"%d\", &x); printf(\"%d\\n\", (int)sqrt(4.0 * x * x)); return 0; }\n", "C", ""},
      {"c.py", "print(2 * int(input()))\n", "Python 3", ""},
      {"d.java", "class D {}\n", "", "d.java: no source of a known language (.cpp, .cc, .c, .py)"},
      {"e/x.cpp", "int main() {}\n", "", ""},
  };
  for (auto& c : cases) {
    pkg::write_file(dir / c.file, c.text);
    if (c.file == "e/x.cpp") pkg::write_file(dir / "e/y.c", "int f(void) { return 1; }\n");
    fs::path source = c.file == "e/x.cpp" ? dir / "e" : dir / c.file;
    string error;
    pkg::Program p = compiled(source, dir / "bin" / source.stem(), error);
    if (c.file == "e/x.cpp") {
      EXPECT_EQ(error, "e: C++ and C sources mixed in one submission");
      continue;
    }
    EXPECT_EQ(error, c.error) << c.file;
    if (!c.error.empty()) continue;
    EXPECT_EQ(p.language.rfind(c.language, 0), 0u) << p.language;
    pkg::Result r = pkg::run(p.path.string(), "21\n", {.args = p.args});
    EXPECT_EQ(r.status, 0) << c.file << r.err;
    EXPECT_EQ(r.out, "42\n") << c.file;
  }
  fs::remove_all(dir);
}

// problem.yaml as the packages hold it: the statement's name, the fixed
// uuid, the source, the output check and flags of the declaration, the
// policy's limits; a name or source left out when there is none.
TEST(ProblemYaml, WrittenFromTheDeclarationAndThePolicy) {
  fs::path dir = scratch("yaml");
  pkg::Problem journey = pkg::read_problem(PKG_SOURCE_DIR, "journey");
  journey.source = "The Eight Problems Contest";
  pkg::write_yaml(dir, journey, pkg::policy);
  EXPECT_EQ(pkg::read_file(dir / "problem.yaml"),
            "name: Journey\n"
            "uuid: " + pkg::meta_of(journey, pkg::policy).uuid + "\n"
            "source: The Eight Problems Contest\n"
            "license: unknown\n"
            "validation: default\n"
            "validator_flags: float_tolerance 1e-6\n"
            "limits:\n"
            "  time_multiplier: 2\n"
            "  time_safety_margin: 1.5\n"
            "  memory: 1024\n"
            "  output: 8\n");
  // The uuid is the problem's own, the same on every run.
  EXPECT_EQ(pkg::meta_of(pkg::read_problem(PKG_SOURCE_DIR, "anno"), pkg::policy).uuid,
            "7b4f2a0d-82fe-48d1-b0a3-6e2e70ca3d4c");
  pkg::Problem bare;
  bare.name = "cleanup", bare.checker = "cleanup_check";
  pkg::write_yaml(dir, bare, {0.5, 3, 256, 16});
  EXPECT_EQ(pkg::read_file(dir / "problem.yaml"),
            "uuid: 71f7e7a7-be90-45bf-a442-54596cbf603c\n"
            "license: unknown\n"
            "validation: custom\n"
            "limits:\n"
            "  time_multiplier: 0.5\n"
            "  time_safety_margin: 3\n"
            "  memory: 256\n"
            "  output: 16\n");
  // Read back, the same model, and written again the same bytes.
  pkg::Meta m = pkg::read_meta(dir / "problem.yaml");
  EXPECT_EQ(m.uuid, "71f7e7a7-be90-45bf-a442-54596cbf603c");
  EXPECT_TRUE(m.custom);
  EXPECT_EQ(m.time_multiplier, 0.5);
  EXPECT_EQ(m.memory_mb, 256);
  EXPECT_EQ(pkg::yaml_text(m), pkg::read_file(dir / "problem.yaml"));
  fs::remove_all(dir);
}

// A setter's problem.yaml: comments dropped, quotes taken off, what the
// model does not hold passed over and named, absent limits absent.
TEST(ProblemYaml, ReadsAForeignFileAndNamesWhatItPassesOver) {
  fs::path dir = scratch("yaml_foreign");
  pkg::write_file(dir / "problem.yaml",
                  "# written by hand\n"
                  "name: 'Two Words'  # the title\n"
                  "source: \"Spring Cup\"\n"
                  "keywords: graphs\n"
                  "credits:\n"
                  "  authors: A. Setter\n"
                  "validation: custom\n"
                  "limits:\n"
                  "\ttime_safety_margin: 2\n"
                  "  output: 8\n"
                  "  validation_passes: 2\n"
                  "just a line\n");
  std::vector<string> unknown;
  pkg::Meta m = pkg::read_meta(dir / "problem.yaml", &unknown);
  EXPECT_EQ(m.name, "Two Words");
  EXPECT_EQ(m.source, "Spring Cup");
  EXPECT_EQ(m.uuid, "");
  EXPECT_TRUE(m.custom);
  EXPECT_EQ(m.time_safety_margin, 2.0);
  EXPECT_FALSE(m.time_multiplier.has_value());
  EXPECT_FALSE(m.memory_mb.has_value());
  EXPECT_EQ(m.output_mb, 8);
  EXPECT_EQ(unknown, (std::vector<string>{"unknown key keywords", "unknown key credits", "unknown nested key authors",
                                          "unknown nested key validation_passes", "not a key line: just a line"}));
  EXPECT_NO_THROW(pkg::read_meta(dir / "problem.yaml"));  // nothing asked back: nothing said

  // A value no judge can take is an error naming the file, the key and the text.
  struct Bad {
    string yaml, says;
  } bad[] = {
      {"validation: custom interactive\n", "validation is \"custom interactive\", not default or custom"},
      {"limits:\n  memory: lots\n", "limits: memory is not a positive number: \"lots\""},
      {"limits:\n  memory: 1.5\n", "limits: memory is not a whole number of MiB up to 2^20"},
      {"limits:\n  output: 0\n", "limits: output is not a positive number: \"0\""},
      {"limits:\n  output: 2.5\n", "limits: output is not a whole number of MiB up to 2^20"},
      {"limits:\n  memory: 2000000\n", "limits: memory is not a whole number of MiB up to 2^20"},
      {"limits:\n  time_safety_margin: 0\n", "limits: time_safety_margin is not a positive number: \"0\""},
      {"limits:\n  time_multiplier:\n", "limits: time_multiplier is not a positive number: \"\""},
  };
  for (auto& b : bad) {
    pkg::write_file(dir / "problem.yaml", b.yaml);
    try {
      pkg::read_meta(dir / "problem.yaml");
      ADD_FAILURE() << b.yaml << ": read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(string(e.what()), (dir / "problem.yaml").string() + ": " + b.says);
    }
  }
  fs::remove_all(dir);
}

// The languages table's invariants: an extension names one language, and a
// language that is not compiled has an interpreter and takes one file.
TEST(Languages, EachExtensionIsOneLanguageAndAnInterpretedOneHasItsInterpreter) {
  std::set<string> seen;
  for (auto& l : pkg::languages) {
    EXPECT_FALSE(l.extensions.empty()) << l.name;
    for (auto& e : l.extensions) {
      EXPECT_TRUE(seen.insert(e).second) << e << " is in two rows";
      EXPECT_EQ(pkg::language_of("x" + e), &l) << e;
    }
    if (!l.compiled()) {
      EXPECT_FALSE(l.interpreters.empty()) << l.name;
      EXPECT_FALSE(l.several_files) << l.name;
    }
  }
  EXPECT_EQ(pkg::language_of("x.java"), nullptr);
  EXPECT_EQ(pkg::language_of("x"), nullptr);
}

// A program's source is the first of the table's extensions that exists.
TEST(Languages, SourceOfTakesTheTablesOrder) {
  fs::path dir = scratch("source_of");
  pkg::Problem pb;
  pb.dir = dir;
  for (auto e : {".py", ".c", ".cc", ".cpp"}) pkg::write_file(dir / ("x" + string(e)), "\n");
  fs::create_directories(dir / "y.cpp");  // a folder is not a source
  pkg::write_file(dir / "y.py", "\n");
  EXPECT_EQ(pkg::source_of(pb, "y"), dir / "y.py");
  for (auto e : {".cpp", ".cc", ".c", ".py"}) {
    EXPECT_EQ(pkg::source_of(pb, "x"), dir / ("x" + string(e)));
    fs::remove(dir / ("x" + string(e)));
  }
  EXPECT_EQ(pkg::source_of(pb, "x"), fs::path());
  fs::remove_all(dir);
}

// A folder is in its one compiled language: .cc and .cpp files are C++ and
// compile together, a Python file beside them is not part of the program;
// two Python files are not one program. A compile line other than DOMjudge's
// takes only the C++ files of the folder.
TEST(Languages, AFolderIsInItsCompiledLanguage) {
  fs::path dir = scratch("folders");
  const string twice = "int twice(int x) { return 2 * x; }\n";
  const string main = "#include <cstdio>\nint twice(int);\nint main() { int x; std::scanf(\"%d\", &x); std::printf(\"%d\\n\", twice(x)); }\n";
  pkg::write_file(dir / "cxx/a.cc", twice);
  pkg::write_file(dir / "cxx/b.cpp", main);
  pkg::write_file(dir / "cxx/tool.py", "this is not Python\n");
  pkg::write_file(dir / "c/main.c", "#include <stdio.h>\nint main(void) { puts(\"42\"); return 0; }\n");
  pkg::write_file(dir / "c/tool.py", "print(1)\n");
  pkg::write_file(dir / "py/a.py", "print(42)\n");
  pkg::write_file(dir / "py/b.py", "print(43)\n");
  string error;
  pkg::Program p = compiled(dir / "cxx", dir / "bin" / "cxx", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(p.language, "C++");
  EXPECT_EQ(pkg::run(p.path.string(), "21\n").out, "42\n");
  p = compiled(dir / "c", dir / "bin" / "c", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(p.language, "C");
  EXPECT_EQ(pkg::run(p.path.string(), "").out, "42\n");
  compiled(dir / "py", dir / "bin" / "py", error);
  EXPECT_EQ(error, "py: a Python submission is one .py file");

  // `new` is a name in C, a keyword in C++: the file builds only as C.
  pkg::write_file(dir / "cxx/old.c", "int new = 1;\n");
  compiled(dir / "cxx", dir / "bin" / "mixed", error);
  EXPECT_EQ(error, "cxx: C++ and C sources mixed in one submission");
  EXPECT_EQ(why_not(pkg::build_with, pkg::compile_lines[1], dir / "cxx", dir / "bin" / "line"), "");
  EXPECT_EQ(pkg::run((dir / "bin" / "line").string(), "4\n").out, "8\n");
  EXPECT_NE(why_not(pkg::build_with, pkg::compile_lines[0], dir / "cxx", dir / "bin" / "every"), "")
      << "DOMjudge's line takes every file of the folder as C++";
  fs::remove_all(dir);
}

// Whether a program builds with a judge's line is shown at -O0 and decided
// on the line itself: a compile or link error on the line is found, with the
// line's own message, and a program that links only once optimised (a static
// const member taken by reference, folded away at -O2) builds.
TEST(Languages, BuildsWithDecidesOnTheLineItself) {
  fs::path dir = scratch("builds_with");
  const string twice = "#pragma once\nint twice(int x) { return 2 * x; }\n";
  struct Case {
    string name;
    std::map<string, string> files;  // below dir/<name>/, or the one file <name>.cpp
    std::vector<string> expect;      // per line of compile_lines: "" built, else a part of the message
  } cases[] = {
      {"odr_use",
       {{"", "#include <algorithm>\n#include <cstdio>\nstruct lim { static const int n = 5; };\n"
             "int main() { int x = 3; std::printf(\"%d\\n\", std::max(x, lim::n)); }\n"}},
       {"", "", ""}},
      {"needs_cxx20", {{"", "#include <span>\nint main() { int a[2] = {1, 2}; std::span<int> s(a); return s[0] - 1; }\n"}},
       {"span", "", ""}},
      {"undefined", {{"", "int twice(int);\nint main() { return twice(0); }\n"}},
       {"undefined reference to", "undefined reference to", "undefined reference to"}},
      {"header_defines", {{"main.cpp", "#include \"help.hpp\"\nint main() { return twice(0); }\n"}, {"help.hpp", twice}},
       {"multiple definition of", "", ""}},
  };
  ASSERT_EQ(pkg::compile_lines.size(), 3u);
  for (auto& c : cases) {
    fs::path source = c.files.count("") ? dir / (c.name + ".cpp") : dir / c.name;
    for (auto& [file, text] : c.files) pkg::write_file(file.empty() ? source : source / file, text);
    for (size_t i = 0; i < pkg::compile_lines.size(); ++i) {
      string why = why_not(pkg::builds_with, pkg::compile_lines[i], source, dir / "bin" / (c.name + std::to_string(i)));
      if (c.expect[i].empty())
        EXPECT_EQ(why, "") << c.name << " on " << pkg::compile_lines[i].name;
      else
        EXPECT_NE(why.find(c.expect[i]), string::npos) << c.name << " on " << pkg::compile_lines[i].name << ": " << why;
    }
  }
  fs::remove_all(dir);
}

// An interpreted language whose interpreters are all missing says which.
TEST(Languages, AMissingInterpreterIsNamed) {
  fs::path dir = scratch("no_interpreter");
  pkg::write_file(dir / "c.py", "print(1)\n");
  fs::create_directories(dir / "empty");
  const char* old = std::getenv("PATH");
  string path = old ? old : "";
  setenv("PATH", (dir / "empty").c_str(), 1);
  string error;
  pkg::Program p = compiled(dir / "c.py", dir / "bin" / "c", error);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(error, "c.py: neither pypy3 nor python3 is on PATH");
  EXPECT_TRUE(p.path.empty());
  fs::remove_all(dir);
}

TEST(Zip, HoldsEveryFileByteForByteAndIsTheSameOnEveryRun) {
  fs::path dir = scratch("zip");
  fs::path tree = dir / "tree";
  pkg::write_file(tree / "problem.yaml", "name: X\n");
  // The length is given because the text starts with a NUL byte; built from the pointer alone the
  // string would be empty. Three control bytes, seven of text and two line-end bytes make 12.
  pkg::write_file(tree / "data/secret/01_a.in", string("\0\x01\xff binary\r\n", 12));
  pkg::write_file(tree / "data/secret/01_a.ans", "");
  string big(300000, 'q');
  // Every seventh byte cycles through the values 0 to 250, so the long run of one letter is broken
  // up and holds NUL bytes too, for example at 0 and 1757.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char(i % 251);
  pkg::write_file(tree / "data/sample/big.in", big);

  pkg::write_zip(tree, dir / "a.zip");
  // Moves one file's modification time by hours, far more than the two-second steps of a zip time
  // stamp, so an archive that recorded it would differ.
  fs::last_write_time(tree / "problem.yaml", fs::file_time_type::clock::now() - std::chrono::hours(5));
  pkg::write_zip(tree, dir / "b.zip");
  EXPECT_EQ(pkg::read_file(dir / "a.zip"), pkg::read_file(dir / "b.zip"));

  // Unpack with another reader and compare every file.
  fs::path out = dir / "out";
  fs::create_directories(out);
  pkg::Result r = pkg::run("/usr/bin/env", "", {.args = {"sh", "-c", "cd '" + out.string() + "' && cmake -E tar xf ../a.zip"}});
  ASSERT_EQ(r.status, 0) << r.err;
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(tree)) {
    if (!e.is_regular_file()) continue;
    ++files;
    fs::path rel = fs::relative(e.path(), tree);
    EXPECT_EQ(pkg::read_file(out / rel), pkg::read_file(e.path())) << rel;
  }
  // Guards the loop above, which would pass without comparing anything if the tree were empty.
  EXPECT_EQ(files, 4);
  int unpacked = 0;
  for (auto& e : fs::recursive_directory_iterator(out)) unpacked += e.is_regular_file();
  // The loop over the tree cannot see surplus files in the archive; equal counts rule them out.
  EXPECT_EQ(unpacked, files);
  fs::remove_all(dir);
}

// A tolerance of -1 asks for tokens to match as text; the cases with 1e-6 also let numbers match
// by closeness.
struct CheckCase {
  string name, answer, output;
  double tolerance;
  bool accepted;
};

class DefaultCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(DefaultCheck, Verdict) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(pkg::default_check(c.answer, c.output, c.tolerance), c.accepted);
}

// The tolerance holds if either error is small enough. In within_absolute the difference is 8e-7,
// though that is 8 times the answer; in within_relative it is 2.5, but only about 8.3e-7 of the
// answer. In outside_both it is about 6.7e-5, or 2e-5 relative, and both exceed 1e-6.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultCheck,
    testing::Values(CheckCase{"equal", "3 1\n", "3 1\n", -1, true},
                    CheckCase{"whitespace_does_not_matter", "3 1\n", "  3\n\n1", -1, true},
                    CheckCase{"other_token", "3 1\n", "3 2\n", -1, false},
                    CheckCase{"missing_token", "3 1\n", "3\n", -1, false},
                    CheckCase{"extra_token", "3 1\n", "3 1 0\n", -1, false},
                    CheckCase{"empty_output", "0\n", "", -1, false},
                    CheckCase{"number_text_differs_without_tolerance", "1.5\n", "1.50\n", -1, false},
                    CheckCase{"within_absolute", "0.0000001000000\n", "0.0000009\n", 1e-6, true},
                    CheckCase{"within_relative", "3000000.0000000000000\n", "3000002.5\n", 1e-6, true},
                    CheckCase{"outside_both", "3.3333333333333\n", "3.3334\n", 1e-6, false},
                    CheckCase{"nan_is_never_close", "1.0\n", "nan\n", 1e-6, false},
                    CheckCase{"junk_after_number", "1.0\n", "1.0x\n", 1e-6, false},
                    CheckCase{"word_needs_equality", "AD\n", "BC\n", 1e-6, false}),
    pkg::CaseName());

TEST(TimeLimit, SlowestAcceptedTimesMultiplierRoundedUpToWholeSeconds) {
  // Rounding up zero would give zero, so this pins the minimum of one second.
  EXPECT_EQ(pkg::derive_time_limit(0, 2), 1);
  EXPECT_EQ(pkg::derive_time_limit(0.49, 2), 1);
  EXPECT_EQ(pkg::derive_time_limit(0.5, 2), 1);
  // 0.51 x 2 = 1.02 goes up to 2, while 0.5 x 2 above is exactly 1 and stays there.
  EXPECT_EQ(pkg::derive_time_limit(0.51, 2), 2);
  EXPECT_EQ(pkg::derive_time_limit(1.2, 2), 3);
}

TEST(Summary, VerdictIsTheFirstFailingTestAndMustMatchTheFolder) {
  Report r;
  r.time_limit = 2;
  r.time_multiplier = 2;
  r.time_safety_margin = 1.5;
  r.tests = {{"sample/a", "", 1}, {"secret/01", "", 1}, {"secret/02", "", 1}};
  for (auto [name, folder] : {std::pair{"ref", Folder::accepted}, {"wa", Folder::wrong_answer}, {"tl", Folder::time_limit_exceeded},
                              {"tl_near", Folder::time_limit_exceeded}, {"wa_but_slow", Folder::wrong_answer}}) {
    pkg::ReportProgram p;
    p.name = name, p.folder = folder;
    r.programs.push_back(p);
  }
  r.cells = {{{Verdict::AC, 0.1}, {Verdict::AC, 0}, {Verdict::AC, 0}, {Verdict::AC, 0}, {Verdict::AC, 0}},
             {{Verdict::AC, 0.9}, {Verdict::WA, 0}, {Verdict::TLE, 3, true}, {Verdict::TLE, 2.5}, {Verdict::TLE, 2.5}},
             {{Verdict::AC, 0.2}, {Verdict::TLE, 3, true}, {Verdict::AC, 0.1}, {Verdict::AC, 0.1}, {Verdict::WA, 0}}};
  r.cells[1][0].kb = 5000;
  r.cells[2][0].kb = 3000;
  pkg::summarise(r);
  auto& p = r.programs;
  EXPECT_EQ(p[0].peak_kb, 5000);
  EXPECT_EQ(p[0].verdict, Verdict::AC);
  EXPECT_TRUE(p[0].matches);
  EXPECT_DOUBLE_EQ(p[0].worst_cpu, 0.9);
  EXPECT_EQ(p[1].verdict, Verdict::WA);
  EXPECT_EQ(p[1].failing_test, 1);
  EXPECT_TRUE(p[1].matches);
  EXPECT_EQ(p[2].verdict, Verdict::TLE);
  EXPECT_TRUE(p[2].matches);
  EXPECT_FALSE(p[2].sensitive);
  // Over the limit but never over the limit x margin (3 s): sensitive.
  EXPECT_TRUE(p[3].matches);
  EXPECT_TRUE(p[3].sensitive);
  // A wrong program whose first failure is a time-out does not match.
  EXPECT_EQ(p[4].verdict, Verdict::TLE);
  EXPECT_FALSE(p[4].matches);
}

// A file being written is not open in a program started meanwhile (by another
// thread): else a binary just written could not be run while that program
// runs ("text file busy"). The write is held open on a FIFO nobody drains.
TEST(WriteFile, ItsDescriptorIsNotInheritedByProgramsStartedMeanwhile) {
  fs::path dir = scratch("write_file"), fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { pkg::write_file(fifo, string(1 << 20, 'x')); });
  int in = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(in, 0);
  // Wait until the writer holds the FIFO open (its write blocks on a full pipe).
  auto open_here = [&] {
    int n = 0;
    for (auto& e : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      n += fs::read_symlink(e.path(), ec) == fifo;
    }
    return n;
  };
  for (int i = 0; i < 500 && open_here() < 2; ++i) usleep(10000);
  EXPECT_EQ(open_here(), 2) << "the writer did not open the FIFO";
  string seen;
  if (FILE* p = popen("ls -l /proc/self/fd/", "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) seen.append(buf, n);
    pclose(p);
  }
  EXPECT_NE(seen.find("/proc/"), string::npos) << seen;  // ls listed its own descriptors
  EXPECT_EQ(seen.find(fifo.string()), string::npos) << seen;
  char buf[65536];
  while (read(in, buf, sizeof buf) > 0) {
  }
  close(in);
  writer.join();
  fs::remove_all(dir);
}
