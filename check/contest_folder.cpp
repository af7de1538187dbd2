// The contest folder written from the declaration. The YAML is
// written by hand, every string double-quoted and escaped, so that no name,
// label or time can be read as another YAML type (5:00:00 is a number and an
// unquoted date a timestamp to a YAML 1.1 reader). problemset.pdf is one
// LaTeX document: a title page, then each statement's pages taken whole
// (pdfpages), each statement from an odd page on; contest.pdf is the same
// bytes under the name older DOMjudge reads.
#include "contest_folder.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "files.hpp"
#include "pdf.hpp"
#include "format2025.hpp"
#include "process.hpp"
#include "report.hpp"
#include "zip.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// What the check writes into a package folder beside the judge's files.
const std::set<string> reports = {"report.txt", "report.html"};

}  // namespace

namespace {

struct Item {
  const ContestEntry* entry;
  const ContestProblem* problem;
};

// The given problems in the contest's order, with their entries.
vector<Item> ordered(const Contest& c, const vector<ContestProblem>& problems) {
  std::map<string, const ContestProblem*> by_id;
  for (auto& p : problems) {
    bool listed = std::any_of(c.problems.begin(), c.problems.end(), [&](auto& e) { return e.problem == p.id; });
    if (!listed) throw std::runtime_error("the contest: problem " + p.id + " is not listed in contest.txt");
    if (!by_id.emplace(p.id, &p).second) throw std::runtime_error("the contest: problem " + p.id + " given twice");
  }
  vector<Item> v;
  for (auto& e : c.problems)
    if (by_id.count(e.problem)) v.push_back({&e, by_id[e.problem]});
  return v;
}

const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};

// The problem set, for duplex printing: the title page, then each
// statement's pages as its package's PDF has them (its head names the label
// and the problem), every statement starting on an odd page (a blank page
// before it where needed), the pages numbered in the foot. The PDFs are
// copied in as <label>.pdf, so that no path reaches TeX.
string problemset_document(const Contest& c, const vector<Item>& items) {
  vector<int> f = start_fields(c.start_time);
  string date = std::to_string(f[2]) + " " + months[f[1] - 1] + " " + std::to_string(f[0]);
  string start = c.start_time.substr(11, 5) + " (UTC" + c.start_time.substr(19) + ")";
  string s = R"(\documentclass[11pt,twoside]{article}
\ifdefined\pdftrailerid\pdftrailerid{}\fi
\usepackage[T1]{fontenc}
\usepackage[utf8]{inputenc}
\usepackage{lmodern}
\usepackage[a4paper,margin=2.2cm,top=2cm]{geometry}
\usepackage{xcolor}
\usepackage{array}
\usepackage{pdfpages}
\makeatletter
\def\ps@numbered{\let\@oddhead\@empty\let\@evenhead\@empty\def\@oddfoot{\hfil\small\thepage\hfil}\let\@evenfoot\@oddfoot}
\newcommand{\oddstart}{\clearpage\ifodd\value{page}\else\null\thispagestyle{empty}\clearpage\fi}
\makeatother
\begin{document}
\begin{titlepage}
\centering
\vspace*{5cm}
{\Huge\bfseries )" + latex_text(c.name) + R"(\par}
\vspace{1.5em}
{\Large )" + date + R"(\par}
\vspace{0.5em}
{\large start )" + start + ", duration " + c.duration + R"(\par}
\vspace{4em}
{\Large\renewcommand{\arraystretch}{1.6}
\begin{tabular}{c c l r}
)";
  for (auto& it : items) {
    string rgb = it.entry->rgb.substr(1);
    std::transform(rgb.begin(), rgb.end(), rgb.begin(), [](char ch) { return static_cast<char>(std::toupper(ch)); });
    s += "\\textcolor[HTML]{" + rgb + "}{\\rule{0.8em}{0.8em}} & \\bfseries " + it.entry->label + " & " +
         it.problem->name + " & \\normalsize " + factor_text(it.problem->time_limit) + " s \\\\\n";
  }
  // article's titlepage leaves the page counter at 2 in twoside: it counts
  // the sheets' sides, so \oddstart sees the physical page.
  s += "\\end{tabular}\\par}\n\\end{titlepage}\n";
  for (auto& it : items)
    s += "\\oddstart\n\\includepdf[pages=-,pagecommand={\\thispagestyle{numbered}}]{" + it.entry->label + ".pdf}\n";
  return s + "\\end{document}\n";
}

// Copies the package folder without the check's reports.
void copy_package(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (auto& e : fs::directory_iterator(from)) {
    if (reports.count(e.path().filename().string())) continue;
    fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
  }
}

}  // namespace

string letters_warning(const Contest& c, const vector<string>& ids) {
  string letters;
  bool jump = false;
  size_t n = 0;
  for (auto& e : c.problems)
    if (std::find(ids.begin(), ids.end(), e.problem) != ids.end()) {
      jump |= e.label[0] != static_cast<char>('A' + n++);
      letters += (letters.empty() ? "" : " ") + e.label;
    }
  if (!jump) return "";
  return "letters jump: the teams see " + letters + ", not A to " + string(1, static_cast<char>('A' + n - 1)) +
         " (contest.txt gives each problem its letter, kept when another is left out)";
}

string contest_yaml(const Contest& c) {
  return "id: " + yaml_string(c.short_name) + "\nshort_name: " + yaml_string(c.short_name) + "\nname: " + yaml_string(c.name) +
         "\nstart_time: " + yaml_string(c.start_time) + "\nduration: " + yaml_string(c.duration) +
         "\npenalty_time: " + std::to_string(c.penalty_time) +
         "\nscoreboard_freeze_duration: " + yaml_string(c.scoreboard_freeze_duration) + "\n";
}

string problems_yaml(const Contest& c, const vector<ContestProblem>& problems) {
  string s;
  for (auto& it : ordered(c, problems))
    s += "- id: " + yaml_string(it.problem->id) + "\n  label: " + yaml_string(it.entry->label) + "\n  name: " +
         yaml_string(it.problem->name) + "\n  rgb: " + yaml_string(it.entry->rgb) + "\n  time_limit: " +
         factor_text(it.problem->time_limit) + "\n";
  return s.empty() ? "[]\n" : s;
}

void write_contest(const fs::path& dir, const Contest& c, const vector<ContestProblem>& problems, const fs::path& work) {
  vector<Item> items = ordered(c, problems);
  if (fs::exists(dir) && (!fs::is_directory(dir) || (!fs::is_empty(dir) && !fs::exists(dir / "contest.yaml"))))
    throw std::runtime_error(dir.string() + ": not emptied for the contest, it holds files of something else (no contest.yaml)");
  for (auto& it : items) {
    if (!fs::is_regular_file(it.problem->package / "problem.yaml"))
      throw std::runtime_error("the contest: " + it.problem->package.string() + " is not a package (no problem.yaml)");
    if (!fs::is_regular_file(it.problem->pdf))
      throw std::runtime_error("the contest: the statement PDF " + it.problem->pdf.string() + " of " + it.problem->id +
                               " is missing");
  }
  fs::remove_all(work);
  fs::path stage = work / "contest", samples = work / "samples", book = work / "problemset";
  fs::create_directories(stage);
  fs::create_directories(samples);
  fs::create_directories(book);
  write_file(stage / "contest.yaml", contest_yaml(c));
  write_file(stage / "problems.yaml", problems_yaml(c, problems));
  for (auto& it : items) {
    copy_package(it.problem->package, stage / it.problem->id);
    fs::create_directories(samples / it.entry->label);
    fs::path from = it.problem->package / "data" / "sample";
    vector<string> names = it.problem->samples;
    if (names.empty() && fs::is_directory(from)) {
      for (auto& e : fs::directory_iterator(from))
        if (e.path().extension() == ".in") names.push_back(e.path().stem().string());
      std::sort(names.begin(), names.end());
    }
    for (size_t k = 0; k < names.size(); ++k)
      for (const char* ext : {".in", ".ans"}) {
        fs::path f = from / (names[k] + ext);
        if (!fs::is_regular_file(f))
          throw std::runtime_error("the contest: " + it.problem->id + " has no sample file " + f.string());
        fs::copy_file(f, samples / it.entry->label / (std::to_string(k + 1) + ext));
      }
    fs::copy_file(it.problem->pdf, book / (it.entry->label + ".pdf"));
  }
  write_zip(samples, stage / "samples.zip");
  write_file(book / "problemset.tex", problemset_document(c, items));
  TexError e;
  if (string why = typeset(book / "problemset.tex", 120, e); !why.empty())
    throw std::runtime_error("the contest: problemset.pdf not written: " + why);
  // DOMjudge 9.0 and later upload problemset.pdf; 8.3 reads only contest.pdf.
  for (const char* name : {"problemset.pdf", "contest.pdf"}) fs::copy_file(book / "problemset.pdf", stage / name);
  vector<Slides> slides;
  for (auto& it : items)
    if (!it.problem->slides.empty())
      slides.push_back({it.entry->label, it.problem->name, it.problem->time_limit,
                        read_file((it.problem->package / "problem_statement" / "solution.en.tex").string()), it.problem->slides});
  if (!slides.empty()) {
    if (string why = render_solutions(c.name + ": solutions", slides, stage / "solutions.pdf", work / "slides"); !why.empty())
      throw std::runtime_error("the contest: solutions.pdf not written: " + why);
  }
  write_zip(stage, work / "contest.zip");
  fs::rename(work / "contest.zip", stage / "contest.zip");
  fs::remove_all(dir);
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path());
  std::error_code ec;
  fs::rename(stage, dir, ec);
  if (ec) fs::copy(stage, dir, fs::copy_options::recursive);  // another file system
}

}  // namespace pkg
