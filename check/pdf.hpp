// The statement as a PDF, the way a judge shows it: the package's LaTeX body
// (problem_statement/problem.en.tex, no preamble) inside a small preamble of
// our own that defines \problemname and the Input/Output environments, with
// the samples (the caller's) appended as a table of verbatim blocks, input
// beside answer.
// \problemname prints the name with the contest label above it and the time
// and memory limits below it, when they are given; with a label every page's
// head says "Problem <label>: <name>".
// pdflatex runs in a scratch folder, without shell escape, time-limited; the
// PDF is written beside the package folder, never inside it (the archive
// takes that folder whole). The body starts right after the preamble, so a
// TeX error on line N of the document is on line N - (preamble lines) of
// problem.en.tex, and is reported there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pkg {

struct Sample {
  std::string name;     // e.g. "one_value"
  std::string in, ans;  // the files' bytes
};

// What the statement prints around the name; a zero or empty field is left out.
struct StatementInfo {
  double time_limit = 0;  // seconds
  int memory_mb = 0;      // MiB
  std::string label;      // "A": "Problem A" above the name, "Problem A: <name>" in every page's head
  // How errors name the body's file (the setter's own source, whose lines
  // are the body's), and where its caller keeps pdflatex's log; by default
  // the package's copy and the log in `work`.
  std::string source = "problem_statement/problem.en.tex";
  std::string log = {};
};

// Plain text as LaTeX typesets it: the ten special characters escaped.
std::string latex_text(const std::string& text);

// The whole LaTeX document for a statement body and its samples.
std::string statement_document(const std::string& body, const std::vector<Sample>& samples,
                               const StatementInfo& info = {});

// The number of lines of the document before the body.
int preamble_lines(const StatementInfo& info = {});

// The full path of pdflatex on PATH, "" when it is not there.
std::string find_pdflatex();

// pdflatex's first error in its output: the message (for an undefined
// control sequence with the sequence appended, "Undefined control sequence
// \foo") and the line of the document it names (0 when none).
struct TexError {
  std::string message;
  int line = 0;
};
TexError tex_error(const std::string& pdflatex_output);

// Runs pdflatex once on `doc` (a .tex file in a folder of its own, which gets
// the PDF and the log), with a fixed date and no random ID so that the same
// document gives the same bytes. Returns "" when <doc stem>.pdf was written,
// else why not; `error` gets pdflatex's first error (an empty message when
// the failure was not one of TeX's: no pdflatex, the time-out).
// The message names the log as `log`, by default the one beside `doc`.
std::string typeset(const std::filesystem::path& doc, double timeout, TexError& error, const std::string& log = "");

// Renders the statement of the legacy package at `package_dir` with
// `samples` (its data/sample, in the order shown) to `pdf`, running pdflatex
// in `work`, a folder of its own (emptied first, and left with pdflatex's
// log, statement.log, for a look when it fails).
// Returns "" when the PDF was written, else one line saying why not: no
// pdflatex on PATH, no statement, the time-out, or pdflatex's first error at
// its line of the statement ("problem_statement/problem.en.tex:12: Undefined
// control sequence \foo", the file named as info.source says).
std::string render_pdf(const std::filesystem::path& package_dir, const std::vector<Sample>& samples,
                       const std::filesystem::path& pdf, const std::filesystem::path& work, const StatementInfo& info,
                       double timeout = 60);
// The same without limits or label.
inline std::string render_pdf(const std::filesystem::path& package_dir, const std::vector<Sample>& samples,
                              const std::filesystem::path& pdf, const std::filesystem::path& work,
                              double timeout = 60) {
  return render_pdf(package_dir, samples, pdf, work, StatementInfo{}, timeout);
}

// A problem's solution slides: the setter's <problem>/solution.en.tex, beamer
// frames as BAPCtools' solution/solution.<lang>.tex is written, taken as it
// is (no placeholders). In them \problemtitle is "<label>: <name>", and
// \problemlabel, \problemyamlname and \timelimit ("2 s") are defined.
struct Slides {
  std::string label, name;  // "A", "Day"
  double time_limit = 0;    // seconds; 0: \timelimit is empty
  std::string body;         // the frames
  std::string source;       // the file errors name: the setter's own
};

// The slides as one beamer document: a title slide with `title`, then per
// problem a section "<label>: <name>" opening with a slide of its letter and
// name, then its frames, each problem in a group of its own. `first`, when given, gets the document line of
// each body's first line.
std::string solutions_document(const std::string& title, const std::vector<Slides>& slides,
                               std::vector<int>* first = nullptr);

// Renders the slides to `pdf` (its folder made; not inside `work`), running pdflatex in `work`
// (emptied first; left with its log, solutions.log). Returns "" when the PDF
// was written, else one line saying why not: no pdflatex, the time-out, or
// pdflatex's first error at its line of the setter's file
// ("day/solution.en.tex:12: Undefined control sequence \foo (pdflatex; log
// in ...)"). TeX reads a frame whole and names the line of its \end{frame}
// for an error inside it; an undefined control sequence is named at the
// frame's first line that uses it. `log` names the log as typeset does.
std::string render_solutions(const std::string& title, const std::vector<Slides>& slides, const std::filesystem::path& pdf,
                             const std::filesystem::path& work, const std::string& log = "", double timeout = 60);

}  // namespace pkg
