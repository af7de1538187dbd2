// A package in the making (`Making`; a build is a compile): one problem's
// package while the check makes and judges it. It holds the declaration, the
// settings of the run, the programs built from the package's copies, the
// tests with every run on them, and the report they fill. It is made once from
// the declaration (package_check.cpp) and filled in by the phases below, in
// their order, which their marks hold: each phase reads what the earlier ones
// left in it, and takes the mark of the one before it.
//
// Invariants: `exes` holds only programs that built; `judging` is true only
// when every test has its answer; what does not hold goes to `faults`
// (faults.hpp), which put_in_place() makes the report's errors; the report's
// notes and tables are written under `lock`, since a phase runs its work on
// every slot.
#pragma once

#include <cassert>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "faults.hpp"
#include "judge.hpp"
#include "stop.hpp"
#include "settings.hpp"
#include "kept.hpp"
#include "policy.hpp"
#include "pool.hpp"
#include "problems.hpp"
#include "process.hpp"
#include "progress.hpp"
#include "results.hpp"
#include "testset.hpp"

namespace pkg {

struct Making {
  const Problem pb;
  const Settings& cfg;
  Pool& pool;                    // every run takes one of its slots
  kept::Store store;             // the results kept for the same deciders (a handle on main's)
  Progress& progress;            // the display of where each problem is (main's)
  std::filesystem::path dir, work;    // where the package is written; scratch space outside the output
  std::filesystem::path final;        // where it goes once complete (<out>/<problem>)
  std::map<std::string, Program> exes;  // program -> built from the package's copy
  Report report;
  std::vector<TestCase> tests;
  bool judging = false;          // every test has its answer: the submissions are judged
  std::string statement;         // problem.en.tex; "" without limits
  std::optional<std::string> slides;  // solution.en.tex as the setter wrote it; none without one or without limits
  int screen_limit = 0;          // the time limit the accepted programs' parallel runs suggest
  // The cut-off of the other submissions' parallel runs: that limit x the margin.
  double screen_cut() const { return screen_limit * policy.time_safety_margin; }
  Faults faults;                 // what does not hold: the report's errors once the problem is done
  std::mutex lock;               // guards the report's notes and tables while work runs in parallel
  bool has(const std::string& p) const { return exes.count(p) > 0; }
  // Program p as built, or one with no path when it did not build (its
  // runs fail); read-only, so that the pool's threads may ask at once.
  const Program& built(const std::string& p) const {
    static const Program none;
    auto it = exes.find(p);
    return it == exes.end() ? none : it->second;
  }
  // The cut-off of the accepted programs' runs, before there is a limit.
  double generous() const { return cfg.quick ? 20 : 60; }
  void note(const std::string& n) {
    std::lock_guard g(lock);
    report.notes.push_back(n);
  }
  void table(const Table& t) {
    std::lock_guard g(lock);
    report.tables.push_back(t);
  }
  // Runs program p on `input` in a slot of its own, or takes the kept run
  // (the programs run this way print what their bytes and input decide).
  Result run_program(const std::string& p, const std::string& input, double timeout,
                     const std::vector<std::string>& more = {}) {
    Pool::Slot slot(pool);
    std::vector<std::string> args = exes.at(p).args;
    args.insert(args.end(), more.begin(), more.end());
    return store.pure_run(exes.at(p).path, input, {.args = args, .timeout = timeout});
  }
  // The progress display's lines of this problem.
  void begin(const std::string& phase, size_t total) { progress.begin(pb.name, phase, total); }
  void step(const std::string& phase, size_t count = 1) { progress.step(pb.name, phase, count); }
  void done(const std::string& phase, const std::string& note = "") { progress.done(pb.name, phase, note); }
  // What decides a run on test t: the hashes of its input and answer,
  // computed once per test.
  std::string test_id(const TestCase& t) {
    {
      std::lock_guard g(lock);
      if (auto it = ids.find(t.name); it != ids.end()) return it->second;
    }
    std::string id = kept::pack({kept::hash_of(t.input), t.answer ? kept::hash_of(*t.answer) : "no answer"});
    std::lock_guard g(lock);
    return ids[t.name] = id;
  }
  std::map<std::string, std::string> ids;      // test name -> test_id, under `lock`
};

// Every problem the run checks (cfg.only, else all), each with its report;
// a declaration that does not read leaves no Making (nullptr), its fault in
// the report. `work` is the run's scratch folder; the pool, the store and
// the display are main's, shared by every Making.
struct Declared {
  std::vector<std::unique_ptr<Making>> builds;
  std::vector<Report> reports;
};
Declared declare(const Settings& cfg, const std::filesystem::path& work, Pool& pool, kept::Store& store,
                 Progress& progress);

// The phases, in the order the flow runs them. Steps 1 to 4a, the growth
// chart and the statement run for every problem at once; the mutation step
// too; 4b and 5 alone, one problem after another; the writing at once again.
// The order is held by types: each phase takes the mark of the phase before
// it, which says that what it reads is in the Making, and returns its own.
// A mark is made only by its phase, or by guarded() for a problem whose
// phase stopped on an exception (it is then not judged: the later phases
// only report it).
template <class Mark> Mark stopped(Making& b);
class ProgramsMade {
  ProgramsMade() = default;
  friend ProgramsMade write_programs(Making&);
  friend ProgramsMade stopped<ProgramsMade>(Making&);
};
// 1: the sources into the package, and their binaries (phase_programs.cpp)
ProgramsMade write_programs(Making& b);
class TestsMade {
  TestsMade() = default;
  friend TestsMade build_tests(Making&, ProgramsMade);
  friend TestsMade stopped<TestsMade>(Making&);
};
// 2: samples and secret tests, validated, without duplicates (phase_tests.cpp)
TestsMade build_tests(Making& b, ProgramsMade);
class Covered {
  Covered() = default;
  friend Covered cover(Making&, TestsMade);
  friend Covered stopped<Covered>(Making&);
};
// the validator's limit coverage table
Covered cover(Making& b, TestsMade);
class Answered {
  Answered() = default;
  friend Answered answer(Making&, Covered);
  friend Answered stopped<Answered>(Making&);
};
// 3: the reference's answers; sets `judging`
Answered answer(Making& b, Covered);
class DataWritten {
  DataWritten() = default;
  friend DataWritten write_data(Making&, Answered);
  friend DataWritten stopped<DataWritten>(Making&);
};
// data/, generators/tests.txt, problem.yaml, the statement (phase_writing.cpp)
DataWritten write_data(Making& b, Answered);
class AnswersChecked {
  AnswersChecked() = default;
  friend AnswersChecked check_answers(Making&, DataWritten);
  friend AnswersChecked stopped<AnswersChecked>(Making&);
};
// every answer in the validator's answer mode (phase_tests.cpp)
AnswersChecked check_answers(Making& b, DataWritten);
class Listed {
  Listed() = default;
  friend Listed list_submissions(Making&, AnswersChecked);
  friend Listed stopped<Listed>(Making&);
};
// the report's programs (phase_judging.cpp)
Listed list_submissions(Making& b, AnswersChecked);
class Screened {
  Screened() = default;
  friend Screened screen(Making&, Listed);
  friend Screened stopped<Screened>(Making&);
};
// 4a: every submission on every test, in parallel, when judging
Screened screen(Making& b, Listed);
// The growth chart, with the screening's runs.
void chart(Making& b, const Screened&, const Series& s);
class Mutated {
  Mutated() = default;
  friend Mutated kept_strength(Making&, Screened, int);
  friend Mutated stopped<Mutated>(Making&);
};
// 6: the mutants' table, or the kept one (phase_strength.cpp)
Mutated kept_strength(Making& b, Screened, int count);
class Decided {
  Decided() = default;
  friend Decided decide(Making&, Mutated);
  friend Decided stopped<Decided>(Making&);
};
// 4b, 5: what time decides, alone; the verdicts (phase_judging.cpp)
Decided decide(Making& b, Mutated);
void finish(Making& b, Decided);  // the statement PDF, .timelimit, archives, 2025-09 (phase_writing.cpp)

// What the phases share: the checker of a test's output, one measured run.
Checker checker_of(Making& b);
// A run of the problem's program `p` on `t`, or the one an earlier run kept
// for the same deciders; a checker's failure is a fault of the problem.
Run measure_on(Making& b, const std::string& p, TestCase& t, double cut, bool alone, int repeat = 0);
// A program to measure: what it is, what decides what it does (program_id,
// or what it is built from), and, when it may not be built yet, how to make
// it: called only when a run is not kept, "" or why it cannot be made.
struct Runnable {
  Program program;
  std::string id;
  std::function<std::string()> make = {};
};
// The same for any program (a mutant) on the test's files at `base` (.in,
// .ans); the checker's failure, or the program's when it cannot be made,
// goes to `failed`.
Run measure_on(Making& b, const Runnable& prog, const TestCase& t, const std::filesystem::path& base, double cut, bool alone,
               int repeat, Faults& failed);
// The report's view of the tests: their list and every submission's cells.
void fill_report(Report& r, const Problem& pb, const std::vector<TestCase>& tests, const std::filesystem::path& dir);

// The mark of a problem whose phase stopped on an exception: it is not
// judged.
template <class Mark>
Mark stopped(Making& b) {
  assert(!b.judging);
  return Mark();
}

// Runs `step` on the problem, turning an exception into a named error; its
// mark, or stopped()'s when it threw (`Mark` is void for a step that makes
// none).
template <class Mark = void, class F>
Mark guarded(Making& b, F step) {
  try {
    return step(b);
  } catch (const std::exception& e) {
    b.faults.add(std::string("the package could not be written: ") + e.what());
    b.judging = false;
    if constexpr (!std::is_void_v<Mark>) return stopped<Mark>(b);
  }
}

}  // namespace pkg
