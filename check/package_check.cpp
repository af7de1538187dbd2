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
// The problems are the project's folders holding a package.txt, in
// contest.txt's order. Each result whose inputs are byte-identical to an
// earlier run's is taken from <out>/.kept (kept.hpp), timings only from
// this machine measured the same way; fresh=1 makes everything again. The
// phases show on stderr as they go (progress.hpp).
// Every fault is a named error in its problem's report, and the other
// problems still run: a declaration that does not read, a program that does
// not compile, a generator or validator that fails, a verdict that does not
// match its folder, a rejected test, disagreeing references, a generator that
// is not deterministic, a slow program that is never over the margin. Exit
// status 0 when everything holds, 1 when anything does not, 2 for a usage
// error (then nothing is written). No .timelimit, no zip and no 2025-09 copy
// is written for a package with an error, and none of an earlier run is left
// beside its report.
//
// Arguments (key=value, each at most once; a value may hold "="):
//   quick=0|1   1: small tests, for the test suite
//   growth=0|1  0: no growth chart
//   out=DIR     default build/packages (quick: quick-packages in the build folder)
//   only=P,...  these problems only
//   jobs=N      programs run at once (default: the number of cores); the runs
//               whose time decides a verdict or the limit run alone anyway
//   mutants=N   one-token mutants judged per accepted program (default 24;
//               quick: 2; 0: none); their table is in the report only
//   judge=PKG submission=S... [expect=V]   judge submissions against a built
//               package (judge_mode.hpp) instead of writing packages
//   source=DIR  the project folder to read the problems from (default: the one
//               this program was built from; another one is not compared with
//               the build's program lists)
//   fresh=0|1   1: every result made again, none taken from out=/.kept
//   help, --help or -h (anywhere): these keys with their defaults on stdout,
//               status 0, nothing written
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "cases.hpp"
#include "contest.hpp"
#include "counterexample.hpp"
#include "format2025.hpp"
#include "growth.hpp"
#include "judge.hpp"
#include "judge_mode.hpp"
#include "kept.hpp"
#include "mutation.hpp"
#include "package.hpp"
#include "pdf.hpp"
#include "policy.hpp"
#include "pool.hpp"
#include "problems.hpp"
#include "probes.hpp"
#include "process.hpp"
#include "progress.hpp"
#include "report.hpp"
#include "reuse.hpp"
#include "statement.hpp"
#include "testset.hpp"
#include "zip.hpp"

using namespace std;
using namespace pkg;
namespace fs = std::filesystem;

// What one run of the check was asked to do.
struct Settings {
  bool quick = false, growth = true;
  bool fresh = false;   // make every result again instead of taking a kept one
  fs::path source = PKG_SOURCE_DIR, out;
  vector<string> only;  // empty: every problem
  int mutants = -1;     // mutants sampled per accepted program; -1: the default of the run
  fs::path judge;       // judge= mode: the package to judge submissions against
  vector<fs::path> submissions;
  string expect;
  bool all = false;  // judge=: every test, not only up to the first failing one
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

const char* usage =
    "usage: package_check [quick=0|1] [growth=0|1] [out=<folder>] [only=<problem>[,<problem>...]] [jobs=<n>] "
    "[mutants=<n>] [source=<folder>] [fresh=0|1] | package_check judge=<package folder or zip> submission=<file or folder>... "
    "[expect=<verdict>] [all=0|1] [jobs=<n>]";

// Every problem folder of the project `source` (problems.hpp), in the
// contest's order, then the folders contest.txt does not list, by name. A
// contest.txt that does not read orders nothing: its fault is the contest's.
vector<string> all_problems(const fs::path& source) {
  vector<string> folders = problem_folders(source), v;
  try {
    for (auto& e : read_contest(source / "contest.txt").problems)
      if (find(folders.begin(), folders.end(), e.problem) != folders.end() && find(v.begin(), v.end(), e.problem) == v.end())
        v.push_back(e.problem);
  } catch (const exception&) {
  }
  for (auto& f : folders)
    if (find(v.begin(), v.end(), f) == v.end()) v.push_back(f);
  return v;
}

// What `package_check help` (or --help, -h) prints: every key, what it does
// and its default, for this build.
string help() {
  string problems;
  Settings d;
  for (auto& p : all_problems(d.source)) problems += (problems.empty() ? "" : ", ") + p;
  fs::path out = d.source / "build" / "packages", quick_out = fs::path(PKG_BUILD_DIR) / "quick-packages";
  return string("package_check: writes every problem's judge package into out= and judges it from the package alone,\n"
                "as a judge does; each fault is named in its problem's report.\n") +
         usage + "\n\n"
         "Keys, each at most once (a value may hold \"=\"):\n"
         "  quick=0|1          1: small tests, as in the test suite (default 0)\n"
         "  growth=0|1         0: no growth charts (default 1)\n"
         "  out=<folder>       where the packages go (default: the source folder's build/packages, " + out.string() +
         ";\n"
         "                     with quick=1 " + quick_out.string() + ");\n"
         "                     refused when it is the project, a source folder, a file, or a folder with files\n"
         "                     the check did not write; locked while a run writes it\n"
         "  only=<p>[,<p>...]  these problems only (default: every problem: " + problems + ")\n"
         "  jobs=<n>           programs run at once (default: the number of cores, " + to_string(d.jobs) + " here); the runs\n"
         "                     whose time decides a verdict or the limit run alone anyway\n"
         "  mutants=<n>        one-token mutants judged per accepted program, 0 for none (default 24; with quick=1 2);\n"
         "                     their table is in the report only\n"
         "  source=<folder>    the project folder to read the problems from (default " + d.source.string() + ");\n"
         "                     every folder of it holding a package.txt is a problem\n"
         "  fresh=0|1          1: every result made again, none taken from what earlier runs kept in\n"
         "                     <out>/.kept (default 0: a compile, test, run or step whose inputs are the same\n"
         "                     bytes is taken from there; a timing only when measured on this machine the same way)\n"
         "  judge=<package folder or zip> submission=<file or folder>... [expect=<verdict>]\n"
         "                     judge submissions against a built package instead of writing packages; judge=\n"
         "                     and submission= go together, and of the other keys only jobs= and all= go with them;\n"
         "                     expect= is AC, WA, TLE, RTE, MLE, OLE or CE (default: the judge folder the\n"
         "                     submission sits in, else AC)\n"
         "  all=0              judge=: 1 runs every test; 0 stops at a submission's first failing test, as a judge does\n"
         "\n"
         "  help, --help, -h   prints this, status 0, and writes nothing\n"
         "\n"
         "While it runs, a line per problem shows its phase (build, tests, screening, settle, mutation, writing)\n"
         "on stderr: redrawn in place on a terminal, else one line per finished phase.\n"
         "Exit status: 0 when everything holds, 1 when anything does not, 2 for a usage error (then nothing is\n"
         "written).\n";
}

// The file that marks a folder as this check's output, so that it only ever
// deletes in folders it made.
const char* marker = ".package_check";

// Why `out` may not be the output folder, or "": the check deletes what it
// writes there, so never the project or a source folder, a file, or a folder
// of someone else's.
string refusal(const fs::path& out, const fs::path& source) {
  error_code ec;
  fs::path src = fs::weakly_canonical(source, ec);
  string o = out.string();
  auto inside = [](const fs::path& a, const fs::path& b) {  // a is b or below it
    auto [x, y] = mismatch(b.begin(), b.end(), a.begin(), a.end());
    return x == b.end();
  };
  if (inside(src, out)) return "out=" + o + " is the project folder or holds it";
  for (auto& e : fs::directory_iterator(src, ec))
    if (e.is_directory() && e.path().filename() != "build" && inside(out, e.path()))
      return "out=" + o + " is inside the project's source folder " + e.path().filename().string() + "/";
  if (fs::exists(out, ec) && !fs::is_directory(out, ec)) return "out=" + o + " is a file, not a folder";
  // A folder of an older run without the marker is known by what it holds.
  auto ours = [&](const fs::path& dir) {
    vector<string> problems = all_problems(source);
    for (auto& e : fs::directory_iterator(dir, ec)) {
      string n = e.path().filename().string(), stem = e.path().stem().string();
      bool known = n == "index.html" || n == "2025-09" || n == "contest" || n == ".kept" || find(problems.begin(), problems.end(), n) != problems.end() ||
                   ((e.path().extension() == ".zip" || e.path().extension() == ".pdf") &&
                    find(problems.begin(), problems.end(), stem) != problems.end());
      if (!known) return false;
    }
    return true;
  };
  if (fs::is_directory(out, ec) && !fs::is_empty(out, ec) && !fs::exists(out / marker, ec) && !ours(out))
    return "out=" + o + " holds files this check did not write (no " + marker + " in it): remove it or name another folder";
  return "";
}

// Makes `out` this check's own and locks it for this run; "" or why not.
string claim(const fs::path& out, int& lock) {
  error_code ec;
  fs::create_directories(out, ec);
  if (ec) return "out=" + out.string() + " cannot be made: " + ec.message();
  std::ofstream(out / marker) << "written by package_check: it deletes and rewrites what it wrote here\n";
  if (!fs::exists(out / marker)) return "out=" + out.string() + " cannot be written to";
  lock = open((out / ".package_check.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) return "out=" + out.string() + " cannot be locked: " + strerror(errno);
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    char pid[32] = "";
    ssize_t got = pread(lock, pid, sizeof pid - 1, 0);
    pid[got > 0 ? got : 0] = 0;
    return "out=" + out.string() + " is in use by another package_check run (pid " + string(pid) + "); wait for it or name another folder";
  }
  string me = to_string(getpid());
  if (ftruncate(lock, 0) != 0 || pwrite(lock, me.data(), me.size(), 0) < 0) return "out=" + out.string() + " cannot be written to";
  return "";
}

// SIGINT, SIGTERM and SIGHUP stop every running program, remove what was
// half written and end the check with status 128 + the signal. They are
// taken by a thread of their own; every other thread blocks them.
atomic<bool> stopping{false};  // a signal came: the signal thread ends the check

// Where the flow would write into the output folder: a stopping check waits
// there for the signal thread to end it.
void halt_if_stopping() {
  while (stopping) pause();
}

void stop_on_signals(const fs::path& out, const fs::path& work) {
  static sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  thread([out, work] {
    int sig = 0;
    sigwait(&set, &sig);
    stopping = true;
    // The other threads go on until they reach a place that halts: their
    // runs are stopped again every round (a run started after a stop is not
    // refused), and what they wrote is removed until a second of rounds in a
    // row finds nothing (at most 10 s): on a loaded machine a thread whose
    // sandboxed run was stopped may take that long to reach the next one.
    for (int round = 0, quiet = 0; quiet < 20 && round < 200; ++round) {
      stop_all_runs();
      error_code ec;
      bool found = fs::exists(work, ec);
      fs::remove_all(work, ec);
      for (auto dir : {out, out / "2025-09"})
        for (auto& e : fs::directory_iterator(dir, ec))
          if (e.path().filename().string().rfind(".writing.", 0) == 0) found = true, fs::remove_all(e.path(), ec);
      quiet = found ? 0 : quiet + 1;
      usleep(50000);
    }
    fprintf(stderr, "package_check: stopped by %s; every program it ran is stopped, nothing is half written\n",
            strsignal(sig));
    _exit(128 + sig);
  }).detach();
}

// The settings from the command line, or a one-line reason it is not valid.
string parse(int argc, char* argv[], Settings& cfg) {
  set<string> seen;
  string only;
  for (int i = 1; i < argc; ++i) {
    string a = argv[i];
    size_t eq = a.find('=');
    if (eq == string::npos) return "\"" + a + "\" is not key=value";
    string key = a.substr(0, eq), value = a.substr(eq + 1);
    if (key != "submission" && !seen.insert(key).second) return key + " is given twice";
    if (key == "quick" || key == "growth" || key == "fresh" || key == "all") {
      if (value != "0" && value != "1") return key + " is 0 or 1, not \"" + value + "\"";
      (key == "quick" ? cfg.quick : key == "growth" ? cfg.growth : key == "fresh" ? cfg.fresh : cfg.all) = value == "1";
    } else if (key == "out") {
      if (value.empty()) return "out= names no folder";
      cfg.out = value;
    } else if (key == "jobs") {
      if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != string::npos || stoi(value) < 1)
        return "jobs is a number of programs to run at once, 1 or more, not \"" + value + "\"";
      cfg.jobs = stoi(value);
    } else if (key == "mutants") {
      if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != string::npos)
        return "mutants is a number of mutants per accepted program, 0 for none, not \"" + value + "\"";
      cfg.mutants = stoi(value);
    } else if (key == "judge") {
      if (!fs::exists(value)) return "judge=" + value + ": no such package folder or zip";
      cfg.judge = value;
    } else if (key == "submission") {
      if (!fs::exists(value)) return "submission=" + value + ": no such file or folder";
      cfg.submissions.push_back(value);
    } else if (key == "expect") {
      const vector<string> verdicts = {"AC", "WA", "TLE", "RTE", "MLE", "OLE", "CE"};
      if (find(verdicts.begin(), verdicts.end(), value) == verdicts.end())
        return "expect is one of AC WA TLE RTE MLE OLE CE, not \"" + value + "\"";
      cfg.expect = value;
    } else if (key == "source") {
      if (!fs::is_directory(value)) return "source=" + value + " is not a folder";
      cfg.source = fs::absolute(value);
    } else if (key == "only") {
      only = value;  // checked once source= is known
    } else {
      return "unknown key \"" + key + "\"";
    }
  }
  if (seen.count("only")) {
    vector<string> problems = all_problems(cfg.source);
    for (size_t j = 0; j <= only.size();) {
      size_t comma = min(only.find(',', j), only.size());
      string p = only.substr(j, comma - j);
      if (find(problems.begin(), problems.end(), p) == problems.end()) {
        string known;
        for (auto& q : problems) known += (known.empty() ? "" : ", ") + q;
        return "only=" + only + ": \"" + p + "\" is not a problem (" + known + ")";
      }
      cfg.only.push_back(p);
      j = comma + 1;
    }
  }
  if (!cfg.judge.empty() || !cfg.submissions.empty() || !cfg.expect.empty() || seen.count("all")) {
    if (cfg.judge.empty() || cfg.submissions.empty()) return "judge= and submission= go together";
    for (auto& k : seen)
      if (k != "judge" && k != "submission" && k != "expect" && k != "jobs" && k != "all")
        return k + "= does not go with judge=";
    return "";
  }
  if (cfg.out.empty())
    cfg.out = cfg.quick ? fs::path(PKG_BUILD_DIR) / "quick-packages" : cfg.source / "build" / "packages";
  cfg.out = fs::weakly_canonical(fs::absolute(cfg.out));
  return refusal(cfg.out, cfg.source);
}

// The programs each problem folder's CMake list builds.
map<string, vector<string>> built_programs() {
  map<string, vector<string>> m;
  ifstream in(PKG_PROGRAM_LIST);
  for (string problem, program; in >> problem >> program;) m[problem].push_back(program);
  return m;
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

// Everything one problem's package needs while it is built and judged.
struct Build {
  const Problem pb;
  const Settings& cfg;
  fs::path dir, work;            // where the package is written; scratch space outside the output
  fs::path final;                // where it goes once complete (<out>/<problem>)
  map<string, Program> exes;     // program -> built from the package's copy
  Report report;
  vector<TestCase> tests;
  bool judging = false;          // every test has its answer: the submissions are judged
  string statement;              // problem.en.tex; "" without limits
  double screen_cut = 0;         // the cut-off of the parallel runs of the other submissions
  mutex lock;                    // guards report's errors and notes while work runs in parallel
  bool has(const string& p) const { return exes.count(p) > 0; }
  // The cut-off of the accepted programs' runs, before there is a limit.
  double generous() const { return cfg.quick ? 20 : 60; }
  void error(const string& e) {
    lock_guard g(lock);
    report.errors.push_back(e);
  }
  void note(const string& n) {
    lock_guard g(lock);
    report.notes.push_back(n);
  }
  void errors(const vector<string>& es) {
    for (auto& e : es) error(e);
  }
  // Runs program p on `input` in a slot of its own, or takes the kept run
  // (the programs run this way print what their bytes and input decide).
  Result run_program(const string& p, const string& input, double timeout, const vector<string>& more = {}) {
    Slots::Guard slot(slots);
    vector<string> args = exes.at(p).args;
    args.insert(args.end(), more.begin(), more.end());
    return kept::pure_run(exes.at(p).path, input, {.args = args, .timeout = timeout});
  }
  // The progress display's lines of this problem.
  void begin(const string& phase, size_t total) { progress->begin(pb.name, phase, total); }
  void step(const string& phase, size_t count = 1) { progress->step(pb.name, phase, count); }
  void done(const string& phase, const string& note = "") { progress->done(pb.name, phase, note); }
  // What decides a run on test t: the hashes of its input and answer,
  // computed once per test.
  string test_id(const TestCase& t) {
    {
      lock_guard g(lock);
      if (auto it = ids.find(t.name); it != ids.end()) return it->second;
    }
    string id = kept::pack({kept::hash_of(t.input), t.answer ? kept::hash_of(*t.answer) : "no answer"});
    lock_guard g(lock);
    return ids[t.name] = id;
  }
  static inline Progress* progress = nullptr;  // main's display
  map<string, string> ids;                     // test name -> test_id, under `lock`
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
  // Every shipped C++ program on every judge's default line too; the
  // judge's own line is the build of its binary.
  vector<pair<string, fs::path>> cxx;
  for (auto& [p, copy, exe] : jobs)
    if (fs::path main = source_of(pb, p); main.extension() == ".cpp" || main.extension() == ".cc") cxx.push_back({p, copy});
  size_t lines = compile_lines.size();
  b.begin("build", jobs.size() + cxx.size() * (lines - 1));
  vector<Program> made(jobs.size());
  vector<string> failed(jobs.size());
  parallel_for(jobs.size(), slots.total(), [&](size_t i) {
    auto& [p, copy, exe] = jobs[i];
    made[i] = kept_compile(copy, exe, failed[i], b.dir);
    b.step("build");
  });
  for (size_t i = 0; i < jobs.size(); ++i)
    if (failed[i].empty())
      b.exes[get<0>(jobs[i])] = made[i];
    else
      b.error(get<0>(jobs[i]) + " (" + role(pb, get<0>(jobs[i])) + "): " + failed[i]);
  vector<string> why(cxx.size() * lines);
  parallel_for(why.size(), slots.total(), [&](size_t i) {
    auto& [p, copy] = cxx[i / lines];
    const CompileLine& line = compile_lines[i % lines];
    if (line.args == judge_cxx) {
      why[i] = b.has(p) ? "" : "fails";
      return;
    }
    why[i] = kept_build(line, copy, b.work / "lines" / (p + "." + to_string(i % lines)), b.dir);
    if (!why[i].empty()) b.error(p + " (" + role(pb, p) + ") does not build with " + line.name + ": " + why[i]);
    b.step("build");
  });
  b.done("build");
  Table t{"compile", "compile lines: every C++ program of the package built from its own files with each judge's default line",
          {"program"}, {}, {}};
  for (auto& line : compile_lines) t.head.push_back(line.heading);
  for (size_t k = 0; k < cxx.size(); ++k) {
    t.rows.push_back({cxx[k].first});
    for (size_t j = 0; j < lines; ++j) t.rows.back().push_back(why[k * lines + j].empty() ? "built" : "fails");
  }
  if (!t.rows.empty()) {
    lock_guard g(b.lock);
    b.report.tables.push_back(t);
  }
}

// The smallest counterexample of a wrong program, as a secret test's call,
// and the note (or error) that says what it is. A problem without search:
// lines has no search and nothing is said of one; without a reference too,
// that is an error, for then nothing shows the program wrong.
optional<Call> search(Build& b, const string& prog, string& note, string& error) {
  const Problem& pb = b.pb;
  if (pb.shapes.empty()) {
    if (pb.reference.empty())
      error = prog + ": nothing shows that it is wrong: there is no reference to judge it by, and no search: line "
                     "to find an input on which another variant prints something else";
    return nullopt;
  }
  Differs differs = [&](const string& input, string& mine, string& theirs) {
    mine = b.run_program(prog, input, 10).out;
    if (!pb.reference.empty()) {
      theirs = b.run_program(pb.reference, input, 10).out;
      return mine != theirs;
    }
    for (auto& other : pb.in("wrong_answer")) {  // no reference: another variant that prints something else
      if (other == prog || !b.has(other)) continue;
      string o = b.run_program(other, input, 10).out;
      if (o != mine) return theirs = other + " prints \"" + shown(o) + "\"", true;
    }
    return false;
  };
  vector<string> errors;
  auto found = counterexample(pb, b.exes[pb.generator].path, prog, differs, 1001, b.cfg.quick ? 6 : 30, false, errors);
  for (auto& e : errors) error += (error.empty() ? "" : "; ") + e;
  if (!found) {
    // A generator that failed is the error; else the search ran and found nothing,
    // which without answers to judge it by leaves its role unproven.
    if (errors.empty())
      (pb.reference.empty() ? error : note) = prog + ": no generated input on which it prints a wrong answer";
    return nullopt;
  }
  // Without a reference, `theirs` already says which variant prints what.
  note = prog + ": smallest counterexample " + call_text(pb.generator, found->call.args) + " = \"" +
         shown(found->input) + "\"; it prints \"" + shown(found->mine) + "\", " +
         (pb.reference.empty() ? found->theirs : "expected \"" + shown(found->theirs) + "\"");
  return found->call;
}

// Step 2: samples and secret tests, validated, without duplicates.
void build_tests(Build& b) {
  const Problem& pb = b.pb;
  int jobs = slots.total();
  bool validating = !pb.validator.empty() && b.has(pb.validator);
  if (!pb.validator.empty() && !validating) b.error("no test is validated: the input validator " + pb.validator + " does not build");
  auto check = [&](const vector<TestCase>& tests) {
    vector<Verdict> v(tests.size(), Verdict{Verdict::valid, ""});
    if (validating) parallel_for(tests.size(), jobs, [&](size_t i) { v[i] = validate(b.exes[pb.validator].path, tests[i].input); });
    return v;
  };
  vector<TestCase> tests;
  if (!pb.reference.empty()) {
    vector<TestCase> samples = examples(pb);
    vector<Verdict> v = check(samples);
    for (size_t i = 0; i < samples.size(); ++i) {
      string file = "examples/" + samples[i].name.substr(7) + ".in";
      if (v[i].kind == Verdict::valid)
        tests.push_back(samples[i]);
      else if (v[i].kind == Verdict::invalid)
        b.note(file + " is not a sample: outside the contest limits (" + v[i].why + ")");
      else
        b.error(file + ": " + v[i].why);
    }
  }
  size_t declared = tests.size();  // the samples and package.txt's tests; counterexamples follow
  if (!pb.generator.empty() && !b.has(pb.generator)) b.error("no secret test: the generator " + pb.generator + " does not build");
  if (!pb.generator.empty() && b.has(pb.generator)) {
    vector<Call> calls = plan(pb, b.cfg.quick);
    // The smallest counterexample of every wrong program joins the secret tests.
    vector<string> wrong = pb.in("wrong_answer");
    vector<optional<Call>> found(wrong.size());
    vector<string> notes(wrong.size()), faults(wrong.size());
    bool answers = pb.reference.empty() || b.has(pb.reference);
    parallel_for(wrong.size(), jobs, [&](size_t i) {
      if (b.has(wrong[i]) && answers) found[i] = search(b, wrong[i], notes[i], faults[i]);
    });
    vector<Call> counterexamples;
    for (size_t i = 0; i < wrong.size(); ++i) {
      if (found[i]) counterexamples.push_back(*found[i]);
      if (!notes[i].empty()) b.note(notes[i]);
      if (!faults[i].empty()) b.error(faults[i]);
    }
    vector<string> errors;
    const fs::path& gen = b.exes[pb.generator].path;
    vector<TestCase> secret = secret_tests(pb.generator, gen, calls, 1, jobs, errors);
    declared += secret.size();
    vector<TestCase> more = secret_tests(pb.generator, gen, counterexamples, static_cast<int>(calls.size()) + 1, jobs, errors);
    secret.insert(secret.end(), more.begin(), more.end());
    b.errors(errors);
    vector<Verdict> v = check(secret);
    for (size_t i = 0; i < secret.size(); ++i) {
      if (v[i].kind == Verdict::invalid) b.error(secret[i].name + " is rejected by " + pb.validator + ": " + v[i].why);
      if (v[i].kind == Verdict::failed) b.error(secret[i].name + ": " + v[i].why);
    }
    tests.insert(tests.end(), secret.begin(), secret.end());
  }
  vector<string> notes, errors;
  drop_duplicates(tests, declared, notes, errors);
  for (auto& n : notes) b.note(n);
  b.errors(errors);
  b.tests = tests;
}

// Step 3: the reference's answers; judging goes on only when every test has one.
void answer(Build& b) {
  const string& ref = b.pb.reference;
  if (ref.empty()) return;
  if (!b.has(ref)) {
    b.error("no answers and nothing judged: the reference " + ref + " does not build");
    return;
  }
  parallel_for(b.tests.size(), slots.total(), [&](size_t i) {
    TestCase& t = b.tests[i];
    Result res = b.run_program(ref, t.input, 120);
    b.step("tests");
    if (res.status != 0 || res.signal != 0 || res.timed_out) {
      b.error(ref + " (reference) fails on " + t.name + ": " + shown(res.err));
      return;
    }
    if (!t.expected.empty() && res.out != t.expected)
      b.error(ref + " (reference) prints \"" + shown(res.out) + "\" on " + t.name + ", not its bundled answer \"" +
              shown(t.expected) + "\"");
    t.answer = answer_file_bytes(res.out);
  });
  b.judging = all_of(b.tests.begin(), b.tests.end(), [](const TestCase& t) { return t.answer.has_value(); });
}

// Limit coverage: the input validator's --coverage lines over every test,
// as a table of each limited quantity's smallest and largest value and the
// first test that shows it.
void cover(Build& b) {
  const Problem& pb = b.pb;
  if (pb.validator.empty() || !b.has(pb.validator) || b.tests.empty()) return;
  vector<Result> res(b.tests.size());
  parallel_for(b.tests.size(), slots.total(),
               [&](size_t i) { res[i] = b.run_program(pb.validator, b.tests[i].input, 60, {"--coverage"}); });
  struct Seen {
    long long lo, hi, min, max;
    string min_test, max_test;
  };
  vector<string> order;
  map<string, Seen> seen;
  for (size_t i = 0; i < res.size(); ++i) {
    if (res[i].status != 42) continue;  // a rejected test is an error of its own
    istringstream lines(res[i].out);
    string q;
    for (long long lo, hi, mn, mx; lines >> q >> lo >> hi >> mn >> mx;) {
      auto [it, fresh] = seen.emplace(q, Seen{lo, hi, mn, mx, b.tests[i].name, b.tests[i].name});
      if (fresh) order.push_back(q);
      Seen& s = it->second;
      if (mn < s.min) s.min = mn, s.min_test = b.tests[i].name;
      if (mx > s.max) s.max = mx, s.max_test = b.tests[i].name;
    }
  }
  Table t{"coverage", "limit coverage: the smallest and largest value of every limited quantity over the tests",
          {"quantity", "limits", "smallest", "first in", "largest", "first in", "reached"}, {}, {}};
  for (auto& q : order) {
    Seen& s = seen[q];
    bool low = s.min == s.lo, high = s.max == s.hi;
    t.rows.push_back({q, to_string(s.lo) + ".." + to_string(s.hi), to_string(s.min), s.min_test, to_string(s.max),
                      s.max_test, low && high ? "both" : low ? "lower only" : high ? "upper only" : "neither"});
    if (!low) t.notes.push_back(q + ": no test reaches its lower limit " + to_string(s.lo));
    if (!high) t.notes.push_back(q + ": no test reaches its upper limit " + to_string(s.hi));
  }
  if (order.empty()) t.notes.push_back("the validator reports no coverage (it does not take --coverage)");
  lock_guard g(b.lock);
  b.report.tables.push_back(t);
}

// How one test's output is checked.
Checker checker_of(Build& b) {
  Checker c;
  c.tolerance = tolerance_of(b.pb.validator_flags);
  if (!b.pb.checker.empty()) c.exe = b.exes[b.pb.checker].path;
  return c;
}

// Program p on test t, cut off at `cut`; `alone` runs nothing else meanwhile
// (the caller's word), else it takes a slot. A run kept from an earlier
// check is taken when everything that decides it is the same: the program,
// the test's bytes, the checker, the cut-off and memory limit, and, for its
// time, this machine, measured the same way (alone, or among as many jobs),
// and the same `repeat` of runs made several times.
Run measure_on(Build& b, const string& p, TestCase& t, double cut, bool alone, int repeat = 0) {
  Checker checker = checker_of(b);
  char limits[80];
  snprintf(limits, sizeof limits, "cut %.17g, memory %d MiB, tolerance %.17g", cut, policy.memory_mb, checker.tolerance);
  string key = kept::pack({"measure", kept::machine(), alone ? "alone" : "among " + to_string(slots.total()) + " jobs",
                           to_string(repeat), program_id(b.exes[p]), b.test_id(t),
                           checker.exe.empty() ? "default check" : kept::hash_of_file(checker.exe), limits});
  if (auto v = kept::get(key))
    if (auto x = run_of(*v)) return *x;
  fs::path base = b.dir / "data" / t.name;
  TestFiles files{base.string() + ".in", base.string() + ".ans", t.input, *t.answer};
  string error;
  fs::path scratch = b.work / "check" / to_string(hash<string>{}(p + "/" + t.name));
  fs::create_directories(scratch);
  Run x;
  if (alone) {
    x = measure(b.exes[p], files, checker, cut, scratch, error);
  } else {
    Slots::Guard slot(slots);
    x = measure(b.exes[p], files, checker, cut, scratch, error);
  }
  fs::remove_all(scratch);
  if (!error.empty())
    b.error(error);
  else if (!stopping)
    kept::put(key, packed(x));
  return x;
}

// Step 4a, in parallel: every submission on every test. The accepted ones
// first, with a generous cut-off; the others under the limit their runs
// suggest, to be settled alone (step 4b) where time decides.
void screen(Build& b) {
  const Problem& pb = b.pb;
  if (!pb.checker.empty() && !b.has(pb.checker)) {
    b.error("nothing judged: the output validator " + pb.checker + " does not build");
    b.judging = false;
    return;
  }
  auto all = [&](const vector<string>& progs, double cut) {
    vector<pair<string, size_t>> pairs;
    for (auto& p : progs)
      for (size_t t = 0; t < b.tests.size(); ++t) pairs.push_back({p, t});
    vector<Run> runs(pairs.size());
    parallel_for(pairs.size(), slots.total(), [&](size_t i) {
      if (!b.has(pairs[i].first)) return;
      runs[i] = measure_on(b, pairs[i].first, b.tests[pairs[i].second], cut, false);
      b.step("screening");
    });
    for (size_t i = 0; i < pairs.size(); ++i)
      if (b.has(pairs[i].first)) b.tests[pairs[i].second].runs[pairs[i].first] = runs[i];
  };
  all(pb.in("accepted"), b.generous());
  double slowest = 0;
  for (auto& t : b.tests)
    for (auto& p : pb.in("accepted"))
      if (t.runs.count(p)) slowest = max(slowest, t.runs[p].cpu);
  double cut = b.screen_cut = derive_time_limit(slowest, policy.time_multiplier) * policy.time_safety_margin;
  vector<string> others;
  for (auto& s : pb.submissions)
    if (s.folder != "accepted") others.push_back(s.name);
  all(others, cut);
}

// How far `product` (slowest accepted run x multiplier) lies from the nearest
// point where the derived limit changes, as a share of the limit.
double headroom(double product, int limit) {
  double up = limit - product, down = limit > 1 ? product - (limit - 1) : limit;
  return min(up, down) / limit;
}

// Step 4b, alone: the runs that decide the limit, repeated, the minimum CPU
// time taken; then every run whose verdict its time may decide, once more.
void settle(Build& b) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  const int repeats = b.cfg.quick ? 2 : 5;
  r.slowest_accepted = 0;
  string slowest_where;
  size_t accepted = 0;
  for (auto& p : pb.in("accepted")) accepted += b.has(p);
  b.begin("settle", accepted * min<size_t>(b.tests.size(), 2) * repeats);
  for (auto& p : pb.in("accepted")) {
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
    b.error("the time limit would move with machine noise: the slowest accepted run x the multiplier lies " +
            to_string(static_cast<int>(room * 100)) + " % from a rounding point (at least 20 % needed)");
  double limit = r.time_limit, cut = limit * r.time_safety_margin;
  vector<pair<string, TestCase*>> again;
  for (auto& s : pb.submissions) {
    if (s.folder == "accepted" || !b.has(s.name)) continue;
    for (auto& t : b.tests) {
      Run& x = t.runs[s.name];
      // Cut off in the parallel runs after nearly a whole core's time up to
      // today's cut-off (or a later one): its time alone is past the cut too.
      bool over = x.cut && x.cpu >= 0.9 * cut && b.screen_cut >= cut;
      if ((x.cut && !over) || (!x.cut && x.cpu >= limit / 2)) again.push_back({s.name, &t});
    }
  }
  b.begin("settle", accepted * min<size_t>(b.tests.size(), 2) * repeats + again.size());
  for (auto& [name, t] : again) {
    t->runs[name] = measure_on(b, name, *t, cut, true);
    b.step("settle");
  }
  b.done("settle");
}

// Step 5: the verdicts, and what does not match its folder.
void verdicts(Build& b) {
  Report& r = b.report;
  const Problem& pb = b.pb;
  double cut = r.time_limit * r.time_safety_margin;
  for (auto& t : b.tests)
    for (auto& s : pb.submissions)
      t.cells[s.name] = b.has(s.name) ? verdict(t.runs[s.name], r.time_limit, s.folder == "accepted" ? b.generous() : cut)
                                      : Cell{"CE", 0, false, 0};
  fill_report(r, pb, b.tests, b.dir);
  summarise(r);
  for (auto& prog : r.programs) {
    if (!prog.matches) {
      string where = prog.failing_test >= 0 ? " on " + r.tests[prog.failing_test].name : " on every test";
      r.errors.push_back(prog.name + " (" + prog.folder + ") gets " + prog.verdict + where +
                         (prog.folder == "accepted" && prog.verdict == "WA" && prog.name != pb.reference
                              ? ": it disagrees with the reference " + pb.reference
                              : ""));
    } else if (prog.sensitive) {
      r.errors.push_back(prog.name + " (" + prog.folder + ") is sensitive to the time limit: " +
                         (prog.folder == "accepted" ? "its slowest run is over the limit / the safety margin"
                                                    : "no test puts it over the limit x the safety margin"));
    }
  }
}

// The mutation step's probes (probes.hpp): the declared shapes and the draws
// over the generator's options, kept when the generator takes the call and
// the validator the input, smallest first, each with the reference's answer
// in files for the checker.
struct Probe {
  string call;
  TestCase test;
  string out;  // the reference's output
};

// What decides a deep run's probes, and so every main job's: the sources of
// the programs that make and check them (not their binaries, which hold the
// folder they were built in), the compilers, and the deep run's calls
// (quick=1 draws fewer, so its verdicts are its own); 16 hex digits.
string probes_id(Build& b) {
  const Problem& pb = b.pb;
  vector<string> id = {b.cfg.quick ? "quick" : "full", compilers()};
  for (const string& p : {pb.generator, pb.validator, pb.reference}) {
    id.push_back(p);
    if (fs::path src = source_of(pb, p); !src.empty())
      for (auto& f : src.extension() == ".py" ? vector<fs::path>{src} : closure(src, b.cfg.source, pb.name))
        id.push_back(fs::relative(f, b.cfg.source).string() + " " + kept::hash_of_file(f));
  }
  for (auto& call : probe_calls(pb, 60, deep_draws)) id.push_back(kept::pack(call));
  return kept::hash_of(kept::pack(id)).substr(0, 16);
}

// The deep verdicts this run takes: <out>/.deep/<problem>.txt, and the
// problem folder's deep.txt where a setter keeps a deep run's file.
DeepVerdicts deep_verdicts(const Build& b) {
  DeepVerdicts v = read_deep(b.pb.dir / "deep.txt");
  for (auto& [key, verdict] : read_deep(b.cfg.out / ".deep" / (b.pb.name + ".txt"))) v[key] = verdict;
  return v;
}

vector<Probe> probes(Build& b, int seeds, int draws) {
  const Problem& pb = b.pb;
  vector<vector<string>> calls = probe_calls(pb, seeds, draws);
  vector<Probe> all(calls.size());
  vector<string> inputs(calls.size());
  parallel_for(all.size(), slots.total(), [&](size_t i) {
    vector<string> errors;
    string input = run_generator(b.exes[pb.generator].path, calls[i], errors);
    if (input.empty() || (b.has(pb.validator) && validate(b.exes[pb.validator].path, input).kind != Verdict::valid)) return;
    Result ref = b.run_program(pb.reference, input, 20);
    if (ref.status != 0 || ref.signal != 0 || ref.timed_out) return;
    fs::path base = b.work / "probes" / to_string(i);
    write_file(base.string() + ".in", input);
    write_file(base.string() + ".ans", answer_file_bytes(ref.out));
    all[i] = {call_text(pb.generator, calls[i]), {"probes/" + to_string(i), "", input, "", "", answer_file_bytes(ref.out), {}, {}},
              ref.out};
    inputs[i] = input;
  });
  vector<Probe> kept;
  for (size_t i : smallest_first(inputs)) kept.push_back(all[i]);
  return kept;
}

// Step 6, report only: how strong the tests are. One-token mutants of every
// accepted C++ program's main file, and of every header that accepted
// programs share (once, built into each of them), built with the judge's
// command and judged on the package's tests; each survivor tried on the
// probes, smallest first, where one told apart from the reference is a fault
// the tests miss, shown with the smallest input found and the test line that
// adds it. A deep run (count > 100) records the survivors it finds
// equivalent in <out>/.deep/<problem>.txt; later runs read that file and the
// problem folder's deep.txt (a copy kept with the problem), and take a
// verdict for the very mutant on the very probes it was found on.
void strength(Build& b, int count) {
  const Problem& pb = b.pb;
  if (!b.judging || count == 0 || !b.has(pb.reference)) return;
  bool deep = count > 100;
  vector<Probe> small = probes(b, b.cfg.quick ? 3 : deep ? 60 : 20, b.cfg.quick ? 20 : deep ? deep_draws : main_draws);
  fs::path deep_file = b.cfg.out / ".deep" / (pb.name + ".txt");
  DeepVerdicts known = deep_verdicts(b), found;
  map<string, int> equivalent;
  for (auto& [key, verdict] : known)
    if (verdict.rfind("equivalent ", 0) == 0) equivalent[key] = stoi(verdict.substr(11));
  double limit = b.screen_cut / policy.time_safety_margin, cut = b.screen_cut;
  Checker checker = checker_of(b);
  // A run of a mutant on a test, on its own slot: passes or not.
  auto passes = [&](const fs::path& exe, TestCase& t, const fs::path& at, const fs::path& files) {
    TestFiles tf{files.string() + ".in", files.string() + ".ans", t.input, *t.answer};
    string error;
    Run x;
    {
      Slots::Guard slot(slots);
      x = measure({exe, {}, "C++"}, tf, checker, cut, at, error);
    }
    return verdict(x, limit, cut);
  };
  MutationCallbacks calls;
  calls.compile = [&](const fs::path& source, const fs::path& exe) {
    string e;
    Slots::Guard slot(slots);
    compile(source, exe, e);
    return e;
  };
  calls.judge = [&](const fs::path& exe) {
    for (auto& t : b.tests) {
      Cell c = passes(exe, t, exe.parent_path() / "run", b.dir / "data" / t.name);
      if (c.verdict != "AC") return c.verdict == "MLE" ? string("RTE") : c.verdict == "OLE" ? string("WA") : c.verdict;
    }
    return string("AC");
  };
  // A probe run first as a plain run under the cut-off: the reference's very
  // bytes pass, a crash or a cut fails; any other output the judge's check
  // settles, as on a test.
  calls.stress = [&](const fs::path& exe) -> optional<Distinction> {
    for (auto& p : small) {
      Result r;
      {
        Slots::Guard slot(slots);
        r = run(exe.string(), p.test.input, {.timeout = cut, .cpu_limit = cut, .memory_mb = policy.memory_mb});
      }
      if (r.status == 0 && r.signal == 0 && !r.timed_out && !r.cpu_exceeded && r.out == p.out) continue;
      fs::path files = b.work / p.test.name;
      if (passes(exe, p.test, exe.parent_path() / "run", files).verdict != "AC") return Distinction{p.test.input, p.call};
    }
    return nullopt;
  };
  Table table{"strength",
              "test strength: one-token mutants of the accepted programs and the headers they share, judged on the "
              "package's tests",
              {"program", "mutants", "sampled", "built", "killed WA", "TLE", "RTE", "told apart", "not told apart",
               "equivalent", "probes"},
              {}, {}};
  // What to mutate: each accepted C++ program's main file, then each header
  // of their folders, with the programs that hold it.
  struct Target {
    string row, file;
    vector<fs::path> subs;
  };
  vector<Target> targets;
  map<string, vector<string>> holders;  // header -> the accepted programs that ship it
  vector<string> headers;
  for (auto& prog : pb.in("accepted")) {
    fs::path src = source_of(pb, prog);
    if (src.extension() != ".cpp" || !b.has(prog)) continue;
    fs::path sub = b.dir / "submissions" / "accepted" / prog;
    if (!fs::is_directory(sub)) sub += ".cpp";
    targets.push_back({prog, prog + ".cpp", {sub}});
    for (auto& f : closure(src, b.cfg.source, pb.name))
      if (f.parent_path() == pb.dir && (f.extension() == ".hpp" || f.extension() == ".h")) {
        string h = f.filename().string();
        if (!holders.count(h)) headers.push_back(h);
        holders[h].push_back(prog);
      }
  }
  for (auto& h : headers) {
    Target t{h + " (" , h, {}};
    for (auto& prog : holders[h]) {
      t.row += (t.subs.empty() ? "" : ", ") + prog;
      t.subs.push_back(b.dir / "submissions" / "accepted" / prog);
    }
    targets.push_back({t.row + ")", h, t.subs});
  }
  const string probe_set = probes_id(b);
  for (auto& target : targets) {
    MutationOptions o{target.subs[0], target.file, 1, static_cast<size_t>(count), slots.total(), b.work / "mutants" / target.file};
    o.more.assign(target.subs.begin() + 1, target.subs.end());
    o.probes = int(small.size()), o.deep = deep, o.equivalent = equivalent, o.probes_id = probe_set;
    MutationResult m = mutation(o, calls);
    MutationTotals& t = m.totals;
    // The probes the row's verdicts rest on: this run's, and a deep run's where it gave one.
    set<int> deep_counts;
    for (auto& r : m.mutants)
      if (r.outcome == Outcome::equivalent && !deep) deep_counts.insert(r.probes);
    string rest = to_string(small.size()) + (deep ? " (deep)" : "");
    for (int d : deep_counts) rest += ", deep " + to_string(d);
    table.rows.push_back({target.row, to_string(m.candidates), to_string(t.made), to_string(t.built), to_string(t.wa),
                          to_string(t.tle), to_string(t.rte), to_string(t.told_apart), to_string(t.not_told_apart),
                          to_string(t.equivalent), rest});
    for (auto& r : m.mutants) {
      if (r.outcome == Outcome::told_apart)
        table.notes.push_back(target.file + " " + r.mutant.description + ": passes every test but is told apart" +
                              (r.in.empty() ? "" : " in " + r.in) + " by " + r.message + " (a test to add to package.txt: test <name> \"<what>\": " +
                              r.message.substr(r.message.find(' ') + 1) + ")");
      if (r.outcome == Outcome::equivalent && deep) found[r.key] = "equivalent " + to_string(r.probes);
    }
  }
  table.notes.push_back("probes: " + to_string(small.size()) + " distinct valid inputs, smallest first" +
                        (deep ? " (a deep run)" : "") +
                        "; a survivor none of them tells apart is \"not told apart\", and \"equivalent\" only when a "
                        "deep run's probes (deep N) found none that does");
  // A run stopped by a signal ends its mutants' runs early: nothing of it is a verdict.
  if (deep && !stopping) {
    for (auto& [key, verdict] : known)  // keep the verdicts on other mutants, e.g. of an earlier sample
      if (!found.count(key)) found[key] = verdict;
    write_deep(deep_file, found);
  }
  if (table.rows.empty()) return;
  lock_guard g(b.lock);
  b.report.tables.push_back(table);
}

// The mutation step, or its table kept from an earlier run of the same
// step: the same sources of the accepted programs (the package's copies,
// headers included), the same tests and answers, the same programs that
// make and judge the small inputs, the same declaration lines they come
// from, count, policy and cut-off, on this machine among as many jobs (a
// mutant's verdict may be its time).
void kept_strength(Build& b, int count) {
  const Problem& pb = b.pb;
  b.begin("mutation", 0);
  vector<string> key = {"strength", kept::machine(), "among " + to_string(slots.total()) + " jobs", to_string(count),
                        b.cfg.quick ? "quick" : "full", b.judging ? "judging" : "not judging", compilers()};
  char cut[80];
  snprintf(cut, sizeof cut, "%.17g %.17g %.17g %d", b.screen_cut, policy.time_multiplier, policy.time_safety_margin,
           policy.memory_mb);
  key.push_back(cut);
  key.push_back(kept::hash_of_tree(b.dir / "submissions" / "accepted"));
  for (auto& p : pb.in("accepted")) key.push_back(p);
  for (const string& p : {pb.reference, pb.generator, pb.validator, pb.checker})
    key.push_back(b.has(p) ? program_id(b.exes.at(p)) : "-");
  key.push_back(pb.validator_flags);
  for (auto& shape : pb.stress) key.push_back("stress " + kept::pack(shape));
  for (auto& shape : pb.shapes) key.push_back("search " + kept::pack(shape));
  for (auto& t : pb.tests) key.push_back("test " + kept::pack(t.args) + " " + t.file.string());
  for (auto& t : b.tests) key.push_back(t.name + " " + b.test_id(t));
  if (b.judging && b.has(pb.reference)) key.push_back("probes " + probes_id(b));
  for (auto& [mutant, verdict] : deep_verdicts(b)) key.push_back("deep " + mutant + " " + verdict);
  string k = kept::pack(key);
  if (auto v = kept::get(k))
    if (auto tables = tables_of(*v)) {
      lock_guard g(b.lock);
      b.report.tables.insert(b.report.tables.end(), tables->begin(), tables->end());
      b.done("mutation", "kept");
      return;
    }
  size_t before;
  {
    lock_guard g(b.lock);
    before = b.report.tables.size();
  }
  strength(b, count);
  vector<Table> made;
  {
    lock_guard g(b.lock);
    made.assign(b.report.tables.begin() + static_cast<long>(before), b.report.tables.end());
  }
  if (!stopping) kept::put(k, packed(made));
  b.done("mutation");
}

// The package's data/, generators/tests.txt and problem.yaml, from the bytes
// the check holds. Written before the runs, which read them (an output
// validator takes the files), and again after every run, over anything a run
// may have changed or left beside them.
void write_data(Build& b) {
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
}

// Everything that can run in parallel with other problems: steps 1 to 4a,
// the growth chart and the statement PDF.
void prepare(Build& b) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  fs::remove_all(b.dir);  // a run interrupted before
  fs::create_directories(b.dir);
  fs::create_directories(b.work);
  if (pb.limits) b.statement = render_statement(pb.dir, pb.name);
  write_programs(b);
  b.begin("tests", 0);  // counted once the tests are made: their answers
  build_tests(b);
  cover(b);
  b.begin("tests", pb.reference.empty() ? 0 : b.tests.size());
  answer(b);
  b.done("tests");
  write_data(b);
  for (auto& s : pb.submissions) {
    if (pb.reference.empty()) {
      // Without answers nothing can be judged: the programs are listed in the notes.
      b.note("submissions/" + s.folder + "/" + s.name + ": not judged, there are no answers");
      continue;
    }
    ReportProgram prog;
    prog.name = s.name, prog.folder = s.folder;
    r.programs.push_back(prog);
  }
  auto s = series(pb, b.cfg.quick);
  bool charts = s && b.cfg.growth && b.has(pb.generator);
  size_t runs = 0;
  for (auto& sub : pb.submissions) runs += b.judging && b.has(sub.name) ? b.tests.size() : 0;
  b.begin("screening", runs + (charts ? s->programs.size() : 0));
  if (b.judging) screen(b);
  if (charts) {
    // One program per thread; each run takes a slot like the others (the
    // chart's figures are shown, not judged). A line is kept as its runs
    // are: for the same programs and calls, measured on this machine among
    // as many jobs.
    vector<GrowthLine> lines(s->programs.size());
    parallel_for(s->programs.size(), slots.total(), [&](size_t i) {
      Series one = *s;
      one.programs = {s->programs[i]};
      double cut = b.cfg.quick ? 2 : 3;
      string key = kept::pack({"growth", kept::machine(), "among " + to_string(slots.total()) + " jobs", one.key,
                               kept::pack(one.call), one.exponential ? "exponential" : "power", to_string(cut),
                               program_id(b.exes[pb.generator]), b.has(one.programs[0]) ? program_id(b.exes[one.programs[0]]) : "",
                               one.programs[0]});
      for (long long size : one.sizes) key += kept::pack({to_string(size)});
      if (auto v = kept::get(key))
        if (auto l = line_of(*v); l && l->cpu.size() == one.sizes.size()) {
          lines[i] = *l;
          b.step("screening");
          return;
        }
      map<string, fs::path> paths;
      for (auto& [p, x] : b.exes) paths[p] = x.path;
      vector<string> e;
      Growth g = growth(one, b.exes[pb.generator].path, paths, cut, e);
      if (!g.lines.empty()) lines[i] = g.lines[0];
      b.errors(e);
      b.step("screening");
      if (e.empty() && !g.lines.empty() && lines[i].cpu.size() == one.sizes.size() && !stopping)
        kept::put(key, packed(lines[i]));
    });
    Growth g{s->key, s->sizes, {}, s->exponential};
    for (auto& l : lines)
      if (!l.program.empty()) g.lines.push_back(l);
    r.growth.push_back(g);
  }
  b.done("screening");
}

// Alone, one problem after another: steps 4b and 5.
void decide(Build& b) {
  if (b.judging) {
    settle(b);
    verdicts(b);  // which fills the report's tests and cells
  } else {
    fill_report(b.report, b.pb, b.tests, b.dir);
  }
}

// The statement inside the package, as a judge shows it to the teams: the
// PDF with its samples and the limits the judging derived. One that does not
// render is an error; so is a missing pdflatex, but for quick runs, which
// the test suite makes without TeX.
void statement_pdf(Build& b) {
  Report& r = b.report;
  fs::path pdf = b.dir / "problem_statement" / "problem.pdf";
  // The samples as data/sample holds them, in name order: with their
  // answers once every test has one (write_data).
  vector<Sample> samples;
  for (auto& t : b.tests)
    if (t.name.rfind("sample/", 0) == 0)
      samples.push_back({t.name.substr(7), t.input, b.judging ? t.answer.value_or("") : ""});
  sort(samples.begin(), samples.end(), [](const Sample& x, const Sample& y) { return x.name < y.name; });
  // Kept for the same statement, samples, limits and pdflatex.
  string tex = find_pdflatex(), held;
  for (auto& smp : samples) held += kept::pack({smp.name, smp.in, smp.ans});
  string key = kept::pack({"pdf", tex, tex.empty() ? "" : kept::hash_of_file(tex), kept::hash_of(b.statement),
                           kept::hash_of(held), to_string(r.time_limit), to_string(policy.memory_mb)});
  string why;
  if (auto v = kept::get(key); v && !tex.empty()) {
    write_file(pdf, *v);
  } else {
    why = render_pdf(b.dir, samples, pdf, b.work / "pdf", {static_cast<double>(r.time_limit), policy.memory_mb, ""});
    if (why.empty()) kept::put(key, read_file(pdf.string()));
  }
  if (why.empty())
    r.statement_pdf = b.pb.name + "/problem_statement/problem.pdf";
  else if (b.cfg.quick && find_pdflatex().empty())
    r.statement_note = why;
  else
    b.error(why);
}

// Every problem at once, after the runs alone: the statement, .timelimit,
// the archives and the 2025-09 version of what is complete and right.
void finish(Build& b) {
  const Problem& pb = b.pb;
  Report& r = b.report;
  b.begin("writing", 0);
  // Every submission has run: what they could reach is written anew from
  // the bytes held here before anything is read from the folder.
  write_data(b);
  if (pb.limits) statement_pdf(b);
  Extra2025 extra;  // the 2025-09 version's validation cases, proven here, and how its answers are made
  for (auto& e : prove_2025(pb, b.exes, b.dir, b.work / "cases", extra)) r.errors.push_back(e);
  bool timed = b.judging && r.errors.empty();
  if (timed) write_file(b.dir / ".timelimit", to_string(r.time_limit) + "\n");
  // What write_data, write_programs and this step wrote.
  extra.parts = {!pb.in("accepted").empty(), b.judging || b.tests.empty(), timed, !pb.validator.empty(), pb.limits};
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
  bool good = r.errors.empty();
  if (good) write_zip(b.dir, b.work / "package.zip");
  if (good && !r.partial()) write_2025(b.dir, b.work / "2025-09", b.work / "2025-09.zip", extra);
  halt_if_stopping();
  install(b.dir, b.final);
  install(b.work / "package.zip", zip);
  fs::remove(out / (pb.name + ".pdf"));  // where an older run put the statement
  if (fs::exists(b.work / "2025-09") || fs::exists(new2025)) fs::create_directories(new2025.parent_path());
  install(b.work / "2025-09", new2025);
  install(b.work / "2025-09.zip", zip2025);
  b.done("writing");
}

// The contest folder <out>/contest, from contest.txt and the complete
// packages just written, in contest order; partial problems are left out.
// It is written only when every problem was checked and none is broken, and
// removed otherwise, so that it never holds a package older than its
// neighbours. Returns the summary's line; `error` is set for a fault.
string write_contest_folder(const Settings& cfg, const vector<Report>& reports, const map<string, string>& titles,
                            const fs::path& work, string& error) {
  fs::path dir = cfg.out / "contest", file = cfg.source / "contest.txt";
  auto drop = [&](const string& why) {
    error_code ec;
    if (fs::exists(dir / "contest.yaml", ec)) fs::remove_all(dir, ec);
    return "not written: " + why;
  };
  if (!cfg.only.empty()) return drop("only= checked some problems");
  Contest c;
  try {
    c = read_contest(file);
  } catch (const exception& e) {
    error = e.what();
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
      error += (error.empty() ? "" : "; ") + file.string() + ": " + e.problem + " (label " + e.label + ") is not a problem folder";
  if (!error.empty()) return drop("contest.txt does not match the problem folders");
  vector<ContestProblem> in;
  string left;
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
      in.push_back({r.problem, titles.at(r.problem), static_cast<double>(r.time_limit), cfg.out / r.problem,
                    cfg.out / r.problem / "problem_statement" / "problem.pdf"});
    }
  if (in.empty()) return drop("no problem is complete");
  try {
    write_contest(dir, c, in, work);
  } catch (const exception& e) {
    error = e.what();
    return drop("it could not be written");
  }
  string line = dir.string() + ":";
  for (auto& e : c.problems)
    for (auto& p : in)
      if (p.id == e.problem) line += " " + e.label + " " + e.problem;
  return line + (left.empty() ? "" : "; left out, partial: " + left) +
         (unlisted.empty() ? "" : "; left out, no problem line in contest.txt: " + unlisted);
}

// What an earlier run left in `out` of problem p that could look current:
// its zip, its 2025-09 folder and zip, an older run's statement PDF, and its
// package folder, whole or (one this run wrote) its .timelimit. Removed for a
// problem with an error, which keeps only the report this run writes; what
// cannot be removed is named.
vector<string> forget(const fs::path& out, const string& p, bool whole) {
  vector<string> left;
  for (auto& f : {whole ? out / p : out / p / ".timelimit", out / (p + ".zip"), out / (p + ".pdf"),
                  format2025_dir(out, p), format2025_zip(out, p)}) {
    error_code ec;
    fs::remove_all(f, ec);
    if (ec) left.push_back(f.string() + " of an earlier run could not be removed: " + ec.message());
  }
  return left;
}

// Runs `step` on the problem, turning an exception into a named error.
template <class F>
void guarded(Build& b, F step) {
  try {
    step(b);
  } catch (const exception& e) {
    b.error(string("the package could not be written: ") + e.what());
    b.judging = false;
  }
}

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "help") || !strcmp(argv[i], "--help") || !strcmp(argv[i], "-h")) {
      fputs(help().c_str(), stdout);
      return 0;
    }
  Settings cfg;
  if (string why = parse(argc, argv, cfg); !why.empty()) {
    fprintf(stderr, "package_check: %s; %s\n", why.c_str(), usage);
    return 2;
  }
  pkg::sandbox_all(true);  // every program the check starts runs in a sandbox (process.hpp)
  if (!cfg.judge.empty()) {
    try {
      return judge_package({cfg.judge, cfg.submissions, cfg.expect, cfg.jobs, cfg.all}, stdout);
    } catch (const exception& e) {
      fprintf(stderr, "package_check: %s\n", e.what());
      return 2;
    }
  }
  int lock = -1;
  if (string why = claim(cfg.out, lock); !why.empty()) {
    fprintf(stderr, "package_check: %s\n", why.c_str());
    return 2;
  }
  slots.set(cfg.jobs);
  kept::open(cfg.out / ".kept", !cfg.fresh);
  Progress display(stderr);
  Build::progress = &display;
  bool own = fs::equivalent(cfg.source, PKG_SOURCE_DIR);
  map<string, vector<string>> built = own ? built_programs() : map<string, vector<string>>{};
  const fs::path work = fs::temp_directory_path() / ("package_check." + to_string(getpid()));
  stop_on_signals(cfg.out, work);
  auto start = chrono::steady_clock::now();

  // The declarations; one that does not read is its problem's named error.
  // problem.yaml's source is the contest's name unless the declaration names one.
  string contest_name;
  try {
    contest_name = read_contest(cfg.source / "contest.txt").name;
  } catch (const exception&) {  // named where the contest is written
  }
  vector<string> names;
  for (auto& name : all_problems(cfg.source))
    if (cfg.only.empty() || find(cfg.only.begin(), cfg.only.end(), name) != cfg.only.end()) names.push_back(name);
  vector<unique_ptr<Build>> builds;
  vector<Report> reports;
  for (auto& name : names) {
    Report r;
    r.problem = name;
    r.time_multiplier = policy.time_multiplier;
    r.time_safety_margin = policy.time_safety_margin;
    try {
      Problem pb = read_problem(cfg.source, name);
      if (pb.source.empty()) pb.source = contest_name;
      if (own)
        for (auto& m : compare_with_build(pb, built[name])) r.errors.push_back(m);
      else
        r.notes.push_back("the declaration is not compared with a build's program list: another source folder");
      builds.push_back(make_unique<Build>(pb, cfg, cfg.out / (".writing." + name), work / name, cfg.out / name,
                                          map<string, Program>{}, r));
    } catch (const exception& e) {
      r.errors.push_back(e.what());
      builds.push_back(nullptr);
    }
    reports.push_back(r);
  }
  // Every problem at once on all slots; then, alone, what time decides.
  parallel_for(builds.size(), static_cast<int>(builds.size()), [&](size_t i) {
    if (builds[i]) guarded(*builds[i], prepare);
  });
  halt_if_stopping();
  double parallel = chrono::duration<double>(chrono::steady_clock::now() - start).count();
  // The mutation step, on all slots too, timed apart: its table is reported,
  // nothing of the packages depends on it.
  auto mutation_start = chrono::steady_clock::now();
  int count = cfg.mutants >= 0 ? cfg.mutants : cfg.quick ? 2 : 24;
  parallel_for(builds.size(), static_cast<int>(builds.size()), [&](size_t i) {
    if (builds[i]) guarded(*builds[i], [&](Build& b) { kept_strength(b, count); });
  });
  double mutating = chrono::duration<double>(chrono::steady_clock::now() - mutation_start).count();
  auto alone_start = chrono::steady_clock::now();
  for (auto& b : builds)
    if (b) guarded(*b, decide);
  double alone = chrono::duration<double>(chrono::steady_clock::now() - alone_start).count();
  parallel_for(builds.size(), static_cast<int>(builds.size()), [&](size_t i) {
    bool whole = true;  // nothing of this run is in place: the earlier package goes whole
    if (builds[i]) {
      Build& b = *builds[i];
      guarded(b, finish);
      fs::remove_all(b.work);
      // finish() leaves a broken package with no zip, .timelimit or 2025-09
      // copy, unless it stopped on an exception before putting it in place.
      error_code ec;
      whole = fs::exists(b.dir, ec);
      if (whole) fs::remove_all(b.dir, ec);
      reports[i] = b.report;
    }
    Report& r = reports[i];
    if (!r.errors.empty())
      for (auto& e : forget(cfg.out, r.problem, whole)) r.errors.push_back(e);
  });

  halt_if_stopping();
  display.close();  // its last redraw, before the reports go to the same terminal
  bool ok = true;
  for (auto& r : reports) {
    string text = report_text(r);
    try {
      write_file(cfg.out / r.problem / "report.txt", text);
      write_file(cfg.out / r.problem / "report.html", report_html(r));
    } catch (const exception& e) {
      r.errors.push_back(e.what());
    }
    printf("%s\n\n", text.c_str());
  }
  map<string, string> titles;
  for (auto& b : builds)
    if (b) titles[b->pb.name] = b->pb.title;
  string contest_error, contest = write_contest_folder(cfg, reports, titles, work / "contest", contest_error);
  double writing = chrono::duration<double>(chrono::steady_clock::now() - alone_start).count() - alone;
  fs::remove_all(work);
  // A run of every problem keeps only what it used; one of some keeps all.
  if (cfg.only.empty() && !stopping) kept::prune();
  try {
    bool written = contest.rfind("not written", 0) != 0;
    write_file(cfg.out / "index.html",
               index_html(reports, "contest: " + contest, written ? "contest/problemset.pdf" : ""));
  } catch (const exception& e) {
    printf("BROKEN: %s\n", e.what());
    ok = false;
  }
  size_t judged = 0;
  printf("== summary ==\n");
  for (auto& r : reports) {
    string limit = r.time_limit > 0 ? to_string(r.time_limit) + " s" : "none";
    printf("%-14s %-8s time limit %s, %zu tests\n", r.problem.c_str(), r.ok() ? status_text(r).c_str() : "BROKEN",
           limit.c_str(), r.tests.size());
    if (r.ok() && r.partial()) printf("  partial: %s: %s\n", r.problem.c_str(), missing_text(r).c_str());
    for (auto& e : r.errors) printf("  BROKEN: %s: %s\n", r.problem.c_str(), e.c_str());
    ok &= r.ok();
    judged += r.programs.size();
  }
  printf("%-14s %s\n", "contest", contest.c_str());
  if (!contest_error.empty()) printf("  BROKEN: contest: %s\n", contest_error.c_str());
  ok &= contest_error.empty();
  printf("%-14s %s\n", "sandbox", sandbox_text().c_str());
  double total = chrono::duration<double>(chrono::steady_clock::now() - start).count();
  printf("packages in %s (%.1f s: package phase %.1f s, %.1f s on %d jobs, %.1f s of runs alone and %.1f s writing; mutation step %.1f s, %d mutants per accepted program)\n",
         cfg.out.c_str(), total, parallel + alone + writing, parallel, cfg.jobs, alone, writing, mutating, count);
  if (!ok)
    printf("package check: BROKEN\n");
  else if (judged == 0)
    printf("package check: packages written; no program was judged (none of them has an accepted program)\n");
  else
    printf("package check: every verdict matches its folder\n");
  return ok ? 0 : 1;
}
