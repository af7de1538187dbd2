// Steps 4 and 5: every submission run on every test as a judge runs it. The
// accepted ones first, under a generous cut-off; the time limit derived from
// the slowest of their runs in a compiled language, settled alone; the others
// under that limit, and alone where their time decides; then the verdicts and
// what does not match its folder. The growth chart's runs go with the
// parallel ones.

#include <algorithm>
#include <cstdio>

#include "making.hpp"
#include "growth.hpp"
#include "language.hpp"
#include "policy.hpp"
#include "report.hpp"
#include "kept_results.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

// The report's view of the tests: their list and the cells of every
// submission, in the order of the declaration.
void fill_report(Report& r, const Problem& pb, const vector<TestCase>& tests, const fs::path& dir) {
  r.tests.clear();
  r.cells.clear();
  for (auto& t : tests) {
    fs::path in = dir / "data" / (t.name + ".in");
    r.tests.push_back({t.name, t.desc, static_cast<long long>(fs::exists(in) ? fs::file_size(in) : t.input.size())});
    vector<Cell> row;
    for (auto& s : pb.submissions) {
      auto c = t.cells.find(s.name);
      row.push_back(c == t.cells.end() ? Cell{} : c->second);
    }
    r.cells.push_back(row);
  }
}

// How one test's output is checked.
Checker checker_of(Making& b) {
  Checker c;
  c.tolerance = tolerance_of(b.pb.validator_flags);
  if (!b.pb.checker.empty()) c.exe = b.built(b.pb.checker).path;
  return c;
}

// Program p on test t, cut off at `cut`; `alone` runs nothing else meanwhile
// (the caller's word), else it takes a slot. A run kept from an earlier
// check is taken when everything that decides it is the same: the program,
// the test's bytes, the checker, the cut-off and memory limit, and, for its
// time, this machine, measured the same way (alone, or among as many jobs),
// and the same `repeat` of runs made several times.
Run measure_on(Making& b, const string& p, TestCase& t, double cut, bool alone, int repeat) {
  Faults failed;
  Run x = measure_on(b, {b.built(p), program_id(b.built(p))}, t, b.dir / "data" / t.name, cut, alone, repeat, failed);
  b.faults.add(failed);
  return x;
}

Run measure_on(Making& b, const Runnable& prog, const TestCase& t, const fs::path& base, double cut, bool alone, int repeat,
               Faults& failed) {
  Checker checker = checker_of(b);
  char limits[120];
  snprintf(limits, sizeof limits, "cut %.17g, memory %d MiB, output %d MiB, tolerance %.17g", cut, policy.memory_mb,
           policy.output_mb, checker.tolerance);
  string key = kept::pack({"measure", kept::machine(), alone ? "alone" : "among " + to_string(b.pool.jobs()) + " jobs",
                           to_string(repeat), prog.id, b.test_id(t),
                           checker.exe.empty() ? "default check" : kept::hash_of_file(checker.exe), limits});
  if (auto v = b.store.get(key))
    if (auto x = run_of(*v)) return *x;
  if (prog.make)
    if (string why = prog.make(); !why.empty()) {
      failed.add(why);
      Run x;
      x.crashed = true, x.message = why;
      return x;
    }
  TestFiles files{base.string() + ".in", base.string() + ".ans", t.input, *t.answer};
  Faults checking;  // the checker failed: a judging error, and the run is not kept
  // A folder per program and test: a script's own path is in its arguments
  // (the path is its interpreter's, the same for every script).
  string who = prog.program.path.string();
  for (auto& a : prog.program.args) who += "\n" + a;
  fs::path scratch = b.work / "check" / to_string(hash<string>{}(who + "\n" + t.name));
  fs::create_directories(scratch);
  Run x;
  if (alone) {
    x = measure(prog.program, files, checker, cut, scratch, checking);
  } else {
    Pool::Slot slot(b.pool);
    x = measure(prog.program, files, checker, cut, scratch, checking);
  }
  fs::remove_all(scratch);
  if (!checking.empty())
    failed.add(checking);
  else if (!stopping)
    b.store.put(key, packed(x));
  return x;
}

// Whether program p of the problem is in a language that is run by an
// interpreter (Python), not compiled.
static bool interpreted(const Problem& pb, const string& p) {
  const Language* l = language_of(source_of(pb, p));
  return l && !l->compiled();
}

// The accepted programs the time limit is derived from: those in a compiled
// language (C++, C). An accepted program in an interpreted one is judged
// against that limit and never raises it; only when no accepted program is
// compiled do they all derive it.
static vector<string> limit_setters(const Problem& pb) {
  vector<string> all = pb.in(Folder::accepted), compiled;
  for (auto& p : all)
    if (!interpreted(pb, p)) compiled.push_back(p);
  return compiled.empty() ? all : compiled;
}

// Step 4a, in parallel: every submission on every test. The accepted ones
// first, with a generous cut-off; the others under the limit their runs
// suggest, to be settled alone (step 4b) where time decides.
Screened screen(Making& b, Listed) {
  const Problem& pb = b.pb;
  if (!b.judging) return {};
  if (!pb.checker.empty() && !b.has(pb.checker)) {
    b.faults.add("nothing judged: the output validator " + pb.checker + " does not build");
    b.judging = false;
    return {};
  }
  auto all = [&](const vector<string>& progs, double cut) {
    vector<pair<string, size_t>> pairs;
    for (auto& p : progs)
      for (size_t t = 0; t < b.tests.size(); ++t) pairs.push_back({p, t});
    vector<Run> runs(pairs.size());
    b.pool.each(pairs.size(), [&](size_t i) {
      if (!b.has(pairs[i].first)) return;
      runs[i] = measure_on(b, pairs[i].first, b.tests[pairs[i].second], cut, false);
      b.step("screening");
    });
    for (size_t i = 0; i < pairs.size(); ++i)
      if (b.has(pairs[i].first)) b.tests[pairs[i].second].runs[pairs[i].first] = runs[i];
  };
  all(pb.in(Folder::accepted), b.generous());
  double slowest = 0;
  for (auto& t : b.tests)
    for (auto& p : limit_setters(pb))
      if (t.runs.count(p)) slowest = max(slowest, t.runs[p].cpu);
  b.screen_limit = derive_time_limit(slowest, policy.time_multiplier);
  double cut = b.screen_cut();
  vector<string> others;
  for (auto& s : pb.submissions)
    if (s.folder != Folder::accepted) others.push_back(s.name);
  all(others, cut);
  return {};
}

// How far `product` (slowest accepted run x multiplier) lies from the nearest
// point where the derived limit changes, as a share of the limit.
static double headroom(double product, int limit) {
  double up = limit - product, down = limit > 1 ? product - (limit - 1) : limit;
  return min(up, down) / limit;
}

// Step 4b, alone: the runs that decide the limit (and those of the accepted
// programs it does not derive from, whose folder their time decides),
// repeated, the minimum CPU time taken; then every run whose verdict its time
// may decide, once more.
static void settle(Making& b) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  const int repeats = b.cfg.quick ? 2 : 5;
  r.slowest_accepted = 0;
  string slowest_where;
  size_t accepted = 0;
  for (auto& p : pb.in(Folder::accepted)) accepted += b.has(p);
  vector<string> setters = limit_setters(pb);
  b.begin("settle", accepted * min<size_t>(b.tests.size(), 2) * repeats);
  for (auto& p : pb.in(Folder::accepted)) {
    if (!b.has(p)) continue;
    // Its two slowest tests in the parallel runs.
    TestCase *first = nullptr, *second = nullptr;
    for (auto& t : b.tests) {
      double cpu = t.runs[p].cpu;
      if (!first || cpu > first->runs[p].cpu)
        second = first, first = &t;
      else if (!second || cpu > second->runs[p].cpu)
        second = &t;
    }
    for (TestCase* slow : {first, second}) {
      if (!slow) continue;
      TestCase& t = *slow;
      Run best = t.runs[p];
      for (int k = 0; k < repeats; ++k) {
        Run x = measure_on(b, p, t, b.generous(), true, k);
        b.step("settle");
        if (k == 0 || x.cpu < best.cpu || x.cut != best.cut || x.crashed != best.crashed || x.accepted != best.accepted)
          best = x;
      }
      t.runs[p] = best;
    }
    if (find(setters.begin(), setters.end(), p) == setters.end()) continue;
    for (auto& t : b.tests)
      if (t.runs[p].cpu > r.slowest_accepted && !t.runs[p].cut && !t.runs[p].crashed)
        r.slowest_accepted = t.runs[p].cpu, slowest_where = p + " on " + t.name;
  }
  r.time_limit = derive_time_limit(r.slowest_accepted, r.time_multiplier);
  double product = r.slowest_accepted * r.time_multiplier, room = headroom(product, r.time_limit);
  char line[300];
  snprintf(line, sizeof line,
           "time limit: slowest accepted run %.3f s (%s, the least of %d runs alone) x %s = %.3f s, rounded up to %d s; "
           "%.0f %% from the nearest point where the limit changes",
           r.slowest_accepted, slowest_where.c_str(), repeats, factor_text(r.time_multiplier).c_str(), product,
           r.time_limit, room * 100);
  b.note(line);
  if (room < 0.2 && !b.cfg.quick)
    b.faults.add("the time limit would move with machine noise: the slowest accepted run x the multiplier lies " +
            to_string(static_cast<int>(room * 100)) + " % from a rounding point (at least 20 % needed)");
  double limit = r.time_limit, cut = limit * r.time_safety_margin;
  vector<pair<string, TestCase*>> again;
  for (auto& s : pb.submissions) {
    if (s.folder == Folder::accepted || !b.has(s.name)) continue;
    for (auto& t : b.tests) {
      // Made under the screening's cut-off, where a cut-off may stand.
      if (again_alone(t.runs[s.name], limit, cut, b.screen_cut())) again.push_back({s.name, &t});
    }
  }
  b.begin("settle", accepted * min<size_t>(b.tests.size(), 2) * repeats + again.size());
  for (auto& [name, t] : again) {
    t->runs[name] = measure_on(b, name, *t, cut, true);
    b.step("settle");
  }
  b.done("settle");
}

// Where program p, accepted or slow, is wrong or crashes on test t: one
// line naming both outputs and who prints what. Programs that print the same
// (token for token) are grouped; when p's output is shared by another program
// besides the reference, the reference is named the suspect.
static string wrong_on(Making& b, const string& p, Folder folder, const TestCase& t, Verdict v) {
  const Problem& pb = b.pb;
  const Run& x = t.runs.at(p);
  string line = p + " (" + folder + ") gets " + v + " on " + t.name + ": ";
  if (judged(v) == Verdict::RTE) {
    // Paths in its stderr (a Python traceback's) as the package holds them.
    string why = x.memory ? "over the memory limit" : x.message, copy = b.dir.string() + "/";
    for (size_t at; (at = why.find(copy)) != string::npos;) why.erase(at, copy.size());
    return line + why;
  }
  string answer = output_excerpt(*t.answer), digest = output_digest(*t.answer);
  line += "it prints \"" + x.excerpt + "\", the answer (the reference " + pb.reference + "'s output) is \"" + answer + "\"";
  if (!x.message.empty())
    line += " (" + x.message.substr(0, x.message.find('\n')).substr(0, 200) + ")";
  vector<string> same = {p}, with_answer = {pb.reference};
  for (auto& s : pb.submissions) {
    auto o = t.runs.find(s.name);
    if (s.name == p || s.name == pb.reference || o == t.runs.end() || o->second.digest.empty()) continue;
    if (o->second.digest == x.digest) same.push_back(s.name);
    if (o->second.digest == digest) with_answer.push_back(s.name);
  }
  auto names = [](const vector<string>& v) {
    string s;
    for (auto& n : v) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  line += "; this output: " + names(same) + "; the answer: " + names(with_answer);
  if (same.size() > 1)
    line += "; the reference " + pb.reference + " is the suspect: " + names(same) + " agree against it";
  else if (folder == Folder::accepted)
    line += "; it disagrees with the reference " + pb.reference + (with_answer.size() == 1 ? ": one of the two is wrong" : "");
  else if (with_answer.size() == 1)
    line += "; either " + p + " or the reference " + pb.reference + " is wrong on it";
  return line;
}

// One note per submission in an interpreted language, on how it stands
// against the limit that the compiled ones derive. It holds the limit when
// its slowest run x the multiplier is within it: then no judge that derives
// the limit from every accepted program (as the format does) would raise it,
// and the accepted folder takes it; it is over the limit when it is cut off
// at the limit x the safety margin (or slower), as the time_limit_exceeded
// folder asks; between the two neither folder holds. The note gives the limit
// it would need. An accepted one that does not hold the limit is an error.
static void interpreted_notes(Making& b) {
  const Report& r = b.report;
  vector<string> setters = limit_setters(b.pb);
  double cut = r.time_limit * r.time_safety_margin;
  string times = " x the multiplier " + factor_text(r.time_multiplier) + " = ";
  for (size_t i = 0; i < r.programs.size(); ++i) {
    const ReportProgram& prog = r.programs[i];
    if (!b.has(prog.name) || !interpreted(b.pb, prog.name)) continue;
    if (find(setters.begin(), setters.end(), prog.name) != setters.end()) continue;  // it derives the limit itself
    int slowest = -1;
    for (size_t t = 0; t < r.cells.size(); ++t)
      if (r.cells[t][i].verdict != Verdict::none && (slowest < 0 || r.cells[t][i].cpu > r.cells[slowest][i].cpu))
        slowest = static_cast<int>(t);
    if (slowest < 0) continue;
    const Cell& c = r.cells[slowest][i];
    double product = c.cpu * r.time_multiplier;
    int needs = derive_time_limit(c.cpu, r.time_multiplier);
    string line = b.built(prog.name).language + ": " + prog.name + " (" + prog.folder + ") ",
           run = seconds_text(c.cpu) + " s on " + r.tests[slowest].name, limit = to_string(r.time_limit) + " s";
    bool holds = !c.cut && needs <= r.time_limit;
    if (holds)
      line += "holds the limit: its slowest run " + run + times + seconds_text(product) + " s, within the limit " + limit;
    else if (c.cut)
      line += "is over the limit: cut off at " + run + ", the limit x the safety margin; it would need a limit above " +
              seconds_text(product) + " s";
    else
      line += string(c.cpu > cut ? "is over the limit" : "does not hold the limit, nor is it over the limit x the safety margin (" +
                                                          seconds_text(cut) + " s)") +
              ": its slowest run " + run + times + seconds_text(product) + " s; it would need a limit of " + to_string(needs) + " s";
    b.note(line);
    if (prog.folder == Folder::accepted && !holds)
      b.faults.add(prog.name + " (accepted) would raise the time limit " + limit + " that the compiled programs derive: its slowest run " +
                   run + times + seconds_text(product) + " s");
  }
}

// Step 5: the verdicts, and what does not match its folder.
static void verdicts(Making& b) {
  Report& r = b.report;
  const Problem& pb = b.pb;
  double cut = r.time_limit * r.time_safety_margin;
  for (auto& t : b.tests)
    for (auto& s : pb.submissions)
      t.cells[s.name] = b.has(s.name) ? verdict(t.runs[s.name], r.time_limit, s.folder == Folder::accepted ? b.generous() : cut)
                                      : Cell{Verdict::CE, 0, false, 0};
  fill_report(r, pb, b.tests, b.dir);
  summarise(r);
  interpreted_notes(b);
  for (auto& prog : r.programs) {
    // An accepted or slow program, judged on every test it finishes: each
    // wrong answer and crash is named (the first few; the count of the rest).
    bool named = false;
    if (prog.folder == Folder::accepted || prog.folder == Folder::time_limit_exceeded) {
      vector<string> more;
      for (auto& t : b.tests) {
        Verdict v = t.cells[prog.name].verdict;
        if (judged(v) != Verdict::WA && judged(v) != Verdict::RTE) continue;
        if (named && more.size() < 100) {
          more.push_back(t.name);
          continue;
        }
        b.faults.add(wrong_on(b, prog.name, prog.folder, t, v));
        named = true;
      }
      if (!more.empty()) {
        string list;
        for (auto& n : more) list += (list.empty() ? "" : ", ") + n;
        b.faults.add(prog.name + " (" + prog.folder + ") is also wrong or crashes on " + to_string(more.size()) +
                     " more test" + (more.size() > 1 ? "s: " : ": ") + list);
      }
    }
    if (named) {
      // said above
    } else if (!prog.matches) {
      string where = prog.failing_test >= 0 ? " on " + r.tests[prog.failing_test].name : " on every test";
      b.faults.add(prog.name + " (" + prog.folder + ") gets " + prog.verdict + where +
                         (prog.folder == Folder::accepted && prog.verdict == Verdict::WA && prog.name != pb.reference
                              ? ": it disagrees with the reference " + pb.reference
                              : ""));
    } else if (prog.sensitive) {
      b.faults.add(prog.name + " (" + prog.folder + ") is sensitive to the time limit: " +
                         (prog.folder == Folder::accepted ? "its slowest run is over the limit / the safety margin"
                                                    : "no test puts it over the limit x the safety margin"));
    }
  }
  // A tolerance proof is accepted on every test (above, as every accepted
  // program) and prints other tokens than the .ans on at least one: blanks
  // alone prove nothing, every check ignores them.
  for (auto& p : pb.tolerance_proofs) {
    if (!b.has(p)) continue;
    bool differs = false;
    for (auto& t : b.tests) differs = differs || (t.runs.count(p) && t.runs[p].differs);
    if (!differs)
      b.faults.add(p + " (tolerance proof) prints the .ans's tokens on every test it passes: it proves no tolerance of the output check");
  }
}

// Alone, one problem after another: steps 4b and 5.
Decided decide(Making& b, Mutated) {
  if (b.judging) {
    settle(b);
    verdicts(b);  // which fills the report's tests and cells
  } else {
    fill_report(b.report, b.pb, b.tests, b.dir);
  }
  return {};
}

// The report's programs: every submission, to be judged; without answers,
// none, and a note for each.
Listed list_submissions(Making& b, AnswersChecked) {
  const Problem& pb = b.pb;
  for (auto& s : pb.submissions) {
    if (pb.reference.empty()) {
      // Without answers nothing can be judged: the programs are listed in the notes.
      b.note("submissions/" + s.folder + "/" + s.name + ": not judged, there are no answers");
      continue;
    }
    ReportProgram prog;
    prog.name = s.name, prog.folder = s.folder;
    b.report.programs.push_back(prog);
  }
  return {};
}

// Their growth: one line per program of the series, its CPU time per size.
void chart(Making& b, const Screened&, const Series& s) {
  const Problem& pb = b.pb;
  // One program per thread; each run takes a slot like the others (the
  // chart's figures are shown, not judged). A line is kept as its runs
  // are: for the same programs and calls, measured on this machine among
  // as many jobs.
  vector<GrowthLine> lines(s.programs.size());
  b.pool.each(s.programs.size(), [&](size_t i) {
    Series one = s;
    one.programs = {s.programs[i]};
    double cut = b.cfg.quick ? 2 : 3;
    string key = kept::pack({"growth", kept::machine(), "among " + to_string(b.pool.jobs()) + " jobs", one.key,
                             kept::pack(one.call), one.exponential ? "exponential" : "power", to_string(cut),
                             program_id(b.built(pb.generator)), b.has(one.programs[0]) ? program_id(b.built(one.programs[0])) : "",
                             one.programs[0]});
    for (long long size : one.sizes) key += kept::pack({to_string(size)});
    if (auto v = b.store.get(key))
      if (auto l = line_of(*v); l && l->cpu.size() == one.sizes.size()) {
        lines[i] = *l;
        b.step("screening");
        return;
      }
    map<string, fs::path> paths;
    for (auto& [p, x] : b.exes) paths[p] = x.path;
    Faults e;
    Growth g = growth(b.pool, b.store, one, b.built(pb.generator).path, paths, cut, e);
    if (!g.lines.empty()) lines[i] = g.lines[0];
    b.faults.add(e);
    b.step("screening");
    if (e.empty() && !g.lines.empty() && lines[i].cpu.size() == one.sizes.size() && !stopping)
      b.store.put(key, packed(lines[i]));
  });
  Growth g{s.key, s.sizes, {}, s.exponential};
  for (auto& l : lines)
    if (!l.program.empty()) g.lines.push_back(l);
  b.report.growth.push_back(g);
}

}  // namespace pkg
