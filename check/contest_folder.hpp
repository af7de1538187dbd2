// The contest folder: the contest declared in contest.txt (contest.hpp),
// written as the folder that DOMjudge's import-contest reads (contest.yaml,
// problems.yaml, problemset.pdf and contest.pdf, one folder per problem) with the samples
// and the whole folder as zip archives beside it.
//
// The written folder is rebuilt whole each time (in `work`, then moved in
// place), so that it never holds a mix of two runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "contest.hpp"

namespace pkg {

// A complete problem as the check wrote it.
struct ContestProblem {
  std::string id, name;            // the problem's folder ("day") and its statement's name ("Day")
  double time_limit = 0;           // seconds
  std::filesystem::path package;   // the legacy package folder
  std::filesystem::path pdf;       // its statement PDF
  std::vector<std::string> samples;  // its samples (data/sample/<name>.in) in the statement's order; empty: by name
  // Its solution slides, the package's problem_statement/solution.en.tex:
  // the file errors name (the setter's own); "" when it has none.
  std::string slides = {};
};

// Writes the contest into `dir`, emptied first, using `work` as a scratch
// folder (emptied too):
//   contest.yaml      id, short_name, name, start_time, duration,
//                     penalty_time, scoreboard_freeze_duration
//   problems.yaml     a list of {id, label, name, rgb, time_limit}
//   problemset.pdf    a title page (name, date, the problems with their
//                     labels), then each statement PDF (whose page head
//                     names its label), each starting on an odd page, the
//                     pages numbered
//   contest.pdf       the same bytes: DOMjudge 8.3 uploads only this name,
//                     9.0 and later problemset.pdf first
//   solutions.pdf     the solution slides of the problems that have them
//                     (pdf.hpp): a title slide, then per problem a section
//                     opening with its letter and name; none when no problem
//                     has slides
//   samples.zip       <label>/<k>.in and .ans of every problem, k = 1, 2, ...
//                     as its statement numbers its samples
//   <id>/             each package, without the check's reports
//   contest.zip       all of the above
// `problems` are those of `c` that are complete, each once; they are written
// in the order of `c`, with its labels and colours. Throws
// std::runtime_error: for a problem that `c` does not list or that is given
// twice, a package or PDF that is missing, pdflatex's failure (for the
// slides at the setter's file and line), or a `dir`
// that holds something other than an earlier contest (no contest.yaml).
void write_contest(const std::filesystem::path& dir, const Contest& c, const std::vector<ContestProblem>& problems,
                   const std::filesystem::path& work);

// The teams see the letters contest.txt declares, kept when a problem is
// left out. The summary's warning when the letters of `ids` (problems of
// `c`), in contest order, are not A, B, C... without a gap: "letters jump:
// the teams see A B D, not A to C (...)"; "" when they are.
std::string letters_warning(const Contest& c, const std::vector<std::string>& ids);

// The text of the two YAML files (what write_contest writes).
std::string contest_yaml(const Contest& c);
std::string problems_yaml(const Contest& c, const std::vector<ContestProblem>& problems);

}  // namespace pkg
