// The report renderings from fixed tables of results: the text holds every
// number and verdict in its place, the pages are well-formed and
// self-contained, show every program and test, the thresholds and the failing
// tests, and print only numbers the text prints; every verdict has a colour
// of its own and a place in both legends; a NOT OK package says why in its
// head and its index row; partial packages, statement PDFs and exponential
// growth are shown as such; the growth fit itself.
//
// With PKG_REPORT_SAMPLE=<dir> the test also writes sample pages there, laid
// out as the packages are, to look at in a browser.
#include "report.hpp"

#include <gtest/gtest.h>

#include "faults.hpp"
#include "growth.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pkg::Folder;
using pkg::Verdict;
using pkg::Cell;
using pkg::Report;
using std::string;
using std::vector;

// Four tests (descs with the characters a page must escape), four programs
// listed out of folder order, one WA (and an RTE later), one TLE that is cut
// off, and a growth series with a cut run.
Report small() {
  Report r;
  r.problem = "day";
  r.time_limit = 3;
  r.time_multiplier = 2;
  r.time_safety_margin = 1.5;
  r.slowest_accepted = 2.1;
  r.tests = {{"sample/1", "", 12},
             {"secret/01_small", "n=5 k<3 & equal", 40},
             {"secret/02_mid", "n=1000 \"spread\" a<b", 12345},
             {"secret/03_big", "n=200000 <max> & distinct", 2400017}};
  r.programs = {
      {"day_wa", Folder::wrong_answer, Verdict::WA, 0.02, true, false, 1, 1536},
      {"day", Folder::accepted, Verdict::AC, 0.71, true, false, -1, 23144},
      {"day_tl", Folder::time_limit_exceeded, Verdict::TLE, 4.5, true, true, 2, 9766},
      {"day_ranges", Folder::accepted, Verdict::AC, 2.1, true, false, -1, 36133},
  };
  r.cells = {
      {{Verdict::AC, 0.0}, {Verdict::AC, 0.0}, {Verdict::AC, 0.0}, {Verdict::AC, 0.0}},
      {{Verdict::WA, 0.02}, {Verdict::AC, 0.01}, {Verdict::AC, 0.35}, {Verdict::AC, 0.02}},
      {{Verdict::AC, 0.01}, {Verdict::AC, 0.09}, {Verdict::TLE, 3.4}, {Verdict::AC, 0.3}},
      {{Verdict::RTE, 0.01}, {Verdict::AC, 0.71}, {Verdict::TLE, 4.5, true}, {Verdict::AC, 2.1}},
  };
  r.growth = {{"n",
               {1000, 2000, 4000, 8000},
               {{"day", {0.01, 0.02, 0.04, 0.09}, 1.05},
                {"day_tl", {0.2, 0.81, 3.3, -1}, 2.02},
                {"day_wa", {0, 0, 0.01, 0.01}, -1}}}};
  r.notes = {"a judge still needs the output validator & <checker>"};
  return r;
}

// A problem-sized report: thirty tests, five programs, two growth series.
Report large() {
  Report r = small();
  r.problem = "sample";
  r.tests.clear();
  r.cells.clear();
  r.programs.push_back({"day_borders", Folder::accepted, Verdict::AC, 0, true, false, -1});
  for (auto& p : r.programs) p.worst_cpu = 0;
  for (int t = 0; t < 30; ++t) {
    long long n = 1LL << (t / 2 + 3);
    r.tests.push_back({(t < 2 ? "sample/" : "secret/") + std::to_string(t + 1) + "_n" + std::to_string(n),
                       t < 2 ? "" : "day_gen n=" + std::to_string(n) + " k<n & seed=" + std::to_string(t),
                       n * 9 + t});
    vector<Cell> row;
    for (int p = 0; p < 5; ++p) {
      double cpu = std::round(std::pow(static_cast<double>(n), p == 2 ? 1.6 : 1.0) * (p + 1) * 4e-6 * 100) / 100;
      Cell c{Verdict::AC, cpu};
      if (p == 2 && cpu > 3) c = cpu > 4.5 ? Cell{Verdict::TLE, 4.5, true} : Cell{Verdict::TLE, cpu};
      if (p == 0 && t == 9) c = {Verdict::WA, cpu};
      row.push_back(c);
      r.programs[p].worst_cpu = std::max(r.programs[p].worst_cpu, c.cpu);
    }
    r.cells.push_back(row);
  }
  auto first_bad = [&](int p) {
    for (int t = 0; t < 30; ++t)
      if (r.cells[t][p].verdict != Verdict::AC) return t;
    return -1;
  };
  r.programs[0].failing_test = first_bad(0);
  r.programs[2].failing_test = first_bad(2);
  r.slowest_accepted = std::max({r.programs[1].worst_cpu, r.programs[3].worst_cpu, r.programs[4].worst_cpu});
  r.growth.push_back({"m", {2, 4, 8, 16, 32, 64}, {{"first_main", {0.01, 0.01, 0.03, 0.1, 0.42, 1.7}, 2.01},
                                                   {"first_slower", {0.02, 0.1, 0.8, 6.2, -1, -1}, 2.97}}});
  return r;
}

// ---------------------------------------------------------------- text helpers

vector<string> lines(const string& s) {
  vector<string> v;
  std::istringstream in(s);
  for (string l; std::getline(in, l);) v.push_back(l);
  return v;
}

string squeeze(const string& s) {
  string o;
  for (char c : s)
    if (c != ' ' || (!o.empty() && o.back() != ' ')) o += c;
  while (!o.empty() && o.back() == ' ') o.pop_back();
  return o;
}

const string* line_starting(const vector<string>& ls, const string& head, size_t from = 0) {
  for (size_t i = from; i < ls.size(); ++i)
    if (ls[i].rfind(head + " ", 0) == 0) return &ls[i];
  return nullptr;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The numbers in s: runs of digits, with a decimal part when one follows.
std::set<string> numbers(const string& s) {
  std::set<string> out;
  for (size_t i = 0; i < s.size();) {
    if (!digit(s[i])) {
      ++i;
      continue;
    }
    size_t b = i;
    while (i < s.size() && digit(s[i])) ++i;
    if (i + 1 < s.size() && s[i] == '.' && digit(s[i + 1]))
      for (++i; i < s.size() && digit(s[i]);) ++i;
    out.insert(s.substr(b, i - b));
  }
  return out;
}

// ---------------------------------------------------------------- html helpers

// A small parser for the pages: checks that every element is closed in order
// (void elements excepted), attributes are quoted, text holds no raw '<' or
// '>' and every '&' starts an entity. Collects the text nodes, unescaped, and
// the elements with their attributes.
struct Element {
  string name;
  std::map<string, string> attrs;
  string text;  // the first text node after the start tag
};

string attr(const Element& e, const string& name) {
  auto it = e.attrs.find(name);
  return it == e.attrs.end() ? "" : it->second;
}

// Reads a start tag's inside: name( attribute="value")*( /)?. False when the
// tag has another shape (an unquoted or unclosed attribute, a stray quote).
bool read_tag(const string& tag, Element& e, bool& self_closing) {
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  auto name_char = [&](char c) { return lower(c) || (c >= 'A' && c <= 'Z') || digit(c) || c == '-'; };
  size_t i = 0;
  while (i < tag.size() && (lower(tag[i]) || (i > 0 && digit(tag[i])))) ++i;
  if (i == 0) return false;
  e.name = tag.substr(0, i);
  self_closing = false;
  while (i < tag.size()) {
    size_t blanks = i;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i == tag.size()) return true;
    if (tag[i] == '/') return self_closing = i + 1 == tag.size();
    if (i == blanks) return false;  // attributes are separated by blanks
    size_t b = i;
    while (i < tag.size() && name_char(tag[i])) ++i;
    if (i == b || i + 1 >= tag.size() || tag[i] != '=' || tag[i + 1] != '"') return false;
    size_t close = tag.find('"', i + 2);
    if (close == string::npos) return false;
    string value = tag.substr(i + 2, close - i - 2);
    if (value.find_first_of("<>") != string::npos) return false;
    e.attrs[tag.substr(b, i - b)] = value;
    i = close + 1;
  }
  return true;
}

struct Page {
  string error;  // empty when well-formed
  vector<string> texts;  // text nodes outside style, and outside text class="tick"
  vector<Element> elements;
};

string unescape(const string& s, string& error) {
  const std::map<string, string> known = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"#39", "'"}};
  string o;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<' || s[i] == '>') error = "raw '" + string(1, s[i]) + "' in text near " + s.substr(i, 20);
    if (s[i] != '&') {
      o += s[i];
      continue;
    }
    // &name; or &#digits;
    size_t j = i + 1;
    bool numeric = j < s.size() && s[j] == '#';
    if (numeric) ++j;
    while (j < s.size() && (numeric ? digit(s[j]) : (s[j] >= 'a' && s[j] <= 'z'))) ++j;
    if (j == i + 1 + numeric || j >= s.size() || s[j] != ';') {
      error = "bare '&' in text near " + s.substr(i, 20);
      continue;
    }
    string e = s.substr(i + 1, j - i - 1);
    o += known.count(e) ? known.at(e) : "?";
    i = j;
  }
  return o;
}

Page parse(const string& html) {
  static const std::set<string> void_elements = {"area", "base", "br", "col", "embed", "hr", "img",
                                                 "input", "link", "meta", "source", "track", "wbr"};
  Page pg;
  auto fail = [&](const string& e) {
    if (pg.error.empty()) pg.error = e;
  };
  if (html.rfind("<!DOCTYPE html>", 0) != 0) fail("no <!DOCTYPE html> at the start");
  vector<std::pair<string, bool>> open;  // name, inside a tick label
  size_t i = html.find('>') + 1;
  while (i < html.size() && pg.error.empty()) {
    size_t lt = html.find('<', i);
    string text = html.substr(i, lt == string::npos ? string::npos : lt - i);
    string plain = unescape(text, pg.error);
    bool tick = !open.empty() && open.back().second;
    if (plain.find_first_not_of(" \n\t") != string::npos) {
      if (open.empty()) fail("text outside the document: " + plain);
      if (!tick) pg.texts.push_back(plain);
      if (!pg.elements.empty() && pg.elements.back().text.empty()) pg.elements.back().text = plain;
    }
    if (lt == string::npos) break;
    if (html.compare(lt, 4, "<!--") == 0) {
      size_t e = html.find("-->", lt);
      if (e == string::npos) fail("unclosed comment");
      i = e + 3;
      continue;
    }
    size_t gt = html.find('>', lt);
    if (gt == string::npos) {
      fail("unclosed tag");
      break;
    }
    string tag = html.substr(lt + 1, gt - lt - 1);
    i = gt + 1;
    if (!tag.empty() && tag[0] == '/') {
      string name = tag.substr(1);
      if (open.empty() || open.back().first != name)
        fail("</" + name + "> closes <" + (open.empty() ? string("nothing") : open.back().first) + ">");
      else
        open.pop_back();
      continue;
    }
    Element el;
    bool self_closing;
    if (!read_tag(tag, el, self_closing)) {
      fail("malformed tag <" + tag + ">");
      break;
    }
    string name = el.name;
    bool tick_label = attr(el, "class") == "tick";
    pg.elements.push_back(el);
    if (name == "style" || name == "script") {
      size_t e = html.find("</" + name + ">", i);
      if (e == string::npos) fail("unclosed <" + name + ">");
      i = e + name.size() + 3;
      continue;
    }
    if (self_closing || void_elements.count(name)) continue;
    open.push_back({name, (!open.empty() && open.back().second) || tick_label});
  }
  if (pg.error.empty() && !open.empty()) fail("<" + open.back().first + "> never closed");
  return pg;
}

bool has_text(const Page& pg, const string& s) {
  for (auto& t : pg.texts)
    if (t == s) return true;
  return false;
}

bool has_class(const Element& e, const string& cls) {
  std::istringstream in(attr(e, "class"));
  for (string c; in >> c;)
    if (c == cls) return true;
  return false;
}

vector<Element> cells_of(const Page& pg) {
  vector<Element> v;
  for (auto& e : pg.elements)
    if (e.name == "td" && has_class(e, "c")) v.push_back(e);
  return v;
}

// ---------------------------------------------------------------- ok()

TEST(Report, OkNeedsEveryProgramToMatchAndNoErrors) {
  struct Case {
    const char* what;
    void (*change)(Report&);
    bool ok;
  } cases[] = {
      {"as judged", [](Report&) {}, true},
      {"a program outside its folder", [](Report& r) { r.programs[2].matches = false; }, false},
      {"an error", [](Report& r) { r.errors = {"day_tl: no input is slow"}; }, false},
      {"both", [](Report& r) { r.programs[0].matches = false, r.errors = {"x"}; }, false},
      {"no programs", [](Report& r) { r.programs.clear(); }, true},
      {"no programs but an error", [](Report& r) { r.programs.clear(), r.errors = {"x"}; }, false},
  };
  for (auto& c : cases) {
    Report r = small();
    c.change(r);
    EXPECT_EQ(r.ok(), c.ok) << c.what;
  }
}

// ---------------------------------------------------------------- text

TEST(Report, FormattedNumbers) {
  EXPECT_EQ(pkg::seconds_text(0.126), "0.13");
  EXPECT_EQ(pkg::seconds_text(0.004), "0.00");
  EXPECT_EQ(pkg::seconds_text(3), "3.00");
  EXPECT_EQ(pkg::cell_text({Verdict::AC, 0.12}), "AC 0.12");
  EXPECT_EQ(pkg::cell_text({Verdict::TLE, 4.5, true}), "TLE >4.50");
  EXPECT_EQ(pkg::cell_text({Verdict::TLE, 3.4}), "TLE 3.40");
  EXPECT_EQ(pkg::exponent_text(1.976), "1.98");
  EXPECT_EQ(pkg::exponent_text(-1), "-");
  EXPECT_EQ(pkg::factor_text(2), "2");
  EXPECT_EQ(pkg::factor_text(1.5), "1.5");
  EXPECT_EQ(pkg::cutoff_text(small()), "4.50");
}

TEST(Report, TextHeaderAndMatrix) {
  Report r = small();
  string text = pkg::report_text(r);
  vector<string> ls = lines(text);
  ASSERT_FALSE(ls.empty());
  EXPECT_EQ(ls[0],
            "day: time limit 3 s (multiplier 2, safety margin 1.5, cut-off 4.50 s), slowest accepted "
            "run 2.10 s, 4 tests, 4 programs");

  // Columns grouped by folder, each group in the order of the programs.
  const string* head = line_starting(ls, "test");
  ASSERT_TRUE(head) << text;
  vector<string> order = {"day", "day_ranges", "day_wa", "day_tl"};
  vector<size_t> column;
  for (auto& name : order) {
    size_t at = head->find(" " + name + " ");
    ASSERT_NE(at, string::npos) << name << " in " << *head;
    column.push_back(at + 1);
  }
  for (size_t k = 1; k < column.size(); ++k) EXPECT_LT(column[k - 1], column[k]) << *head;
  EXPECT_LT(head->find("desc"), string::npos);
  const string* folders = nullptr;
  for (size_t i = 0; i + 1 < ls.size(); ++i)
    if (&ls[i + 1] == head) folders = &ls[i];
  ASSERT_TRUE(folders);
  EXPECT_EQ(folders->find("accepted"), column[0]) << *folders;
  EXPECT_EQ(folders->find("wrong_answer"), column[2]) << *folders;
  EXPECT_EQ(folders->find("time_limit_exceeded"), column[3]) << *folders;

  // Each cell under its program's name, with the failing tests starred.
  vector<int> program_of = {1, 3, 0, 2};  // column -> index in r.programs
  int stars = 0;
  for (size_t t = 0; t < r.tests.size(); ++t) {
    const string* row = line_starting(ls, r.tests[t].name);
    ASSERT_TRUE(row) << r.tests[t].name;
    EXPECT_NE(row->find(" " + std::to_string(r.tests[t].bytes) + " "), string::npos) << *row;
    if (!r.tests[t].desc.empty()) {
      EXPECT_NE(row->find(r.tests[t].desc), string::npos) << *row;
    }
    for (size_t k = 0; k < order.size(); ++k) {
      int p = program_of[k];
      string want = pkg::cell_text(r.cells[t][p]) + (r.programs[p].failing_test == static_cast<int>(t) ? "*" : "");
      EXPECT_EQ(row->substr(column[k], want.size() + 1), want + " ") << order[k] << " on " << *row;
    }
    for (char c : *row) stars += c == '*';
  }
  EXPECT_EQ(stars, 2);
  EXPECT_NE(text.find("WA 0.02*"), string::npos);
  EXPECT_NE(text.find("TLE 3.40*"), string::npos);
  EXPECT_NE(text.find("TLE >4.50 "), string::npos);
  EXPECT_NE(text.find("RTE 0.01"), string::npos);
}

TEST(Report, TextProgramsGrowthNotesErrors) {
  Report r = small();
  r.programs[0].matches = false;
  r.errors = {"day_wa: passes every test", "kaleidoscopic: no reference"};
  string text = pkg::report_text(r);
  vector<string> ls = lines(text);

  const string* prog = line_starting(ls, "program");
  ASSERT_TRUE(prog) << text;
  size_t from = prog - ls.data();
  struct Want {
    const char* name;
    const char* line;
  } want[] = {
      {"day_wa", "day_wa wrong_answer WA 0.02 1.6 DOES NOT match"},
      {"day", "day accepted AC 0.71 23.7 matches its folder"},
      {"day_tl", "day_tl time_limit_exceeded TLE >4.50 10.0 matches its folder, sensitive to the time limit"},
      {"day_ranges", "day_ranges accepted AC 2.10 37.0 matches its folder"},
  };
  for (auto& w : want) {
    const string* l = line_starting(ls, w.name, from);
    ASSERT_TRUE(l) << w.name;
    EXPECT_EQ(squeeze(*l), w.line);
  }

  size_t g = 0;
  while (g < ls.size() && ls[g].rfind("growth:", 0) != 0) ++g;
  ASSERT_LT(g, ls.size()) << text;
  EXPECT_EQ(squeeze(ls[g + 1]), "n 1000 2000 4000 8000 exponent");
  EXPECT_EQ(squeeze(*line_starting(ls, "day", g)), "day 0.01 0.02 0.04 0.09 1.05");
  EXPECT_EQ(squeeze(*line_starting(ls, "day_tl", g)), "day_tl 0.20 0.81 3.30 cut 2.02");
  EXPECT_EQ(squeeze(*line_starting(ls, "day_wa", g)), "day_wa 0.00 0.00 0.01 0.01 -");

  EXPECT_NE(text.find("\na judge still needs the output validator & <checker>\n"), string::npos);
  EXPECT_NE(text.find("\nBROKEN: day_wa: passes every test\nBROKEN: kaleidoscopic: no reference\n"), string::npos);
  EXPECT_EQ(ls.back(), "day: NOT OK (3 of 4 programs match their folders, 2 broken)");
  EXPECT_EQ(lines(pkg::report_text(small())).back(), "day: OK (4 of 4 programs match their folders)");
}

// A warning is the lower level of Faults: kept apart from the faults (which
// alone fail a problem), joined with them in order, and shown and counted in
// the report while the problem holds.
TEST(Report, WarningsAreShownAndCountedAndTheProblemHolds) {
  pkg::Faults f, more;
  f.warn("first warning");
  EXPECT_TRUE(f.empty());
  more.warn("second warning");
  more.add("a fault");
  f.add(more);
  EXPECT_EQ(f.lines(), vector<string>{"a fault"});
  EXPECT_EQ(f.warnings(), (vector<string>{"first warning", "second warning"}));
  EXPECT_EQ(pkg::Faults(f).warnings(), f.warnings());

  Report r = small();
  r.warnings = f.warnings();
  EXPECT_TRUE(r.ok());
  string text = pkg::report_text(r);
  EXPECT_NE(text.find("\nWARNING: first warning\nWARNING: second warning\n"), string::npos) << text;
  EXPECT_EQ(lines(text).back(), "day: OK (4 of 4 programs match their folders, 2 warnings)");
  r.warnings.pop_back();
  r.errors = {"a fault"};
  text = pkg::report_text(r);
  EXPECT_LT(text.find("WARNING: first warning\n"), text.find("BROKEN: a fault\n")) << text;
  EXPECT_EQ(lines(text).back(), "day: NOT OK (4 of 4 programs match their folders, 1 broken, 1 warning)");
  string page = pkg::report_html(r);
  EXPECT_NE(page.find("<h2 id=\"warnings\">Warnings</h2>\n<ul>\n<li>WARNING: first warning</li>\n</ul>"), string::npos);
  EXPECT_EQ(pkg::report_text(small()).find("WARNING"), string::npos);
}

// ---------------------------------------------------------------- html

TEST(Report, TheCheckerRejectsMalformedPages) {
  const string ok = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>a<b</style></head>"
                    "<body><p class=\"x\">a &amp; b<br></p><svg><line x1=\"1\"/></svg></body></html>";
  EXPECT_EQ(parse(ok).error, "");
  const char* bad[] = {
      "<html><body></body></html>",                                    // no doctype
      "<!DOCTYPE html><html><body><p></body></html>",                  // p never closed
      "<!DOCTYPE html><html><body><b><i></b></i></body></html>",       // crossed
      "<!DOCTYPE html><html><body><p class=x></p></body></html>",      // unquoted attribute
      "<!DOCTYPE html><html><body>a < b</body></html>",                // raw <
      "<!DOCTYPE html><html><body>a > b</body></html>",                // raw >
      "<!DOCTYPE html><html><body>a & b</body></html>",                // bare &
      "<!DOCTYPE html><html><body></body></html></html>",              // extra close
      "<!DOCTYPE html><html><body><p title=\"a\"b\"></p></body></html>",  // stray quote
  };
  for (auto* b : bad) EXPECT_NE(parse(b).error, "") << b;
}

TEST(Report, PagesAreWellFormedAndSelfContained) {
  for (const Report& r : {small(), large()}) {
    string html = pkg::report_html(r);
    Page pg = parse(html);
    EXPECT_EQ(pg.error, "") << r.problem;
    string index = pkg::index_html({r, small()});
    EXPECT_EQ(parse(index).error, "") << r.problem;
    for (const string& page : {html, index}) {
      EXPECT_EQ(page.find("http"), string::npos);
      EXPECT_EQ(page.find("src="), string::npos);
      EXPECT_EQ(page.find("<script"), string::npos);
      EXPECT_EQ(page.find("<link"), string::npos);
      EXPECT_EQ(page.find("url("), string::npos);
      EXPECT_EQ(page.find("@import"), string::npos);
    }
  }
  if (const char* dir = std::getenv("PKG_REPORT_SAMPLE")) {
    Report r = large();
    Report bad = small();
    bad.problem = "first";
    bad.programs[0].matches = false;
    bad.errors = {"day_wa: passes every test"};
    // Laid out as the packages are: <dir>/index.html, <dir>/<problem>/report.*.
    for (const Report& x : {r, bad}) {
      std::filesystem::create_directories(string(dir) + "/" + x.problem);
      std::ofstream(string(dir) + "/" + x.problem + "/report.txt") << pkg::report_text(x);
      std::ofstream(string(dir) + "/" + x.problem + "/report.html") << pkg::report_html(x);
    }
    std::ofstream(string(dir) + "/index.html") << pkg::index_html({r, bad});
  }
}

// A package without an accepted program (quarn, cleanup) has tests but no
// time limit and no verdicts: the pages say so and stay well-formed, and no
// "0 s" limit is shown anywhere.
TEST(Report, NothingJudgedHasNoTimeLimit) {
  Report r;
  r.problem = "quarn";
  r.tests = {{"secret/01_random_small", "small n, a and b; quarn_gen seed=1", 8}};
  r.notes = {"a judge still needs: an accepted submission"};
  string text = pkg::report_text(r), html = pkg::report_html(r), index = pkg::index_html({r});
  EXPECT_NE(text.find("time limit none"), string::npos) << text;
  EXPECT_NE(text.find("secret/01_random_small"), string::npos) << text;
  for (const string& page : {html, index}) {
    Page pg = parse(page);
    EXPECT_EQ(pg.error, "");
    EXPECT_TRUE(has_text(pg, "none")) << page;
  }
  for (const string& s : {text, html, index}) EXPECT_EQ(s.find("0 s"), string::npos) << s;
}

TEST(Report, PageShowsEveryTestProgramThresholdAndFailure) {
  Report r = small();
  string html = pkg::report_html(r);
  Page pg = parse(html);
  ASSERT_EQ(pg.error, "");

  for (auto& p : r.programs) EXPECT_TRUE(has_text(pg, p.name)) << p.name;
  for (auto& f : {"accepted", "wrong_answer", "time_limit_exceeded"}) EXPECT_TRUE(has_text(pg, f)) << f;
  for (auto& t : r.tests) {
    EXPECT_TRUE(has_text(pg, t.name)) << t.name;
    if (t.desc.empty()) continue;
    EXPECT_TRUE(has_text(pg, t.desc)) << t.desc;
    EXPECT_EQ(html.find(t.desc), string::npos) << "unescaped: " << t.desc;
  }
  EXPECT_TRUE(has_text(pg, "a judge still needs the output validator & <checker>"));

  // The thresholds in the legend and in the chart.
  EXPECT_TRUE(has_text(pg, "3 s"));
  EXPECT_TRUE(has_text(pg, "4.50 s"));
  EXPECT_TRUE(has_text(pg, "time limit 3 s"));
  EXPECT_TRUE(has_text(pg, "cut-off 4.50 s"));
  EXPECT_NE(html.find("stroke-dasharray"), string::npos);

  // Cells in column order with the text's strings, coloured by verdict.
  vector<Element> cells = cells_of(pg);
  ASSERT_EQ(cells.size(), 16u);
  vector<int> program_of = {1, 3, 0, 2};
  int fails = 0;
  for (size_t t = 0; t < 4; ++t)
    for (size_t k = 0; k < 4; ++k) {
      const Element& e = cells[t * 4 + k];
      int p = program_of[k];
      bool failing = r.programs[p].failing_test == static_cast<int>(t);
      EXPECT_EQ(e.text, pkg::cell_text(r.cells[t][p]) + (failing ? "*" : ""));
      EXPECT_EQ(has_class(e, "fail"), failing) << e.text;
      fails += failing;
      Verdict v = r.cells[t][p].verdict;
      const char* colour = v == Verdict::WA ? "wa" : v == Verdict::TLE ? "tle" : v == Verdict::RTE ? "rte" : nullptr;
      if (colour) {
        EXPECT_TRUE(has_class(e, colour)) << e.text;
      }
      EXPECT_EQ(has_class(e, "cut"), r.cells[t][p].cut) << e.text;
    }
  EXPECT_EQ(fails, 2);
  // Within AC the shade warms with the share of the limit: 0.71 of 3 s is
  // cool, 2.10 of 3 s is past half.
  const Element& cool = cells[3 * 4 + 0];
  const Element& warm = cells[3 * 4 + 1];
  ASSERT_EQ(cool.text, "AC 0.71");
  ASSERT_EQ(warm.text, "AC 2.10");
  EXPECT_TRUE(has_class(cool, "ac0"));
  EXPECT_TRUE(has_class(warm, "ac2") || has_class(warm, "ac3"));

  // The summary says what the text says.
  for (auto& s : {"matches its folder", "sensitive to the time limit", ">4.50"}) EXPECT_TRUE(has_text(pg, s)) << s;
}

TEST(Report, PageNumbersAreTheTextNumbers) {
  for (Report r : {small(), large()}) {
    r.programs[0].matches = false;
    r.errors = {"day_wa: 12 of 30 tests pass"};
    std::set<string> text = numbers(pkg::report_text(r));
    Page pg = parse(pkg::report_html(r));
    ASSERT_EQ(pg.error, "");
    for (auto& t : pg.texts)
      for (auto& n : numbers(t)) EXPECT_TRUE(text.count(n)) << r.problem << ": " << n << " in \"" << t << "\"";
  }
}

// Points of the polyline with the given stroke, in order.
vector<std::pair<double, double>> polyline(const Page& pg, int k) {
  vector<std::pair<double, double>> v;
  int seen = 0;
  for (auto& e : pg.elements) {
    if (e.name != "polyline" || seen++ != k) continue;
    std::istringstream in(attr(e, "points"));
    for (string pt; in >> pt;) {
      size_t c = pt.find(',');
      v.push_back({std::stod(pt.substr(0, c)), std::stod(pt.substr(c + 1))});
    }
  }
  return v;
}

TEST(Report, GrowthChartIsLogLog) {
  Report r = small();
  Page pg = parse(pkg::report_html(r));
  ASSERT_EQ(pg.error, "");
  int lines = 0, triangles = 0;
  for (auto& e : pg.elements) lines += e.name == "polyline", triangles += e.name == "polygon";
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(triangles, 1);  // day_tl's cut run
  for (auto& s : {"day (exponent 1.05)", "day_tl (exponent 2.02)", "day_wa (exponent -)"})
    EXPECT_TRUE(has_text(pg, s)) << s;
  for (auto& s : {"1000", "2000", "4000", "8000"}) EXPECT_TRUE(has_text(pg, s)) << s;

  // day_tl: 0.20, 0.81, 3.30 at doubling sizes. On log-log axes doubling
  // sizes are evenly spaced and each fourfold time rises by the same height.
  auto pts = polyline(pg, 1);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts[1].first - pts[0].first, pts[2].first - pts[1].first, 0.2);
  double rise1 = pts[0].second - pts[1].second, rise2 = pts[1].second - pts[2].second;
  EXPECT_GT(rise1, 0);
  EXPECT_NEAR(rise1 / rise2, std::log(0.81 / 0.2) / std::log(3.3 / 0.81), 0.02);
  // day: 0.01 to 0.09 rises less than day_tl's 0.20 to 3.30 over the same sizes.
  auto day = polyline(pg, 0);
  ASSERT_EQ(day.size(), 4u);
  EXPECT_LT(day[0].second - day[2].second, pts[0].second - pts[2].second);

  // No growth: no chart.
  r.growth.clear();
  Page none = parse(pkg::report_html(r));
  EXPECT_EQ(none.error, "");
  for (auto& e : none.elements) EXPECT_NE(e.name, "svg");
}

TEST(Report, IndexLinksEveryProblem) {
  Report day = small();
  Report first = small();
  first.problem = "first";
  first.time_limit = 2;
  first.tests.pop_back();
  first.programs[2].matches = false;
  Report odd = small();
  odd.problem = "a&b";
  odd.errors = {"a_main.cpp:3:5: error: 'x' < \"y\" & z\n    3 |   x", "second"};
  string html = pkg::index_html({day, first, odd});
  Page pg = parse(html);
  ASSERT_EQ(pg.error, "");
  EXPECT_NE(html.find("<a href=\"day/report.html\">day</a>"), string::npos);
  EXPECT_NE(html.find("<a href=\"first/report.html\">first</a>"), string::npos);
  EXPECT_NE(html.find("<a href=\"a&amp;b/report.html\">a&amp;b</a>"), string::npos);
  // One row per problem: name, time limit, tests, matching / total, status.
  vector<vector<string>> rows;
  for (auto& e : pg.elements) {
    if (e.name == "tr") rows.emplace_back();
    else if ((e.name == "td" || e.name == "a" || e.name == "span") && !e.text.empty()) rows.back().push_back(e.text);
  }
  ASSERT_EQ(rows.size(), 4u);  // the head and three problems
  EXPECT_EQ(rows[1], (vector<string>{"day", "3 s", "4", "4 / 4", "OK"}));
  // A NOT OK row says why: the first error on one line and how many more,
  // else the program outside its folder.
  EXPECT_EQ(rows[2], (vector<string>{"first", "2 s", "3", "3 / 4", "NOT OK",
                                     "day_tl (time_limit_exceeded) gets TLE, not its folder's verdict"}));
  EXPECT_EQ(rows[3], (vector<string>{"a&b", "3 s", "4", "4 / 4", "NOT OK",
                                     "a_main.cpp:3:5: error: 'x' < \"y\" & z 3 | x (and 1 more)"}));
  EXPECT_NE(html.find("error: &#39;x&#39; &lt; &quot;y&quot; &amp; z"), string::npos) << html;
}

// ---------------------------------------------------------------- why NOT OK

TEST(Report, BrokenTextIsTheFirstReasonShortened) {
  const string word(300, 'w');
  const string umlauts = [] {
    string s;
    for (int i = 0; i < 150; ++i) s += "\xc3\xa4";  // ä, two bytes each
    return s;
  }();
  string long_error;
  for (int i = 0; i < 70; ++i) long_error += "word" + std::to_string(i) + " ";
  struct Case {
    const char* what;
    vector<string> errors;
    bool mismatch;  // a program outside its folder
    string want;    // "" = the report is OK
  } cases[] = {
      {"OK", {}, false, ""},
      {"one error", {"day_wa: passes every test"}, false, "day_wa: passes every test"},
      {"three errors", {"first", "second", "third"}, false, "first (and 2 more)"},
      {"a compiler's lines on one line",
       {"a.cpp does not compile: a.cpp: In function 'int main()':\na.cpp:3:5: error: 'x' was not declared\n"
        "    3 |   x;\n      |   ^"},
       false, "a.cpp does not compile: a.cpp: In function 'int main()': a.cpp:3:5: error: 'x' was not declared 3 | x; | ^"},
      {"only a program outside its folder", {}, true, "day (accepted) gets AC, not its folder's verdict"},
      {"an error before a program outside its folder", {"no answers"}, true, "no answers"},
  };
  for (auto& c : cases) {
    Report r = small();
    r.errors = c.errors;
    r.programs[1].matches = !c.mismatch;
    EXPECT_EQ(pkg::broken_text(r), c.want) << c.what;
    string text = pkg::report_text(r);
    Page pg = parse(pkg::report_html(r));
    ASSERT_EQ(pg.error, "") << c.what;
    if (c.want.empty()) {
      EXPECT_EQ(text.find("\nbroken: "), string::npos) << c.what;
      continue;
    }
    // In the text's and the page's head, before the matrix.
    size_t head = text.find("\nbroken: " + c.want + "\n");
    EXPECT_NE(head, string::npos) << c.what << "\n" << text;
    EXPECT_LT(head, text.find("\ntest "));
    bool on_page = false;
    for (auto& e : pg.elements)
      if (e.name == "p" && has_class(e, "bad")) on_page = on_page || e.text == "broken: " + c.want + " ";
    EXPECT_TRUE(on_page) << c.what;
  }

  // Long reasons are cut at a blank, or inside a long word between whole
  // UTF-8 characters.
  struct Long {
    const char* what;
    string error, want;
  } longs[] = {
      {"words", long_error, long_error.substr(0, long_error.rfind(' ', 240)) + " ..."},
      {"one word", word, word.substr(0, 240) + " ..."},
      {"two-byte characters", "x" + umlauts, "x" + umlauts.substr(0, 238) + " ..."},
  };
  for (auto& l : longs) {
    Report r = small();
    r.errors = {l.error, "another"};
    EXPECT_EQ(pkg::broken_text(r), l.want + " (and 1 more)") << l.what;
  }
}

// ---------------------------------------------------------------- colours

// The background colour the page's style gives an element: of the rules
// whose class selectors all match (".tle", ".tle.cut"), the one naming the
// most classes.
string background(const string& html, const Element& e) {
  size_t from = html.find("<style>"), to = html.find("</style>");
  string style = html.substr(from, to - from), colour;
  size_t best = 0;
  for (size_t at = 0, open; (open = style.find('{', at)) != string::npos; at = style.find('}', open) + 1) {
    string selectors = style.substr(at, open - at), body = style.substr(open + 1, style.find('}', open) - open - 1);
    size_t bg = body.find("background:");
    if (bg == string::npos) continue;
    string value = body.substr(bg + 11, body.find(';', bg) - bg - 11);
    std::istringstream list(selectors);
    for (string sel; std::getline(list, sel, ',');) {
      sel.erase(0, sel.find_first_not_of(" \n"));
      vector<string> classes;
      for (size_t d = 0; d < sel.size(); d = sel.find('.', d + 1)) {
        if (sel[d] != '.') break;
        classes.push_back(sel.substr(d + 1, sel.find('.', d + 1) - d - 1));
      }
      bool all = true;
      for (auto& c : classes) all = all && has_class(e, c);
      if (all && classes.size() > best) best = classes.size(), colour = value;
    }
  }
  return colour;
}

TEST(Report, EveryVerdictHasItsOwnColourAndLegend) {
  const vector<std::pair<string, Cell>> kinds = {
      {"AC", {Verdict::AC, 0.1}},   {"WA", {Verdict::WA, 0.1}},   {"TLE", {Verdict::TLE, 3.5}}, {"TLE >", {Verdict::TLE, 4.5, true}},
      {"RTE", {Verdict::RTE, 0.1}}, {"MLE", {Verdict::MLE, 0.1}}, {"OLE", {Verdict::OLE, 0.1}}, {"CE", {Verdict::CE, 0}},
      {"-", {Verdict::none, 0}},
  };
  Report r = small();
  r.tests = {{"secret/01", "", 10}};
  r.programs.clear();
  r.cells = {{}};
  for (auto& [name, c] : kinds) {
    r.programs.push_back({"p" + std::to_string(r.programs.size()), Folder::accepted, c.verdict, c.cpu, true, false, -1});
    r.cells[0].push_back(c);
  }
  string html = pkg::report_html(r);
  Page pg = parse(html);
  ASSERT_EQ(pg.error, "");
  vector<Element> cells = cells_of(pg);
  ASSERT_EQ(cells.size(), kinds.size());
  std::map<string, string> colour_of;  // verdict -> colour
  for (size_t k = 0; k < kinds.size(); ++k) {
    string colour = background(html, cells[k]);
    EXPECT_FALSE(colour.empty()) << kinds[k].first << ": no colour";
    for (auto& [name, other] : colour_of) EXPECT_NE(colour, other) << kinds[k].first << " and " << name;
    colour_of[kinds[k].first] = colour;
  }
  // Nothing ran: no time shown.
  EXPECT_EQ(cells[7].text, "CE");
  EXPECT_EQ(cells[8].text, "-");

  // The legend: a swatch of each verdict's colour, named by the verdict;
  // the shades of AC besides.
  std::map<string, string> legend;  // colour -> label
  for (auto& e : pg.elements)
    if (e.name == "span" && has_class(e, "sw")) legend[background(html, e)] = e.text;
  for (auto& [name, colour] : colour_of) {
    ASSERT_TRUE(legend.count(colour)) << name << " has no swatch";
    string label = legend[colour];
    EXPECT_EQ(label.substr(0, label.find(',')), name == "TLE >" ? "TLE" : name) << label;
    if (name == "TLE >") {
      EXPECT_NE(label.find("cut off"), string::npos) << label;
    }
  }
  EXPECT_EQ(legend.size(), colour_of.size() + 3);  // and ac1..ac3, each a colour of its own

  // The text's legend names every verdict, as do pages without a limit.
  vector<string> ls = lines(pkg::report_text(r));
  const string* text_legend = nullptr;
  for (auto& l : ls)
    if (l.rfind("verdicts: ", 0) == 0) text_legend = &l;
  ASSERT_TRUE(text_legend);
  for (auto& [name, c] : kinds)
    EXPECT_NE(text_legend->find(" " + c.verdict + " "), string::npos) << c.verdict << " in " << *text_legend;
  r.time_limit = 0;
  Page unjudged = parse(pkg::report_html(r));
  int swatches = 0;
  for (auto& e : unjudged.elements) swatches += e.name == "span" && has_class(e, "sw");
  EXPECT_EQ(swatches, static_cast<int>(legend.size()));
}

// ---------------------------------------------------------------- partial packages

// quarn as the check writes it: tests and wrong submissions, nothing judged,
// and a list of what a judge still needs.
Report partial() {
  Report r;
  r.problem = "quarn";
  r.tests = {{"secret/01_random_small", "small n, a and b; quarn_gen seed=1", 8}};
  r.missing = {"an accepted submission", "answer files", "an input validator"};
  r.statement_note = "no statement PDF: the package has no statement";
  return r;
}

TEST(Report, StatusIsOkPartialOrNotOk) {
  struct Case {
    const char* what;
    Report r;
    bool ok;
    const char* status;
  } cases[] = {
      {"complete", small(), true, "OK"},
      {"partial", partial(), true, "partial"},
      {"partial and broken", [] { Report r = partial(); r.errors = {"x"}; return r; }(), false, "NOT OK"},
      {"complete and broken", [] { Report r = small(); r.programs[1].matches = false; return r; }(), false, "NOT OK"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.r.ok(), c.ok) << c.what;  // ok() is about errors: a partial package exits 0
    EXPECT_EQ(pkg::status_text(c.r), c.status) << c.what;
  }
  EXPECT_EQ(pkg::missing_text(small()), "");
  EXPECT_EQ(pkg::missing_text(partial()),
            "a judge still needs: an accepted submission, answer files and an input validator");
  Report one = partial();
  one.missing = {"a statement"};
  EXPECT_EQ(pkg::missing_text(one), "a judge still needs: a statement");
}

TEST(Report, PartialPackageSaysSoEverywhere) {
  Report r = partial();
  string text = pkg::report_text(r);
  vector<string> ls = lines(text);
  EXPECT_NE(text.find("\npartial package, a judge still needs: an accepted submission, answer files and an "
                      "input validator\n"),
            string::npos)
      << text;
  EXPECT_EQ(ls.back(), "quarn: partial (0 of 0 programs match their folders; a judge still needs: an accepted "
                       "submission, answer files and an input validator)");
  EXPECT_EQ(text.find("OK"), string::npos) << text;  // neither "OK" nor "NOT OK"
  EXPECT_EQ(text.find("BROKEN"), string::npos) << text;

  Page pg = parse(pkg::report_html(r));
  ASSERT_EQ(pg.error, "");
  bool heading = false;
  for (auto& e : pg.elements)
    if (e.name == "span" && has_class(e, "partial")) heading = heading || e.text == "partial";
  EXPECT_TRUE(heading);
  for (auto& m : r.missing) EXPECT_TRUE(has_text(pg, m)) << m;
  for (auto& t : pg.texts) {
    EXPECT_NE(t, "OK");
    EXPECT_NE(t, "NOT OK");
  }

  Page index = parse(pkg::index_html({small(), r}));
  ASSERT_EQ(index.error, "");
  vector<vector<string>> rows;
  for (auto& e : index.elements) {
    if (e.name == "tr") rows.emplace_back();
    else if ((e.name == "td" || e.name == "a" || e.name == "span") && !e.text.empty()) rows.back().push_back(e.text);
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][4], "OK");
  EXPECT_EQ(rows[2], (vector<string>{"quarn", "none", "1", "0 / 0", "partial", pkg::missing_text(r),
                                     "no statement PDF: the package has no statement"}));
}

// ---------------------------------------------------------------- statement PDFs

TEST(Report, StatementPdfIsLinkedOrItsAbsenceNoted) {
  Report r = small();
  r.statement_pdf = "day.pdf";
  string text = pkg::report_text(r);
  EXPECT_EQ(lines(text)[1], "statement: day.pdf");
  // The page sits in day/, the PDF beside that folder.
  string html = pkg::report_html(r), index = pkg::index_html({r});
  EXPECT_EQ(parse(html).error, "");
  EXPECT_NE(html.find("<a href=\"../day.pdf\">day.pdf</a>"), string::npos);
  EXPECT_NE(index.find("<a href=\"day.pdf\">day.pdf</a>"), string::npos);

  r.statement_pdf = "";
  r.statement_note = "no statement PDF: pdflatex is not on PATH";
  text = pkg::report_text(r);
  EXPECT_EQ(lines(text)[1], r.statement_note);
  Page pg = parse(pkg::report_html(r));
  EXPECT_EQ(pg.error, "");
  EXPECT_TRUE(has_text(pg, r.statement_note));
  EXPECT_EQ(pkg::report_html(r).find(".pdf\""), string::npos);
  EXPECT_TRUE(has_text(parse(pkg::index_html({r})), r.statement_note));

  // Neither known: no statement line at all.
  EXPECT_EQ(lines(pkg::report_text(small()))[1], "");
}

// ---------------------------------------------------------------- exponential growth

// kaleidoscopic: search time doubles per layer, layers step by 2, so times
// quadruple per column; the sizes are not evenly spaced on purpose.
Report exponential() {
  Report r = small();
  r.problem = "kaleidoscopic";
  r.growth = {{"layers",
               {12, 14, 16, 22},
               {{"kaleidoscopic_main", {0.01, 0.01, 0.02, 0.02}, -1},
                {"kaleidoscopic_bt", {0.05, 0.2, 0.8, -1}, 1.98}},
               true}};
  return r;
}

TEST(Report, ExponentialGrowthIsAFactorPerStep) {
  Report r = exponential();
  string text = pkg::report_text(r);
  vector<string> ls = lines(text);
  size_t g = 0;
  while (g < ls.size() && ls[g].rfind("growth:", 0) != 0) ++g;
  ASSERT_LT(g, ls.size()) << text;
  EXPECT_EQ(ls[g], "growth: CPU seconds against layers, a factor per layer (cut = cut off or not run)");
  EXPECT_EQ(squeeze(ls[g + 1]), "layers 12 14 16 22 per layer");
  EXPECT_EQ(squeeze(*line_starting(ls, "kaleidoscopic_bt", g)), "kaleidoscopic_bt 0.05 0.20 0.80 cut x1.98");
  EXPECT_EQ(squeeze(*line_starting(ls, "kaleidoscopic_main", g)), "kaleidoscopic_main 0.01 0.01 0.02 0.02 -");
  EXPECT_EQ(text.find("exponent"), string::npos) << text;

  EXPECT_EQ(pkg::growth_factor_text(1.976), "x1.98");
  EXPECT_EQ(pkg::growth_factor_text(-1), "-");
  EXPECT_EQ(pkg::fit_text(r.growth[0], 1.976), "x1.98 per layer");
  EXPECT_EQ(pkg::fit_text(small().growth[0], 1.976), "exponent 1.98");

  Page pg = parse(pkg::report_html(r));
  ASSERT_EQ(pg.error, "");
  EXPECT_TRUE(has_text(pg, "kaleidoscopic_bt (x1.98 per layer)"));
  EXPECT_TRUE(has_text(pg, "layers (linear scale)"));
  EXPECT_TRUE(has_text(pg, "CPU seconds (log scale)"));
  EXPECT_TRUE(has_text(pg, "per layer"));  // the table's head
  EXPECT_TRUE(has_text(pg, "x1.98"));
}

TEST(Report, ExponentialChartHasALinearSizeAxis) {
  // Size gaps 2, 2, 6: on a linear axis the x gaps are in that ratio; a
  // fourfold time rises the same height each column (log time).
  Page pg = parse(pkg::report_html(exponential()));
  ASSERT_EQ(pg.error, "");
  auto main = polyline(pg, 0), bt = polyline(pg, 1);
  ASSERT_EQ(main.size(), 4u);
  ASSERT_EQ(bt.size(), 3u);
  double gap1 = main[1].first - main[0].first, gap3 = main[3].first - main[2].first;
  EXPECT_GT(gap1, 0);
  EXPECT_NEAR(main[2].first - main[1].first, gap1, 0.2);
  EXPECT_NEAR(gap3 / gap1, 3.0, 0.02);
  double rise1 = bt[0].second - bt[1].second, rise2 = bt[1].second - bt[2].second;
  EXPECT_GT(rise1, 0);
  EXPECT_NEAR(rise1, rise2, 0.2);

  // The same series as a power law: log sizes, so the last gap is not 3x.
  Report power = exponential();
  power.growth[0].exponential = false;
  auto logx = polyline(parse(pkg::report_html(power)), 0);
  ASSERT_EQ(logx.size(), 4u);
  double ratio = (logx[3].first - logx[2].first) / (logx[1].first - logx[0].first);
  EXPECT_NEAR(ratio, std::log(22.0 / 16) / std::log(14.0 / 12), 0.02);
}

// ---------------------------------------------------------------- the fit

TEST(GrowthFit, PowerLawExponentAndExponentialFactor) {
  auto series = [](const vector<long long>& sizes, auto&& time) {
    vector<double> cpu;
    for (long long s : sizes) cpu.push_back(time(static_cast<double>(s)));
    return cpu;
  };
  vector<long long> doubling = {1000, 2000, 4000, 8000, 16000};
  vector<long long> layers = {12, 14, 16, 18, 20};
  struct Case {
    const char* what;
    vector<long long> sizes;
    vector<double> cpu;
    bool exponential;
    double want;
  } cases[] = {
      {"quadratic", doubling, series(doubling, [](double n) { return 1e-7 * n * n; }), false, 2},
      {"linear", doubling, series(doubling, [](double n) { return 1e-5 * n; }), false, 1},
      {"doubling per layer", layers, series(layers, [](double k) { return 1e-5 * std::exp2(k); }), true, 2},
      {"x1.5 per layer", layers, series(layers, [](double k) { return 1e-4 * std::pow(1.5, k); }), true, 1.5},
      // The same exponential times read as a power law give no factor of 2.
      {"doubling per layer as a power", layers, series(layers, [](double k) { return 1e-5 * std::exp2(k); }), false,
       std::log2(std::exp2(20.0) / std::exp2(12.0)) / std::log2(20.0 / 12)},
      // Runs under the noise floor and cut runs are left out.
      {"noise and cuts left out", doubling, {0.001, 0.019, 0.04, 0.16, -1}, false, 2},
      {"one measured run", doubling, {0.001, 0.001, 0.04, -1, -1}, false, -1},
      {"no runs", {}, {}, true, -1},
  };
  for (auto& c : cases) {
    double fit = pkg::fit_growth(c.sizes, c.cpu, c.exponential);
    if (c.want < 0)
      EXPECT_EQ(fit, -1) << c.what;
    else if (std::string(c.what).find("as a power") != string::npos)
      EXPECT_NEAR(fit, c.want, 0.3) << c.what;  // a curve fitted by a line: near the end-to-end slope
    else
      EXPECT_NEAR(fit, c.want, 1e-9) << c.what;
  }
}

}  // namespace

// A table of the flow (strength, coverage) is shown whole in the text, with
// aligned columns and its notes, and as a table of the same cells on the page.
TEST(Report, TablesAppearInTextAndPageAlike) {
  Report r = small();
  r.tables.push_back({"coverage", "limit coverage", {"quantity", "limits", "reached"},
                      {{"n", "1..1000", "both"}, {"total_n", "1..100000", "upper only"}},
                      {"total_n: no test reaches its lower limit 1"}});
  string text = pkg::report_text(r);
  EXPECT_NE(text.find("limit coverage\n quantity limits    reached\n n        1..1000   both\n"
                      " total_n  1..100000 upper only\ntotal_n: no test reaches its lower limit 1\n"),
            string::npos)
      << text;
  string page = pkg::report_html(r);
  EXPECT_NE(page.find("<h2 id=\"coverage\">limit coverage</h2>"), string::npos);
  EXPECT_NE(page.find("<tr><td>total_n</td><td>1..100000</td><td>upper only</td></tr>"), string::npos);
  EXPECT_NE(page.find("total_n: no test reaches its lower limit 1"), string::npos);
}

// Text from programs and setters is shown as valid UTF-8: well-formed
// sequences as they are but control characters (newline and tab aside), any
// other byte and a control character's bytes as \xNN; on a page HTML-escaped too.
TEST(Report, EveryReportIsValidUtf8) {
  struct Case {
    const char* what;
    string in, shown;
  } cases[] = {
      {"ASCII", "n=5 <k>", "n=5 <k>"},
      {"two, three and four bytes", "f\xc3\xbcr \xe2\x82\xac \xf0\x9f\x98\x80", "f\xc3\xbcr \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"a Latin-1 byte", "caf\xe9 years", "caf\\xe9 years"},
      {"a lone continuation byte", "a\x80z", "a\\x80z"},
      {"a sequence cut short", "\xe2\x82 x", "\\xe2\\x82 x"},
      {"a sequence cut short at the end", "x\xf0\x9f\x98", "x\\xf0\\x9f\\x98"},
      {"an overlong form", "\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80 \xf5", "\\xf4\\x90\\x80\\x80 \\xf5"},
      {"a byte of 0xff", "\xff", "\\xff"},
      {"an escape sequence, BEL, DEL", "\x1b[2J\x07\x7f!", "\\x1b[2J\\x07\\x7f!"},
      {"a C1 control (CSI)", "a\xc2\x9b" "31m \xc2\xa0", "a\\xc2\\x9b31m \xc2\xa0"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(pkg::utf8_shown(c.in), c.shown) << c.what;
    Report r = small();
    r.tests[1].desc = c.in;
    r.errors = {"day_wa.cpp:1:1: " + c.in};
    r.notes = {"stderr: " + c.in};
    string text = pkg::report_text(r);
    EXPECT_NE(text.find(c.shown + "\n"), string::npos) << c.what << "\n" << text;
    EXPECT_NE(text.find("BROKEN: day_wa.cpp:1:1: " + c.shown + "\n"), string::npos) << c.what;
    EXPECT_NE(text.find("stderr: " + c.shown + "\n"), string::npos) << c.what;
    EXPECT_EQ(pkg::utf8_shown(text), text) << c.what;
    string page = pkg::report_html(r), index = pkg::index_html({r});
    EXPECT_EQ(pkg::utf8_shown(page), page) << c.what;
    EXPECT_EQ(pkg::utf8_shown(index), index) << c.what;
    string html_shown = c.shown;
    for (size_t at; (at = html_shown.find('<')) != string::npos;) html_shown.replace(at, 1, "&lt;");
    for (size_t at; (at = html_shown.find('>')) != string::npos;) html_shown.replace(at, 1, "&gt;");
    EXPECT_NE(page.find("<td class=\"desc\">" + html_shown + "</td>"), string::npos) << c.what;
    EXPECT_NE(page.find("BROKEN: day_wa.cpp:1:1: " + html_shown + "</li>"), string::npos) << c.what << "\n" << page;
    EXPECT_NE(index.find(html_shown), string::npos) << c.what;
  }
}
