// The judges' verdicts and submission folders, as the check models them: each
// an enum with its text, its meaning and its colour on a page, and which
// folder accepts which verdict. Every switch here lists every value, so that
// a new verdict or folder is one entry and the compiler (-Werror=switch)
// names each place that must say what it means.
//
// Invariant: a folder accepts exactly the verdicts whose judged() is its
// expected() verdict; OLE is judged as WA and MLE as RTE, as the judges do.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace pkg {

enum class Verdict { AC, WA, TLE, RTE, MLE, OLE, CE, none };  // none: not run

// Every verdict, in the order of the legends; none last.
inline constexpr std::array all_verdicts = {Verdict::AC,  Verdict::WA,  Verdict::TLE, Verdict::RTE,
                                            Verdict::MLE, Verdict::OLE, Verdict::CE,  Verdict::none};

// "AC", "WA", ..., "-" for none.
constexpr const char* text(Verdict v) {
  switch (v) {
    case Verdict::AC: return "AC";
    case Verdict::WA: return "WA";
    case Verdict::TLE: return "TLE";
    case Verdict::RTE: return "RTE";
    case Verdict::MLE: return "MLE";
    case Verdict::OLE: return "OLE";
    case Verdict::CE: return "CE";
    case Verdict::none: return "-";
  }
  return "?";
}

// What it means, for a legend.
constexpr const char* meaning(Verdict v) {
  switch (v) {
    case Verdict::AC: return "accepted";
    case Verdict::WA: return "wrong answer";
    case Verdict::TLE: return "over the time limit";
    case Verdict::RTE: return "run-time error";
    case Verdict::MLE: return "over the memory limit";
    case Verdict::OLE: return "over the output limit";
    case Verdict::CE: return "does not compile (not run)";
    case Verdict::none: return "not run";
  }
  return "?";
}

// AC's shades on a page: by the share of the time limit a run used, a
// quarter each.
inline constexpr int ac_shades = 4;

// Its colour class on a page (report.cpp's style sheet is made from these);
// AC's is by its shade, 0 to ac_shades - 1 ("ac0".."ac3"), the others have
// one.
constexpr const char* colour(Verdict v, int shade = 0) {
  switch (v) {
    case Verdict::AC: {
      constexpr const char* shaded[ac_shades] = {"ac0", "ac1", "ac2", "ac3"};
      return shaded[std::clamp(shade, 0, ac_shades - 1)];
    }
    case Verdict::WA: return "wa";
    case Verdict::TLE: return "tle";
    case Verdict::RTE: return "rte";
    case Verdict::MLE: return "mle";
    case Verdict::OLE: return "ole";
    case Verdict::CE: return "ce";
    case Verdict::none: return "none";
  }
  return "none";
}

// The verdict a folder compares: an output over the limit is a wrong answer,
// a run over the memory limit a run-time error.
constexpr Verdict judged(Verdict v) {
  switch (v) {
    case Verdict::OLE: return Verdict::WA;
    case Verdict::MLE: return Verdict::RTE;
    case Verdict::AC:
    case Verdict::WA:
    case Verdict::TLE:
    case Verdict::RTE:
    case Verdict::CE:
    case Verdict::none: return v;
  }
  return v;
}

// Whether a judged run can get the verdict: CE is a program's that does not
// build, none a cell's that was not run.
constexpr bool from_run(Verdict v) {
  switch (v) {
    case Verdict::AC:
    case Verdict::WA:
    case Verdict::TLE:
    case Verdict::RTE:
    case Verdict::MLE:
    case Verdict::OLE: return true;
    case Verdict::CE:
    case Verdict::none: return false;
  }
  return false;
}

// What a judged run shows that gives it a verdict (judge.cpp reads each off
// a run).
enum class Shows {
  output_over,      // its output went over the output limit
  cut_off,          // it was cut off at the cut-off (time limit x safety margin)
  memory_over,      // it went over the memory limit
  crashed,          // a non-zero exit status, a signal, or too many processes
  over_time_limit,  // it ended, with CPU time over the time limit
  rejected,         // the output check rejected its output
  accepted,         // the output check accepted its output
};

// The verdicts' precedence: a run takes the verdict of the first entry it
// shows. An output over the limit is OLE even when the run was also cut off;
// a cut-off is TLE even when the run crashed or ran out of memory; memory
// comes before a crash (the crash that follows a refused allocation); a
// crash is RTE whatever its time; a run that ended over the time limit
// (below the cut-off) is TLE whether its output is right or not. The last
// two entries cover every run, so every run gets a verdict. Every verdict a
// run can get is in the table (checked below), so a new one does not build
// until it has its place.
struct Precedence {
  Shows shows;
  Verdict verdict;
};
inline constexpr std::array precedence = {
    Precedence{Shows::output_over, Verdict::OLE},   Precedence{Shows::cut_off, Verdict::TLE},
    Precedence{Shows::memory_over, Verdict::MLE},   Precedence{Shows::crashed, Verdict::RTE},
    Precedence{Shows::over_time_limit, Verdict::TLE}, Precedence{Shows::rejected, Verdict::WA},
    Precedence{Shows::accepted, Verdict::AC}};

// Whether `v` is the verdict of an entry of the table.
constexpr bool in_precedence(Verdict v) {
  for (const Precedence& p : precedence)
    if (p.verdict == v) return true;
  return false;
}

// Every verdict a run can get has its place in the precedence, and only those.
constexpr bool precedence_complete() {
  for (Verdict v : all_verdicts)
    if (from_run(v) != in_precedence(v)) return false;
  return true;
}
static_assert(precedence_complete(), "every verdict a run can get needs its place in the precedence");

// The verdict whose text is `s` ("AC" ... "CE"; not "-"), or nullopt.
inline std::optional<Verdict> verdict_named(std::string_view s) {
  for (Verdict v : all_verdicts)
    if (v != Verdict::none && s == text(v)) return v;
  return std::nullopt;
}

// The names verdict_named reads, in the order of the legends, joined by
// `sep`, the last two by `last`: "AC WA TLE RTE MLE OLE CE", or with ", "
// and " or ", "AC, WA, ... OLE or CE".
inline std::string verdict_names(std::string_view sep = " ", std::string_view last = " ") {
  std::string names;
  size_t left = 0;  // names still to add
  for (Verdict v : all_verdicts) left += v != Verdict::none;
  for (Verdict v : all_verdicts) {
    if (v == Verdict::none) continue;
    if (!names.empty()) names += left == 1 ? last : sep;
    names += text(v);
    --left;
  }
  return names;
}

// The judges' submission folders, in the order the check judges them.
enum class Folder { accepted, wrong_answer, time_limit_exceeded, run_time_error };

inline constexpr std::array all_folders = {Folder::accepted, Folder::wrong_answer, Folder::time_limit_exceeded,
                                           Folder::run_time_error};

// Its name below submissions/.
constexpr const char* name(Folder f) {
  switch (f) {
    case Folder::accepted: return "accepted";
    case Folder::wrong_answer: return "wrong_answer";
    case Folder::time_limit_exceeded: return "time_limit_exceeded";
    case Folder::run_time_error: return "run_time_error";
  }
  return "?";
}

// The verdict it asks for.
constexpr Verdict expected(Folder f) {
  switch (f) {
    case Folder::accepted: return Verdict::AC;
    case Folder::wrong_answer: return Verdict::WA;
    case Folder::time_limit_exceeded: return Verdict::TLE;
    case Folder::run_time_error: return Verdict::RTE;
  }
  return Verdict::none;
}

// Whether a program of folder f with verdict v is where it belongs.
constexpr bool accepts(Folder f, Verdict v) { return judged(v) == expected(f); }

// The folder named `s`, or nullopt.
inline std::optional<Folder> folder_named(std::string_view s) {
  for (Folder f : all_folders)
    if (s == name(f)) return f;
  return std::nullopt;
}

inline std::string operator+(const std::string& s, Verdict v) { return s + text(v); }
inline std::string operator+(const std::string& s, Folder f) { return s + name(f); }
inline std::ostream& operator<<(std::ostream& o, Verdict v) { return o << text(v); }
inline std::ostream& operator<<(std::ostream& o, Folder f) { return o << name(f); }

}  // namespace pkg
