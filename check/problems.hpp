// A problem's declaration: <problem>/package.txt, the data file that says what
// the problem's judge package holds and how its tests are made. The check
// reads it and keeps only the flow; adding a test, a submission or a program
// is an edit of that file.
//
// Syntax: one entry per line; blank lines and lines starting with # are
// ignored. An entry is "<key>: <value>", or "test <name> "<what>": <args>".
//   accepted: P...              submissions/accepted (likewise wrong_answer,
//   wrong_answer: P...          time_limit_exceeded, run_time_error; the
//   time_limit_exceeded: P...   folders of the judges' format); a program is
//   run_time_error: P...        a source <problem>/P.cpp, .cc, .c or .py
//   reference: P                the accepted program that writes every .ans
//   tolerance_proof: P...       accepted programs whose outputs prove the
//                               output check's tolerance: each must be
//                               accepted on every test and print other
//                               tokens than the .ans on at least one (not
//                               only other blanks)
//   generator: P                makes the secret tests
//   validator: P                the input validator
//   checker: P                  the output validator (else the default check)
//   validator_flags: F...       flags of the default check, as problem.yaml
//   source: T                   problem.yaml's source (default: the name of
//                               the contest in contest.txt)
//   samples: N...               the order of the samples (examples/N.in) in
//                               the statement and the contest's samples.zip;
//                               the examples it does not name follow by name
//   test N "W": A...            a secret test named N (numbered in file
//                               order), W its .desc, A the generator's
//                               key=value arguments; seeded by its name N
//                               (below) unless A names its own seed=
//   file N "W": F               a secret test written by hand: the file F of
//                               the problem folder is its .in (numbered with
//                               the tests)
//   invalid_input N "W": F      an input the input validator must reject: the
//                               file F of the problem folder
//   valid_output N "W": I O     an output the output check must accept: O, a
//                               file of the problem folder, as the output on
//                               the input file I (the reference writes the
//                               answer)
//   invalid_output N "W": I O   an output the output check must reject
//   quick: L=V...               smaller limits for quick runs (test suite)
//   search: A...                a shape the counterexample search tries
//   shrink: K=MIN...            sizes the search lowers, each to MIN at least
//   stress: A...                a shape of small inputs on which the mutation
//                               step tells a surviving mutant from the reference
//   probe: K=LO..HI|K=V...      a region of the generator's options that the
//                               mutation step draws its probes from: each K
//                               in LO..HI (integers), or fixed at V; the
//                               generator refuses what its options forbid
//   growth: key=K from=F to=T step=S programs=P,P... [fit=power|factor]
//                               the growth chart: sizes F, F*2... (S = x2) or
//                               F, F+2... (S = +2) up to T; fit=factor for a
//                               time that grows by a factor per step
//   growth_call: A...           the generator's arguments per size
//   quick growth: from=F to=T   the growth sizes of quick runs
// A test's seed, unless it names its own, is FNV-1a 64 of its name, h, as
// h mod (2^31 - 1) + 1: in 1 .. 2^31 - 1, never the 0 that generators refuse.
// So a test's bytes follow from its own line, and adding, removing or moving
// a test changes no other test; only the number prefix of the tests' file
// names follows file order.
// In arguments, @L@ stands for the contest limit L of <problem>_limits.hpp
// (quick runs: the quick value), and in growth_call @size@ for the size.
// read_problem rejects, naming file, line and reason: a malformed line, an
// unknown key, an unknown program, a reference that is not accepted, a
// tolerance proof that is not accepted, is the reference or is named twice, an
// unknown limit, a test named twice, a case named twice in its kind, a
// case's file that is not there, an invalid_input without a validator, an
// output case without a reference, a test's or case's "W" that is not UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "limits.hpp"
#include "verdict.hpp"

namespace pkg {

// The kinds of validation case, each a folder of the 2025-09 data/.
inline const std::vector<std::string> case_kinds = {"invalid_input", "valid_output", "invalid_output"};

// A fault of a declaration: "<file>:<line>: <reason>".
struct DeclarationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One generator call that makes a secret test.
struct Call {
  std::string name;               // the test's name without its number, e.g. "largest_distinct"
  std::string what;               // what the test is, the start of its .desc line
  std::vector<std::string> args;  // the generator's arguments, seed first
  std::filesystem::path file;     // or: the file that is the test's .in (no generator)
};

// A size parameter of a generator that the counterexample search may lower.
struct Size {
  std::string key;
  uint64_t min;
};

// One option of a probe region: the generator's key and its range (lo = hi
// for a fixed value).
struct Option {
  std::string key;
  long long lo, hi;
};

// A size series for the growth chart: the generator's arguments per size.
struct Series {
  std::string key;  // the parameter that grows
  std::vector<long long> sizes;
  std::vector<std::string> call;  // arguments with @size@, seed not included
  std::vector<std::string> programs;
  bool exponential = false;  // time grows by a factor per step of `key`, not as a power of it
  std::vector<std::string> args(long long size) const;
};

struct Submission {
  std::string name;
  Folder folder;
};

struct Problem {
  std::string name;
  std::filesystem::path dir, file;       // the problem's folder and its package.txt
  std::vector<Submission> submissions;   // in folder order
  std::string reference;                 // writes every .ans; "" when nothing is accepted
  std::vector<std::string> tolerance_proofs;  // accepted, and not the .ans's tokens on some test
  std::string generator, validator, checker, validator_flags;
  std::string source;                    // problem.yaml's source; "" when the declaration names none
  std::vector<std::string> samples;      // samples: the examples' order, first ones; the rest follow by name
  std::string label;                     // its letter in contest.txt (set by the check); "" when not listed
  std::string license, rights_owner;     // contest.txt's (set by the check); "" when it does not read
  bool limits = false;                   // <problem>_limits.hpp exists (then also a statement)
  std::string title;                     // the statement's \problemname; "" without limits or when it names none
  Limits contest;                        // its limits
  std::map<std::string, long long> quick;  // limits of quick runs
  struct Test {
    std::string name, what;
    std::vector<std::string> args;  // with placeholders
    std::filesystem::path file;     // a test written by hand: its .in
    int line = 0;                   // its line in package.txt
  };
  std::vector<Test> tests;
  // The cases of the 2025-09 version's validation data, in file order: an
  // input the validator must reject, an output the output check must accept
  // or reject. Their bytes and the proof are cases.hpp's.
  struct Case {
    std::string kind;                     // "invalid_input", "valid_output" or "invalid_output"
    std::string name, what;
    std::filesystem::path input, output;  // files of the problem folder; output: output cases only
  };
  std::vector<Case> cases;
  std::vector<std::vector<std::string>> shapes;  // counterexample search, seed not included
  std::vector<std::vector<std::string>> stress;  // the mutation step's small inputs, seed not included
  std::vector<std::vector<Option>> probes;       // regions of the generator's options for the mutation step
  std::vector<Size> sizes;                       // parameters the search lowers
  std::optional<Series> growth, quick_growth;
  std::vector<std::string> programs() const;     // every program the declaration names, once each
  std::vector<std::string> in(Folder folder) const;  // the submissions of one folder
};

// Every problem folder of the project: each top-level folder of `source_dir`
// holding a package.txt, by name.
std::vector<std::string> problem_folders(const std::filesystem::path& source_dir);

// `names` (of examples) in the order the samples are shown: those that
// pb.samples names in its order, then the others by name.
std::vector<std::string> in_sample_order(const Problem& pb, std::vector<std::string> names);

// Reads <source_dir>/<name>/package.txt. Throws DeclarationError.
Problem read_problem(const std::filesystem::path& source_dir, const std::string& name);

// The source of a declared program: <problem dir>/<program> with the first of
// .cpp, .cc, .c, .py that exists; empty when none does.
std::filesystem::path source_of(const Problem& pb, const std::string& program);

// The problem's programs that the build makes (its CMake list) against its
// declaration: one message per program in one and not in the other.
std::vector<std::string> compare_with_build(const Problem& pb, const std::vector<std::string>& built);

// The seed of a test named `name` that names none (the rule above).
uint64_t seed_of(const std::string& name);

// The secret tests' calls in file order, placeholders filled from the limits
// (quick: the quick ones), each seeded seed_of(its name) unless it names its
// own seed=.
std::vector<Call> plan(const Problem& pb, bool quick);

// The growth series of a run, or nullopt.
std::optional<Series> series(const Problem& pb, bool quick);

}  // namespace pkg
