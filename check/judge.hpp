// Running and judging, as a judge does it: every program is compiled from the
// package's own sources with the judge's command, run on a test's .in under a
// time limit, and its output checked against the .ans with the default check
// (tokens, optional float tolerance) or the package's output validator.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "faults.hpp"
#include "language.hpp"
#include "policy.hpp"
#include "process.hpp"
#include "tree.hpp"
#include "results.hpp"

namespace pkg {

// The judge's compile commands for C++ and C, as the languages table holds them.
inline const std::vector<std::string>& judge_cxx = language("C++").compile;
inline const std::vector<std::string>& judge_c = language("C").compile;

// The lines every C++ program a package ships must build with, each judge's
// default: DOMjudge's C++ script passes every file of a submission, headers
// included, as C++ and sets no standard (g++ 12 and 13 default to gnu++17);
// the judge line above; and the next standard, so that a newer judge's
// compiler takes the sources too.
struct CompileLine {
  std::string name;               // as a message names it
  std::string heading;            // as a table names it
  std::vector<std::string> args;  // the compiler and its options, before -o
  bool every_file;                // true: every file of the folder, else its C++ sources
};
inline const std::vector<CompileLine> compile_lines = {
    {"g++ -x c++ -Wall -O2 -static -pipe (DOMjudge's default, gnu++17)", "DOMjudge (gnu++17)",
     {"g++", "-x", "c++", "-Wall", "-O2", "-static", "-pipe"}, true},
    {"g++ -O2 -std=gnu++20 -static", "gnu++20", judge_cxx, false},
    {"g++ -O2 -std=gnu++23 -static", "gnu++23", {"g++", "-O2", "-std=gnu++23", "-static"}, false},
};

// The compiler's messages name the files as the package holds them: each
// path below `base` (the folder the package is written in, e.g.
// <out>/.writing.<problem>, renamed into place afterwards) is shown relative
// to it, "submissions/accepted/anno_main.cpp:84:12: error: ...". With no
// base the paths stay as given.

// Builds the C++ program `source` (one file or a folder) with `line` into
// `exe`: whether it built; if not, the first lines of the compiler's message
// are one line of `faults`.
bool build_with(const CompileLine& line, const std::filesystem::path& source, const std::filesystem::path& exe,
                Faults& faults, const std::filesystem::path& base = {});

// `line` at -O0: what it takes to show that a program builds with the line,
// at about half the compiler's time. The optimiser adds no error; it only
// drops code, and with it references, so what compiles and links at -O0
// does at -O2 too. The converse fails (a static const member taken by
// reference is a symbol at -O0 that -O2 folds away), so a build that fails
// at -O0 is tried again on the line itself, and that decides.
CompileLine unoptimised(const CompileLine& line);

// Whether `source` builds with `line`, shown as above; if not, build_with()'s
// message on the line itself is one line of `faults`. `exe` is scratch.
bool builds_with(const CompileLine& line, const std::filesystem::path& source, const std::filesystem::path& exe,
                 Faults& faults, const std::filesystem::path& base = {});

// A program ready to run: the file to start and its arguments (a Python
// program is its interpreter with the source as argument). An interpreter
// found on PATH is started as its own binary, past links and wrappers, and
// what it needs outside the system folders (its libraries, its library
// folders below its installation) is in `files`, which a run binds
// read-only (Options::readable); never a folder above them (a wrapper's
// ~/bin, an installation's prefix, a home).
struct Program {
  std::filesystem::path path;
  std::vector<std::string> args;
  std::string language;  // its row's name, an interpreted one's with the interpreter: "C++", "Python 3 (pypy3)"
  std::vector<std::string> files = {};  // for its runs' Options::readable
};

// The first of `names` found on PATH, or "".
std::string on_path(const std::vector<std::string>& names);

// Builds `source` (one file, or a folder holding one program: every source
// file of its language is compiled together) into `exe`. A folder's language
// is the one compiled language its files are in; sources of an interpreted
// one beside them are not part of it. Returns the program, or one with no
// path and a line of `faults` starting with the source's name: the first
// lines of the compiler's output (paths below `base` relative to it), an
// unknown or mixed language, or a missing interpreter.
Program compile(const std::filesystem::path& source, const std::filesystem::path& exe, Faults& faults,
                const std::filesystem::path& base = {});

// The default check: equal token sequences; with tolerance >= 0, a token of
// the answer that is a floating-point number also accepts any number within
// the tolerance of it, absolute or relative.
bool default_check(const std::string& answer, const std::string& output, double tolerance);
// The same, reading both token by token, so that an output is never held whole.
bool default_check(std::istream& answer, std::istream& output, double tolerance);

// The most bytes of a checker's feedback file (judgemessage.txt) read.
inline constexpr size_t feedback_cap = static_cast<size_t>(policy.feedback_cap);

// Wall time a run may take past its CPU cut-off (a program that sleeps or
// waits uses none): past cut + this it is cut off, a TLE.
inline constexpr double wall_slack = policy.wall_slack;

// The float tolerance named by validator flags ("float_tolerance 1e-6"), or -1.
double tolerance_of(const std::string& validator_flags);

// How to check one test's output.
struct Checker {
  std::filesystem::path exe;  // the output validator; empty = default check
  double tolerance = -1;      // default check only
  bool fresh_copies = false;  // give the validator copies of the .in and .ans written just before it runs
};

// What a checker said. When the checker itself fails (a judging error: it
// is not the submission's fault), also when it leaves a feedback file that
// is not a regular file, that goes to the caller's faults. An output that is
// not a regular file (a FIFO, a link) is judged wrong with a message saying
// so. The default check gives no message: where one is shown, its
// rejection reads as `output_differs`.
struct CheckResult {
  bool accepted = false;
  std::string message;
};
inline constexpr const char* output_differs = "the output differs from the answer";

// One test of a package as the judge sees it: its files, which an output
// validator reads, and their bytes, held once for all the runs on it.
struct TestFiles {
  std::filesystem::path in, ans;
  const std::string& input;
  const std::string& answer;
};

// The checker's feedback folder is made afresh below `scratch` and removed
// after its message (at most feedback_cap bytes) is read.
CheckResult check_output(const Checker& checker, const TestFiles& test, const std::filesystem::path& output,
                         const std::filesystem::path& scratch, Faults& faults);

// One run of a program on a test, before a time limit is applied to it.
struct Run {
  double cpu = 0;         // CPU seconds
  long kb = 0;            // peak memory, KiB
  bool cut = false;       // killed at the cut-off
  bool crashed = false;   // a non-zero status, a signal, or too many processes
  bool memory = false;    // over the memory limit
  bool output = false;    // over the output limit
  bool accepted = false;  // the checker's verdict on its output (runs that ended normally)
  bool wall_bound = false;  // that cut-off was the wall bound, not CPU time
  bool differs = false;   // accepted, yet its output's tokens are not the .ans's (not only its blanks differ)
  double wall = 0;        // wall seconds
  std::string message;    // why it is wrong, when the checker says (judgemessage.txt) or its output was replaced;
                          // for a crash, its exit status or signal and the last lines of its stderr
  std::string excerpt;    // the output's first tokens (output_excerpt), for a run that ended normally
  std::string digest;     // output_digest of its output, for a run that ended normally; "" else
};

// The first few tokens of a text, as a message shows them: at most 8 tokens
// of at most 40 bytes each, joined by a space, " ..." when there is more;
// every byte that is not printable ASCII as \xNN, so the result is always
// valid UTF-8 on one line.
std::string output_excerpt(std::istream& in);
std::string output_excerpt(const std::string& bytes);

// A digest of a text's tokens (FNV-1a over the tokens, each ended by a
// space, in hex): two outputs that the default check takes for each other
// without a tolerance have the same digest, so runs that print the same can
// be grouped.
std::string output_digest(std::istream& in);
std::string output_digest(const std::string& bytes);

// Why a run crashed, in words: "exit status 3", "killed by signal 11
// (SIGSEGV)", "too many processes", then the last lines of its standard
// error (at most 3 lines, 300 bytes, escaped as output_excerpt does
// but keeping the spaces).
std::string crash_reason(const Result& r);

// Runs `prog` on the test under a judge's hard limits, in a folder of its own
// below `scratch`: CPU of all its processes cut off at `cut` seconds, wall
// time at cut + wall_slack, the memory limit (policy.hpp's unless given;
// stack as large), output streamed to a file up to the output limit
// (policy.hpp's unless given, MiB: also the most bytes in the run's folder);
// then checks the output. The output file is made here before the run; when
// the run leaves another file at its place (a link, a FIFO, a copy of the
// answer) the run is wrong, and an output that reached the limit is OLE,
// whatever the run's status. A checker failure goes to `faults` (a judging
// error).
Run measure(const Program& prog, const TestFiles& test, const Checker& checker, double cut,
            const std::filesystem::path& scratch, Faults& faults, int memory_mb = policy.memory_mb,
            int output_mb = policy.output_mb);

// The judge's verdict on a run under `time_limit`: that of the first entry of
// the precedence (verdict.hpp) it shows: OLE over the output limit, TLE for a
// run cut off (its time shown as the cut-off `cut`), MLE over the memory
// limit, RTE for a crash, TLE over the limit, else the checker's WA or AC.
Cell verdict(const Run& run, double time_limit, double cut);

// Whether a judged run made among other runs is made again alone, where
// nothing else runs, for its time may decide its verdict under `time_limit`
// and the cut-off `cut`: it was cut off, or it used at least half the limit.
// `ran_under` is the cut-off the run was made under, when its cut-off may
// stand: one cut off after at least 0.9 of `cut` under a cut-off no lower
// would be past the cut alone too. Without it (judge mode) every run cut off
// is made again.
bool again_alone(const Run& run, double time_limit, double cut, std::optional<double> ran_under);

// The time limit a judge derives: slowest accepted run x multiplier, rounded
// up to a whole second, at least 1.
int derive_time_limit(double slowest_accepted, double multiplier);

// One line on the protections of this process's runs: "every run sandboxed"
// or what was missing (pkg::missing_protections), never silent.
std::string sandbox_text();

// Fills each program's verdict, worst time, failing test and whether it
// matches its folder, from the cells.
void summarise(Report& r);

}  // namespace pkg
