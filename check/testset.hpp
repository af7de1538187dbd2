// Building a package's test sets: the samples from the problem's bundled
// examples, the secret tests from the generator calls of the problems table
// (every call run twice, the bytes compared), each .in run through the input
// validator, and no two tests with the same bytes.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "judge.hpp"
#include "faults.hpp"
#include "kept.hpp"
#include "pool.hpp"
#include "problems.hpp"
#include "results.hpp"

namespace pkg {

// One test, owning everything about it: its bytes, its answer and every
// judged run on it.
struct TestCase {
  std::string name;   // "sample/NAME" or "secret/NN_name", the path below data/ without .in
  std::string desc;   // the .desc line: what the test is, and the call that makes it
  std::string input;  // the .in bytes
  std::string expected;  // samples: the bundled .ans; secret tests: ""
  std::string call;      // secret tests: the generator call that writes the .in
  std::optional<std::string> answer;  // the reference's output, once it has run
  std::map<std::string, Run> runs;    // program -> its run on this test
  std::map<std::string, Cell> cells;  // program -> the judge's verdict on that run
};

// The generator's output for `args`; a failure is added to `faults` and gives "".
// Every run here takes one of the pool's slots. The runs here
// and the validator's are taken from the kept store when an earlier run had
// the same program bytes, arguments and input (kept.hpp).
std::string run_generator(Pool& pool, kept::Store& store, const std::filesystem::path& gen, const std::vector<std::string>& args,
                          Faults& faults);

// The same for a test that goes into a package: run twice, and different
// bytes the second time are an error too; kept once both runs agree.
std::string generate(Pool& pool, kept::Store& store, const std::filesystem::path& gen, const std::vector<std::string>& args,
                     Faults& faults);

// The problem's bundled examples (examples/NAME.in with NAME.ans), in the
// samples' order (in_sample_order).
std::vector<TestCase> examples(const Problem& pb);

// One secret test per call, numbered in call order from `first`, made on
// the pool's threads.
std::vector<TestCase> secret_tests(Pool& pool, kept::Store& store, const std::string& gen_name, const std::filesystem::path& gen,
                                   const std::vector<Call>& calls, int first,
                                   Faults& faults);

// The input validator's verdict on an input: valid (exit 42), invalid (exit
// 43, `why` its stderr line) or failed (any other end: the validator itself
// is broken, `why` says how).
struct Validity {
  enum { valid, invalid, failed } kind;
  std::string why;
};
Validity validate(Pool& pool, kept::Store& store, const std::filesystem::path& validator, const std::string& input);
// The same verdict in the validator's answer mode on a test's answer:
// `<validator> <in> < answer`, `in` the test's .in file (validate.hpp).
Validity validate_answer(Pool& pool, kept::Store& store, const std::filesystem::path& validator, const std::filesystem::path& in,
                         const std::string& answer);

// Removes every test whose bytes equal an earlier one's. The first `declared`
// tests are the setter's (samples and package.txt's tests): such a copy is an
// error naming both, as the declaration asks for a test it does not get. A
// later one (a counterexample found by the search) is left out with a note:
// an earlier test already shows what it shows.
void drop_duplicates(std::vector<TestCase>& tests, size_t declared, std::vector<std::string>& notes,
                     Faults& faults);

// "gen a=1 b=2": the call as a setter types it.
std::string call_text(const std::string& gen, const std::vector<std::string>& args);

}  // namespace pkg
