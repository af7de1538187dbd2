// The judges' verdicts and submission folders, as the check models them: each
// an enum with its text, its meaning and its colour on a page, and which
// folder accepts which verdict. Every switch here lists every value, so that
// a new verdict or folder is one entry and the compiler (-Werror=switch)
// names each place that must say what it means.
//
// Invariant: a folder accepts exactly the verdicts whose judged() is its
// expected() verdict; OLE is judged as WA and MLE as RTE, as the judges do.
#pragma once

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

// Its colour class on a page (report.cpp's style sheet); AC is shaded by the
// share of the limit used ("ac0".."ac3").
constexpr const char* colour(Verdict v) {
  switch (v) {
    case Verdict::AC: return "ac0";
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

// The verdict whose text is `s` ("AC" ... "CE"; not "-"), or nullopt.
inline std::optional<Verdict> verdict_named(std::string_view s) {
  for (Verdict v : all_verdicts)
    if (v != Verdict::none && s == text(v)) return v;
  return std::nullopt;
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
