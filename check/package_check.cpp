// package_check: writes every problem's judge package and judges it.
//
// For every problem folder it reads the declaration <problem>/package.txt
// (problems.hpp), writes <out>/<problem>/ in the judges' package format and
// <out>/<problem>.zip, then judges the package the way a judge does, from the
// package alone:
//   1. the submissions, the input validator, the output validator and the
//      generator are compiled from the package's sources with the judge's
//      command (judge.hpp);
//   2. the samples are the bundled examples inside the contest limits, the
//      secret tests come from the declaration's generator calls, sized from
//      its limits header, plus the smallest counterexample of every wrong
//      program (testset.hpp, counterexample.hpp); every generator call runs
//      twice and must print the same bytes; every .in must pass the input
//      validator; no two tests share their bytes;
//   3. the reference writes every .ans (a sample's must equal its bundled one);
//   4. the accepted submissions run on every test, the time limit is derived
//      from the slowest of those runs as a judge derives it, and then every
//      other submission runs on every test under that limit, cut off at the
//      limit x the safety margin (policy.hpp);
//   5. the verdict table, the growth chart (growth.hpp) and the per-program
//      summary go to the output and to report.txt / report.html (report.hpp),
//      with index.html over all problems.
// Every fault is a named error in its problem's report, and the other
// problems still run: a declaration that does not read, a program that does
// not compile, a generator or validator that fails, a verdict that does not
// match its folder, a rejected test, disagreeing references, a generator that
// is not deterministic, a slow program that is never over the margin. Exit
// status 0 when everything holds, 1 when anything does not, 2 for a usage
// error (then nothing is written). No .timelimit and no zip is written for a
// package with an error.
//
// Arguments (key=value, each at most once; a value may hold "="):
//   quick=0|1   1: small tests, for the test suite
//   growth=0|1  0: no growth chart
//   out=DIR     default build/packages (quick: quick-packages in the build folder)
//   only=P,...  these problems only
//   source=DIR  the project folder to read the problems from (default: the one
//               this program was built from; another one is not compared with
//               the build's program lists)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "counterexample.hpp"
#include "growth.hpp"
#include "judge.hpp"
#include "package.hpp"
#include "policy.hpp"
#include "problems.hpp"
#include "process.hpp"
#include "report.hpp"
#include "statement.hpp"
#include "testset.hpp"
#include "zip.hpp"

using namespace std;
using namespace pkg;
namespace fs = std::filesystem;

// What one run of the check was asked to do.
struct Settings {
  bool quick = false, growth = true;
  fs::path source = PKG_SOURCE_DIR, out;
  vector<string> only;  // empty: every problem
};

const char* usage =
    "usage: package_check [quick=0|1] [growth=0|1] [out=<folder>] [only=<problem>[,<problem>...]] [source=<folder>]";

// Every problem folder, in the package's order (the build's list).
vector<string> all_problems() {
  vector<string> v;
  string list = PKG_PROBLEMS;
  for (size_t i = 0; i <= list.size();) {
    size_t semi = min(list.find(',', i), list.size());
    if (semi > i) v.push_back(list.substr(i, semi - i));
    i = semi + 1;
  }
  return v;
}

// The settings from the command line, or a one-line reason it is not valid.
string parse(int argc, char* argv[], Settings& cfg) {
  set<string> seen;
  vector<string> problems = all_problems();
  for (int i = 1; i < argc; ++i) {
    string a = argv[i];
    size_t eq = a.find('=');
    if (eq == string::npos) return "\"" + a + "\" is not key=value";
    string key = a.substr(0, eq), value = a.substr(eq + 1);
    if (!seen.insert(key).second) return key + " is given twice";
    if (key == "quick" || key == "growth") {
      if (value != "0" && value != "1") return key + " is 0 or 1, not \"" + value + "\"";
      (key == "quick" ? cfg.quick : cfg.growth) = value == "1";
    } else if (key == "out") {
      if (value.empty()) return "out= names no folder";
      cfg.out = value;
    } else if (key == "source") {
      if (!fs::is_directory(value)) return "source=" + value + " is not a folder";
      cfg.source = fs::absolute(value);
    } else if (key == "only") {
      for (size_t j = 0; j <= value.size();) {
        size_t comma = min(value.find(',', j), value.size());
        string p = value.substr(j, comma - j);
        if (find(problems.begin(), problems.end(), p) == problems.end()) {
          string known;
          for (auto& q : problems) known += (known.empty() ? "" : ", ") + q;
          return "only=" + value + ": \"" + p + "\" is not a problem (" + known + ")";
        }
        cfg.only.push_back(p);
        j = comma + 1;
      }
    } else {
      return "unknown key \"" + key + "\"";
    }
  }
  if (cfg.out.empty())
    cfg.out = cfg.quick ? fs::path(PKG_BUILD_DIR) / "quick-packages" : cfg.source / "build" / "packages";
  cfg.out = fs::absolute(cfg.out);
  return "";
}

// The programs each problem folder's CMake list builds.
map<string, vector<string>> built_programs() {
  map<string, vector<string>> m;
  ifstream in(PKG_PROGRAM_LIST);
  for (string problem, program; in >> problem >> program;) m[problem].push_back(program);
  return m;
}

// Everything one problem's package needs while it is built and judged.
struct Build {
  const Problem& pb;
  const Settings& cfg;
  fs::path dir, work;            // the package folder; scratch space outside it
  map<string, Program> exes;     // program -> built from the package's copy
  Report report;
  bool has(const string& p) const { return exes.count(p) > 0; }
};

string shown(const string& s) {
  string r = s.size() > 300 ? s.substr(0, 300) + "..." : s;
  for (auto& c : r)
    if (c == '\n') c = '|';
  return r.empty() ? "(empty)" : r;
}

// What a program is to its problem, for a message.
string role(const Problem& pb, const string& p) {
  if (p == pb.reference) return "reference";
  for (auto& s : pb.submissions)
    if (s.name == p) return s.folder;
  if (p == pb.generator) return "generator";
  if (p == pb.validator) return "input validator";
  return "output validator";
}

// Step 1: the sources into the package, and their binaries.
void write_programs(Build& b) {
  const Problem& pb = b.pb;
  vector<tuple<string, fs::path, fs::path>> jobs;
  auto add = [&](const string& p, const fs::path& folder, bool own) {
    jobs.push_back({p, copy_program(b.cfg.source, pb, p, folder, own), b.work / "bin" / p});
  };
  for (auto& s : pb.submissions) add(s.name, b.dir / "submissions" / s.folder, false);
  if (!pb.validator.empty()) add(pb.validator, b.dir / "input_validators", true);
  if (!pb.checker.empty()) add(pb.checker, b.dir / "output_validators", true);
  if (!pb.generator.empty()) add(pb.generator, b.dir / "generators", true);
  map<string, string> failed;
  b.exes = compile_all(jobs, failed);
  for (auto& [p, message] : failed) b.report.errors.push_back(p + " (" + role(pb, p) + "): " + message);
}

// Step 2: samples and secret tests, validated, without duplicates.
vector<TestCase> build_tests(Build& b) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  vector<TestCase> tests;
  bool validating = !pb.validator.empty() && b.has(pb.validator);
  if (!pb.validator.empty() && !validating)
    r.errors.push_back("no test is validated: the input validator " + pb.validator + " does not build");
  if (!pb.reference.empty()) {
    for (auto& t : examples(pb)) {
      Verdict v = validating ? validate(b.exes[pb.validator].path, t.input) : Verdict{Verdict::valid, ""};
      if (v.kind == Verdict::valid)
        tests.push_back(t);
      else if (v.kind == Verdict::invalid)
        r.notes.push_back("examples/" + t.name.substr(7) + ".in is not a sample: outside the contest limits (" + v.why + ")");
      else
        r.errors.push_back("examples/" + t.name.substr(7) + ".in: " + v.why);
    }
  }
  if (pb.generator.empty()) return tests;
  if (!b.has(pb.generator)) {
    r.errors.push_back("no secret test: the generator " + pb.generator + " does not build");
    return tests;
  }
  const fs::path gen = b.exes[pb.generator].path;
  vector<Call> calls = plan(pb, b.cfg.quick);

  // The smallest counterexample of every wrong program joins the secret tests.
  for (auto& prog : pb.in("wrong_answer")) {
    if (!b.has(prog) || (!pb.reference.empty() && !b.has(pb.reference))) continue;
    auto out = [&](const string& p, const string& input) {
      const Program& x = b.exes[p];
      return run(x.path.string(), input, {.args = x.args, .timeout = 10}).out;
    };
    Differs differs = [&](const string& input, string& mine, string& theirs) {
      mine = out(prog, input);
      if (!pb.reference.empty()) {
        theirs = out(pb.reference, input);
        return mine != theirs;
      }
      for (auto& other : pb.in("wrong_answer")) {  // no reference: another variant that prints something else
        if (other == prog || !b.has(other)) continue;
        string o = out(other, input);
        if (o != mine) return theirs = other + " prints \"" + shown(o) + "\"", true;
      }
      return false;
    };
    auto found = counterexample(pb, gen, prog, differs, 1001, b.cfg.quick ? 6 : 30, false, r.errors);
    if (!found) {
      string what = prog + ": no generated input on which it prints a wrong answer";
      // Without answers to judge it by, the search is the only proof of its role.
      if (pb.reference.empty()) r.errors.push_back(what); else r.notes.push_back(what);
      continue;
    }
    // Without a reference, `theirs` already says which variant prints what.
    r.notes.push_back(prog + ": smallest counterexample " + call_text(pb.generator, found->call.args) + " = \"" +
                      shown(found->input) + "\"; it prints \"" + shown(found->mine) + "\", " +
                      (pb.reference.empty() ? found->theirs : "expected \"" + shown(found->theirs) + "\""));
    calls.push_back(found->call);
  }
  vector<TestCase> secret = secret_tests(pb.generator, gen, calls, 1, r.errors);
  for (auto& t : secret) {
    if (!validating) continue;
    Verdict v = validate(b.exes[pb.validator].path, t.input);
    if (v.kind == Verdict::invalid) r.errors.push_back(t.name + " is rejected by " + pb.validator + ": " + v.why);
    if (v.kind == Verdict::failed) r.errors.push_back(t.name + ": " + v.why);
  }
  tests.insert(tests.end(), secret.begin(), secret.end());
  drop_duplicates(tests, r.notes);
  return tests;
}

// Step 3: the reference's answers. False when some test has none.
bool answer(Build& b, vector<TestCase>& tests) {
  const string& ref = b.pb.reference;
  if (!b.has(ref)) {
    b.report.errors.push_back("no answers and nothing judged: the reference " + ref + " does not build");
    return false;
  }
  bool all = true;
  for (auto& t : tests) {
    Result res = run(b.exes[ref].path.string(), t.input, {.args = b.exes[ref].args, .timeout = 120});
    if (res.status != 0 || res.signal != 0 || res.timed_out) {
      b.report.errors.push_back(ref + " (reference) fails on " + t.name + ": " + shown(res.err));
      all = false;
      continue;
    }
    if (!t.expected.empty() && res.out != t.expected)
      b.report.errors.push_back(ref + " (reference) prints \"" + shown(res.out) + "\" on " + t.name +
                                ", not its bundled answer \"" + shown(t.expected) + "\"");
    t.answer = res.out;
  }
  return all;
}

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
      row.push_back(c == t.cells.end() ? Cell{"-", 0, false, 0} : c->second);
    }
    r.cells.push_back(row);
  }
}

// Step 4: every submission on every test, as a judge runs them.
void judge(Build& b, vector<TestCase>& tests) {
  Report& r = b.report;
  const Problem& pb = b.pb;
  Checker checker;
  checker.tolerance = tolerance_of(pb.validator_flags);
  if (!pb.checker.empty()) {
    if (!b.has(pb.checker)) {
      r.errors.push_back("nothing judged: the output validator " + pb.checker + " does not build");
      return;
    }
    checker.exe = b.exes[pb.checker].path;
  }
  auto run_all = [&](const string& prog, double limit, double cut) {
    for (auto& t : tests) {
      if (!b.has(prog)) {
        t.cells[prog] = {"CE", 0, false, 0};
        continue;
      }
      fs::path base = b.dir / "data" / t.name;
      TestFiles files{base.string() + ".in", base.string() + ".ans", t.input, *t.answer};
      string error;
      t.cells[prog] = judge_run(b.exes[prog], files, checker, limit, cut, b.work, error);
      if (!error.empty()) r.errors.push_back(error);
    }
  };
  // The accepted ones first, with a generous cut-off: their slowest run sets the limit.
  double generous = b.cfg.quick ? 20 : 60;
  r.slowest_accepted = 0;
  for (auto& prog : pb.in("accepted")) {
    run_all(prog, generous, generous);
    for (auto& t : tests) r.slowest_accepted = max(r.slowest_accepted, t.cells[prog].cpu);
  }
  r.time_limit = derive_time_limit(r.slowest_accepted, r.time_multiplier);
  for (auto& s : pb.submissions)
    if (s.folder != "accepted") run_all(s.name, r.time_limit, r.time_limit * r.time_safety_margin);
  fill_report(r, pb, tests, b.dir);
  summarise(r);
  for (auto& prog : r.programs) {
    if (!prog.matches) {
      string where = prog.failing_test >= 0 ? " on " + r.tests[prog.failing_test].name : " on every test";
      r.errors.push_back(prog.name + " (" + prog.folder + ") gets " + prog.verdict + where +
                         (prog.folder == "accepted" && prog.verdict == "WA" && prog.name != pb.reference
                              ? ": it disagrees with the reference " + pb.reference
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

void make_package(Build& b) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  const fs::path zip = b.cfg.out / (pb.name + ".zip");
  fs::remove_all(b.dir);
  fs::remove(zip);
  fs::create_directories(b.dir);
  fs::create_directories(b.work);
  string name;
  if (pb.limits) {
    string tex = render_statement(pb.dir, pb.name);
    write_file(b.dir / "problem_statement" / "problem.en.tex", tex);
    name = problem_name(tex);
  }
  write_programs(b);
  vector<TestCase> tests = build_tests(b);
  bool judged = !pb.reference.empty() && answer(b, tests);
  vector<string> answers;
  for (auto& t : tests) answers.push_back(t.answer.value_or(""));
  write_tests(b.dir, tests, judged ? answers : vector<string>{});
  if (!pb.generator.empty()) write_calls(b.dir, pb, tests);
  write_yaml(b.dir, pb, name, policy);
  for (auto& s : pb.submissions) {
    if (pb.reference.empty()) {
      // Without answers nothing can be judged: the programs are listed in the notes.
      r.notes.push_back("submissions/" + s.folder + "/" + s.name + ": not judged, there are no answers");
      continue;
    }
    ReportProgram prog;
    prog.name = s.name, prog.folder = s.folder;
    r.programs.push_back(prog);
  }
  if (judged) judge(b, tests);
  fill_report(r, pb, tests, b.dir);
  if (judged && r.errors.empty()) write_file(b.dir / ".timelimit", to_string(r.time_limit) + "\n");
  if (auto s = series(pb, b.cfg.quick); s && b.cfg.growth && b.has(pb.generator)) {
    map<string, fs::path> paths;
    for (auto& [p, x] : b.exes) paths[p] = x.path;
    r.growth.push_back(growth(*s, b.exes[pb.generator].path, paths, b.cfg.quick ? 2 : 10, r.errors));
  }
  // What a judge still needs where the package has no accepted program.
  if (pb.reference.empty()) {
    string lacks = "a judge still needs: an accepted submission (so: the answer files and the time limit)";
    if (!pb.limits) lacks += ", an input validator, the contest limits and a statement (the problem is not defined well enough here)";
    r.notes.push_back(lacks + "; the package holds only what exists");
  }
  // The archive holds the package without its reports; a broken package gets none.
  if (r.errors.empty()) write_zip(b.dir, zip);
}

Report check_problem(const string& name, const Settings& cfg, const optional<vector<string>>& built) {
  Report r;
  r.problem = name;
  r.time_multiplier = policy.time_multiplier;
  r.time_safety_margin = policy.time_safety_margin;
  try {
    Problem pb = read_problem(cfg.source, name);
    if (built)
      for (auto& m : compare_with_build(pb, *built)) r.errors.push_back(m);
    else
      r.notes.push_back("the declaration is not compared with a build's program list: another source folder");
    Build b{pb, cfg, cfg.out / name, fs::temp_directory_path() / ("package_check." + to_string(getpid())) / name, {}, r};
    try {
      make_package(b);
    } catch (const exception& e) {
      b.report.errors.push_back(string("the package could not be written: ") + e.what());
    }
    fs::remove_all(b.work);
    return b.report;
  } catch (const exception& e) {
    r.errors.push_back(e.what());
    return r;
  }
}

int main(int argc, char* argv[]) {
  Settings cfg;
  if (string why = parse(argc, argv, cfg); !why.empty()) {
    fprintf(stderr, "package_check: %s; %s\n", why.c_str(), usage);
    return 2;
  }
  bool own = fs::equivalent(cfg.source, PKG_SOURCE_DIR);
  map<string, vector<string>> built = own ? built_programs() : map<string, vector<string>>{};
  vector<Report> reports;
  auto start = chrono::steady_clock::now();
  for (auto& name : all_problems()) {
    if (!cfg.only.empty() && find(cfg.only.begin(), cfg.only.end(), name) == cfg.only.end()) continue;
    auto t0 = chrono::steady_clock::now();
    Report r = check_problem(name, cfg, own ? optional(built[name]) : nullopt);
    string text = report_text(r);
    try {
      write_file(cfg.out / name / "report.txt", text);
      write_file(cfg.out / name / "report.html", report_html(r));
    } catch (const exception& e) {
      r.errors.push_back(e.what());
    }
    printf("%s  (%s: %.1f s)\n\n", text.c_str(), name.c_str(),
           chrono::duration<double>(chrono::steady_clock::now() - t0).count());
    fflush(stdout);
    reports.push_back(r);
  }
  fs::remove_all(fs::temp_directory_path() / ("package_check." + to_string(getpid())));
  bool ok = true;
  try {
    write_file(cfg.out / "index.html", index_html(reports));
  } catch (const exception& e) {
    printf("BROKEN: %s\n", e.what());
    ok = false;
  }

  size_t judged = 0;
  printf("== summary ==\n");
  for (auto& r : reports) {
    string limit = r.time_limit > 0 ? to_string(r.time_limit) + " s" : "none";
    printf("%-14s %s  time limit %s, %zu tests\n", r.problem.c_str(), r.ok() ? "ok    " : "BROKEN",
           limit.c_str(), r.tests.size());
    for (auto& e : r.errors) printf("  BROKEN: %s: %s\n", r.problem.c_str(), e.c_str());
    ok &= r.ok();
    judged += r.programs.size();
  }
  printf("packages in %s (%.1f s)\n", cfg.out.c_str(),
         chrono::duration<double>(chrono::steady_clock::now() - start).count());
  if (!ok)
    printf("package check: BROKEN\n");
  else if (judged == 0)
    printf("package check: packages written; no program was judged (none of them has an accepted program)\n");
  else
    printf("package check: every verdict matches its folder\n");
  return ok ? 0 : 1;
}
