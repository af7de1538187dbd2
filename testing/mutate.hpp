// Tests of the input validators: the damage a judge's verifier does to a
// valid test (each mutant must be rejected), runs of a validator that expect
// it to accept or reject, and its limit coverage (--coverage).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "harness.hpp"

namespace pkg {

struct Mutant {
  std::string name;  // the kind of damage, for a failure message
  std::string input;
};

// One mutant of each kind the format page lists, at random places of `valid`:
// an empty file; random bytes; printable junk; a blank added next to existing
// whitespace; a blank at the end of a line; an extra empty line; a leading
// zero added to an integer token (skipped when `valid` holds none); junk
// appended at the end. For a layout of single blanks, non-empty lines each
// ended by "\n" and plain decimal integers, every mutant is invalid: the
// first five and the last make two whitespace bytes meet, a line start with a
// blank, or bytes follow the last "\n" (random bytes and printable junk never
// end with "\n"), and a leading zero is never plain decimal.
std::vector<Mutant> layout_mutants(const std::string& valid, Rand& rnd);

// n copies of `v` separated by single blanks, and a newline: a line of a large test.
std::string line_of(int n, const std::string& v);

// The validator (a deliverable) accepts `input`: status 42, empty stdout and stderr.
void expect_valid(const std::string& validator, const std::string& input);

// The validator rejects `input`: status 43, empty stdout, one stderr line
// holding `err` (and the position, "line ").
void expect_invalid(const std::string& validator, const std::string& input,
                    const std::string& err = "");

// `valid` is accepted and each of its layout mutants rejected.
void expect_mutants_rejected(const std::string& validator, const std::string& valid, Rand& rnd);

// A generator's shape: arguments without the seed, run with seed=1..seeds.
struct GenCase {
  std::string name;  // letters, digits and _ only (it names the gtest case)
  std::vector<std::string> args;
  int seeds = 5;
  std::string err =
      {};  // empty: every output valid, its mutants invalid; else rejected with this fragment
};

// Runs `generator` (a deliverable) on each seed of `g` and its output through
// the validator as `g` says.
void expect_generated(const std::string& validator, const std::string& generator, const GenCase& g);

// Every bundled example NAME.in in `dir` is accepted, except those in
// `outside` (names without .in: examples outside the contest limits), which
// are rejected. Returns the number of examples.
int expect_examples_validated(const std::string& validator, const std::string& dir,
                              const std::set<std::string>& outside);

// Answer mode (validate.hpp): the validator run as `<validator> <in> [args]
// < answer`, the input in a file of its own.
struct AnswerCase {
  std::string name, input, answer;
  int status = 42;                     // 42 valid, 43 rejected, 1 a fault of the run
  std::string err = {};                // with 43 or 1: a fragment of its one stderr line
  std::vector<std::string> args = {};  // after the input file
};
// Checks one case; a fault in the answer names "the answer, line L, column C".
void expect_answer_case(const std::string& validator, const AnswerCase& c);

// Every bundled example NAME.in in `dir` with its NAME.ans, except those in
// `outside`, passes in answer mode, its answer ending with a newline as the
// packages' .ans files do. Returns the number of examples taken.
int expect_examples_answered(const std::string& validator, const std::string& dir,
                             const std::set<std::string>& outside);

// The lines a validator run with --coverage prints for a valid input, built
// by a test from its own reading of the input: one line "name lo hi min max"
// per quantity, in the order of the first add() of each.
class Coverage {
 public:
  // v counts toward quantity `name`, bounded to lo..hi.
  Coverage& add(const std::string& name, long long lo, long long hi, long long v);
  std::string lines() const;

 private:
  struct Quantity {
    std::string name;
    long long lo, hi, min, max;
  };
  std::vector<Quantity> q_;
};

// A test's own reading of a valid input: the coverage lines it expects.
using CoverageOf = std::function<std::string(const std::string&)>;

// Coverage lines as the validator writes them into a --constraints_file.
std::string constraints_lines(const std::string& validator, const std::string& lines);

// `input` is valid: with the single argument --coverage the validator prints
// exactly `lines` on stdout, status 42, empty stderr; without it, nothing;
// with --constraints_file <file> it writes constraints_lines(lines) there.
void expect_coverage(const std::string& validator, const std::string& input,
                     const std::string& lines);

// `input` is invalid, and --coverage changes nothing: status 43 and the same
// stderr as without it, nothing on stdout; --constraints_file writes no file.
void expect_rejected_alike(const std::string& validator, const std::string& input);

// Each case of a validator's table (status 42 or 43) run with --coverage:
// the valid ones print coverage_of(input), the others are rejected alike.
void expect_cases_covered(const std::string& validator, const std::vector<Case>& cases,
                          const CoverageOf& coverage_of);

// The same for the bundled examples in `dir`, `outside` rejected.
void expect_examples_covered(const std::string& validator, const std::string& dir,
                             const std::set<std::string>& outside, const CoverageOf& coverage_of);

// The same for the output of `generator` on seed 1 of each of `gens`.
void expect_generated_covered(const std::string& validator, const std::string& generator,
                              const std::vector<GenCase>& gens, const CoverageOf& coverage_of);

}  // namespace pkg
