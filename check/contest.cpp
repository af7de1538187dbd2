// The contest declaration and the folder written from it. The YAML is
// written by hand, every string double-quoted and escaped, so that no name,
// label or time can be read as another YAML type (5:00:00 is a number and an
// unquoted date a timestamp to a YAML 1.1 reader). problemset.pdf is one
// LaTeX document: a title page, then each statement's pages taken whole
// (pdfpages), each statement from an odd page on; contest.pdf is the same
// bytes under the name older DOMjudge reads.
#include "contest.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <stdexcept>

#include "package.hpp"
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

string trim(const string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == string::npos ? "" : s.substr(a, b - a + 1);
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether s has the shape of `form`: 9 a digit, + a sign, h a hex digit,
// every other character itself.
bool shaped(const string& s, const string& form) {
  if (s.size() != form.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i], f = form[i];
    bool ok = f == '9'   ? digit(c)
              : f == '+' ? c == '+' || c == '-'
              : f == 'h' ? digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')
                         : c == f;
    if (!ok) return false;
  }
  return true;
}

// Whether s is non-empty and made of the characters that `ok` accepts.
template <class F>
bool made_of(const string& s, F ok) {
  return !s.empty() && std::all_of(s.begin(), s.end(), ok);
}

// "H:MM:SS" in seconds (H of one to four digits), -1 when malformed.
long long duration_seconds(const string& s) {
  size_t colon = s.find(':');
  if (colon == string::npos || colon < 1 || colon > 4 || !made_of(s.substr(0, colon), digit) ||
      !shaped(s.substr(colon), ":99:99") || s[colon + 1] > '5' || s[colon + 4] > '5')
    return -1;
  return std::stoll(s.substr(0, colon)) * 3600 + std::stoll(s.substr(colon + 1, 2)) * 60 + std::stoll(s.substr(colon + 4));
}

// The year, month, day, hour, minute, second and offset hours and minutes
// of an ISO 8601 time with offset ("2025-10-04T10:00:00+02:00"), or {} when
// it is not one.
vector<int> start_fields(const string& s) {
  if (!shaped(s, "9999-99-99T99:99:99+99:99")) return {};
  vector<int> f;
  for (size_t at : {0, 5, 8, 11, 14, 17, 20, 23}) f.push_back(std::stoi(s.substr(at, at ? 2 : 4)));
  int y = f[0], mo = f[1];
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || f[2] < 1 || f[2] > days[mo - 1] || f[3] > 23 || f[4] > 59 || f[5] > 59 || f[6] > 14 ||
      f[7] > 59)
    return {};
  return f;
}

vector<string> words(const string& s) {
  vector<string> v;
  std::istringstream in(s);
  for (string w; in >> w;) v.push_back(w);
  return v;
}

}  // namespace

Contest read_contest(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read (the contest is declared there)");
  Contest c;
  int number = 0;
  auto fail = [&](const string& why) {
    return std::runtime_error(file.string() + (number ? ":" + std::to_string(number) : "") + ": " + why);
  };
  std::map<string, int> seen;  // key -> its line
  std::set<string> problems, labels, colours;
  const vector<string> keys = {"name", "short_name", "start_time", "duration", "penalty_time",
                                "scoreboard_freeze_duration", "license", "rights_owner", "problem"};
  const vector<string> licenses = {"unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"};
  for (string line; std::getline(in, line);) {
    ++number;
    string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t colon = t.find(':');
    if (colon == string::npos) throw fail("\"" + t + "\" is not a \"key: value\" line");
    string key = trim(t.substr(0, colon)), value = trim(t.substr(colon + 1));
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) throw fail("unknown key \"" + key + "\"");
    if (value.empty()) throw fail(key + " has no value");
    if (std::any_of(value.begin(), value.end(), [](char ch) { return (ch >= 0 && ch < ' ') || ch == 0x7f; }))
      throw fail(key + " holds a control character");
    if (key != "problem") {
      if (seen.count(key)) throw fail(key + " given twice (first on line " + std::to_string(seen[key]) + ")");
      seen[key] = number;
    }
    if (key == "name") {
      c.name = value;
    } else if (key == "short_name") {
      if (!made_of(value, [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '-'; }))
        throw fail("short_name \"" + value + "\" is not an id (letters, digits, _ . -)");
      c.short_name = value;
    } else if (key == "start_time") {
      if (start_fields(value).empty())
        throw fail("start_time \"" + value + "\" is not a time YYYY-MM-DDTHH:MM:SS+HH:MM (ISO 8601 with its offset)");
      c.start_time = value;
    } else if (key == "duration" || key == "scoreboard_freeze_duration") {
      if (duration_seconds(value) < 0) throw fail(key + " \"" + value + "\" is not a duration H:MM:SS");
      (key == "duration" ? c.duration : c.scoreboard_freeze_duration) = value;
    } else if (key == "license") {
      if (std::find(licenses.begin(), licenses.end(), value) == licenses.end())
        throw fail("license \"" + value + "\" is not unknown, public domain, cc0, cc by, cc by-sa, educational or permission");
      c.license = value;
    } else if (key == "rights_owner") {
      // Plain text that every YAML reader takes as it is.
      if (!made_of(value, [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || string(" .,'()-").find(ch) != string::npos; }) ||
          !std::isalnum(static_cast<unsigned char>(value[0])))
        throw fail("rights_owner \"" + value + "\" is not plain text (letters, digits, spaces and . , ' ( ) -, from a letter or digit)");
      c.rights_owner = value;
    } else if (key == "penalty_time") {
      if (value.size() > 4 || !made_of(value, digit))
        throw fail("penalty_time \"" + value + "\" is not a whole number of minutes");
      c.penalty_time = std::stoi(value);
    } else {
      vector<string> w = words(value);
      if (w.size() != 3) throw fail("problem takes a label, a problem and a colour: \"" + value + "\"");
      ContestEntry e{w[0], w[1], w[2]};
      if (e.label.size() != 1 || e.label[0] < 'A' || e.label[0] > 'Z')
        throw fail("label \"" + e.label + "\" is not an upper-case letter");
      if (!made_of(e.problem, [](char ch) { return (ch >= 'a' && ch <= 'z') || digit(ch) || ch == '_'; }))
        throw fail("\"" + e.problem + "\" is not a problem folder (lower-case letters, digits, _)");
      if (!shaped(e.rgb, "#hhhhhh")) throw fail("colour \"" + e.rgb + "\" is not #RRGGBB");
      std::transform(e.rgb.begin(), e.rgb.end(), e.rgb.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
      if (!problems.insert(e.problem).second) throw fail("problem " + e.problem + " listed twice");
      if (!labels.insert(e.label).second) throw fail("label " + e.label + " given twice");
      if (!colours.insert(e.rgb).second) throw fail("colour " + e.rgb + " given twice");
      c.problems.push_back(e);
    }
  }
  number = 0;
  for (const string& key : keys)
    if (key != "problem" && key != "rights_owner" && !seen.count(key)) throw fail("no " + key + " line");
  if (c.license == "public domain" && seen.count("rights_owner")) {
    number = seen["rights_owner"];
    throw fail("rights_owner given for a problem set in the public domain");
  }
  if (c.license != "public domain" && c.license != "unknown" && !seen.count("rights_owner"))
    throw fail("no rights_owner line (license " + c.license + " needs one)");
  if (c.problems.empty()) throw fail("no problem line");
  number = seen["duration"];
  if (duration_seconds(c.duration) == 0) throw fail("duration is zero");
  number = seen["scoreboard_freeze_duration"];
  if (duration_seconds(c.scoreboard_freeze_duration) > duration_seconds(c.duration))
    throw fail("scoreboard_freeze_duration " + c.scoreboard_freeze_duration + " is longer than the duration " +
               c.duration);
  return c;
}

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
