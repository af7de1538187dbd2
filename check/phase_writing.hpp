// The writing, which the flow calls last: each problem's package put in
// place, or what a broken one must not keep removed; what a deleted problem
// left; the reports; the contest folder over the complete packages; and the
// summary.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "making.hpp"
#include "faults.hpp"
#include "results.hpp"
#include "settings.hpp"

namespace pkg {

// finish() under guard, and the scratch space gone; `r` takes b's report (b
// is nullptr for a declaration that did not read, and then so is
// `decided`); a problem with an error keeps nothing of an earlier run but
// this run's report.
void put_in_place(Making* b, const std::optional<Decided>& decided, Report& r, const Settings& cfg);
// Every problem's report.txt and report.html, each text printed.
void write_reports(const Settings& cfg, std::vector<Report>& reports);
// How long the parts of the run took, for the summary.
struct Timing {
  double total = 0, parallel = 0, alone = 0, writing = 0, mutating = 0;
  int mutants = 0;
};
// index.html and the summary on stdout; whether everything holds (a
// contest warning is shown, and holds).
bool summary(const Settings& cfg, const std::vector<Report>& reports, const ContestFolder& contest,
             const Faults& contest_faults, const Timing& t);

// What an earlier run left in `out` of problem p that could look current,
// removed; what could not be removed goes to `faults`.
void forget(const std::filesystem::path& out, const std::string& p, bool whole, Faults& faults);

// What an earlier run wrote in `out` for a problem that is no longer among
// `problems` (its folder was deleted or renamed): its package folder (one
// holding a report or a problem.yaml), its zip and statement PDF, its
// 2025-09 folder and zip. Returns the names removed; what cannot be removed
// goes to `faults`.
std::vector<std::string> remove_deleted(const std::filesystem::path& out, const std::vector<std::string>& problems,
                                        Faults& faults);

// The contest folder <out>/contest from contest.txt and the complete
// packages; whether it was written and the summary's line. What does not
// hold goes to `faults`; a warning when the letters of the problems in it
// are not A, B, C... in order, or when a problem has no solution slides.
ContestFolder write_contest_folder(const Settings& cfg, const std::vector<Report>& reports,
                                   const std::map<std::string, std::string>& titles, const std::filesystem::path& work,
                                   Faults& faults);

}  // namespace pkg
