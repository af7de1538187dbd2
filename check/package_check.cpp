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
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "making.hpp"
#include "judge_mode.hpp"
#include "outdir.hpp"
#include "phase_writing.hpp"
#include "report.hpp"
#include "kept_results.hpp"
#include "settings.hpp"
#include "statement.hpp"
#include "stop.hpp"

using namespace std;
using namespace pkg;
namespace fs = std::filesystem;

// Everything that can run in parallel with other problems: steps 1 to 4a,
// the growth chart and the statement PDF.
Screened prepare(Making& b) {
  const Problem& pb = b.pb;
  fs::remove_all(b.dir);  // a run interrupted before
  fs::create_directories(b.dir);
  fs::create_directories(b.work);
  if (pb.limits) b.statement = render_statement(pb.dir, pb.name);
  if (pb.limits && fs::exists(pb.dir / "solution.en.tex")) b.slides = read_file((pb.dir / "solution.en.tex").string());
  ProgramsMade programs = write_programs(b);
  b.begin("tests", 0);  // counted once the tests are made: their answers
  TestsMade tests = build_tests(b, programs);
  Covered covered = cover(b, tests);
  b.begin("tests", pb.reference.empty() ? 0 : b.tests.size());
  Answered answered = answer(b, covered);
  b.done("tests");
  DataWritten data = write_data(b, answered);
  Listed listed = list_submissions(b, check_answers(b, data));
  optional<Series> s = series(pb, b.cfg.quick);
  if (!b.cfg.growth || !b.has(pb.generator)) s.reset();
  size_t runs = 0;
  for (auto& sub : pb.submissions) runs += b.judging && b.has(sub.name) ? b.tests.size() : 0;
  b.begin("screening", runs + (s ? s->programs.size() : 0));
  Screened screened = screen(b, listed);
  if (s) chart(b, screened, *s);
  b.done("screening");
  return screened;
}

int main(int argc, char* argv[]) {
  // A test's input, answer or output is a buffer of up to a few tens of MB,
  // made and freed on many threads: from 1 MiB on, each is mapped alone and
  // given back when freed, not kept in the threads' arenas (glibc's moving
  // threshold would keep them there, and the process would grow with them).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "help") || !strcmp(argv[i], "--help") || !strcmp(argv[i], "-h")) {
      fputs(help().c_str(), stdout);
      return 0;
    }
  Settings cfg;
  string why = parse(argc, argv, cfg);
  if (why.empty() && cfg.judge.empty()) why = refusal(cfg.out, cfg.source);
  if (!why.empty()) {
    fprintf(stderr, "package_check: %s; %s\n", pkg::utf8_shown(why).c_str(), usage);
    return 2;
  }
  pkg::sandbox_all(true);  // every program the check starts runs in a sandbox (process.hpp)
  if (!cfg.judge.empty()) {
    try {
      // Stopped, the runs end early: the signal thread, not their verdicts, ends the check.
      int status = judge_package({cfg.judge, cfg.submissions, cfg.expect, cfg.jobs, cfg.all,
                                  [](const fs::path& work) { stop_on_signals({}, work); }},
                                 stdout);
      halt_if_stopping();
      return status;
    } catch (const exception& e) {
      halt_if_stopping();
      fprintf(stderr, "package_check: %s\n", pkg::utf8_shown(e.what()).c_str());
      return 2;
    }
  }
  int lock = -1;
  if (why = claim(cfg.out, lock); !why.empty()) {
    fprintf(stderr, "package_check: %s\n", pkg::utf8_shown(why).c_str());
    return 2;
  }
  Pool pool(cfg.jobs);
  kept::Store store(cfg.out / ".kept", !cfg.fresh, deciders_text(deciders()));
  Progress display(stderr);
  const fs::path work = fs::temp_directory_path() / ("package_check." + to_string(getpid()));
  stop_on_signals(cfg.out, work);
  auto start = chrono::steady_clock::now();
  auto since = [](auto from) { return chrono::duration<double>(chrono::steady_clock::now() - from).count(); };
  Timing timing;
  auto [builds, reports] = declare(cfg, work, pool, store, display);
  // Each problem's mark of the phases it is through (making.hpp).
  const size_t n = builds.size();
  vector<optional<Screened>> screened(n);
  vector<optional<Mutated>> mutated(n);
  vector<optional<Decided>> decided(n);
  auto each = [&](auto step) {  // every problem at once, on all slots
    parallel_for(n, static_cast<int>(n), [&](size_t i) {
      if (builds[i]) step(i, *builds[i]);
    });
  };
  each([&](size_t i, Making& b) { screened[i] = guarded<Screened>(b, prepare); });
  halt_if_stopping();
  timing.parallel = since(start);
  // The mutation step, timed apart: its table is reported, nothing of the
  // packages depends on it.
  auto mutation_start = chrono::steady_clock::now();
  timing.mutants = cfg.mutants >= 0 ? cfg.mutants : cfg.quick ? 2 : 24;
  each([&](size_t i, Making& b) {
    mutated[i] = guarded<Mutated>(b, [&](Making& b) { return kept_strength(b, *screened[i], timing.mutants); });
  });
  timing.mutating = since(mutation_start);
  // Alone, one problem after another: what time decides.
  auto alone_start = chrono::steady_clock::now();
  for (size_t i = 0; i < n; ++i)
    if (builds[i]) decided[i] = guarded<Decided>(*builds[i], [&](Making& b) { return decide(b, *mutated[i]); });
  timing.alone = since(alone_start);
  parallel_for(n, static_cast<int>(n), [&](size_t i) { put_in_place(builds[i].get(), decided[i], reports[i], cfg); });
  halt_if_stopping();
  display.close();  // its last redraw, before the reports go to the same terminal
  // A run of every problem removes what earlier runs wrote for problems
  // whose folders are gone.
  Faults unremoved;
  if (cfg.only.empty())
    for (auto& p : remove_deleted(cfg.out, all_problems(cfg.source), unremoved))
      printf("removed the package of %s: it is no longer a problem folder\n\n", pkg::utf8_shown(p).c_str());
  for (auto& e : unremoved.lines()) printf("BROKEN: %s\n\n", pkg::utf8_shown(e).c_str());
  write_reports(cfg, reports);
  map<string, string> titles;
  for (auto& b : builds)
    if (b) titles[b->pb.name] = b->pb.title;
  Faults contest_faults;
  ContestFolder contest = write_contest_folder(cfg, reports, titles, work / "contest", contest_faults);
  timing.writing = since(alone_start) - timing.alone;
  fs::remove_all(work);
  // A run of every problem keeps only what it used; one of some keeps all.
  if (cfg.only.empty() && !stopping) store.prune();
  timing.total = since(start);
  bool ok = summary(cfg, reports, contest, contest_faults, timing) && unremoved.empty();
  return ok ? 0 : 1;
}
