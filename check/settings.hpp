// The check's command line: what one run was asked to do, and the problems it
// finds in the source folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace pkg {

// What one run of the check was asked to do (settings.cpp reads it from the
// command line).
struct Settings {
  bool quick = false, growth = true;
  bool fresh = false;   // make every result again instead of taking a kept one
  std::filesystem::path source = PKG_SOURCE_DIR, out;
  std::vector<std::string> only;  // empty: every problem
  int mutants = -1;     // mutants sampled per accepted program; -1: the default of the run
  std::filesystem::path judge;       // judge= mode: the package to judge submissions against
  std::vector<std::filesystem::path> submissions;
  std::string expect;
  bool all = false;  // judge=: every test, not only up to the first failing one
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

extern const char* usage;

// The settings from the command line, or a one-line reason it is not valid.
// Whether out= may be the output folder is outdir.hpp's refusal().
std::string parse(int argc, char* argv[], Settings& cfg);

// What `package_check help` (or --help, -h) prints.
std::string help();

// Every problem folder of `source` in the contest's order, then the others by name.
std::vector<std::string> all_problems(const std::filesystem::path& source);

// The programs each problem folder's CMake list builds.
std::map<std::string, std::vector<std::string>> built_programs();

}  // namespace pkg
