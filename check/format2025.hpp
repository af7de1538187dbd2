// The 2025-09 version of a judge package, written from the legacy package the
// check has just written (its model, Legacy, and the program sources of its
// folder): the same sources, tests and bytes of data, laid out and described
// as the 2025-09 format asks, and the recipe by which BAPCtools rebuilds that
// data.
//
//   legacy                              2025-09
//   problem.yaml validation: default    problem.yaml type: pass-fail
//   problem.yaml validation: custom     type: pass-fail, output_validator/ (the checker)
//   problem.yaml validator_flags        data/test_group.yaml output_validator_args (the one
//                                       place every group and validation case inherits from)
//   limits time_multiplier, margin      limits.time_multipliers ac_to_time_limit, time_limit_to_tle
//   .timelimit                          limits.time_limit
//   problem_statement/                  statement/, problem.pdf as problem.en.pdf
//   problem_statement/solution.en.tex   solution/solution.en.tex (the solution slides)
//   data/<group>/<test>.desc            data/<group>/<test>.yaml description:
//   input_validators/, submissions/     the same
//   input_validators/                   also as answer_validators/ (BAPCtools' answer validation:
//                                       the validator's answer mode, validate.hpp)
//   generators/                         the same, and generators/generators.yaml
//   (no such folders)                   data/invalid_input, valid_output, invalid_output:
//                                       the declared validation cases (cases.hpp proves them)
//
// generators/generators.yaml lists every file of data/ so that `bt generate`
// writes the same bytes: a generated secret test (its call in
// generators/tests.txt) as `generate:` with the generator's folder and the
// call's arguments, seed included; samples, tests written by hand and
// validation cases inline (`in:`, `ans:`, `out:`) or, where the bytes cannot
// be a YAML string that BAPCtools writes back unchanged (no final newline,
// a byte above 127), as files below generators/by_hand/ named by `copy:`;
// each description as `yaml: description:`; the secret answers from
// `solution:`, the reference, except those it does not print byte for byte
// (its output without the final newline answer_file_bytes adds), which are
// inline too. Tests keep their names and their order.
//
// Only a complete package is written: one with a statement, an input
// validator, an accepted submission, an answer for every input and a time
// limit. The check's reports beside the package files are not taken.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "problem_yaml.hpp"
#include "testset.hpp"

namespace pkg {

// The bytes of an .ans file for a program's output: the output with a final
// newline added when it has none (text files end with one). Empty stays empty.
std::string answer_file_bytes(const std::string& output);

// What of a judge's needs the check wrote into a legacy package.
struct Parts {
  bool accepted = false;    // an accepted submission (submissions/accepted)
  bool answers = false;     // an .ans for every test's .in
  bool time_limit = false;  // .timelimit
  bool validator = false;   // an input validator (input_validators/)
  bool statement = false;   // problem_statement/
};

// What a judge still needs that a package with `parts` lacks, one phrase
// each, in this order: "an accepted submission", "answer files", "the time
// limit", "an input validator", "a statement"; empty for a complete package.
std::vector<std::string> missing_parts(const Parts& parts);

// Where the 2025-09 version of a problem goes: <out>/2025-09/<problem>/, its
// archive <out>/2025-09/<problem>.zip.
std::filesystem::path format2025_dir(const std::filesystem::path& out, const std::string& problem);
std::filesystem::path format2025_zip(const std::filesystem::path& out, const std::string& problem);

// A validation case of the 2025-09 data with its bytes: data/<kind>/<name>.in,
// for output cases also .ans and .out, and .yaml with `what` as description.
struct ValidationCase {
  std::string kind;  // "invalid_input", "valid_output" or "invalid_output"
  std::string name, what;
  std::string input, answer, output;
};

// A YAML double-quoted scalar, escaped as BAPCtools' YAML writer escapes one,
// so that a value it reads and writes back keeps its bytes.
std::string yaml_string(const std::string& s);

// What the 2025-09 version takes from the check besides the legacy package.
struct Extra2025 {
  std::string reference;              // the accepted submission that writes the answers
  std::vector<ValidationCase> cases;  // the validation cases, proven
  // The tests (data/ paths without extension, "secret/01_x") whose .ans is
  // not the reference's output byte for byte (answer_file_bytes added the
  // final newline): generators.yaml gives those answers inline.
  std::set<std::string> answers_by_hand;
  Parts parts = {};  // what the check wrote into the legacy package: only a complete one is written
};

// The legacy package as the 2025-09 version is written from it: its
// problem.yaml, its time limit, and its tests (name "group/name", input,
// answer, the .desc line as desc, the generator call of generators/tests.txt
// as call, "" or "written by hand: ..." for none). The flow gives the one it
// holds; read_legacy reads a package folder into it.
struct Legacy {
  Meta meta;
  std::string time_limit;  // as .timelimit says it
  std::vector<TestCase> tests;
};

// A legacy package folder read back: throws std::runtime_error when its
// problem.yaml holds a line read_meta passes over or a value it refuses,
// when its .timelimit is not a number, or when data/ holds a file that is no
// test's (outside the groups, not .in/.ans/.desc, no .in beside it).
Legacy read_legacy(const std::filesystem::path& legacy_dir);

// Writes the 2025-09 version of the complete legacy package `pkg` into
// `to_dir` (emptied first) and, when `zip` is not empty, its archive there;
// its sources (statement, validators, submissions, generators) are copied
// from the package folder `legacy_dir`. Throws std::runtime_error when the
// package is partial (extra.parts; naming what it lacks), when the
// reference is not among its accepted submissions, or when a test's call
// names no generator of generators/.
void write_2025(const Legacy& pkg, const std::filesystem::path& legacy_dir, const std::filesystem::path& to_dir,
                const std::filesystem::path& zip, const Extra2025& extra);
// The same for a package folder, read with read_legacy once it is complete.
void write_2025(const std::filesystem::path& legacy_dir, const std::filesystem::path& to_dir,
                const std::filesystem::path& zip, const Extra2025& extra);

}  // namespace pkg
