// The package check's results in the kept store (kept.hpp): what decides a
// build or a run, as part of a key, and the values kept for them. A build is
// kept as its binary, for the same files, compile line and compilers; a run
// as its figures; the growth chart's line and the mutation step's tables as
// their fields. Every value read back is checked field by field: one that
// does not read is nullopt, which the flow takes as a miss.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "judge.hpp"
#include "policy.hpp"
#include "kept.hpp"
#include "pool.hpp"
#include "results.hpp"

namespace pkg {

// What decides what a program does: its bytes, its language, and the bytes
// of an argument that names a file (a Python program's source).
std::string program_id(const Program& p);

// Every compiled language's compiler on PATH (g++, gcc), by its bytes and
// the bytes of what it runs and links in (cc1plus, as, ld, the static
// libraries): a new compiler makes new builds.
const std::string& compilers();

// What decides what compile() makes of `source`: the compilers, every
// compiled language's command, the source's name and every file's bytes.
std::string build_id(const std::filesystem::path& source);

// What decides every kept result besides its own inputs: the policy's
// constants, the compilers, the check's binary and the runner's programs
// (pkg_spawn, bwrap) by their bytes, and how runs are sandboxed. Its text
// (deciders_text) is part of every key (kept::open), so that a changed
// check, runner, compiler or constant makes every result again.
struct Deciders {
  Policy policy;
  std::string compilers;
  std::vector<std::pair<std::string, std::string>> binaries;  // file, hash of its bytes
  std::string sandbox;
};
Deciders deciders();
std::string deciders_text(const Deciders& d);

// compile() with the judge's command in a slot of its own, or the binary an
// earlier run built from the same files with the same compilers (written to
// `exe`). Only a C or C++ build is kept; a failure never is.
Program kept_compile(Pool& pool, kept::Store& store, const std::filesystem::path& source,
                     const std::filesystem::path& exe, Faults& faults, const std::filesystem::path& base);

// builds_with() in a slot of its own, or true when an earlier run built the
// same files on the same line.
bool kept_build(Pool& pool, kept::Store& store, const CompileLine& line, const std::filesystem::path& source,
                const std::filesystem::path& exe, Faults& faults, const std::filesystem::path& base);

// The build of a survivor of the mutation step with the sanitizers: the
// judge's language and standard at -O1, AddressSanitizer and
// UndefinedBehaviorSanitizer stopping at their first report, no contraction
// of floating-point operations, and `options` (a header written by
// sanitizer_options) included first. Not -static: the sanitizers' runtimes
// are shared libraries.
CompileLine sanitized_line(const std::filesystem::path& options);
// The header that gives a sanitized program its default: killed by its own
// runtime once its resident memory passes `memory_mb` (a bound that holds
// without an address-space limit, which the sanitizers' shadow memory cannot
// run under).
std::string sanitizer_options(long memory_mb);
// The sanitizers' runtimes (shared libraries) the C++ driver links in, by
// their bytes: what decides a sanitized binary's runs besides its own bytes.
const std::string& sanitizer_runtimes();

// build_with() in a slot of its own, or the binary an earlier run built from
// the same files on the same line (each of its arguments that names a file
// by its bytes) with the same compilers and sanitizer runtimes, written to
// `exe`. A failure is never kept. `key` is set to what decides the build
// (a binary's bytes hold the paths it was built at, which differ per run).
bool kept_binary(Pool& pool, kept::Store& store, const CompileLine& line, const std::filesystem::path& source,
                 const std::filesystem::path& exe, Faults& faults, const std::filesystem::path& base, std::string& key);

// A judged run's figures, exactly (the CPU time to its last bit).
std::string packed(const Run& x);
std::optional<Run> run_of(const std::string& bytes);

// A growth chart's line.
std::string packed(const GrowthLine& l);
std::optional<GrowthLine> line_of(const std::string& bytes);

// Report tables, in order.
std::string packed(const std::vector<Table>& tables);
std::optional<std::vector<Table>> tables_of(const std::string& bytes);

}  // namespace pkg
