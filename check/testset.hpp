// Building a package's test sets: the samples from the problem's bundled
// examples, the secret tests from the generator calls of the problems table
// (every call run twice, the bytes compared), each .in run through the input
// validator, and no two tests with the same bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "problems.hpp"

namespace pkg {

struct TestCase {
  std::string name;   // "sample/NAME" or "secret/NN_name", the path below data/ without .in
  std::string desc;   // the .desc line: what the test is, and the call that makes it
  std::string input;  // the .in bytes
  std::string expected;  // samples: the bundled .ans; secret tests: ""
  std::string call;      // secret tests: the generator call that writes the .in
};

// The generator's output for `args`; a failure is added to `errors` and gives "".
std::string run_generator(const std::filesystem::path& gen, const std::vector<std::string>& args,
                          std::vector<std::string>& errors);

// The same for a test that goes into a package: run twice, and different
// bytes the second time are an error too.
std::string generate(const std::filesystem::path& gen, const std::vector<std::string>& args,
                     std::vector<std::string>& errors);

// The problem's bundled examples (examples/NAME.in with NAME.ans), in name order.
std::vector<TestCase> examples(const Problem& pb, const std::filesystem::path& source_dir);

// One secret test per call, numbered in call order from `first`.
std::vector<TestCase> secret_tests(const Problem& pb, const std::filesystem::path& gen,
                                   const std::vector<Call>& calls, int first,
                                   std::vector<std::string>& errors);

// The input validator's verdict on `input`: "" when it exits 42, else its
// stderr line (exit 43) or what went wrong with it.
std::string validate(const std::filesystem::path& validator, const std::string& input);

// Removes every test whose bytes equal an earlier one's, with a note each.
void drop_duplicates(std::vector<TestCase>& tests, std::vector<std::string>& notes);

// "gen a=1 b=2": the call as a setter types it.
std::string call_text(const std::string& gen, const std::vector<std::string>& args);

}  // namespace pkg
