// package_check: writes every problem's judge package and judges it.
//
// For every problem of the problems table (problems.hpp) it writes
// <out>/<problem>/ in the judges' package format and <out>/<problem>.zip,
// then judges the package the way a judge does, from the package alone:
//   1. the submissions, the input validator, the output validator and the
//      generator are compiled from the package's sources with the judge's
//      command (judge.hpp);
//   2. the samples are the bundled examples inside the contest limits, the
//      secret tests come from the problem's generator calls, sized from its
//      limits header, plus the smallest counterexample of every wrong program
//      (testset.hpp, counterexample.hpp); every generator call runs twice and
//      must print the same bytes; every .in must pass the input validator; no
//      two tests share their bytes;
//   3. the reference writes every .ans (a sample's must equal its bundled one);
//   4. the accepted submissions run on every test, the time limit is derived
//      from the slowest of those runs as a judge derives it, and then every
//      other submission runs on every test under that limit, cut off at the
//      limit x the safety margin;
//   5. the verdict table, the growth chart (growth.hpp) and the per-program
//      summary go to the output and to report.txt / report.html (report.hpp),
//      with index.html over all problems.
// Exit status 1 when anything does not hold (a verdict that does not match its
// folder, a rejected test, disagreeing references, a generator that is not
// deterministic, a slow program that is never over the margin), naming it.
//
// Arguments (key=value): quick=0 (1: small tests, for the test suite),
// out=<folder> (default build/packages, or quick-packages in the build folder
// with quick=1), only=<problem> (one problem), growth=1 (0: no growth chart).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "args.hpp"
#include "counterexample.hpp"
#include "growth.hpp"
#include "judge.hpp"
#include "limits.hpp"
#include "package.hpp"
#include "problems.hpp"
#include "process.hpp"
#include "report.hpp"
#include "statement.hpp"
#include "testset.hpp"
#include "zip.hpp"

using namespace std;
using namespace pkg;
namespace fs = std::filesystem;

struct Settings {
  bool quick = false, growth = true;
  fs::path source = PKG_SOURCE_DIR, out;
  string only;
};
Settings cfg;

// Everything one problem's package needs while it is built and judged.
struct Build {
  const Problem& pb;
  fs::path dir, work;            // the package folder; scratch space outside it
  map<string, fs::path> exes;    // program -> binary compiled from the package
  Report report;
};

string shown(const string& s) {
  string r = s.size() > 300 ? s.substr(0, 300) + "..." : s;
  for (auto& c : r)
    if (c == '\n') c = '|';
  return r.empty() ? "(empty)" : r;
}

// Step 1: the sources into the package, and their binaries.
void write_programs(Build& b) {
  const Problem& pb = b.pb;
  map<string, fs::path> sources;  // program -> what the package holds for it
  for (auto& s : submissions(pb))
    sources[s.name] = copy_program(cfg.source, pb.name, s.name, b.dir / "submissions" / s.folder);
  if (pb.limits) {
    string v = pb.name + "_validate";
    sources[v] = copy_program(cfg.source, pb.name, v, b.dir / "input_validators", true);
  }
  if (!pb.checker.empty())
    sources[pb.checker] = copy_program(cfg.source, pb.name, pb.checker, b.dir / "output_validators", true);
  if (!pb.gen.empty()) sources[pb.gen] = copy_program(cfg.source, pb.name, pb.gen, b.dir / "generators", true);

  vector<pair<fs::path, fs::path>> jobs;
  for (auto& [name, src] : sources) {
    b.exes[name] = b.work / "bin" / name;
    jobs.push_back({src, b.exes[name]});
  }
  for (auto& [exe, message] : compile_all(jobs)) {
    b.report.errors.push_back(message);
    b.exes.erase(exe);
  }
}

// Step 2: samples and secret tests, validated, without duplicates.
vector<TestCase> build_tests(Build& b, const Limits& limits) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  vector<TestCase> tests;
  string validator = pb.name + "_validate";
  bool validating = b.exes.count(validator);
  if (!pb.reference.empty()) {
    for (auto& t : examples(pb, cfg.source)) {
      string why = validating ? validate(b.exes[validator], t.input) : "";
      if (why.empty())
        tests.push_back(t);
      else
        r.notes.push_back("examples/" + t.name.substr(7) + ".in is not a sample: outside the contest limits (" + why + ")");
    }
  }
  if (!b.exes.count(pb.gen)) return tests;
  vector<Call> calls = pb.plan(limits, cfg.quick);

  // The smallest counterexample of every wrong program joins the secret tests.
  for (auto& prog : pb.wrong) {
    if (!b.exes.count(prog)) continue;
    Differs differs = [&](const string& input, string& mine, string& theirs) {
      mine = run(b.exes[prog].string(), input, {.timeout = 10}).out;
      if (!pb.reference.empty()) {
        theirs = run(b.exes[pb.reference].string(), input, {.timeout = 10}).out;
        return mine != theirs;
      }
      for (auto& other : pb.wrong) {  // no reference: another variant that prints something else
        if (other == prog || !b.exes.count(other)) continue;
        string o = run(b.exes[other].string(), input, {.timeout = 10}).out;
        if (o != mine) return theirs = other + " prints \"" + shown(o) + "\"", true;
      }
      return false;
    };
    auto found = counterexample(pb, b.exes[pb.gen], prog, differs, 1001, cfg.quick ? 6 : 30, false, r.errors);
    if (!found) {
      string what = prog + ": no generated input on which it prints a wrong answer";
      // Without answers to judge it by, the search is the only proof of its role.
      if (pb.reference.empty()) r.errors.push_back(what); else r.notes.push_back(what);
      continue;
    }
    // Without a reference, `theirs` already says which variant prints what.
    r.notes.push_back(prog + ": smallest counterexample " + call_text(pb.gen, found->call.args) + " = \"" +
                      shown(found->input) + "\"; it prints \"" + shown(found->mine) + "\", " +
                      (pb.reference.empty() ? found->theirs : "expected \"" + shown(found->theirs) + "\""));
    calls.push_back(found->call);
  }
  vector<TestCase> secret = secret_tests(pb, b.exes[pb.gen], calls, 1, r.errors);
  for (auto& t : secret) {
    string why = validating ? validate(b.exes[validator], t.input) : "";
    if (!why.empty()) r.errors.push_back(t.name + " is rejected by " + validator + ": " + why);
  }
  tests.insert(tests.end(), secret.begin(), secret.end());
  drop_duplicates(tests, r.notes);
  return tests;
}

// Step 3: the reference's answers.
vector<string> answers(Build& b, const vector<TestCase>& tests) {
  vector<string> ans;
  const string& ref = b.pb.reference;
  if (ref.empty() || !b.exes.count(ref)) return ans;
  for (auto& t : tests) {
    Result res = run(b.exes[ref].string(), t.input, {.timeout = 120});
    if (res.status != 0 || res.timed_out)
      b.report.errors.push_back(ref + " (reference) fails on " + t.name + ": " + shown(res.err));
    if (!t.expected.empty() && res.out != t.expected)
      b.report.errors.push_back(ref + " (reference) prints \"" + shown(res.out) + "\" on " + t.name +
                                ", not its bundled answer \"" + shown(t.expected) + "\"");
    ans.push_back(res.out);
  }
  return ans;
}

// Step 4: every submission on every test, as a judge runs them.
void judge(Build& b, const vector<TestCase>& tests, const vector<string>& ans) {
  Report& r = b.report;
  vector<Submission> subs = submissions(b.pb);
  r.cells.assign(tests.size(), vector<Cell>(subs.size()));
  Checker checker;
  if (!b.pb.checker.empty()) checker.exe = b.exes.count(b.pb.checker) ? b.exes[b.pb.checker] : "";
  checker.tolerance = tolerance_of(b.pb.validator_flags);
  if (!b.pb.checker.empty() && checker.exe.empty()) return;  // reported: it does not compile

  auto run_all = [&](size_t p, double limit, double cut) {
    for (size_t t = 0; t < tests.size(); ++t) {
      fs::path base = b.dir / "data" / tests[t].name;
      TestFiles test{base.string() + ".in", base.string() + ".ans", tests[t].input, ans[t]};
      string error;
      if (!b.exes.count(subs[p].name)) {
        r.cells[t][p] = {"RTE", 0, false};
        continue;
      }
      r.cells[t][p] = judge_run(b.exes[subs[p].name], test, checker, limit, cut, b.work, error);
      if (!error.empty()) r.errors.push_back(error);
    }
  };
  // The accepted ones first, with a generous cut-off: their slowest run sets the limit.
  double generous = cfg.quick ? 20 : 60;
  r.slowest_accepted = 0;
  for (size_t p = 0; p < subs.size(); ++p) {
    if (subs[p].folder != "accepted") continue;
    run_all(p, generous, generous);
    for (auto& row : r.cells) r.slowest_accepted = max(r.slowest_accepted, row[p].cpu);
  }
  r.time_limit = derive_time_limit(r.slowest_accepted, r.time_multiplier);
  for (size_t p = 0; p < subs.size(); ++p)
    if (subs[p].folder != "accepted")
      run_all(p, r.time_limit, r.time_limit * r.time_safety_margin);
  summarise(r);
  for (auto& prog : r.programs) {
    if (!prog.matches) {
      string where = prog.failing_test >= 0 ? " on " + r.tests[prog.failing_test].name : " on every test";
      r.errors.push_back(prog.name + " (" + prog.folder + ") gets " + prog.verdict + where +
                         (prog.folder == "accepted" && prog.verdict == "WA" && prog.name != b.pb.reference
                              ? ": it disagrees with the reference " + b.pb.reference
                              : ""));
    } else if (prog.sensitive) {
      r.errors.push_back(prog.name + " (" + prog.folder + ") is sensitive to the time limit: no test puts it over " +
                         "the limit x the safety margin");
    }
  }
}

// The statement's \problemname, for problem.yaml.
string problem_name(const string& tex) {
  const string tag = "\\problemname{";
  size_t at = tex.find(tag), end = at == string::npos ? at : tex.find('}', at);
  return end == string::npos ? "" : tex.substr(at + tag.size(), end - at - tag.size());
}

Report make_package(const Problem& pb) {
  Build b{pb, cfg.out / pb.name, fs::path(cfg.out.string() + ".work") / pb.name, {}, {}};
  Report& r = b.report;
  r.problem = pb.name;
  fs::remove_all(b.dir);
  fs::remove_all(b.work);
  fs::remove(cfg.out / (pb.name + ".zip"));
  fs::create_directories(b.dir);
  fs::create_directories(b.work);
  try {
    Limits limits;
    string name;
    if (pb.limits) {
      limits = read_limits(cfg.source / pb.name, pb.name);
      string tex = render_statement(cfg.source / pb.name, pb.name);
      write_file(b.dir / "problem_statement" / "problem.en.tex", tex);
      name = problem_name(tex);
    }
    write_programs(b);
    vector<TestCase> tests = build_tests(b, limits);
    vector<string> ans = answers(b, tests);
    write_tests(b.dir, tests, ans);
    if (!pb.gen.empty()) write_calls(b.dir, pb, tests);
    write_yaml(b.dir, pb, name);
    for (auto& t : tests) {
      fs::path in = b.dir / "data" / (t.name + ".in");
      r.tests.push_back({t.name, t.desc, static_cast<long long>(fs::file_size(in))});
    }
    // Without answers nothing can be judged: the programs are listed in the notes.
    for (auto& s : submissions(pb)) {
      if (pb.reference.empty()) {
        r.notes.push_back("submissions/" + s.folder + "/" + s.name + ": not judged, there are no answers");
        continue;
      }
      ReportProgram prog;
      prog.name = s.name, prog.folder = s.folder;
      r.programs.push_back(prog);
    }
    if (!pb.reference.empty()) {
      judge(b, tests, ans);
      write_file(b.dir / ".timelimit", to_string(r.time_limit) + "\n");
    }
    if (pb.growth && cfg.growth && b.exes.count(pb.gen)) {
      Series s = pb.growth(cfg.quick);
      r.growth.push_back(growth(s, b.exes[pb.gen], b.exes, cfg.quick ? 2 : 10, r.errors));
    }
  } catch (const exception& e) {
    r.errors.push_back(string("the package could not be written: ") + e.what());
  }
  // What a judge still needs where the package has no accepted program.
  if (pb.reference.empty()) {
    string lacks = "a judge still needs: an accepted submission (so: the answer files and the time limit)";
    if (!pb.limits) lacks += ", an input validator, the contest limits and a statement (the problem is not defined well enough here)";
    r.notes.push_back(lacks + "; the package holds only what exists");
  }
  // The archive holds the package without its reports.
  write_zip(b.dir, cfg.out / (pb.name + ".zip"));
  return r;
}

int main(int argc, char* argv[]) {
  ArgMap args = read_args(argc, argv);
  cfg.quick = param(args, "quick", 0) != 0;
  cfg.growth = param(args, "growth", 1) != 0;
  cfg.out = args.count("out") ? fs::path(args["out"])
            : cfg.quick       ? fs::path(PKG_BUILD_DIR) / "quick-packages"
                              : cfg.source / "build" / "packages";
  cfg.out = fs::absolute(cfg.out);
  if (args.count("only")) cfg.only = args["only"];

  vector<Report> reports;
  auto start = chrono::steady_clock::now();
  for (auto& pb : problems()) {
    if (!cfg.only.empty() && pb.name != cfg.only) continue;
    auto t0 = chrono::steady_clock::now();
    Report r = make_package(pb);
    string text = report_text(r);
    write_file(cfg.out / pb.name / "report.txt", text);
    write_file(cfg.out / pb.name / "report.html", report_html(r));
    printf("%s  (%s: %.1f s)\n\n", text.c_str(), pb.name.c_str(),
           chrono::duration<double>(chrono::steady_clock::now() - t0).count());
    fflush(stdout);
    reports.push_back(r);
  }
  write_file(cfg.out / "index.html", index_html(reports));

  bool ok = true;
  printf("== summary ==\n");
  for (auto& r : reports) {
    string limit = r.time_limit > 0 ? to_string(r.time_limit) + " s" : "none";
    printf("%-14s %s  time limit %s, %zu tests\n", r.problem.c_str(), r.ok() ? "ok    " : "BROKEN",
           limit.c_str(), r.tests.size());
    for (auto& e : r.errors) printf("  BROKEN: %s: %s\n", r.problem.c_str(), e.c_str());
    ok &= r.ok();
  }
  printf("packages in %s (%.1f s)\n", cfg.out.c_str(),
         chrono::duration<double>(chrono::steady_clock::now() - start).count());
  printf(ok ? "package check: every verdict matches its folder\n" : "package check: BROKEN\n");
  return ok ? 0 : 1;
}
