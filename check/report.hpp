// The results of judging one problem package, and the three ways they are
// shown: report.txt (the text the check prints), report.html (one
// self-contained page per problem) and index.html (one line per problem).
// The pages show exactly the numbers of the text; nothing is computed only
// for a page.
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
  bool ok() const;                       // errors is empty and every program matches its folder
  bool partial() const { return !missing.empty(); }
  std::vector<std::string> errors;       // what does not hold (the check exits non-zero when any)
};

// The formatted numbers, shared by the text and the pages so that both show
// the same strings.
std::string seconds_text(double s);       // CPU seconds, 2 decimals: "0.12"
std::string mb_text(long kb);             // memory in MB (10^6 bytes), 1 decimal: "23.7"
std::string cell_text(const Cell& c);     // "AC 0.12", "TLE >4.50" for a cut run
std::string exponent_text(double e);      // "1.98", "-" when < 0
std::string growth_factor_text(double f); // a factor per unit of the key: "x1.98", "-" when < 0
std::string fit_text(const Growth& g, double fit);  // "exponent 1.98", or "x1.98 per layer" (key "layers")
std::string factor_text(double f);        // multiplier or margin: "2", "1.5"
std::string cutoff_text(const Report& r); // time limit x safety margin, as seconds_text
std::string status_text(const Report& r); // "OK", "partial" (nothing wrong, something missing), "NOT OK"
std::string missing_text(const Report& r);  // "a judge still needs: a, b and c", "" when complete
// Why a package is NOT OK, on one line: its first error (else the first
// program outside its folder), blanks run together and cut to about 240
// bytes, and "(and 3 more)"; "" for a package that is not NOT OK.
std::string broken_text(const Report& r);

std::string report_text(const Report& r);
std::string report_html(const Report& r);
// Links to <problem>/report.html; `contest` is a line about the contest
// folder: with `contest_link` set, the text links to it.
std::string index_html(const std::vector<Report>& reports, const std::string& contest = "",
                       const std::string& contest_link = "");

}  // namespace pkg
