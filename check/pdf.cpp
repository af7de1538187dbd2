// Statement PDFs: the document is our preamble, the package's body and a
// samples section; pdflatex (found on PATH) writes it in a scratch folder and
// the PDF is copied to where it was asked for. pdflatex runs with
// -no-shell-escape and -halt-on-error, reading nothing from stdin, killed at
// the time-out, so a broken statement is a named error and never a hang.
// Its lines are not wrapped (max_print_line, error_line), so that the first
// error and its context can be read back from its output.
#include "pdf.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "files.hpp"
#include "process.hpp"
#include "report.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

string latex_text(const string& text) {
  string s;
  for (char c : text) switch (c) {
      case '\\': s += "\\textbackslash{}"; break;
      case '~': s += "\\textasciitilde{}"; break;
      case '^': s += "\\textasciicircum{}"; break;
      case '&': case '%': case '$': case '#': case '_': case '{': case '}':
        s += '\\';
        s += c;
        break;
      default: s += c;
    }
  return s;
}

namespace {

const char* head = R"(\documentclass[11pt]{article}
\ifdefined\pdftrailerid\pdftrailerid{}\fi
\usepackage[T1]{fontenc}
\usepackage[utf8]{inputenc}
\usepackage{lmodern}
\usepackage{amsmath,amssymb}
\usepackage[a4paper,margin=2.2cm]{geometry}
\usepackage{array}
\setlength{\parindent}{0pt}
\setlength{\parskip}{0.6em}
\newenvironment{Input}{\section*{Input}}{}
\newenvironment{Output}{\section*{Output}}{}
\makeatletter
\let\sample@verbatim\@verbatim
\def\@verbatim{\topsep=0pt\partopsep=0pt\parskip=0pt\sample@verbatim}
\makeatother
\pagestyle{empty}
)";

// The preamble: the fixed head, then \problemname with the label above the
// name and the limits below it. With a label every page's head says
// "Problem A: <name>" (\problemname keeps the name for it), the foot empty:
// the problem set numbers its pages in the foot.
string preamble(const StatementInfo& info) {
  string above, below, style;
  if (!info.label.empty()) {
    above = "{\\large Problem " + latex_text(info.label) + "}\\\\[0.4em]";
    style = "\\makeatletter\\def\\ps@problem{\\def\\@oddhead{\\small\\bfseries Problem " + latex_text(info.label) +
            ": \\problemtitle\\hfil}\\let\\@evenhead\\@oddhead\\let\\@oddfoot\\@empty\\let\\@evenfoot\\@empty}"
            "\\makeatother\\pagestyle{problem}\n";
  }
  vector<string> limits;
  if (info.time_limit > 0) {
    string t = factor_text(info.time_limit);
    limits.push_back("Time limit: " + t + (t == "1" ? " second" : " seconds"));
  }
  if (info.memory_mb > 0) limits.push_back("Memory limit: " + std::to_string(info.memory_mb) + " MiB");
  for (size_t i = 0; i < limits.size(); ++i)
    below += (i ? " \\textperiodcentered{} " : "\\\\[0.5em]{\\small ") + limits[i] + (i + 1 == limits.size() ? "}" : "");
  return head + style + "\\def\\problemtitle{}\n" +
         ("\\newcommand{\\problemname}[1]{\\gdef\\problemtitle{#1}\\begin{center}" + above + "{\\LARGE\\bfseries #1}" + below +
          "\\end{center}\\vspace{0.5em}}\n") +
         "\\begin{document}\n";
}

// A verbatim block of a file's bytes: a final newline dropped (verbatim shows
// it as a blank line), an empty file shown as one blank line.
string verbatim(string s) {
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return "\\begin{verbatim}\n" + s + "\n\\end{verbatim}\n";
}

// A file as verbatim can show it: not holding the end of the environment.
bool verbatim_safe(const string& s) { return s.find("\\end{verbatim}") == string::npos; }

}  // namespace

int preamble_lines(const StatementInfo& info) {
  string p = preamble(info);
  return static_cast<int>(std::count(p.begin(), p.end(), '\n'));
}

string statement_document(const string& body, const vector<Sample>& samples, const StatementInfo& info) {
  string s = preamble(info) + body;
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

// TeX's error report: "! <message>", then the context, whose first line
// ends with the token read last, and among the context "l.<N> <text>", the
// line of the input file where TeX stopped.
TexError tex_error(const string& output) {
  std::istringstream out(output);
  vector<string> lines;
  for (string line; std::getline(out, line);) lines.push_back(line);
  auto bang = std::find_if(lines.begin(), lines.end(), [](const string& l) { return l.rfind("! ", 0) == 0; });
  if (bang == lines.end()) return {};
  TexError e{bang->substr(2), 0};
  while (!e.message.empty() && (e.message.back() == '.' || e.message.back() == ' ')) e.message.pop_back();
  if (e.message == "Undefined control sequence" && bang + 1 != lines.end()) {
    string context = bang[1];
    while (!context.empty() && context.back() == ' ') context.pop_back();
    size_t slash = context.rfind('\\');
    if (slash != string::npos) e.message += " " + context.substr(slash);
  }
  for (auto it = bang + 1; it != lines.end() && it->rfind("! ", 0) != 0; ++it)
    if (it->size() > 2 && it->rfind("l.", 0) == 0 && std::isdigit(static_cast<unsigned char>((*it)[2]))) {
      e.line = std::atoi(it->c_str() + 2);
      break;
    }
  return e;
}

string typeset(const fs::path& doc, double timeout, TexError& error, const string& log_named) {
  error = {};
  string pdflatex = find_pdflatex();
  if (pdflatex.empty()) return "pdflatex is not on PATH (.ci/setup --tex installs it)";
  fs::path dir = fs::absolute(doc).parent_path();
  fs::path made = dir / (doc.stem().string() + ".pdf");
  fs::remove(made);
  // Once is enough: no references, no table of contents. pdfTeX takes the
  // date from SOURCE_DATE_EPOCH; \pdftrailerid{} in the document drops the
  // random ID.
  Result r = run("/usr/bin/env", "",
                 {.args = {"-C", dir.string(), "SOURCE_DATE_EPOCH=0", "FORCE_SOURCE_DATE=1", "max_print_line=10000",
                           "error_line=254", "half_error_line=238", pdflatex, "-interaction=nonstopmode",
                           "-halt-on-error", "-no-shell-escape", doc.filename().string()},
                  .timeout = timeout, .sandbox = 0});  // the project's own statement, with all of TeX
  if (r.timed_out) return "pdflatex ran over " + std::to_string(static_cast<int>(timeout)) + " s";
  if (r.status == 0 && fs::exists(made)) return "";
  error = tex_error(r.out);
  string log = log_named.empty() ? (dir / (doc.stem().string() + ".log")).string() : log_named;
  if (error.message.empty()) return "pdflatex failed (exit status " + std::to_string(r.status) + "; log in " + log + ")";
  return error.message + " (pdflatex; log in " + log + ")";
}

string render_pdf(const fs::path& package_dir, const vector<Sample>& samples, const fs::path& pdf, const fs::path& work,
                  const StatementInfo& info, double timeout) {
  const string& statement = info.source;
  fs::path tex = package_dir / "problem_statement/problem.en.tex";
  if (find_pdflatex().empty()) return "no statement PDF: pdflatex is not on PATH (.ci/setup --tex installs it)";
  if (!fs::exists(tex)) return "no statement PDF: the package has no statement";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::path doc = fs::absolute(work) / "statement.tex";
  string body = read_file(tex.string());
  write_file(doc, statement_document(body, samples, info));
  TexError e;
  string why = typeset(doc, timeout, e, info.log);
  if (!why.empty() && e.message.empty()) return "no statement PDF: " + why;
  if (!why.empty()) {
    // Where the error is: the body's own line, else the part we added.
    int line = e.line - preamble_lines(info);
    int body_lines = static_cast<int>(std::count(body.begin(), body.end(), '\n')) + (body.empty() || body.back() == '\n' ? 0 : 1);
    string at = e.line == 0                ? statement
                : line < 1                 ? "statement.tex:" + std::to_string(e.line) + " (our preamble)"
                : line <= body_lines       ? statement + ":" + std::to_string(line)
                                           : "statement.tex:" + std::to_string(e.line) + " (after " + statement + ")";
    return at + ": " + why;
  }
  if (pdf.has_parent_path()) fs::create_directories(pdf.parent_path());
  fs::copy_file(work / "statement.pdf", pdf, fs::copy_options::overwrite_existing);
  return "";
}

namespace {

// One pdflatex run: each slide shows its number alone, without the total.
const char* slides_head = R"(\documentclass[aspectratio=169,11pt]{beamer}
\ifdefined\pdftrailerid\pdftrailerid{}\fi
\usepackage[T1]{fontenc}
\usepackage[utf8]{inputenc}
\usepackage{lmodern}
\usepackage{amsmath,amssymb}
\setbeamertemplate{navigation symbols}{}
\setbeamertemplate{footline}{\hfill\usebeamerfont{page number in head/foot}\insertframenumber\kern1em\vskip4pt}
\newcommand{\problemlabel}{}
\newcommand{\problemyamlname}{}
\newcommand{\timelimit}{}
\newcommand{\problemtitle}{\problemlabel: \problemyamlname}
\date{}
)";

int lines_of(const string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n')) + (s.empty() || s.back() == '\n' ? 0 : 1);
}

// Line `line` (1-based) of `text`, "" past its end.
string line_of(const string& text, int line) {
  std::istringstream in(text);
  string l;
  for (int i = 1; std::getline(in, l); ++i)
    if (i == line) return l;
  return "";
}

// Where in a body an undefined control sequence `cs` ("\foo") was read when
// TeX names line `line`: the first line from the frame's \begin{frame} (the
// last one at or above `line`) up to `line` that uses it; `line` when none.
int sequence_line(const string& body, int line, const string& cs) {
  int from = line;
  while (from > 1 && line_of(body, from).find("\\begin{frame}") == string::npos) --from;
  for (int i = from; i <= line; ++i) {
    string l = line_of(body, i);
    for (size_t at = l.find(cs); at != string::npos; at = l.find(cs, at + 1))
      if (at + cs.size() == l.size() || !std::isalpha(static_cast<unsigned char>(l[at + cs.size()]))) return i;
  }
  return line;
}

}  // namespace

string solutions_document(const string& title, const vector<Slides>& slides, vector<int>* first) {
  string s = slides_head + string("\\title{") + latex_text(title) + "}\n\\begin{document}\n"
             "\\begin{frame}[plain]\n\\titlepage\n\\end{frame}\n";
  if (first) first->clear();
  for (auto& sl : slides) {
    string limit = sl.time_limit > 0 ? factor_text(sl.time_limit) + " s" : "";
    // A group per problem, so that a macro one problem's frames define is not another's.
    s += "\\begingroup\n\\section{" + latex_text(sl.label) + ": " + sl.name + "}\n\\renewcommand{\\problemlabel}{" + latex_text(sl.label) +
         "}\\renewcommand{\\problemyamlname}{" + sl.name + "}\\renewcommand{\\timelimit}{" + limit + "}\n" +
         "\\begin{frame}[plain]\n\\centering\\vfill{\\Huge\\bfseries " + latex_text(sl.label) +
         "\\par}\\medskip{\\LARGE " + sl.name + "\\par}\\vfill\n\\end{frame}\n";
    if (first) first->push_back(static_cast<int>(std::count(s.begin(), s.end(), '\n')) + 1);
    s += sl.body;
    if (!sl.body.empty() && sl.body.back() != '\n') s += "\n";
    s += "\\endgroup\n";
  }
  return s + "\\end{document}\n";
}

string render_solutions(const string& title, const vector<Slides>& slides, const fs::path& pdf, const fs::path& work,
                        const string& log, double timeout) {
  if (find_pdflatex().empty()) return "no solution slides: pdflatex is not on PATH (.ci/setup --tex installs it)";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::path doc = fs::absolute(work) / "solutions.tex";
  vector<int> first;
  write_file(doc, solutions_document(title, slides, &first));
  TexError e;
  string why = typeset(doc, timeout, e, log);
  if (!why.empty() && e.message.empty()) return "no solution slides: " + why;
  if (!why.empty()) {
    // The setter's own line where the error is in a body, else the part we added.
    // With no line, the one file there is, if there is one.
    string at = e.line == 0 ? (slides.size() == 1 ? slides[0].source : "solutions.tex") : "solutions.tex:" + std::to_string(e.line) + " (our slides around the frames)";
    for (size_t k = 0; k < slides.size() && e.line > 0; ++k) {
      int line = e.line - first[k] + 1;
      if (line < 1) break;
      if (line > lines_of(slides[k].body)) {
        at = "solutions.tex:" + std::to_string(e.line) + " (after " + slides[k].source + ")";
        continue;
      }
      const string undefined = "Undefined control sequence \\";
      if (e.message.rfind(undefined, 0) == 0)
        line = sequence_line(slides[k].body, line, e.message.substr(undefined.size() - 1));
      at = slides[k].source + ":" + std::to_string(line);
      break;
    }
    return at + ": " + why;
  }
  if (pdf.has_parent_path()) fs::create_directories(pdf.parent_path());
  fs::copy_file(work / "solutions.pdf", pdf, fs::copy_options::overwrite_existing);
  return "";
}

}  // namespace pkg
