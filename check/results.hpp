// The results of judging one problem package, as the check holds them: the
// tests, each program's cell on each test and its summary, the growth chart,
// the tables and what does not hold. The judging fills them; report.hpp
// renders them as text and pages, and nothing here depends on how.
#pragma once

#include <string>
#include <vector>

#include "verdict.hpp"

namespace pkg {

// One run of one submission on one test, as a judge sees it.
struct Cell {
  Verdict verdict = Verdict::none;  // CE: not built; none: not run
  double cpu = 0;       // CPU seconds; for a run cut off, the time at the cut
  bool cut = false;     // killed at the cut-off (time limit x safety margin)
  long kb = 0;          // peak resident memory of the program itself, KiB
};

struct ReportTest {
  std::string name;  // e.g. "secret/07_largest_distinct"
  std::string desc;  // the test's .desc line ("" for samples)
  long long bytes = 0;  // size of the .in file
};

struct ReportProgram {
  std::string name;      // e.g. "day_tl2"
  Folder folder = Folder::accepted;
  Verdict verdict = Verdict::AC;  // the judge's verdict: the first non-AC cell in test order, else AC
  double worst_cpu = 0;  // largest CPU time over all tests
  bool matches = false;  // verdict is what its folder asks for
  bool sensitive = false;  // a verdict changes between the limit and limit x margin
  int failing_test = -1;   // index into tests of the first non-AC cell, -1 if none
  long peak_kb = 0;        // largest peak memory of the program over all tests, KiB
};

// CPU time against input size for the growth chart.
struct GrowthLine {
  std::string program;
  std::vector<double> cpu;  // one per size; < 0: cut off or not run
  double exponent = -1;     // the fit (growth.hpp): the exponent of size, or for an
                            // exponential series the factor per unit of the key; < 0: not enough points
};

struct Growth {
  std::string key;               // the size parameter, e.g. "n"
  std::vector<long long> sizes;  // one per column
  std::vector<GrowthLine> lines;
  bool exponential = false;      // time grows by a factor per unit of key: a linear key axis
};

// A table the flow fills and both renderings show as it is: the strength
// of the tests against mutants, the limits the tests reach, the headroom of
// the time limit.
struct Table {
  std::string id, title;                  // the page anchor, the heading
  std::vector<std::string> head;          // column names
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> notes;         // lines under the table
};

struct Report {
  std::string problem;             // e.g. "day"
  int time_limit = 0;              // whole seconds, as the judge derives it
  double time_multiplier = 0;      // as problem.yaml says (the flow sets both from policy.hpp)
  double time_safety_margin = 0;
  double slowest_accepted = 0;     // CPU seconds: the slowest run of an accepted submission
  std::vector<ReportTest> tests;
  std::vector<ReportProgram> programs;
  std::vector<std::vector<Cell>> cells;  // cells[test][program], in the order of tests and programs
  std::vector<Growth> growth;            // may be empty
  std::vector<Table> tables;             // after the programs, in this order
  std::vector<std::string> notes;        // lines such as a counterexample found
  // What a judge still needs before the package can be used, e.g. "an
  // accepted submission", "answer files", "an input validator"; empty for a
  // complete package. A package with some is partial: not OK, and not broken
  // either while what it holds is right.
  std::vector<std::string> missing;
  // The statement as a PDF: its path in the packages folder (e.g.
  // "day/problem_statement/problem.pdf"), or "" with `statement_note` saying why none.
  std::string statement_pdf;
  std::string statement_note;
  // pdflatex's log of a statement that failed to render, kept beside the
  // reports as statement.log (its errors name that path).
  std::string statement_log;
  // The solution slides: their path in the packages folder (e.g.
  // "day/problem_statement/solution.en.tex") once they render, or "" with
  // `slides_note` saying why none.
  std::string slides;
  std::string slides_note;
  std::string slides_log;  // pdflatex's log of slides that failed, kept as slides.log
  // errors is empty and every program matches its folder
  bool ok() const {
    if (!errors.empty()) return false;
    for (auto& p : programs)
      if (!p.matches) return false;
    return true;
  }
  bool partial() const { return !missing.empty(); }
  std::vector<std::string> errors;       // what does not hold (the check exits non-zero when any)
  std::vector<std::string> warnings;     // what the setter should know of: shown and counted, and the problem holds
};

// The contest folder as the summary shows it.
struct ContestFolder {
  bool written = false;
  std::string line;  // its folder and problems, or "not written: " and why
};

}  // namespace pkg
