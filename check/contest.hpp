// The contest: declared once in contest.txt at the project root, and written
// as the folder that DOMjudge's import-contest reads (contest.yaml,
// problems.yaml, problemset.pdf and contest.pdf, one folder per problem) with the samples
// and the whole folder as zip archives beside it.
//
// contest.txt has the syntax of package.txt (problems.hpp): one
// "<key>: <value>" per line, blank lines and lines starting with # ignored.
//   name: T                          the contest's name, any text
//   short_name: S                    its id: letters, digits, _ . -
//   start_time: 2025-10-04T10:00:00+02:00   ISO 8601 with the offset (or Z)
//   duration: H:MM:SS
//   penalty_time: M                  minutes per rejected run
//   scoreboard_freeze_duration: H:MM:SS     at most the duration
//   license: L                       every problem's license: unknown,
//                                    public domain, cc0, cc by, cc by-sa,
//                                    educational or permission
//   rights_owner: R                  who holds the rights: letters, digits,
//                                    spaces and . , ' ( ) - (none for public
//                                    domain; needed for every other license
//                                    but unknown)
//   problem: L P #RRGGBB             one per problem, in contest order: its
//                                    label (an upper-case letter), the
//                                    problem's folder and its balloon colour
// Every key but problem and rights_owner is given exactly once. read_contest
// rejects, naming file, line and reason: a malformed line, an unknown key, a
// key twice, a missing key, a bad time or duration, an unknown license, a
// rights owner missing, forbidden or holding another character, a problem,
// label or colour twice.
//
// The written folder is rebuilt whole each time (in `work`, then moved in
// place), so that it never holds a mix of two runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pkg {

struct ContestEntry {
  std::string label, problem, rgb;  // "A", "day", "#e6194b"
};

struct Contest {
  std::string name, short_name;
  std::string start_time;                  // as written, e.g. "2025-10-04T10:00:00+02:00"
  std::string duration;                    // "5:00:00"
  int penalty_time = 0;                    // minutes
  std::string scoreboard_freeze_duration;  // "1:00:00"
  std::string license, rights_owner;       // of every problem: problem.yaml's license and rights_owner
  std::vector<ContestEntry> problems;      // in contest order
};

// Reads contest.txt. Throws std::runtime_error "<file>:<line>: <reason>"
// ("<file>: <reason>" for a missing key or an unreadable file).
Contest read_contest(const std::filesystem::path& file);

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
