// The mutation step: how strong a package's tests are against one accepted
// program's file, its main file or a header it ships. A seeded sample of the
// file's one-token mutants (mutants.hpp) is written out as copies of the
// submission, each built and judged on the package's data through the
// caller's callbacks. A header that several programs ship is a run of its
// own in each of them: each is its own jury program, run alone by a judge,
// so a mutant must be killed with every one of them. A mutant
// that passes every test (a survivor) is tried on the probes, small
// generated inputs. A survivor told apart there is a fault the data misses.
// One that is not is "not told apart" in that many probes; it is taken as
// equivalent to the program only in a deep run (many more probes), or when a
// deep run's verdict on that very mutant (its key) is given; such a survivor
// is not stressed again. Either way a survivor not told apart is then built
// with the sanitizers and run on a few probes: one whose build fails there
// (it reads or writes out of bounds, or its behaviour is undefined) is
// "unsafe", never equivalent, named with the smallest such probe: a data
// gap, since the judge's build passes that probe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "verdict.hpp"

#include "mutants.hpp"

namespace pkg {

// An input on which a mutant's output differs from the reference's.
struct Distinction {
  std::string input;
  std::string description;  // e.g. the generator call and the two outputs
};

// The callbacks are called from `jobs` threads at once, each call on its own
// mutant's files.
struct MutationCallbacks {
  // Builds the program at `source` (a .cpp file or a folder, as the
  // submission is held) into `exe`; "" or the compiler's message.
  std::function<std::string(const std::filesystem::path& source, const std::filesystem::path& exe)>
      compile;
  // The verdict on the package's data (OLE counts as WA, MLE as RTE).
  std::function<Verdict(const std::filesystem::path& exe)> judge;
  // An input that tells the program from the reference, if one is found.
  std::function<std::optional<Distinction>(const std::filesystem::path& exe)> stress;
  // For a progress count, each optional: how many mutants were sampled, once
  // before any is built, and the end of each mutant's build and judging (its
  // stress included).
  std::function<void(size_t sampled)> sampled;
  std::function<void()> finished;
  // Optional: for a survivor that no probe tells apart, the smallest probe
  // on which its build with the sanitizers from `source` fails, if one is found.
  std::function<std::optional<Distinction>(const std::filesystem::path& source, const std::filesystem::path& exe)>
      sanitize = {};
};

struct MutationOptions {
  std::filesystem::path submission;  // one .cpp file, or a folder of one program
  std::string main;                  // file name of the source to mutate; "" = the only .cpp
  uint64_t seed = 1;
  size_t count = 30;              // mutants sampled (all of them when there are fewer)
  int jobs = 1;                   // threads
  std::filesystem::path scratch;  // each mutant's files live in a folder here while it runs
  int probes = 0;     // the probes the stress callback tries, for the verdicts' record
  bool deep = false;  // a deep run: a survivor that no probe tells apart is equivalent
  // What decides the probes (the programs that make them and the calls), in
  // every key: a verdict holds for the probes it was found on only.
  std::string probes_id = {};
  // Mutant keys (MutantResult::key) a deep run found equivalent, with the
  // number of probes that verdict rests on. A survivor given here is not
  // stressed again: the deep probes hold this run's probes.
  std::map<std::string, int> equivalent = {};
};

enum class Outcome { not_built, wa, tle, rte, told_apart, not_told_apart, equivalent, unsafe, error };

// "not built", "killed (WA)", ..., "told apart", "not told apart",
// "equivalent", "unsafe", "judge error".
std::string outcome_name(Outcome o);

struct MutantResult {
  SourceMutant mutant;
  Outcome outcome = Outcome::error;
  std::string message;  // compiler message, distinguishing description or the odd verdict
  std::string input;    // the distinguishing input, for told_apart; the sanitized build's failing one, for unsafe
  // "<file>:<hash of the submission's files>:<probes_id>:<id>": the same key for the
  // same mutant of the same program, in any run; a header's mutant has one
  // in each program that ships the header.
  std::string key;
  int probes = 0;  // not_told_apart, equivalent and unsafe: the probes the stress rests on
};

struct MutationTotals {
  int made = 0, built = 0, wa = 0, tle = 0, rte = 0, told_apart = 0, not_told_apart = 0, equivalent = 0, unsafe = 0,
      errors = 0;
};

struct MutationResult {
  int candidates = 0;                 // mutants of the source before sampling
  std::vector<MutantResult> mutants;  // in source order, whatever the thread timing
  MutationTotals totals;
};

// Runs the step. Throws std::runtime_error when the submission or its main
// file is missing; an exception from a callback stops the step, and is
// rethrown once the scratch files are removed.
MutationResult mutation(const MutationOptions& options, const MutationCallbacks& callbacks);

// One line per mutant ("line 42: < -> <=  killed (WA)", "... not told apart
// in 400 probes") and a line of totals.
std::string mutation_table(const MutationResult& r);

}  // namespace pkg
