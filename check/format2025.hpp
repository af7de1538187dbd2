// The 2025-09 version of a judge package, written from the legacy package the
// check has just written: the same sources, tests and bytes of data, laid out
// and described as the 2025-09 format asks.
//
//   legacy                              2025-09
//   problem.yaml validation: default    problem.yaml type: pass-fail
//   problem.yaml validation: custom     type: pass-fail, output_validator/ (the checker)
//   problem.yaml validator_flags        data/{sample,secret}/test_group.yaml output_validator_args
//   limits time_multiplier, margin      limits.time_multipliers ac_to_time_limit, time_limit_to_tle
//   .timelimit                          limits.time_limit
//   problem_statement/                  statement/
//   data/<group>/<test>.desc            data/<group>/<test>.yaml description:
//   input_validators/, submissions/     the same
//   generators/                         the same: free form (tools read only generators.yaml,
//                                       which is not written, so the calls in tests.txt stay notes)
//
// Only a complete package is written: one with a statement, an input
// validator, an accepted submission, an answer for every input and a time
// limit. The check's reports beside the package files are not taken.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pkg {

// The bytes of an .ans file for a program's output: the output with a final
// newline added when it has none (text files end with one). Empty stays empty.
std::string answer_file_bytes(const std::string& output);

// What a judge still needs that the legacy package at `dir` lacks, one phrase
// each ("an accepted submission", "answer files", "the time limit", "an input
// validator", "a statement"); empty for a complete package.
std::vector<std::string> missing_parts(const std::filesystem::path& dir);

// Where the 2025-09 version of a problem goes: <out>/2025-09/<problem>/, its
// archive <out>/2025-09/<problem>.zip.
std::filesystem::path format2025_dir(const std::filesystem::path& out, const std::string& problem);
std::filesystem::path format2025_zip(const std::filesystem::path& out, const std::string& problem);

// Writes the 2025-09 version of the complete legacy package `legacy_dir` into
// `to_dir` (emptied first) and, when `zip` is not empty, its archive there.
// Throws std::runtime_error when the package is partial (naming what it
// lacks), or when its problem.yaml holds a key this writer does not know.
void write_2025(const std::filesystem::path& legacy_dir, const std::filesystem::path& to_dir,
                const std::filesystem::path& zip);

}  // namespace pkg
