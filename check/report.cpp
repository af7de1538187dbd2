// The three renderings of a judged package: report.txt, report.html and
// index.html. Every number on a page goes through the same formatting
// helpers as the text, so the page shows exactly the text's strings.
#include "report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace pkg {

using std::string;
using std::vector;

string seconds_text(double s) {
  char b[32];
  snprintf(b, sizeof b, "%.2f", s);
  return b;
}

string mb_text(long kb) {
  char b[32];
  // kb counts units of 1024 bytes while the result is in units of a million bytes: 262144 gives
  // 262144 * 1024 / 1e6 = 268.4, not 256.0.
  snprintf(b, sizeof b, "%.1f", static_cast<double>(kb) * 1024 / 1e6);
  return b;
}

string cell_text(const Cell& c) { return text(c.verdict) + string(c.cut ? " >" : " ") + seconds_text(c.cpu); }

string exponent_text(double e) {
  if (e < 0) return "-";
  char b[32];
  snprintf(b, sizeof b, "%.2f", e);
  return b;
}

string factor_text(double f) {
  char b[32];
  snprintf(b, sizeof b, "%g", f);
  return b;
}

// A limit of 2 and a margin of 1.5 give "3.00". html_growth() forms the same product for its
// cut-off line, so the two must change together.
string cutoff_text(const Report& r) { return seconds_text(r.time_limit * r.time_safety_margin); }

string growth_factor_text(double f) {
  if (f < 0) return "-";
  char b[32];
  snprintf(b, sizeof b, "x%.2f", f);
  return b;
}

namespace {

// One unit of the key, for "per layer": a plural key ("layers") in the singular.
string unit_of(const string& key) {
  // The length test leaves keys of one or two letters whole, so "s" doesn't shrink to an empty
  // string and "ms" stays as it is.
  return key.size() > 2 && key.back() == 's' ? key.substr(0, key.size() - 1) : key;
}

// The head of the fit column.
string fit_head(const Growth& g) { return g.exponential ? "per " + unit_of(g.key) : "exponent"; }

// A fit as the column shows it.
string fit_value(const Growth& g, double fit) {
  return g.exponential ? growth_factor_text(fit) : exponent_text(fit);
}

}  // namespace

string fit_text(const Growth& g, double fit) {
  if (!g.exponential) return "exponent " + exponent_text(fit);
  return fit < 0 ? "factor -" : growth_factor_text(fit) + " per " + unit_of(g.key);
}

string status_text(const Report& r) {
  // Broken is tested first, so a package that is both broken and partial shows as NOT OK.
  // status_html() picks its colour class in the same order, and the two must agree.
  if (!r.ok()) return "NOT OK";
  return r.partial() ? "partial" : "OK";
}

string missing_text(const Report& r) {
  if (r.missing.empty()) return "";
  string s = "a judge still needs: ";
  // The joiner depends on the position of the item it precedes: three items give "a, b and c", two
  // give "a and b", and a single one stands alone.
  for (size_t i = 0; i < r.missing.size(); ++i)
    s += (i == 0 ? "" : i + 1 == r.missing.size() ? " and " : ", ") + r.missing[i];
  return s;
}

namespace {

// One line of at most about `most` bytes: blanks and line breaks run
// together, cut at a blank (so no word or number is split) with " ...".
string shortened(const string& s, size_t most) {
  // A blank is added just when the last byte isn't one already, and not at the start, so runs
  // collapse and leading blanks vanish in one pass. One blank can remain at the end and is dropped
  // after the loop.
  string o;
  for (char c : s) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
      o += c;
    else if (!o.empty() && o.back() != ' ')
      o += ' ';
  }
  while (!o.empty() && o.back() == ' ') o.pop_back();
  if (o.size() <= most) return o;
  // Looks for the last blank at or before index `most`, so no more than `most` bytes are kept; the
  // " ..." comes on top. With a limit of 240, a blank before byte 120 would waste over half the
  // room, so the text is cut at 240 instead, moving back while the byte there continues a
  // character.
  size_t cut = o.rfind(' ', most);
  if (cut == string::npos || cut < most / 2)  // one long word: cut it, not inside a UTF-8 character
    for (cut = most; cut > 0 && (static_cast<unsigned char>(o[cut]) & 0xC0) == 0x80;) --cut;
  return o.substr(0, cut) + " ...";
}

}  // namespace

// Mismatching programs are gathered just when there are no errors. Since ok() was false, that
// leaves at least one reason, which is what makes front() valid. With three reasons the first is
// shown, shortened, followed by "(and 2 more)".
string broken_text(const Report& r) {
  if (r.ok()) return "";
  vector<string> why = r.errors;
  if (why.empty())
    for (auto& p : r.programs)
      if (!p.matches) why.push_back(p.name + " (" + p.folder + ") gets " + p.verdict + ", not its folder's verdict");
  string s = shortened(why.front(), 240);
  return why.size() > 1 ? s + " (and " + std::to_string(why.size() - 1) + " more)" : s;
}

namespace {

// ---------------------------------------------------------------- shared pieces

// Columns of the verdict table: programs grouped by folder, in the folders'
// order, each group in the order of Report::programs.
struct Group {
  string folder;
  vector<int> programs;
};

vector<Group> groups(const Report& r) {
  vector<Group> g;
  for (Folder f : all_folders) {
    g.push_back({name(f), {}});
    for (int i = 0; i < static_cast<int>(r.programs.size()); ++i)
      if (r.programs[i].folder == f) g.back().programs.push_back(i);
  }
  std::erase_if(g, [](const Group& x) { return x.programs.empty(); });
  return g;
}

// The programs in the order of the columns.
vector<int> in_columns(const Report& r) {
  vector<int> v;
  for (auto& g : groups(r)) v.insert(v.end(), g.programs.begin(), g.programs.end());
  return v;
}

const Cell& cell(const Report& r, int test, int program) {
  static const Cell none{};
  if (test >= static_cast<int>(r.cells.size())) return none;
  const auto& row = r.cells[test];
  return program < static_cast<int>(row.size()) ? row[program] : none;
}

bool failing_here(const Report& r, int test, int program) {
  return r.programs[program].failing_test == test;
}

// What a cell shows: its verdict and time (no time where nothing ran), and a
// '*' on the program's first failing test.
string shown_cell(const Report& r, int test, int program) {
  const Cell& c = cell(r, test, program);
  string s = c.verdict == Verdict::none || c.verdict == Verdict::CE ? text(c.verdict) : cell_text(c);
  return failing_here(r, test, program) ? s + "*" : s;
}

bool any_cut(const Report& r, int program) {
  for (int t = 0; t < static_cast<int>(r.tests.size()); ++t)
    if (cell(r, t, program).cut) return true;
  return false;
}

// The worst CPU time, with '>' when a run was cut off.
string worst_text(const Report& r, int program) {
  // One cut run anywhere in the program's column is enough for the '>', whichever run gave
  // worst_cpu: how long the cut run would have taken is unknown.
  return (any_cut(r, program) ? ">" : "") + seconds_text(r.programs[program].worst_cpu);
}

// The derived limit, or "none" where nothing was judged (no accepted program).
string limit_text(const Report& r) {
  return r.time_limit > 0 ? std::to_string(r.time_limit) + " s" : "none";
}

string header_line(const Report& r) {
  if (r.time_limit <= 0)
    return r.problem + ": time limit none (no accepted program, nothing judged), " +
           std::to_string(r.tests.size()) + " tests, " + std::to_string(r.programs.size()) + " programs";
  return r.problem + ": time limit " + std::to_string(r.time_limit) + " s (multiplier " +
         factor_text(r.time_multiplier) + ", safety margin " + factor_text(r.time_safety_margin) +
         ", cut-off " + cutoff_text(r) + " s), slowest accepted run " +
         seconds_text(r.slowest_accepted) + " s, " + std::to_string(r.tests.size()) + " tests, " +
         std::to_string(r.programs.size()) + " programs";
}

string match_text(const ReportProgram& p) {
  return p.matches ? "matches its folder" : "DOES NOT match";
}

const char* sensitive_text = "sensitive to the time limit";

int matching(const Report& r) {
  return static_cast<int>(std::count_if(r.programs.begin(), r.programs.end(),
                                        [](const ReportProgram& p) { return p.matches; }));
}

string status_line(const Report& r) {
  string s = r.problem + ": " + status_text(r) + " (" + std::to_string(matching(r)) + " of " +
             std::to_string(r.programs.size()) + " programs match their folders";
  if (!r.errors.empty()) s += ", " + std::to_string(r.errors.size()) + " broken";
  if (!r.warnings.empty())
    s += ", " + std::to_string(r.warnings.size()) + (r.warnings.size() == 1 ? " warning" : " warnings");
  if (r.partial()) s += "; " + missing_text(r);
  return s + ")";
}

// Where the statement PDF is, or why there is none; "" when neither is known.
string statement_line(const Report& r) {
  if (!r.statement_pdf.empty()) return "statement: " + r.statement_pdf;
  return r.statement_note;
}

// Where the solution slides are, or why there are none; "" when neither is known.
string slides_line(const Report& r) { return r.slides.empty() ? r.slides_note : "solution slides: " + r.slides; }

string growth_value(double cpu) { return cpu < 0 ? "cut" : seconds_text(cpu); }

string growth_title(const Growth& g) {
  return "growth: CPU seconds against " + g.key + (g.exponential ? ", a factor per " + unit_of(g.key) : "") +
         " (cut = cut off or not run)";
}

// ---------------------------------------------------------------- text

string pad(const string& s, size_t w, bool right = false) {
  // Text at least as wide as the column comes back whole, which also keeps w - s.size() from
  // wrapping. Nothing is cut, so callers must find the widest entry first or the columns shift.
  if (s.size() >= w) return s;
  return right ? string(w - s.size(), ' ') + s : s + string(w - s.size(), ' ');
}

// Appends a blank and the padded text: one column of a table.
void column(string& s, const string& text, size_t w, bool right = false) {
  // Takes w + 1 bytes in all, or more if the text is longer than w; text_matrix() counts on this
  // when it adds up a group's width.
  s += ' ';
  s += pad(text, w, right);
}

// Drops the trailing blanks of a padded line.
string line(string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s + "\n";
}

void text_matrix(const Report& r, string& out) {
  vector<Group> gs = groups(r);
  size_t name_w = 4, bytes_w = 5;
  for (auto& t : r.tests) {
    name_w = std::max(name_w, t.name.size());
    bytes_w = std::max(bytes_w, std::to_string(t.bytes).size());
  }
  vector<size_t> width(r.programs.size());
  for (int p = 0; p < static_cast<int>(r.programs.size()); ++p) {
    width[p] = r.programs[p].name.size();
    for (int t = 0; t < static_cast<int>(r.tests.size()); ++t)
      width[p] = std::max(width[p], shown_cell(r, t, p).size());
  }
  // A folder name wider than its columns widens the group's last column.
  for (auto& g : gs) {
    size_t w = 0;
    for (int p : g.programs) w += width[p] + 2;
    w -= 2;
    if (g.folder.size() > w) width[g.programs.back()] += g.folder.size() - w;
  }
  string lead = string(name_w + 2 + bytes_w, ' ');
  auto row = [&](const string& first, const string& bytes, auto&& text_of, const string& last) {
    string s = pad(first, name_w) + "  " + pad(bytes, bytes_w, true);
    for (auto& g : gs) {
      s += " |";
      for (int p : g.programs) column(s, text_of(p), width[p] + 1);
    }
    return line(s + "| " + last);
  };
  string folders = lead;
  for (auto& g : gs) {
    size_t w = 0;
    for (int p : g.programs) w += width[p] + 2;
    folders += " | " + pad(g.folder, w - 1);
  }
  out += line(folders + "|");
  out += row("test", "bytes", [&](int p) { return r.programs[p].name; }, "desc");
  for (int t = 0; t < static_cast<int>(r.tests.size()); ++t)
    out += row(r.tests[t].name, std::to_string(r.tests[t].bytes),
               [&](int p) { return shown_cell(r, t, p); }, r.tests[t].desc);
  out += "(* = the program's first failing test)\n";
  string legend = "verdicts:";
  for (Verdict v : all_verdicts)
    legend += string(v == all_verdicts[0] ? " " : ", ") + text(v) + " " + meaning(v) +
              (v == Verdict::TLE ? " (>: cut off at the cut-off)" : "");
  out += legend + "\n";
}

void text_programs(const Report& r, string& out) {
  size_t name_w = 7, folder_w = 6;
  for (auto& p : r.programs) {
    name_w = std::max(name_w, p.name.size());
    folder_w = std::max(folder_w, string(name(p.folder)).size());
  }
  out += line(pad("program", name_w) + "  " + pad("folder", folder_w) + "  verdict  " +
              pad("worst", 7, true) + "  " + pad("peak MB", 7, true));
  for (int i : in_columns(r)) {
    const ReportProgram& p = r.programs[i];
    string s = pad(p.name, name_w) + "  " + pad(name(p.folder), folder_w) + "  " + pad(text(p.verdict), 7) +
               "  " + pad(worst_text(r, i), 7, true) + "  " + pad(mb_text(p.peak_kb), 7, true) + "  " +
               match_text(p);
    if (p.sensitive) s += ", " + string(sensitive_text);
    out += line(s);
  }
}

void text_growth(const Growth& g, string& out) {
  size_t name_w = g.key.size(), w = 8;
  for (auto& l : g.lines) name_w = std::max(name_w, l.program.size());
  for (auto s : g.sizes) w = std::max(w, std::to_string(s).size());
  out += growth_title(g) + "\n";
  string head = pad(g.key, name_w);
  for (auto s : g.sizes) column(head, std::to_string(s), w, true);
  out += line(head + "  " + fit_head(g));
  // l.cpu may be shorter than g.sizes: a missing entry shows "-", a negative one "cut". l.exponent
  // holds the factor per unit when the series is exponential.
  for (auto& l : g.lines) {
    string s = pad(l.program, name_w);
    for (size_t i = 0; i < g.sizes.size(); ++i)
      column(s, i < l.cpu.size() ? growth_value(l.cpu[i]) : "-", w, true);
    out += line(s + "  " + fit_value(g, l.exponent));
  }
}

// ---------------------------------------------------------------- html

string esc(const string& shown) {
  string s = utf8_shown(shown), o;
  o.reserve(s.size());
  for (char c : s) switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      case '\'': o += "&#39;"; break;
      default: o += c;
    }
  return o;
}

string num(double v) {
  char b[32];
  snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// A TLE cell cut off at the cut-off has this class too.
const char* const cut_class = "cut";

// The look of a verdict's cells (of AC's, by its shade).
const char* look(Verdict v, int shade) {
  switch (v) {
    case Verdict::AC: {
      static const char* const shaded[ac_shades] = {"background:#cdeccf", "background:#e3efb4", "background:#f4e58e",
                                                    "background:#f7c66d"};
      return shaded[std::clamp(shade, 0, ac_shades - 1)];
    }
    case Verdict::WA: return "background:#e57373";
    case Verdict::TLE: return "background:#ff9f40";
    case Verdict::RTE: return "background:#b39ddb";
    case Verdict::MLE: return "background:#4db6ac";
    case Verdict::OLE: return "background:#64b5f6";
    case Verdict::CE: return "background:#8d6e63;color:#fff";
    case Verdict::none: return "background:#eee;color:#777";
  }
  return "";
}

// The style sheet's rules for the verdicts' colour classes, one line per
// verdict: AC's shades, a TLE cut off darker.
string verdict_style() {
  string css;
  for (Verdict v : all_verdicts) {
    for (int shade = 0; shade < (v == Verdict::AC ? ac_shades : 1); ++shade)
      css += string(".") + colour(v, shade) + "{" + look(v, shade) + "}";
    if (v == Verdict::TLE) css += string(".") + colour(v) + "." + cut_class + "{background:#e07b12;color:#fff}";
    css += "\n";
  }
  return css;
}

const string style = R"(body{font:14px/1.4 system-ui,sans-serif;margin:24px;color:#222;background:#fff}
h1{font-size:22px;margin:0 0 4px}h2{font-size:17px;margin:24px 0 8px}
.ok{color:#1b7a2b}.bad{color:#b3261e}.partial{color:#a05a00}
.head{margin:0 0 12px}
table{border-collapse:collapse}
th,td{border:1px solid #ccc;padding:2px 6px;text-align:left;white-space:nowrap}
th{background:#f2f2f2}
.num{text-align:right;font-variant-numeric:tabular-nums}
.desc{color:#555;white-space:normal;max-width:28em;font-size:12px}
.name{font-family:ui-monospace,monospace;font-size:12px}
.matrix td{font-size:12px}
td.c{font-family:ui-monospace,monospace;font-size:12px;text-align:right}
.g{border-left:3px solid #888}
)" + verdict_style() + R"(td.fail{outline:3px solid #000;outline-offset:-3px;font-weight:bold}
.legend{display:flex;flex-wrap:wrap;gap:6px 14px;margin:8px 0 12px;font-size:13px}
.legend span.sw{display:inline-block;width:14px;height:14px;border:1px solid #999;vertical-align:-2px;margin-right:4px}
.limits b{font-weight:600}
svg{background:#fff;border:1px solid #ddd}
svg text{font:12px system-ui,sans-serif;fill:#222}
.note{color:#555;font-size:13px}
.index td.status{white-space:normal;min-width:14em;max-width:36em;overflow-wrap:anywhere}
.index td.statement{white-space:normal;max-width:26em;overflow-wrap:anywhere}
.index td.status span.why,.index td.status span.note{display:block}
)";

// The colour class of a cell: the verdict, and within AC a shade by how much
// of the time limit the run used (quarters of the limit).
string cell_class(const Report& r, const Cell& c) {
  if (c.verdict == Verdict::AC) {
    double f = r.time_limit > 0 ? c.cpu / r.time_limit : 0;
    int shade = f < 0.25 ? 0 : f < 0.5 ? 1 : f < 0.75 ? 2 : 3;
    return colour(Verdict::AC, shade);
  }
  if (c.verdict == Verdict::TLE && c.cut) return string(colour(Verdict::TLE)) + " " + cut_class;
  return colour(c.verdict);
}

// The limits, and a swatch for every colour a cell can have.
void html_legend(const Report& r, string& out) {
  if (r.time_limit <= 0)
    out += "<div class=\"legend limits\"><span>time limit <b>none</b> (no accepted program, nothing "
           "judged)</span></div>\n";
  else
    out += "<div class=\"legend limits\"><span>time limit <b>" + std::to_string(r.time_limit) +
           " s</b></span><span>cut-off (time limit &#215; safety margin " +
           esc(factor_text(r.time_safety_margin)) + ") <b>" + cutoff_text(r) +
           " s</b></span><span>slowest accepted run <b>" + seconds_text(r.slowest_accepted) +
           " s</b></span></div>\n";
  const char* shares[ac_shades] = {"under a quarter of the time limit", "a quarter to half of the limit",
                                   "half to three quarters of the limit", "three quarters of the limit or more"};
  vector<std::pair<string, string>> keys;
  for (int shade = 0; shade < ac_shades; ++shade)
    keys.push_back({colour(Verdict::AC, shade), string(text(Verdict::AC)) + ", " + shares[shade]});
  for (Verdict v : all_verdicts) {
    if (v == Verdict::AC) continue;  // in its shades above
    keys.push_back({colour(v), string(text(v)) + ", " + meaning(v)});
    if (v == Verdict::TLE)
      keys.push_back({string(colour(v)) + " " + cut_class, string(text(v)) + ", cut off at the cut-off (>)"});
  }
  out += "<div class=\"legend\">";
  for (auto& [colour, label] : keys)
    out += "<span><span class=\"sw " + colour + "\"></span>" + esc(label) + "</span>";
  out += "<span>* bold frame: the program's first failing test</span></div>\n";
}

void html_matrix(const Report& r, string& out) {
  vector<Group> gs = groups(r);
  // The head has two rows: test, desc and bytes span both, folders span their programs in the
  // first, and program names fill the second. As groups() drops empty folders, no colspan is 0 and
  // each group has a first column to carry the thick left border.
  out += "<table class=\"matrix\">\n<thead><tr><th rowspan=\"2\">test</th><th "
         "rowspan=\"2\">desc</th><th rowspan=\"2\" class=\"num\">bytes</th>";
  for (auto& g : gs)
    out += "<th class=\"g\" colspan=\"" + std::to_string(g.programs.size()) + "\">" +
           esc(g.folder) + "</th>";
  out += "</tr>\n<tr>";
  for (auto& g : gs)
    for (int p : g.programs)
      out += string("<th") + (p == g.programs.front() ? " class=\"g\"" : "") + ">" +
             esc(r.programs[p].name) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (int t = 0; t < static_cast<int>(r.tests.size()); ++t) {
    const ReportTest& test = r.tests[t];
    out += "<tr><td class=\"name\">" + esc(test.name) + "</td><td class=\"desc\">" +
           esc(test.desc) + "</td><td class=\"num\">" + std::to_string(test.bytes) + "</td>";
    for (auto& g : gs)
      for (int p : g.programs) {
        const Cell& c = cell(r, t, p);
        string cls = "c " + cell_class(r, c);
        if (p == g.programs.front()) cls += " g";
        if (failing_here(r, t, p)) cls += " fail";
        string title = r.programs[p].name + " on " + test.name +
                       (failing_here(r, t, p) ? ": first failing test" : "");
        out += "<td class=\"" + cls + "\" title=\"" + esc(title) + "\">" +
               esc(shown_cell(r, t, p)) + "</td>";
      }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void html_programs(const Report& r, string& out) {
  out += "<table class=\"programs\">\n<thead><tr><th>program</th><th>folder</th><th>verdict</th>"
         "<th class=\"num\">worst</th><th class=\"num\">peak MB</th><th>folder check</th><th>limit</th></tr></thead>\n"
         "<tbody>\n";
  for (int i : in_columns(r)) {
    const ReportProgram& p = r.programs[i];
    out += "<tr><td class=\"name\">" + esc(p.name) + "</td><td>" + esc(name(p.folder)) + "</td><td>" +
           text(p.verdict) + "</td><td class=\"num\">" + esc(worst_text(r, i)) + "</td><td class=\"num\">" +
           mb_text(p.peak_kb) + "</td><td class=\"" +
           (p.matches ? "ok" : "bad") + "\">" + match_text(p) + "</td><td>" +
           (p.sensitive ? sensitive_text : "") + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

const char* palette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                         "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};

// A chart of CPU time (log scale) against size: one polyline per program, the
// time limit dashed and the cut-off dotted; runs cut off are triangles on the
// top edge. The size axis is logarithmic for a power-law series (a power is
// a straight line) and linear for an exponential one (a constant factor per
// step is a straight line). The y tick labels are the chart's scale (powers
// of ten), not results.
void html_growth(const Report& r, const Growth& g, string& out) {
  // The plot fills x0 to x1 and y0 to y1; the room to the right of x1 is for the legend. SVG's y
  // runs downwards, so y1 is the bottom and yof() subtracts.
  const double W = 980, H = 400, x0 = 70, x1 = 640, y0 = 20, y1 = 340;
  double cutoff = r.time_limit * r.time_safety_margin;
  // hi starts at the larger of limit and cut-off so that both threshold lines fall inside the
  // plot. lo starts very large for the minimum below, which passes over times that aren't
  // positive, as they have no logarithm.
  double lo = 1e9, hi = std::max({1e-3, static_cast<double>(r.time_limit), cutoff});
  for (auto& l : g.lines)
    for (double v : l.cpu)
      if (v > 0) lo = std::min(lo, v), hi = std::max(hi, v);
  // Without a positive time lo is still 1e9 and drops to hi. The floor of 1e-3 keeps a tiny time
  // from adding decades at the bottom.
  lo = std::max(std::min(lo, hi), 1e-3);
  // Widens the range to whole decades: lo = 0.03 and hi = 3 have logarithms of about -1.52 and
  // 0.48, giving -2 and 1, so ticks from 0.01 to 10. The 1e-9 absorbs rounding in log10, so an
  // exact power of ten doesn't gain a decade.
  int dlo = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
  int dhi = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
  // lo and hi can be the same power of ten; the range is made one decade tall then, since yof()
  // divides by dhi - dlo.
  if (dhi <= dlo) dhi = dlo + 1;
  auto yof = [&](double v) {
    // Times under the lowest tick, 0 included, are lifted to it, so the logarithm exists and the
    // point stays in the plot. For decades -2 to 1, v = 0.1 gives 340 - 1/3 * 320 = 233.3.
    double l = std::log10(std::max(v, std::pow(10.0, dlo)));
    return y1 - (l - dlo) / (dhi - dlo) * (y1 - y0);
  };
  auto scale = [&](long long s) {
    return g.exponential ? static_cast<double>(s) : std::log(static_cast<double>(std::max(1LL, s)));
  };
  // Takes the first and last size as the range, so g.sizes has to be in ascending order for the
  // points to stay inside the plot.
  double xmin = g.sizes.empty() ? 0 : scale(g.sizes.front());
  double xmax = g.sizes.empty() ? 1 : scale(g.sizes.back());
  // Leaves 4% free on both sides. With a single size the range would be empty and xof() would
  // divide by 0; the fixed pad prevents that and puts the point in the middle, at x = 70 + 0.5 *
  // 570 = 355.
  double xpad = xmax > xmin ? (xmax - xmin) * 0.04 : g.exponential ? 1 : std::log(2.0);
  xmin -= xpad, xmax += xpad;
  auto xof = [&](long long s) { return x0 + (scale(s) - xmin) / (xmax - xmin) * (x1 - x0); };

  out += "<svg width=\"" + num(W) + "\" height=\"" + num(H) +
         "\" viewBox=\"0 0 " + num(W) + " " + num(H) + "\" role=\"img\">\n";
  // Axes, decade grid and tick labels.
  for (int d = dlo; d <= dhi; ++d) {
    double y = yof(std::pow(10.0, d));
    char label[32];
    snprintf(label, sizeof label, "%g s", std::pow(10.0, d));
    out += "<line x1=\"" + num(x0) + "\" y1=\"" + num(y) + "\" x2=\"" + num(x1) + "\" y2=\"" +
           num(y) + "\" stroke=\"#e6e6e6\"/>\n<text class=\"tick\" x=\"" + num(x0 - 6) + "\" y=\"" +
           num(y + 4) + "\" text-anchor=\"end\">" + label + "</text>\n";
  }
  for (auto s : g.sizes) {
    double x = xof(s);
    out += "<line x1=\"" + num(x) + "\" y1=\"" + num(y0) + "\" x2=\"" + num(x) + "\" y2=\"" +
           num(y1) + "\" stroke=\"#f0f0f0\"/>\n<text x=\"" + num(x + 4) + "\" y=\"" + num(y1 + 14) +
           "\" text-anchor=\"end\" transform=\"rotate(-40 " + num(x + 4) + " " + num(y1 + 14) +
           ")\">" + std::to_string(s) + "</text>\n";
  }
  out += "<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + num(x1 - x0) +
         "\" height=\"" + num(y1 - y0) + "\" fill=\"none\" stroke=\"#444\"/>\n";
  out += "<text x=\"" + num((x0 + x1) / 2) + "\" y=\"" + num(y1 + 52) +
         "\" text-anchor=\"middle\">" + esc(g.key) + (g.exponential ? " (linear scale)" : " (log scale)") + "</text>\n";
  out += "<text x=\"16\" y=\"" + num((y0 + y1) / 2) + "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
         num((y0 + y1) / 2) + ")\">CPU seconds (log scale)</text>\n";
  // Thresholds.
  // Thresholds in dark grey, apart from the programs' colours; the two labels
  // at opposite ends, as the lines are close.
  auto threshold = [&](double v, const string& dash, const string& label, bool right) {
    double y = yof(v);
    out += "<line x1=\"" + num(x0) + "\" y1=\"" + num(y) + "\" x2=\"" + num(x1) + "\" y2=\"" +
           num(y) + "\" stroke=\"#333\" stroke-width=\"1.5\" stroke-dasharray=\"" + dash +
           "\"/>\n<text x=\"" + num(right ? x1 - 6 : x0 + 6) + "\" y=\"" + num(y - 4) +
           "\" text-anchor=\"" + (right ? "end" : "start") + "\">" + label + "</text>\n";
  };
  if (r.time_limit > 0) {
    threshold(r.time_limit, "8 5", "time limit " + std::to_string(r.time_limit) + " s", false);
    threshold(cutoff, "2 4", "cut-off " + cutoff_text(r) + " s", true);
  }
  // One line per program, and the legend.
  bool cut = false, floor = false;
  for (size_t i = 0; i < g.lines.size(); ++i) {
    const GrowthLine& l = g.lines[i];
    string colour = palette[i % std::size(palette)];
    string points, marks;
    for (size_t k = 0; k < l.cpu.size() && k < g.sizes.size(); ++k) {
      double x = xof(g.sizes[k]);
      if (l.cpu[k] >= 0) {
        double y = yof(l.cpu[k]);
        // Happens for 0 s, which takes no part in finding lo, and for times under 1e-3, where lo
        // is held.
        floor = floor || l.cpu[k] < std::pow(10.0, dlo);
        points += num(x) + "," + num(y) + " ";
        marks += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"3\" fill=\"" + colour +
                 "\"/>\n";
      } else {
        cut = true;
        // A small triangle from 9 to 1 units below the top edge, tip up. Nothing goes into points,
        // so the line joins the measured runs on either side directly.
        marks += "<polygon points=\"" + num(x - 5) + "," + num(y0 + 9) + " " + num(x + 5) + "," +
                 num(y0 + 9) + " " + num(x) + "," + num(y0 + 1) + "\" fill=\"none\" stroke=\"" +
                 colour + "\" stroke-width=\"1.5\"/>\n";
      }
    }
    // A program with no measured run has no points and gets no line. substr() takes off the last
    // blank. The marks follow the line so that they are painted over it.
    if (!points.empty())
      out += "<polyline points=\"" + points.substr(0, points.size() - 1) +
             "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
    out += marks;
    double ly = y0 + 10 + 20 * static_cast<double>(i);
    out += "<line x1=\"" + num(x1 + 20) + "\" y1=\"" + num(ly) + "\" x2=\"" + num(x1 + 44) +
           "\" y2=\"" + num(ly) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n<text x=\"" +
           num(x1 + 50) + "\" y=\"" + num(ly + 4) + "\">" + esc(l.program) + " (" +
           esc(fit_text(g, l.exponent)) + ")</text>\n";
  }
  out += "</svg>\n";
  if (cut)
    out += "<p class=\"note\">Triangles on the top edge: runs cut off or not run (\"cut\" in the "
           "table).</p>\n";
  if (floor) out += "<p class=\"note\">Runs faster than the lowest tick sit on the bottom edge.</p>\n";
}

void html_growth_table(const Growth& g, string& out) {
  out += "<table class=\"growth\">\n<thead><tr><th>" + esc(g.key) + "</th>";
  for (auto s : g.sizes) out += "<th class=\"num\">" + std::to_string(s) + "</th>";
  out += "<th class=\"num\">" + esc(fit_head(g)) + "</th></tr></thead>\n<tbody>\n";
  for (auto& l : g.lines) {
    out += "<tr><td class=\"name\">" + esc(l.program) + "</td>";
    for (size_t i = 0; i < g.sizes.size(); ++i)
      out += "<td class=\"num\">" + (i < l.cpu.size() ? growth_value(l.cpu[i]) : "-") + "</td>";
    out += "<td class=\"num\">" + fit_value(g, l.exponent) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

string page_head(const string& title) {
  // Leaves the body open; report_html() and index_html() append the closing tags.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         esc(title) + "</title>\n<style>\n" + style + "</style>\n</head>\n<body>\n";
}

string status_html(const Report& r) {
  const char* cls = !r.ok() ? "bad" : r.partial() ? "partial" : "ok";
  return string("<span class=\"") + cls + "\">" + status_text(r) + "</span>";
}

// The statement's link, relative to a page `up` folders below the packages
// folder, or the note why there is none.
string statement_html(const Report& r, const string& up) {
  // The prefix goes into the link but not into its text: with "../" and a path a/b.pdf the link is
  // ../a/b.pdf and the reader sees a/b.pdf.
  if (!r.statement_pdf.empty())
    return "<a href=\"" + esc(up + r.statement_pdf) + "\">" + esc(r.statement_pdf) + "</a>";
  return esc(r.statement_note);
}

}  // namespace

// ---------------------------------------------------------------- entry points

void text_table(const Table& t, string& out) {
  out += t.title + "\n";
  vector<size_t> w(t.head.size());
  // The head decides the number of columns: longer rows lose the cells beyond it and shorter ones
  // are filled with empty text.
  for (size_t c = 0; c < w.size(); ++c) {
    w[c] = t.head[c].size();
    for (auto& row : t.rows)
      if (c < row.size()) w[c] = std::max(w[c], row[c].size());
  }
  auto put = [&](const vector<string>& cells) {
    string s;
    for (size_t c = 0; c < w.size(); ++c) column(s, c < cells.size() ? cells[c] : "", w[c]);
    out += line(s);
  };
  put(t.head);
  for (auto& row : t.rows) put(row);
  for (auto& n : t.notes) out += n + "\n";
}

void html_table(const Table& t, string& out) {
  out += "<h2 id=\"" + esc(t.id) + "\">" + esc(t.title) + "</h2>\n<table class=\"programs\">\n<thead><tr>";
  for (auto& h : t.head) out += "<th>" + esc(h) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (auto& row : t.rows) {
    out += "<tr>";
    for (auto& c : row) out += "<td>" + esc(c) + "</td>";
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  for (auto& n : t.notes) out += "<p class=\"note\">" + esc(n) + "</p>\n";
}

static string report_lines(const Report& r) {
  string out = header_line(r) + "\n";
  if (!statement_line(r).empty()) out += statement_line(r) + "\n";
  if (!slides_line(r).empty()) out += slides_line(r) + "\n";
  if (r.partial()) out += "partial package, " + missing_text(r) + "\n";
  if (!r.ok()) out += "broken: " + broken_text(r) + "\n";
  out += "\n";
  text_matrix(r, out);
  out += "\n";
  text_programs(r, out);
  for (auto& t : r.tables) {
    out += "\n";
    text_table(t, out);
  }
  for (auto& g : r.growth) {
    out += "\n";
    text_growth(g, out);
  }
  if (!r.notes.empty()) out += "\n";
  for (auto& n : r.notes) out += n + "\n";
  if (!r.warnings.empty()) out += "\n";
  for (auto& w : r.warnings) out += "WARNING: " + w + "\n";
  if (!r.errors.empty()) out += "\n";
  for (auto& e : r.errors) out += "BROKEN: " + e + "\n";
  return out + "\n" + status_line(r) + "\n";
}

string report_text(const Report& r) { return utf8_shown(report_lines(r)); }

string report_html(const Report& r) {
  string out = page_head(r.problem + ": package report");
  out += "<h1>" + esc(r.problem) + " " + status_html(r) + "</h1>\n<p class=\"head\">" +
         esc(header_line(r)) + "</p>\n<p>" + esc(status_line(r)) + "</p>\n";
  if (!r.statement_pdf.empty())
    out += "<p>statement: " + statement_html(r, "../") + "</p>\n";
  else if (!r.statement_note.empty())
    out += "<p class=\"note\">" + statement_html(r, "../") + "</p>\n";
  if (!slides_line(r).empty()) out += string("<p") + (r.slides.empty() ? " class=\"note\"" : "") + ">" + esc(slides_line(r)) + "</p>\n";
  if (!r.ok())
    out += "<p class=\"bad\">broken: " + esc(broken_text(r)) + " <a href=\"#" +
           (r.errors.empty() ? "programs\">the programs" : "errors\">all errors") + "</a></p>\n";
  if (r.partial()) {
    out += "<h2 id=\"missing\">Partial package: a judge still needs</h2>\n<ul class=\"partial\">\n";
    for (auto& m : r.missing) out += "<li>" + esc(m) + "</li>\n";
    out += "</ul>\n";
  }
  out += "<h2 id=\"verdicts\">Verdicts</h2>\n";
  html_legend(r, out);
  html_matrix(r, out);
  out += "<h2 id=\"programs\">Programs</h2>\n";
  html_programs(r, out);
  for (auto& t : r.tables) html_table(t, out);
  for (auto& g : r.growth) {
    out += "<h2 id=\"growth-" + esc(g.key) + "\">" + esc(growth_title(g)) + "</h2>\n";
    html_growth(r, g, out);
    html_growth_table(g, out);
  }
  if (!r.notes.empty()) {
    out += "<h2 id=\"notes\">Notes</h2>\n<ul>\n";
    for (auto& n : r.notes) out += "<li>" + esc(n) + "</li>\n";
    out += "</ul>\n";
  }
  if (!r.warnings.empty()) {
    out += "<h2 id=\"warnings\">Warnings</h2>\n<ul>\n";
    for (auto& w : r.warnings) out += "<li>WARNING: " + esc(w) + "</li>\n";
    out += "</ul>\n";
  }
  if (!r.errors.empty()) {
    out += "<h2 id=\"errors\">Errors</h2>\n<ul class=\"bad\">\n";
    for (auto& e : r.errors) out += "<li>BROKEN: " + esc(e) + "</li>\n";
    out += "</ul>\n";
  }
  return out + "</body>\n</html>\n";
}

string index_html(const vector<Report>& reports, const string& contest, const string& contest_link) {
  // The links are relative: a report is expected in a folder named after its problem beside this
  // page, so the statement's path takes no "../" as it does in the report.
  string out = page_head("problem packages");
  out += "<h1>Problem packages</h1>\n";
  if (!contest.empty())
    out += "<p>" + (contest_link.empty() ? esc(contest) : "<a href=\"" + esc(contest_link) + "\">" + esc(contest) + "</a>") + "</p>\n";
  out += "<table class=\"index\">\n<thead><tr><th>problem</th>"
         "<th class=\"num\">time limit</th><th class=\"num\">tests</th><th "
         "class=\"num\">programs matching</th><th>status</th><th>statement</th></tr></thead>\n<tbody>\n";
  // A package that is both broken and partial shows both texts, the reason and what is missing,
  // though its status reads NOT OK. Rows keep the order of `reports`.
  for (auto& r : reports)
    out += "<tr><td><a href=\"" + esc(r.problem) + "/report.html\">" + esc(r.problem) +
           "</a></td><td class=\"num\">" + limit_text(r) + "</td><td class=\"num\">" + std::to_string(r.tests.size()) +
           "</td><td class=\"num\">" + std::to_string(matching(r)) + " / " +
           std::to_string(r.programs.size()) + "</td><td class=\"status\">" + status_html(r) +
           (r.ok() ? "" : " <span class=\"why\">" + esc(broken_text(r)) + "</span>") +
           (r.partial() ? " <span class=\"note\">" + esc(missing_text(r)) + "</span>" : "") +
           "</td><td class=\"statement\">" + statement_html(r, "") + "</td></tr>\n";
  return out + "</tbody>\n</table>\n</body>\n</html>\n";
}

}  // namespace pkg
