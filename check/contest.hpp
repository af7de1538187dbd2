// The contest: declared once in contest.txt at the project root (the folder
// written from it: contest_folder.hpp).
//
// contest.txt has the syntax of package.txt (problems.hpp): one
// "<key>: <value>" per line, blank lines and lines starting with # ignored.
//   name: T                          the contest's name, any text
//   short_name: S                    its id: letters, digits, _ . -
//   start_time: 2025-10-04T10:00:00+02:00   ISO 8601 with the offset (or Z)
//   duration: H:MM:SS
//   penalty_time: M                  minutes per rejected run
//   scoreboard_freeze_duration: H:MM:SS     at most the duration
//   license: L                       every problem's license: unknown,
//                                    public domain, cc0, cc by, cc by-sa,
//                                    educational or permission
//   rights_owner: R                  who holds the rights: letters, digits,
//                                    spaces and . , ' ( ) - (none for public
//                                    domain; needed for every other license
//                                    but unknown)
//   problem: L P #RRGGBB             one per problem, in contest order: its
//                                    label (an upper-case letter), the
//                                    problem's folder and its balloon colour
// Every key but problem and rights_owner is given exactly once. read_contest
// rejects, naming file, line and reason: a malformed line, an unknown key, a
// key twice, a missing key, a bad time or duration, an unknown license, a
// rights owner missing, forbidden or holding another character, a problem,
// label or colour twice.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pkg {

struct ContestEntry {
  std::string label, problem, rgb;  // "A", "day", "#e6194b"
};

struct Contest {
  std::string name, short_name;
  std::string start_time;                  // as written, e.g. "2025-10-04T10:00:00+02:00"
  std::string duration;                    // "5:00:00"
  int penalty_time = 0;                    // minutes
  std::string scoreboard_freeze_duration;  // "1:00:00"
  std::string license, rights_owner;       // of every problem: problem.yaml's license and rights_owner
  std::vector<ContestEntry> problems;      // in contest order
};

// Reads contest.txt. Throws std::runtime_error "<file>:<line>: <reason>"
// ("<file>: <reason>" for a missing key or an unreadable file).
Contest read_contest(const std::filesystem::path& file);

// The fields of a start_time as it is checked here, for the pages that
// show its date; {} when it is not one.
std::vector<int> start_fields(const std::string& s);

}  // namespace pkg
