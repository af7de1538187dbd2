// Writing a problem package folder in the judges' format: the programs'
// sources (each submission, validator, checker and generator as one file, or
// as a folder with the headers and units it includes), the test data,
// problem.yaml, .timelimit, the statement and the list of generator calls;
// and the zip archive that a judge imports.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "policy.hpp"
#include "problem_yaml.hpp"
#include "problems.hpp"
#include "testset.hpp"

namespace pkg {

// The main source and every project file it needs: the quoted includes, found
// in the problem's folder, validate/ (the validators' reader) or generate/ (the
// generators' random source and arguments), recursively, and for each
// header X.hpp a unit X.cpp beside it. Throws when an include is not found.
std::vector<std::filesystem::path> closure(const std::filesystem::path& main,
                                           const std::filesystem::path& source_dir,
                                           const std::string& problem);

// Copies `program` (its source, source_of) into `folder`: as
// folder/<program>.<ext> when it is one file and `own_folder` is false, else
// as folder/<program>/ holding every file of its closure (validators always
// sit in a folder of their own). Returns the path written (what the judge
// compiles). Throws when the program has no source.
std::filesystem::path copy_program(const std::filesystem::path& source_dir, const Problem& pb,
                                   const std::string& program, const std::filesystem::path& folder,
                                   bool own_folder = false);

// data/<test.name>.in, .ans (when `answers` has one) and .desc.
void write_tests(const std::filesystem::path& dir, const std::vector<TestCase>& tests,
                 const std::vector<std::string>& answers);

// generators/tests.txt: every secret test and the call that writes it.
void write_calls(const std::filesystem::path& dir, const Problem& pb, const std::vector<TestCase>& tests);

// What the package's problem.yaml says: the statement's name and the
// declaration's source (each left out when ""), a fixed uuid per problem,
// the output check the declaration names, and the limits of `policy`.
Meta meta_of(const Problem& pb, const Policy& policy);

// problem.yaml: yaml_text(meta_of(pb, policy)).
void write_yaml(const std::filesystem::path& dir, const Problem& pb, const Policy& policy);

}  // namespace pkg
