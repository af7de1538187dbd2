// judge_mode: a built package's own judge, for submissions that are not in
// it. Everything comes from the package as a judge imports it (a folder, or a
// zip extracted into a temporary folder that is removed at the end):
// problem.yaml for the output check, the memory limit and the safety margin;
// .timelimit for the limit; the tests of data/sample then data/secret in name
// order; for custom validation the checker in output_validators/, built with
// the judge's command like the submissions.
//
// Every submission is built and run on the tests in order, up to `jobs` runs
// at once, and, as a judge does by default, judging a submission stops at its
// first failing test: the tests after it are shown as not run (all=1 runs
// every test). A run whose time may decide its verdict (CPU at least half the
// limit, or cut off at limit x margin) is then run again with nothing else
// running, and that run counts: the verdicts do not depend on the machine's
// load. Runs go on in rounds until every test up to the first failing one
// (as the runs that count say) has run: a test skipped after a failure that
// its run alone undid is run in the next round. With all=1 the runs after
// the deciding test (the first failing one, as the runs that count say) are
// shown as they ran among the others, marked: they cannot change the
// verdict, so they are not run again. A submission's verdict is CE when it
// does not build, else the first non-AC cell in test order (AC when none).
// What it is expected to be: expect= when given (exactly), else what its
// judge folder asks for (where OLE counts as WA and MLE as RTE, as for the
// package's own submissions), else AC.
//
// The package is read into the check's own model: problem.yaml as its Meta,
// each test as a TestCase whose answer is its .ans (the files an output
// validator reads are found from its name, below data/), the limits as one
// RunLimits, from which the cut-off is computed; a run's verdict is a Cell.
#include "judge_mode.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include <unistd.h>

#include "files.hpp"
#include "judge.hpp"
#include "language.hpp"
#include "pool.hpp"
#include "problem_yaml.hpp"
#include "process.hpp"
#include "report.hpp"
#include "testset.hpp"
#include "zip.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

[[noreturn]] void fail(const string& why) { throw std::runtime_error(why); }

string trim(const string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == string::npos ? "" : s.substr(a, b - a + 1);
}

string first_line(const string& s) { return s.substr(0, s.find('\n')); }

// A folder of its own below the temp dir, removed with all it holds when this ends.
struct TempDir {
  fs::path path = make_dir(fs::absolute(fs::temp_directory_path()), "judge_mode.");
  TempDir() = default;
  ~TempDir() { remove_tree(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

// The limits a judge reads from a package: .timelimit's whole seconds,
// problem.yaml's safety margin, memory and output (policy.hpp's when it gives
// none).
// The cut-off is computed from them, never kept beside them.
struct RunLimits {
  int time = 0;       // seconds
  double margin = 0;  // a run is cut off at time x margin
  int memory_mb = 0;  // MiB
  int output_mb = 0;  // MiB
  double cut() const { return time * margin; }
};

// Tolerant, as a judge reads a setter's package: what it does not know is passed over.
Meta read_yaml(const fs::path& dir) {
  fs::path yaml = dir / "problem.yaml";
  if (!fs::is_regular_file(yaml)) fail(dir.string() + ": no problem.yaml");
  return read_meta(yaml);
}

constexpr double max_cut = 600;  // seconds: no run of a judged submission is cut off later

RunLimits run_limits(const fs::path& dir, const Meta& meta) {
  fs::path timelimit = dir / ".timelimit";
  if (!fs::is_regular_file(timelimit)) fail(dir.string() + ": no .timelimit");
  string seconds = trim(read_file(timelimit.string()));
  if (seconds.empty() || seconds.size() > 6 || seconds.find_first_not_of("0123456789") != string::npos ||
      std::stoi(seconds) == 0)
    fail(timelimit.string() + ": \"" + seconds + "\" is not a whole number of seconds");
  RunLimits l{std::stoi(seconds), meta.time_safety_margin.value_or(policy.time_safety_margin),
              meta.memory_mb.value_or(policy.memory_mb), meta.output_mb.value_or(policy.output_mb)};
  // A run is bounded by its cut-off: one of hours would be a judge that hangs.
  if (!(l.cut() <= max_cut)) {
    char text[160];
    std::snprintf(text, sizeof text, ": the cut-off, time limit %d s x time_safety_margin %g, is over %g s", l.time,
                  l.margin, max_cut);
    fail(dir.string() + text);
  }
  return l;
}

// The tests of data/sample then data/secret, each group in name order, every
// .in with its .ans, which is the test's answer.
vector<TestCase> read_tests(const fs::path& dir) {
  vector<TestCase> tests;
  for (string group : {"sample", "secret"}) {
    fs::path folder = dir / "data" / group;
    if (!fs::is_directory(folder)) continue;
    vector<fs::path> ins;
    for (auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file() && e.path().extension() == ".in") ins.push_back(e.path());
    std::sort(ins.begin(), ins.end());
    for (auto& in : ins) {
      fs::path ans = fs::path(in).replace_extension(".ans");
      if (!fs::is_regular_file(ans)) fail(in.string() + " has no .ans beside it");
      TestCase t;
      t.name = group + "/" + in.stem().string();
      t.input = read_file(in.string());
      t.answer = read_file(ans.string());
      tests.push_back(std::move(t));
    }
  }
  if (tests.empty()) fail(dir.string() + ": no tests in data/sample or data/secret");
  return tests;
}

// A test's files, which an output validator reads: below data/ under its name, as read_tests found them.
TestFiles files_of(const fs::path& dir, const TestCase& t) {
  fs::path base = dir / "data" / t.name;
  return {base.string() + ".in", base.string() + ".ans", t.input, *t.answer};
}

// The one output validator of output_validators/, built below `work` with
// the judge's command; the program to run.
fs::path build_validator(const fs::path& dir, const fs::path& work) {
  vector<fs::path> checkers;
  if (fs::is_directory(dir / "output_validators"))
    for (auto& e : fs::directory_iterator(dir / "output_validators"))
      if (e.is_directory()) checkers.push_back(e.path());
  if (checkers.size() != 1)
    fail(dir.string() + ": validation is custom but output_validators/ holds " + std::to_string(checkers.size()) +
         " checkers, not one");
  Faults failed;
  Program p = compile(checkers[0], work / "checker" / checkers[0].filename(), failed, dir);
  if (!failed.empty()) fail("the output validator " + first_line(failed.joined()));
  if (!p.args.empty()) fail("the output validator " + checkers[0].filename().string() + " is not compiled (C or C++)");
  return p.path;
}

// The package folder of `package`: the folder itself, or a zip extracted
// below `work` (its files at the top, or in one folder holding problem.yaml);
// an archive with an entry that would land elsewhere is refused whole.
fs::path package_folder(const fs::path& package, const fs::path& work) {
  if (fs::is_directory(package)) return package;
  if (!fs::is_regular_file(package)) fail(package.string() + ": no such package folder or zip");
  fs::path dest = work / "package";
  extract_zip(package, dest);
  if (fs::exists(dest / "problem.yaml")) return dest;
  vector<fs::path> inner;
  for (auto& e : fs::directory_iterator(dest))
    if (e.is_directory() && fs::exists(e.path() / "problem.yaml")) inner.push_back(e.path());
  if (inner.size() != 1) fail(package.string() + ": no problem.yaml at its top or in one folder of it");
  return inner[0];
}

// A submission is a source file of a language the judge knows, or a folder
// holding some; which files it mixes is the build's business (a CE).
void check_submission(const fs::path& s) {
  if (!fs::exists(s)) fail(s.string() + ": no such submission");
  if (fs::is_directory(s)) {
    for (auto& e : fs::directory_iterator(s))
      if (e.is_regular_file() && language_of(e.path())) return;
    fail(s.string() + ": no source of a known language (" + extension_list(", ") + ") in it");
  }
  if (!language_of(s)) fail(s.string() + ": unknown language (not " + extension_list(" or ") + ")");
}

// The verdict a submission should get: expect='s exactly, else its judge
// folder's (which takes OLE as WA and MLE as RTE), else AC exactly.
struct Expectation {
  Verdict verdict;
  string source;  // where it comes from, for the output
  std::optional<Folder> folder;
  bool matches(Verdict v) const { return folder ? accepts(*folder, v) : v == verdict; }
};

Expectation expectation(const JudgeRequest& q, const fs::path& submission) {
  if (auto v = verdict_named(q.expect)) return {*v, "expect=", std::nullopt};
  fs::path p = fs::absolute(submission).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();  // "folder/" names the folder
  string folder = p.parent_path().filename().string();
  if (auto f = folder_named(folder)) return {expected(*f), "its folder " + folder, f};
  return {Verdict::AC, "by default", std::nullopt};
}

// One run of a submission on a test, and the checker's message on it.
struct Outcome {
  Run run;
  Faults faults;  // the checker failed: a judging error
  string note;    // what of the run's folder could not be removed
  bool done = false, alone = false;
};

// One submission as judged: its program, or why it does not build, and its
// run on each test.
struct Entry {
  fs::path given;  // as on the command line
  Program prog;
  string error;    // the build's message; "" when it built
  vector<Outcome> runs;  // one per test, in test order
};

// The judge of the runs: the package's tests and checker under its limits.
struct Judge {
  fs::path dir;  // the package folder
  const vector<TestCase>& tests;
  const Checker& checker;
  RunLimits limits;
  fs::path scratch;  // the runs' folders go below it
  bool all;          // every test runs, not only those up to the first failing one
  int jobs;          // runs at once; with one, every run is alone

  // Submission s on test t, in a folder with a name of its own, which no run
  // can guess for another; a run re-run alone stays marked so.
  void run(Entry& s, size_t t) const {
    fs::path folder = make_dir(scratch, "");
    Outcome o;
    o.run = measure(s.prog, files_of(dir, tests[t]), checker, limits.cut(), folder, o.faults, limits.memory_mb,
                    limits.output_mb);
    o.note = remove_tree(folder);
    o.done = true;
    o.alone = s.runs[t].alone;
    s.runs[t] = o;
  }
  Cell cell(const Outcome& o) const { return verdict(o.run, limits.time, limits.cut()); }
  bool failed(const Outcome& o) const { return cell(o).verdict != Verdict::AC; }
  // Its runs are made under the package's own cut-off, yet none cut off
  // among other runs stands.
  bool near_limit(const Outcome& o) const { return again_alone(o.run, limits.time, limits.cut(), std::nullopt); }
  // The first test whose run counts (alone, or not near the limit) and
  // fails, which decides the verdict; the number of tests when none.
  size_t deciding(const Entry& s) const {
    for (size_t t = 0; t < tests.size(); ++t) {
      const Outcome& o = s.runs[t];
      if (!o.done) continue;
      if (failed(o) && (jobs == 1 || o.alone || !near_limit(o))) return t;
    }
    return tests.size();
  }
  // Where a submission's runs end: at its deciding test, or (all=1) after
  // the last test.
  size_t first_failing(const Entry& s) const { return all ? tests.size() : deciding(s); }
  // A run that no run alone stands behind, though its time may decide: one
  // after the deciding test, which all=1 shows as it ran among others.
  bool among_others(const Outcome& o) const { return o.done && jobs > 1 && !o.alone && near_limit(o); }
};

// Every submission built, on the pool's slots, each into a folder of its own below `work`.
vector<Entry> build(Pool& pool, const vector<fs::path>& given, size_t tests, const fs::path& work) {
  vector<Entry> subs(given.size());
  pool.each(subs.size(), [&](size_t i) {
    Pool::Slot slot(pool);
    Entry& s = subs[i];
    s.given = given[i];
    s.runs.resize(tests);
    // Messages name the submission's files from the folder it is in.
    fs::path source = fs::absolute(given[i]).lexically_normal();
    if (source.filename().empty()) source = source.parent_path();
    Faults failed;
    s.prog = compile(source, work / "bin" / std::to_string(i) / "prog", failed, source.parent_path());
    s.error = failed.joined();
  });
  return subs;
}

using Runs = vector<std::pair<size_t, size_t>>;  // (submission, test)

// One round on the pool: every built submission's tests not run yet before
// its first failing one. A run that fails skips the later tests of its
// submission not started yet. Returns the runs the round was to make.
Runs run_round(Pool& pool, const Judge& j, vector<Entry>& subs) {
  Runs runs;
  vector<std::atomic<size_t>> stop(subs.size());
  for (size_t i = 0; i < subs.size(); ++i) {
    stop[i] = j.first_failing(subs[i]);
    if (subs[i].error.empty())
      for (size_t t = 0; t < stop[i]; ++t)
        if (!subs[i].runs[t].done) runs.push_back({i, t});
  }
  pool.each(runs.size(), [&](size_t r) {
    auto [i, t] = runs[r];
    Pool::Slot slot(pool);
    if (t >= stop[i].load()) return;
    j.run(subs[i], t);
    if (!j.all && j.failed(subs[i].runs[t]))
      for (size_t was = stop[i].load(); t < was && !stop[i].compare_exchange_weak(was, t);) {
      }
  });
  return runs;
}

// Each run of the round near the limit, up to its submission's deciding
// test, run again with nothing else running, in test order: that run counts.
// A later run cannot change the verdict, so all=1 does not run it again.
void rerun_alone(const Judge& j, vector<Entry>& subs, const Runs& runs) {
  for (auto [i, t] : runs) {
    Outcome& o = subs[i].runs[t];
    if (o.done && !o.alone && j.near_limit(o) && t <= j.deciding(subs[i])) {
      o.alone = true;
      j.run(subs[i], t);
    }
  }
}

// Rounds until every built submission has run every test up to its first
// failing one: a test skipped after a failure that its run alone undid runs
// in the next round.
void judge_all(Pool& pool, const Judge& j, vector<Entry>& subs) {
  for (;;) {
    Runs runs = run_round(pool, j, subs);
    if (runs.empty()) return;
    // With one job every run was alone already.
    if (j.jobs > 1) rerun_alone(j, subs, runs);
  }
}

string pad(const string& s, size_t w, bool right = false) {
  string fill(w > s.size() ? w - s.size() : 0, ' ');
  return right ? fill + s : s + fill;
}

// What happened on the first failing test, in words.
string what_happened(const Cell& c, const Run& run, const RunLimits& l) {
  switch (c.verdict) {
    case Verdict::WA: {
      string m = trim(run.message);
      if (m.size() > 500) m = m.substr(0, 500) + "...";
      return "wrong answer: " + (m.empty() ? string(output_differs) : m);
    }
    case Verdict::TLE:
      if (c.cut && (run.wall_bound || (run.cpu < l.cut() && run.wall > l.cut() + wall_slack)))
        return "cut off after " + seconds_text(run.wall) + " s of wall time, CPU " + seconds_text(run.cpu) + " s";
      return c.cut ? "cut off at " + seconds_text(l.cut()) + " s of CPU time (all its processes)"
                   : "CPU " + seconds_text(c.cpu) + " s, over the time limit of " + std::to_string(l.time) + " s";
    case Verdict::MLE: return "over the memory limit of " + std::to_string(l.memory_mb) + " MiB";
    case Verdict::OLE: return "output over the limit of " + std::to_string(l.output_mb) + " MiB";
    case Verdict::RTE: return "run-time error: a non-zero exit status, a signal, or too many processes";
    case Verdict::AC:
    case Verdict::CE:
    case Verdict::none: break;
  }
  return text(c.verdict);
}

// A built submission's table: a line per test, its cell up to the first
// failing test and "not run" after it; then that test in words and the peak
// memory. Its verdict goes to `v`, and the first checker failure on a test
// shown to `fault` when that is still empty.
string table(const Entry& s, const Judge& j, Verdict& v, string& fault) {
  const vector<TestCase>& tests = j.tests;
  size_t name_w = 4, bytes_w = 5;
  for (auto& t : tests) {
    name_w = std::max(name_w, t.name.size());
    bytes_w = std::max(bytes_w, std::to_string(t.input.size()).size());
  }
  auto row = [&](size_t t) {
    return pad(tests[t].name, name_w) + "  " + pad(std::to_string(tests[t].input.size()), bytes_w, true) + "  ";
  };
  string text = "== " + s.given.string() + ": " + s.prog.language + ", time limit " + std::to_string(j.limits.time) +
                " s, cut-off " + seconds_text(j.limits.cut()) + " s\n";
  text += pad("test", name_w) + "  " + pad("bytes", bytes_w, true) + "  verdict\n";
  const size_t shown = std::min(tests.size(), j.first_failing(s) + 1);
  int failing = -1, alone = 0, others = 0;
  long peak = 0;
  v = Verdict::AC;
  for (size_t t = 0; t < tests.size(); ++t) {
    const Outcome& o = s.runs[t];
    if (t >= shown) {
      text += row(t) + "not run\n";
      continue;
    }
    if (!o.note.empty()) text += "note: " + o.note + "\n";
    Cell c = j.cell(o);
    if (!o.faults.empty() && fault.empty()) fault = o.faults.lines().front();
    if (c.verdict != Verdict::AC && failing < 0) failing = static_cast<int>(t), v = c.verdict;
    peak = std::max(peak, c.kb);
    alone += o.alone;
    others += j.among_others(o);
    text += row(t) + cell_text(c) + (failing == static_cast<int>(t) ? " *" : j.among_others(o) ? " ~" : "") + "\n";
  }
  text += string("(* = the first failing test") + (j.all ? "" : ", where judging stops");
  if (alone > 0) text += "; " + std::to_string(alone) + " run(s) near the limit re-run alone";
  if (others > 0) text += "; ~ = near the limit, as run among others: after the first failing test it decides nothing";
  text += ")\n";
  if (failing >= 0) {
    const Outcome& o = s.runs[failing];
    text += "first failing test " + tests[failing].name + ": " + what_happened(j.cell(o), o.run, j.limits) + "\n";
  }
  return text + "peak memory " + mb_text(peak) + " MB\n";
}

// Every submission's table (or why it does not build) and verdict line;
// then a judging error when a checker failed, else the sandbox line and a
// line per submission with its verdict. Returns 0 when every verdict is the
// expected one, else 1.
int print(const JudgeRequest& q, const Judge& j, const vector<Entry>& subs, std::FILE* out) {
  int status = 0;
  string fault, finals;
  for (auto& s : subs) {
    Verdict v = Verdict::CE;
    string text = s.error.empty() ? table(s, j, v, fault)
                                  : "== " + s.given.string() + ": does not build\n" + trim(s.error) + "\n";
    Expectation e = expectation(q, s.given);
    bool ok = e.matches(v);
    if (!ok) status = 1;
    text += "verdict " + v + ", expected " + e.verdict + " (" + e.source + "): " + (ok ? "as expected" : "NOT as expected") +
            "\n\n";
    std::fputs(utf8_shown(text).c_str(), out);
    finals += utf8_shown(s.given.string()) + ": " + v + "\n";
  }
  if (!fault.empty()) fail("judging error: " + first_line(fault));
  std::fputs(("sandbox: " + sandbox_text() + "\n").c_str(), out);
  std::fputs(finals.c_str(), out);
  std::fflush(out);
  return status;
}

}  // namespace

int judge_package(const JudgeRequest& q, std::FILE* out) {
  if (!q.expect.empty() && !verdict_named(q.expect))
    fail("expect=" + q.expect + ": not one of " + verdict_names());
  if (q.submissions.empty()) fail("no submission to judge");
  for (auto& s : q.submissions) check_submission(s);
  const int jobs = std::max(q.jobs, 1);
  TempDir work;
  if (q.on_work) q.on_work(work.path);
  Pool pool(jobs);

  const fs::path dir = package_folder(q.package, work.path);
  const Meta meta = read_yaml(dir);
  Checker checker;
  checker.tolerance = tolerance_of(meta.validator_flags);
  const RunLimits limits = run_limits(dir, meta);
  const vector<TestCase> tests = read_tests(dir);
  if (meta.custom) {
    checker.exe = build_validator(dir, work.path);
    // A run must not change what the checker reads after it: the answers as read here.
    checker.fresh_copies = true;
  }
  const Judge judge{dir, tests, checker, limits, work.path / "run", q.all, jobs};

  vector<Entry> subs = build(pool, q.submissions, tests.size(), work.path);
  judge_all(pool, judge, subs);
  return print(q, judge, subs, out);
}

}  // namespace pkg
