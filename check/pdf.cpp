// Statement PDFs: the document is our preamble, the package's body and a
// samples section; pdflatex (found on PATH) writes it in a scratch folder and
// the PDF is copied to where it was asked for. pdflatex runs with
// -no-shell-escape and -halt-on-error, reading nothing from stdin, killed at
// the time-out, so a broken statement is a note and never a hang.
#include "pdf.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "package.hpp"
#include "process.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

vector<Sample> read_samples(const fs::path& package_dir) {
  vector<Sample> v;
  fs::path dir = package_dir / "data" / "sample";
  if (!fs::is_directory(dir)) return v;
  for (auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".in") continue;
    fs::path ans = fs::path(e.path()).replace_extension(".ans");
    v.push_back({e.path().stem().string(), read_file(e.path().string()),
                 fs::exists(ans) ? read_file(ans.string()) : ""});
  }
  std::sort(v.begin(), v.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
  return v;
}

namespace {

const char* preamble = R"(\documentclass[11pt]{article}
\ifdefined\pdftrailerid\pdftrailerid{}\fi
\usepackage[T1]{fontenc}
\usepackage[utf8]{inputenc}
\usepackage{lmodern}
\usepackage{amsmath,amssymb}
\usepackage[a4paper,margin=2.2cm]{geometry}
\usepackage{array}
\setlength{\parindent}{0pt}
\setlength{\parskip}{0.6em}
\newcommand{\problemname}[1]{\begin{center}{\LARGE\bfseries #1}\end{center}\vspace{0.5em}}
\newenvironment{Input}{\section*{Input}}{}
\newenvironment{Output}{\section*{Output}}{}
\pagestyle{empty}
\begin{document}
)";

// A verbatim block of a file's bytes: a final newline dropped (verbatim shows
// it as a blank line), an empty file shown as one blank line.
string verbatim(string s) {
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return "\\begin{verbatim}\n" + s + "\n\\end{verbatim}\n";
}

// A file as verbatim can show it: not holding the end of the environment.
bool verbatim_safe(const string& s) { return s.find("\\end{verbatim}") == string::npos; }

}  // namespace

string statement_document(const string& body, const vector<Sample>& samples) {
  string s = preamble + body;
  if (!body.empty() && body.back() != '\n') s += "\n";
  if (!samples.empty()) s += "\n\\section*{Samples}\n";
  for (size_t k = 0; k < samples.size(); ++k) {
    const Sample& smp = samples[k];
    string n = std::to_string(k + 1);
    string in = verbatim_safe(smp.in) ? smp.in : "(not shown)\n";
    string ans = verbatim_safe(smp.ans) ? smp.ans : "(not shown)\n";
    s += "\\noindent\\begin{tabular}{|p{0.46\\textwidth}|p{0.46\\textwidth}|}\n\\hline\n"
         "\\textbf{Sample input " + n + "} & \\textbf{Sample output " + n + "} \\\\\n\\hline\n" +
         verbatim(in) + "&\n" + verbatim(ans) + "\\\\\n\\hline\n\\end{tabular}\n\\par\\medskip\n";
  }
  return s + "\\end{document}\n";
}

string find_pdflatex() {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::istringstream in(path);
  for (string dir; std::getline(in, dir, ':');) {
    if (dir.empty()) continue;
    fs::path p = fs::path(dir) / "pdflatex";
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return "";
}

string render_pdf(const fs::path& package_dir, const fs::path& pdf, const fs::path& work, double timeout) {
  string pdflatex = find_pdflatex();
  if (pdflatex.empty()) return "no statement PDF: pdflatex is not on PATH (.ci/setup --tex installs it)";
  fs::path tex = package_dir / "problem_statement" / "problem.en.tex";
  if (!fs::exists(tex)) return "no statement PDF: the package has no statement";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::path doc = fs::absolute(work) / "statement.tex";
  write_file(doc, statement_document(read_file(tex.string()), read_samples(package_dir)));
  // Twice is not needed: no references, no table of contents. A fixed date
  // and no random ID (pdfTeX's SOURCE_DATE_EPOCH), so that two runs write
  // the same bytes.
  Result r = run("/usr/bin/env", "",
                 {.args = {"SOURCE_DATE_EPOCH=0", "FORCE_SOURCE_DATE=1", pdflatex, "-interaction=nonstopmode",
                           "-halt-on-error", "-no-shell-escape", "-output-directory=" + fs::absolute(work).string(),
                           doc.string()},
                  .timeout = timeout});
  fs::path made = fs::absolute(work) / "statement.pdf";
  if (r.timed_out) return "no statement PDF: pdflatex ran over " + std::to_string(static_cast<int>(timeout)) + " s";
  if (r.status != 0 || !fs::exists(made)) {
    // pdflatex's own error: the first line starting with "!" in its output.
    std::istringstream out(r.out);
    string why = "exit status " + std::to_string(r.status);
    for (string line; std::getline(out, line);)
      if (!line.empty() && line[0] == '!') {
        why = line.substr(1);
        break;
      }
    return "no statement PDF: pdflatex failed (" + why + "; log in " + (work / "statement.log").string() + ")";
  }
  fs::create_directories(pdf.parent_path());
  fs::copy_file(made, pdf, fs::copy_options::overwrite_existing);
  return "";
}

}  // namespace pkg
