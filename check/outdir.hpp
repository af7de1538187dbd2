// The output folder of the check: claimed and locked for one run, never one
// that holds what the check did not write; cleared of what a broken problem
// must not keep; its contest folder; and the signals that stop a run
// without leaving anything half written in it.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "faults.hpp"
#include "results.hpp"
#include "settings.hpp"

namespace pkg {

// Why `out` may not be the output folder, or "".
std::string refusal(const std::filesystem::path& out, const std::filesystem::path& source);

// Makes `out` this check's own and locks it for this run (the lock's
// descriptor in `lock`); "" or why not.
std::string claim(const std::filesystem::path& out, int& lock);

// SIGINT, SIGTERM and SIGHUP stop every running program, remove what was
// half written (below `work` and the .writing.* folders of `out`, if given)
// and the sandboxes' files in the temp dir, and end the check with status
// 128 + the signal, from a thread of their own. Threads started before it
// must block those signals themselves.
void stop_on_signals(const std::filesystem::path& out, const std::filesystem::path& work);

// A signal came: the flow writes nothing more; halt_if_stopping() waits
// there for the signal thread to end the check.
extern std::atomic<bool> stopping;
void halt_if_stopping();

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
// packages; whether it was written and the summary's line, `error` set for a
// fault, `warning` when the letters of the problems in it are not A, B, C...
// in order.
ContestFolder write_contest_folder(const Settings& cfg, const std::vector<Report>& reports,
                                 const std::map<std::string, std::string>& titles, const std::filesystem::path& work,
                                 std::string& error, std::string& warning);

}  // namespace pkg
