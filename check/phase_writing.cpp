// The package's files from the bytes the check holds: its data, problem.yaml
// and statement before the runs and again after them; then the statement
// PDF, .timelimit, the archives and the 2025-09 version of a package that is
// complete and right, each put in place whole; what a broken or deleted
// problem must not keep; the reports, and the contest folder written over
// the complete packages.
#include "phase_writing.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

#include "making.hpp"
#include "cases.hpp"
#include "contest_folder.hpp"
#include "files.hpp"
#include "format2025.hpp"
#include "package.hpp"
#include "pdf.hpp"
#include "policy.hpp"
#include "report.hpp"
#include "kept_results.hpp"
#include "statement.hpp"
#include "zip.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

// The package's data/, generators/tests.txt and problem.yaml, from the bytes
// the check holds. Written before the runs, which read them (an output
// validator takes the files), and again after every run, over anything a run
// may have changed or left beside them (by finish()).
static void write_package_data(Making& b) {
  const Problem& pb = b.pb;
  vector<string> answers;
  for (auto& t : b.tests) answers.push_back(t.answer.value_or(""));
  fs::remove_all(b.dir / "data");
  write_tests(b.dir, b.tests, b.judging ? answers : vector<string>{});
  fs::remove_all(b.dir / "generators" / "tests.txt");
  fs::remove(b.dir / ".timelimit");  // finish() writes it when the package is right
  if (!pb.generator.empty()) write_calls(b.dir, pb, b.tests);
  write_yaml(b.dir, pb, policy);
  if (pb.limits) write_file(b.dir / "problem_statement" / "problem.en.tex", b.statement);
  if (b.slides) write_file(b.dir / "problem_statement" / "solution.en.tex", *b.slides);
}

DataWritten write_data(Making& b, Answered) {
  write_package_data(b);
  return {};
}

// The statement inside the package, as a judge shows it to the teams: the
// PDF with its samples and the limits the judging derived. One that does not
// render is an error; so is a missing pdflatex, but for quick runs, which
// the test suite makes without TeX.
static void statement_pdf(Making& b) {
  Report& r = b.report;
  fs::path pdf = b.dir / "problem_statement" / "problem.pdf";
  // The samples as data/sample holds them, in the declaration's order (the
  // tests hold them so): with their answers once every test has one
  // (write_data).
  vector<Sample> samples;
  for (auto& t : b.tests)
    if (t.name.rfind("sample/", 0) == 0)
      samples.push_back({t.name.substr(7), t.input, b.judging ? t.answer.value_or("") : ""});
  // Kept for the same statement, samples, limits and pdflatex.
  string tex = find_pdflatex(), held;
  for (auto& smp : samples) held += kept::pack({smp.name, smp.in, smp.ans});
  string key = kept::pack({"pdf", tex, tex.empty() ? "" : kept::hash_of_file(tex), kept::hash_of(b.statement),
                           kept::hash_of(held), to_string(r.time_limit), to_string(policy.memory_mb), b.pb.label});
  string why;
  if (auto v = b.store.get(key); v && !tex.empty()) {
    write_file(pdf, *v);
  } else {
    // Errors name the setter's own file (whose lines the copy keeps: the
    // limits fill in within a line) and the log kept beside the reports.
    StatementInfo info{static_cast<double>(r.time_limit), policy.memory_mb, b.pb.label, (b.pb.dir / "statement.en.tex").string(),
                       (b.cfg.out / b.pb.name / "statement.log").string()};
    why = render_pdf(b.dir, samples, pdf, b.work / "pdf", info);
    if (why.empty()) b.store.put(key, read_file(pdf.string()));
    else if (fs::exists(b.work / "pdf" / "statement.log")) r.statement_log = read_file((b.work / "pdf" / "statement.log").string());
  }
  if (why.empty())
    r.statement_pdf = b.pb.name + "/problem_statement/problem.pdf";
  else if (b.cfg.quick && find_pdflatex().empty())
    r.statement_note = why;
  else
    b.faults.add(why);
}

// The solution slides, typeset alone as the contest's solutions.pdf shows
// them: one that does not render is an error at the setter's line (and a
// missing pdflatex, but for quick runs); a problem without slides gets a
// note.
static void solution_slides(Making& b) {
  Report& r = b.report;
  fs::path source = b.pb.dir / "solution.en.tex";
  if (!b.slides) {
    r.slides_note = "no solution slides: " + source.string() + " is missing (solutions.pdf leaves the problem out)";
    return;
  }
  Slides s{b.pb.label, b.pb.title, static_cast<double>(r.time_limit), *b.slides, source.string()};
  string tex = find_pdflatex();
  string key = kept::pack({"slides", tex, tex.empty() ? "" : kept::hash_of_file(tex), kept::hash_of(s.body), s.label, s.name,
                           to_string(r.time_limit)});
  string why;
  if (!b.store.get(key) || tex.empty()) {
    why = render_solutions(b.pb.name, {s}, b.work / "slides.pdf", b.work / "slides",
                           (b.cfg.out / b.pb.name / "slides.log").string());
    if (why.empty()) b.store.put(key, "rendered");
    else if (fs::exists(b.work / "slides" / "solutions.log")) r.slides_log = read_file((b.work / "slides" / "solutions.log").string());
  }
  if (why.empty())
    r.slides = b.pb.name + "/problem_statement/solution.en.tex";
  else if (b.cfg.quick && tex.empty())
    r.slides_note = why;
  else
    b.faults.add(why);
}

// Every problem at once, after the runs alone: the statement, .timelimit,
// the archives and the 2025-09 version of what is complete and right.
void finish(Making& b, Decided) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  b.begin("writing", 0);
  // Every submission has run: what they could reach is written anew from
  // the bytes held here before anything is read from the folder.
  write_package_data(b);
  if (pb.limits) statement_pdf(b);
  if (pb.limits) solution_slides(b);
  Extra2025 extra;  // the 2025-09 version's validation cases, proven here, and how its answers are made
  prove_2025(b.pool, b.store, pb, b.exes, b.dir, b.work / "cases", extra, b.faults);
  bool timed = b.judging && b.faults.empty();
  if (timed) write_file(b.dir / ".timelimit", to_string(r.time_limit) + "\n");
  // What write_data, write_programs and this step wrote.
  extra.parts = {!pb.in(Folder::accepted).empty(), b.judging || b.tests.empty(), timed, !pb.validator.empty(), pb.limits};
  r.missing = missing_parts(extra.parts);
  if (!pb.limits) r.missing.push_back("the contest limits (the problem is not defined well enough here)");
  // Each piece is written beside its place and renamed into it when
  // complete, so that a reader never sees half of one. The archives hold the
  // package without its reports; a broken package gets none, and no 2025-09
  // version.
  const fs::path& out = b.cfg.out;
  auto install = [](const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    if (fs::exists(from)) fs::rename(from, to);
  };
  fs::path zip = out / (pb.name + ".zip");
  fs::path new2025 = format2025_dir(out, pb.name), zip2025 = format2025_zip(out, pb.name);
  bool good = b.faults.empty();
  if (good) write_zip(b.dir, b.work / "package.zip");
  // The 2025-09 version from what the check holds; its sources from the package's copies.
  if (good && !r.partial())
    write_2025({meta_of(pb, policy), to_string(r.time_limit), b.tests}, b.dir, b.work / "2025-09", b.work / "2025-09.zip",
               extra);
  halt_if_stopping();
  install(b.dir, b.final);
  install(b.work / "package.zip", zip);
  fs::remove(out / (pb.name + ".pdf"));  // where an older run put the statement
  if (fs::exists(b.work / "2025-09") || fs::exists(new2025)) fs::create_directories(new2025.parent_path());
  install(b.work / "2025-09", new2025);
  install(b.work / "2025-09.zip", zip2025);
  b.done("writing");
}

// A problem's end: its package finished and put in place, its scratch space
// removed, and for a problem with an error what an earlier run left of it.
void put_in_place(Making* b, const optional<Decided>& decided, Report& r, const Settings& cfg) {
  if (b) {
    guarded(*b, [&](Making& b) { finish(b, *decided); });
    fs::remove_all(b->work);
    // finish() leaves a broken package with no zip, .timelimit or 2025-09
    // copy, unless it stopped on an exception before putting it in place.
    error_code ec;
    if (fs::exists(b->dir, ec)) fs::remove_all(b->dir, ec);
    b->report.errors = b->faults.lines();
    b->report.warnings = b->faults.warnings();
    r = b->report;
  }
  if (!r.errors.empty()) {
    // A broken problem keeps no package folder, neither this run's (with
    // gaps where its faults are) nor an earlier one: only the reports
    // written next.
    Faults left;
    forget(cfg.out, r.problem, true, left);
    for (auto& e : left.lines()) r.errors.push_back(e);
  }
}

void write_reports(const Settings& cfg, vector<Report>& reports) {
  for (auto& r : reports) {
    string text = report_text(r);
    try {
      write_file(cfg.out / r.problem / "report.txt", text);
      write_file(cfg.out / r.problem / "report.html", report_html(r));
      if (!r.statement_log.empty()) write_file(cfg.out / r.problem / "statement.log", r.statement_log);
      if (!r.slides_log.empty()) write_file(cfg.out / r.problem / "slides.log", r.slides_log);
    } catch (const exception& e) {
      r.errors.push_back(e.what());
    }
    printf("%s\n\n", text.c_str());
  }
}

// The contest folder <out>/contest, from contest.txt and the complete
// packages just written, in contest order; partial problems are left out.
// It is written only when every problem was checked and none is broken, and
// removed otherwise, so that it never holds a package older than its
// neighbours. Returns whether it was written and the summary's line; what
// does not hold goes to `faults`.
ContestFolder write_contest_folder(const Settings& cfg, const vector<Report>& reports, const map<string, string>& titles,
                                   const fs::path& work, Faults& faults) {
  fs::path dir = cfg.out / "contest", file = cfg.source / "contest.txt";
  auto drop = [&](const string& why) {
    error_code ec;
    if (fs::exists(dir / "contest.yaml", ec)) fs::remove_all(dir, ec);
    return ContestFolder{false, "not written: " + why};
  };
  if (!cfg.only.empty()) return drop("only= checked some problems");
  Contest c;
  try {
    c = read_contest(file);
  } catch (const exception& e) {
    faults.add(e.what());
    return drop("contest.txt does not read");
  }
  // A folder without a problem line is checked but not in the contest: its
  // label and colour are the contest's to give.
  vector<string> problems = all_problems(cfg.source);
  string unlisted;
  for (auto& p : problems)
    if (none_of(c.problems.begin(), c.problems.end(), [&](auto& e) { return e.problem == p; }))
      unlisted += (unlisted.empty() ? "" : ", ") + p;
  for (auto& e : c.problems)
    if (find(problems.begin(), problems.end(), e.problem) == problems.end())
      faults.add(file.string() + ": " + e.problem + " (label " + e.label + ") is not a problem folder");
  if (!faults.empty()) return drop("contest.txt does not match the problem folders");
  vector<ContestProblem> in;
  string left, no_slides;
  for (auto& e : c.problems)
    for (auto& r : reports) {
      if (r.problem != e.problem) continue;
      if (!r.ok()) return drop(r.problem + " is broken");
      if (r.partial()) {
        left += (left.empty() ? "" : ", ") + e.label + " " + e.problem;
        continue;
      }
      // Only a quick run goes on without pdflatex; the contest needs every statement.
      if (r.statement_pdf.empty()) return drop(r.problem + " has no statement PDF (" + r.statement_note + ")");
      // The samples in the order of the statement: the declaration's.
      vector<string> samples;
      for (auto& f : fs::directory_iterator(cfg.out / r.problem / "data" / "sample"))
        if (f.path().extension() == ".in") samples.push_back(f.path().stem().string());
      try {
        samples = in_sample_order(read_problem(cfg.source, r.problem), samples);
      } catch (const exception& x) {
        faults.add(x.what());
        return drop(r.problem + "'s declaration does not read");
      }
      in.push_back({r.problem, titles.at(r.problem), static_cast<double>(r.time_limit), cfg.out / r.problem,
                    cfg.out / r.problem / "problem_statement" / "problem.pdf", samples,
                    r.slides.empty() ? "" : (cfg.source / r.problem / "solution.en.tex").string()});
      if (r.slides.empty()) no_slides += (no_slides.empty() ? "" : ", ") + e.label + " " + e.problem;
    }
  if (in.empty()) return drop("no problem is complete");
  try {
    write_contest(dir, c, in, work);
  } catch (const exception& e) {
    faults.add(e.what());
    return drop("it could not be written");
  }
  string line = dir.string() + ":";
  vector<string> ids;
  for (auto& e : c.problems)
    for (auto& p : in)
      if (p.id == e.problem) line += " " + e.label + " " + e.problem, ids.push_back(p.id);
  if (string w = letters_warning(c, ids); !w.empty()) faults.warn(w);
  if (!no_slides.empty())
    faults.warn("no solution slides for " + no_slides + " (solutions.pdf leaves " +
                (no_slides.find(',') == string::npos ? "it" : "them") + " out)");
  return ContestFolder{true, line + (left.empty() ? "" : "; left out, partial: " + left) +
                                 (unlisted.empty() ? "" : "; left out, no problem line in contest.txt: " + unlisted)};
}

// What an earlier run left in `out` of problem p that could look current:
// its zip, its 2025-09 folder and zip, an older run's statement PDF, and its
// package folder, whole or (one this run wrote) its .timelimit. Removed for a
// problem with an error, which keeps only the report this run writes; what
// cannot be removed is named.
void forget(const fs::path& out, const string& p, bool whole, Faults& faults) {
  for (auto& f : {whole ? out / p : out / p / ".timelimit", out / (p + ".zip"), out / (p + ".pdf"),
                  format2025_dir(out, p), format2025_zip(out, p)}) {
    error_code ec;
    fs::remove_all(f, ec);
    if (ec) faults.add(f.string() + " of an earlier run could not be removed: " + ec.message());
  }
}
vector<string> remove_deleted(const fs::path& out, const vector<string>& problems, Faults& faults) {
  set<string> removed;
  auto current = [&](const string& n) { return find(problems.begin(), problems.end(), n) != problems.end(); };
  for (const fs::path& dir : {out, out / "2025-09"}) {
    error_code ec;
    vector<fs::path> gone;
    for (auto& e : fs::directory_iterator(dir, ec)) {
      string n = e.path().filename().string(), stem = e.path().stem().string();
      if (n.empty() || n[0] == '.' || n == "2025-09" || n == "contest") continue;
      bool package = e.is_directory() && !e.is_symlink() && !current(n) &&
                     (fs::exists(e.path() / "report.txt") || fs::exists(e.path() / "problem.yaml"));
      bool file = e.is_regular_file() && (e.path().extension() == ".zip" || e.path().extension() == ".pdf") && !current(stem);
      if (package || file) gone.push_back(e.path()), removed.insert(package ? n : stem);
    }
    for (auto& g : gone) {
      fs::remove_all(g, ec);
      if (ec) faults.add(g.string() + " of a deleted problem could not be removed: " + ec.message());
    }
  }
  return {removed.begin(), removed.end()};
}

bool summary(const Settings& cfg, const vector<Report>& reports, const ContestFolder& contest, const Faults& contest_faults,
             const Timing& t) {
  bool ok = true;
  try {
    write_file(cfg.out / "index.html",
               index_html(reports, "contest: " + contest.line, contest.written ? "contest/problemset.pdf" : ""));
  } catch (const exception& e) {
    printf("BROKEN: %s\n", utf8_shown(e.what()).c_str());
    ok = false;
  }
  size_t judged = 0;
  printf("== summary ==\n");
  for (auto& r : reports) {
    string limit = r.time_limit > 0 ? to_string(r.time_limit) + " s" : "none";
    printf("%-14s %-8s time limit %s, %zu tests\n", utf8_shown(r.problem).c_str(), r.ok() ? status_text(r).c_str() : "BROKEN",
           limit.c_str(), r.tests.size());
    if (r.ok() && r.partial()) printf("  partial: %s: %s\n", utf8_shown(r.problem).c_str(), utf8_shown(missing_text(r)).c_str());
    for (auto& e : r.errors) printf("  BROKEN: %s: %s\n", utf8_shown(r.problem).c_str(), utf8_shown(e).c_str());
    for (auto& w : r.warnings) printf("  warning: %s: %s\n", utf8_shown(r.problem).c_str(), utf8_shown(w).c_str());
    ok &= r.ok();
    judged += r.programs.size();
  }
  printf("%-14s %s\n", "contest", utf8_shown(contest.line).c_str());
  if (!contest_faults.empty()) printf("  BROKEN: contest: %s\n", utf8_shown(contest_faults.joined()).c_str());
  string warnings;
  for (auto& w : contest_faults.warnings()) warnings += (warnings.empty() ? "" : "; ") + w;
  if (!warnings.empty()) printf("  warning: contest: %s\n", utf8_shown(warnings).c_str());
  ok &= contest_faults.empty();
  printf("%-14s %s\n", "sandbox", sandbox_text().c_str());
  printf("packages in %s (%.1f s: package phase %.1f s, %.1f s on %d jobs, %.1f s of runs alone and %.1f s writing; mutation step %.1f s, %d mutants per accepted program)\n",
         cfg.out.c_str(), t.total, t.parallel + t.alone + t.writing, t.parallel, cfg.jobs, t.alone, t.writing, t.mutating,
         t.mutants);
  if (!ok)
    printf("package check: BROKEN\n");
  else if (judged == 0)
    printf("package check: packages written; no program was judged (none of them has an accepted program)\n");
  else
    printf("package check: every verdict matches its folder\n");
  return ok;
}

}  // namespace pkg
