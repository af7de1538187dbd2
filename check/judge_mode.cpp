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
// its run alone undid is run in the next round. A submission's verdict is CE
// when it does not build, else the first non-AC cell in test order (AC when
// none). What it is expected to be: expect= when
// given (exactly), else what its judge folder asks for (where OLE counts as
// WA and MLE as RTE, as for the package's own submissions), else AC.
//
// The package is read into the check's own model: problem.yaml as its Meta,
// each test as a TestCase whose answer is its .ans (the files an output
// validator reads are found from its name, below data/), the limits as one
// RunLimits, from which the cut-off is computed; a run's verdict is a Cell.
#include "judge_mode.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <unistd.h>

#include "judge.hpp"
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
// problem.yaml's safety margin and memory (policy.hpp's when it gives none).
// The cut-off is computed from them, never kept beside them.
struct RunLimits {
  int time = 0;       // seconds
  double margin = 0;  // a run is cut off at time x margin
  int memory_mb = 0;  // MiB
  double cut() const { return time * margin; }
};

// Tolerant, as a judge reads a setter's package: what it does not know is passed over.
Meta read_yaml(const fs::path& dir) {
  fs::path yaml = dir / "problem.yaml";
  if (!fs::is_regular_file(yaml)) fail(dir.string() + ": no problem.yaml");
  return read_meta(yaml);
}

RunLimits run_limits(const fs::path& dir, const Meta& meta) {
  fs::path timelimit = dir / ".timelimit";
  if (!fs::is_regular_file(timelimit)) fail(dir.string() + ": no .timelimit");
  string seconds = trim(read_file(timelimit.string()));
  if (seconds.empty() || seconds.size() > 6 || seconds.find_first_not_of("0123456789") != string::npos ||
      std::stoi(seconds) == 0)
    fail(timelimit.string() + ": \"" + seconds + "\" is not a whole number of seconds");
  return {std::stoi(seconds), meta.time_safety_margin.value_or(policy.time_safety_margin),
          meta.memory_mb.value_or(policy.memory_mb)};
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
  string error;
  Program p = compile(checkers[0], work / "checker" / checkers[0].filename(), error, dir);
  if (!error.empty()) fail("the output validator " + first_line(error));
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

bool known_source(const fs::path& f) {
  string e = f.extension().string();
  return e == ".cpp" || e == ".cc" || e == ".c" || e == ".py";
}

// A submission is a source file of a language the judge knows, or a folder
// holding some; which files it mixes is the build's business (a CE).
void check_submission(const fs::path& s) {
  if (!fs::exists(s)) fail(s.string() + ": no such submission");
  if (fs::is_directory(s)) {
    for (auto& e : fs::directory_iterator(s))
      if (e.is_regular_file() && known_source(e.path())) return;
    fail(s.string() + ": no source of a known language (.cpp, .cc, .c, .py) in it");
  }
  if (!known_source(s)) fail(s.string() + ": unknown language (not .cpp, .cc, .c or .py)");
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
  bool done = false, alone = false;
};

string pad(const string& s, size_t w, bool right = false) {
  string fill(w > s.size() ? w - s.size() : 0, ' ');
  return right ? fill + s : s + fill;
}

// What happened on the first failing test, in words.
string what_happened(const Cell& c, const Outcome& o, const RunLimits& l) {
  switch (c.verdict) {
    case Verdict::WA: {
      string m = trim(o.run.message);
      if (m.size() > 500) m = m.substr(0, 500) + "...";
      return "wrong answer: " + (m.empty() ? "the output differs from the answer" : m);
    }
    case Verdict::TLE:
      if (c.cut && (o.run.wall_bound || (o.run.cpu < l.cut() && o.run.wall > l.cut() + wall_slack)))
        return "cut off after " + seconds_text(o.run.wall) + " s of wall time, CPU " + seconds_text(o.run.cpu) + " s";
      return c.cut ? "cut off at " + seconds_text(l.cut()) + " s of CPU time (all its processes)"
                   : "CPU " + seconds_text(c.cpu) + " s, over the time limit of " + std::to_string(l.time) + " s";
    case Verdict::MLE: return "over the memory limit of " + std::to_string(l.memory_mb) + " MiB";
    case Verdict::OLE: return "output over the limit of " + std::to_string(output_limit >> 20) + " MiB";
    case Verdict::RTE: return "run-time error: a non-zero exit status, a signal, or too many processes";
    case Verdict::AC:
    case Verdict::CE:
    case Verdict::none: break;
  }
  return text(c.verdict);
}

}  // namespace

int judge_package(const JudgeRequest& q, std::FILE* out) {
  if (!q.expect.empty() && !verdict_named(q.expect))
    fail("expect=" + q.expect + ": not one of AC WA TLE RTE MLE OLE CE");
  if (q.submissions.empty()) fail("no submission to judge");
  for (auto& s : q.submissions) check_submission(s);
  const int jobs = std::max(q.jobs, 1);
  Pool pool(jobs);

  TempDir work;
  const fs::path dir = package_folder(q.package, work.path);
  const Meta meta = read_yaml(dir);
  Checker checker;
  checker.tolerance = tolerance_of(meta.validator_flags);
  const RunLimits lim = run_limits(dir, meta);
  const vector<TestCase> cases = read_tests(dir);
  if (meta.custom) {
    checker.exe = build_validator(dir, work.path);
    // A run must not change what the checker reads after it: the answers as read here.
    checker.fresh_copies = true;
  }
  const double limit = lim.time, cut = lim.cut();
  const size_t n = q.submissions.size(), tests = cases.size();

  vector<Program> progs(n);
  vector<string> build_errors(n);
  pool.each(n, [&](size_t i) {
    Pool::Slot slot(pool);
    // Messages name the submission's files from the folder it is in.
    fs::path source = fs::absolute(q.submissions[i]).lexically_normal();
    if (source.filename().empty()) source = source.parent_path();
    progs[i] = compile(source, work.path / "bin" / std::to_string(i) / "prog", build_errors[i], source.parent_path());
  });

  // outcomes[i * tests + t]: submission i on test t. Each run has a folder
  // with a name of its own, which no run can guess for another.
  vector<Outcome> outcomes(n * tests);
  vector<string> notes(n * tests);
  auto measure_one = [&](size_t k) {
    fs::path scratch = make_dir(work.path / "run", "");
    Outcome o;
    o.run = measure(progs[k / tests], files_of(dir, cases[k % tests]), checker, cut, scratch, o.faults, lim.memory_mb);
    notes[k] = remove_tree(scratch);
    o.done = true;
    o.alone = outcomes[k].alone;
    outcomes[k] = o;
  };
  auto failed = [&](size_t k) { return verdict(outcomes[k].run, limit, cut).verdict != Verdict::AC; };
  auto near_limit = [&](size_t k) { return outcomes[k].run.cut || outcomes[k].run.cpu >= limit / 2; };
  // The first test whose run counts (alone, or not near the limit) and fails; `tests` when none.
  auto first_failing = [&](size_t i) {
    for (size_t t = 0; t < tests; ++t) {
      size_t k = i * tests + t;
      if (q.all || !outcomes[k].done) continue;
      if (failed(k) && (jobs == 1 || outcomes[k].alone || !near_limit(k))) return t;
    }
    return tests;
  };
  for (;;) {
    // This round: every test not run yet before the first failing one.
    vector<size_t> runs;
    vector<std::atomic<size_t>> stop(n);
    for (size_t i = 0; i < n; ++i) {
      stop[i] = first_failing(i);
      if (build_errors[i].empty())
        for (size_t t = 0; t < stop[i]; ++t)
          if (!outcomes[i * tests + t].done) runs.push_back(i * tests + t);
    }
    if (runs.empty()) break;
    // A run that fails skips the later tests of its submission not started yet.
    pool.each(runs.size(), [&](size_t j) {
      size_t k = runs[j], i = k / tests, t = k % tests;
      Pool::Slot slot(pool);
      if (t >= stop[i].load()) return;
      measure_one(k);
      if (!q.all && failed(k))
        for (size_t was = stop[i].load(); t < was && !stop[i].compare_exchange_weak(was, t);) {
        }
    });
    // With one job every run was alone already.
    if (jobs > 1)
      for (size_t k : runs)
        if (outcomes[k].done && !outcomes[k].alone && near_limit(k) && k % tests <= first_failing(k / tests)) {
          outcomes[k].alone = true;
          measure_one(k);
        }
  }
  // What is shown: the tests up to the first failing one.
  vector<size_t> shown(n);
  for (size_t i = 0; i < n; ++i) shown[i] = std::min(tests, first_failing(i) + 1);

  size_t name_w = 4, bytes_w = 5;
  for (auto& t : cases) {
    name_w = std::max(name_w, t.name.size());
    bytes_w = std::max(bytes_w, std::to_string(t.input.size()).size());
  }
  int status = 0;
  string judging_error, finals;
  for (size_t i = 0; i < n; ++i) {
    const string name = q.submissions[i].string();
    string text;
    Verdict v = Verdict::AC;
    if (!build_errors[i].empty()) {
      v = Verdict::CE;
      text += "== " + name + ": does not build\n" + trim(build_errors[i]) + "\n";
    } else {
      text += "== " + name + ": " + progs[i].language + ", time limit " + std::to_string(lim.time) +
              " s, cut-off " + seconds_text(cut) + " s\n";
      text += pad("test", name_w) + "  " + pad("bytes", bytes_w, true) + "  verdict\n";
      int failing = -1, alone = 0;
      long peak = 0;
      for (size_t t = 0; t < tests; ++t) {
        const Outcome& o = outcomes[i * tests + t];
        if (t >= shown[i]) {
          text += pad(cases[t].name, name_w) + "  " + pad(std::to_string(cases[t].input.size()), bytes_w, true) +
                  "  not run\n";
          continue;
        }
        if (!notes[i * tests + t].empty()) text += "note: " + notes[i * tests + t] + "\n";
        Cell c = verdict(o.run, limit, cut);
        if (!o.faults.empty() && judging_error.empty()) judging_error = o.faults.lines().front();
        if (c.verdict != Verdict::AC && failing < 0) failing = static_cast<int>(t), v = c.verdict;
        peak = std::max(peak, c.kb);
        alone += o.alone;
        text += pad(cases[t].name, name_w) + "  " + pad(std::to_string(cases[t].input.size()), bytes_w, true) +
                "  " + cell_text(c) + (failing == static_cast<int>(t) ? " *" : "") + "\n";
      }
      text += string("(* = the first failing test") + (q.all ? "" : ", where judging stops");
      if (alone > 0) text += "; " + std::to_string(alone) + " run(s) near the limit re-run alone";
      text += ")\n";
      if (failing >= 0) {
        const Outcome& o = outcomes[i * tests + failing];
        text += "first failing test " + cases[failing].name + ": " + what_happened(verdict(o.run, limit, cut), o, lim) +
                "\n";
      }
      text += "peak memory " + mb_text(peak) + " MB\n";
    }
    Expectation e = expectation(q, q.submissions[i]);
    bool ok = e.matches(v);
    if (!ok) status = 1;
    text += "verdict " + v + ", expected " + e.verdict + " (" + e.source + "): " + (ok ? "as expected" : "NOT as expected") +
            "\n\n";
    std::fputs(text.c_str(), out);
    finals += name + ": " + v + "\n";
  }
  if (!judging_error.empty()) fail("judging error: " + first_line(judging_error));
  std::fputs(("sandbox: " + sandbox_text() + "\n").c_str(), out);
  std::fputs(finals.c_str(), out);
  std::fflush(out);
  return status;
}

}  // namespace pkg
