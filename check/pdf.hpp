// The statement as a PDF, the way a judge shows it: the package's LaTeX body
// (problem_statement/problem.en.tex, no preamble) inside a small preamble of
// our own that defines \problemname and the Input/Output environments, with
// the samples appended as a table of verbatim blocks, input beside answer.
// pdflatex runs in a scratch folder, without shell escape, time-limited; the
// PDF is written beside the package folder, never inside it (the archive
// takes that folder whole).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pkg {

struct Sample {
  std::string name;     // e.g. "one_value"
  std::string in, ans;  // the files' bytes
};

// data/sample/<name>.in with its .ans beside it, in name order.
std::vector<Sample> read_samples(const std::filesystem::path& package_dir);

// The whole LaTeX document for a statement body and its samples.
std::string statement_document(const std::string& body, const std::vector<Sample>& samples);

// The full path of pdflatex on PATH, "" when it is not there.
std::string find_pdflatex();

// Renders the statement of the legacy package at `package_dir` to `pdf`,
// running pdflatex in `work`, a folder of its own (emptied first, and left
// with pdflatex's log for a look when it fails).
// Returns "" when the PDF was written, else one line saying why not (no
// pdflatex on PATH, no statement, or pdflatex's own first error).
std::string render_pdf(const std::filesystem::path& package_dir, const std::filesystem::path& pdf,
                       const std::filesystem::path& work, double timeout = 60);

}  // namespace pkg
