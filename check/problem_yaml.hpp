// A legacy problem.yaml as one model: what it says, one writer that lays it
// out as the check's packages hold it, and one reader for any legacy
// problem.yaml, ours or a setter's.
//
// The file is flat: top-level "key: value" lines and one block, `limits:`,
// whose keys are indented below it. The reader drops comments (a line
// starting with #, or " #" and what follows), takes the quotes off a quoted
// value, and passes over what it does not know, naming each such line: a
// judge ignores those, while the 2025-09 writer refuses them, for it would
// lose them. A known key with a value no judge can take is an error.
//
// The writer prints the factors with %g and the memory as a whole number,
// and the reader keeps the numbers, not their text: so yaml_text of what
// read_meta gives is, for a problem.yaml yaml_text wrote, the same bytes,
// and the 2025-09 problem.yaml says each number as the legacy one does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pkg {

struct Meta {
  std::string name, uuid, source, license, rights_owner;  // "" when absent
  bool custom = false;          // validation: custom (an output validator); else default
  std::string validator_flags;  // the default check's flags; "" when absent
  // limits:, each present or not.
  std::optional<double> time_multiplier, time_safety_margin;
  std::optional<int> memory_mb;  // MiB
  std::optional<int> output_mb;  // MiB (limits: output)
};

// A number as problem.yaml writes it: printf's %g.
std::string yaml_number(double v);

// The problem.yaml text of `m`: name, uuid, source, license, rights_owner
// (each when not empty), validation, validator_flags (when not empty), then
// limits: with the limits present (the block left out when none is).
std::string yaml_text(const Meta& m);

// Reads a legacy problem.yaml. Each line it passes over (an unknown key, a
// key of limits it does not know, an indented line outside limits, a line
// that is no "key: value") is added to `unknown` as a phrase ("unknown key
// keywords") when `unknown` is given. Throws std::runtime_error naming the
// file: when it cannot be read; for a validation other than default or
// custom; for a limit that is not a positive number, or a memory that is not
// a whole number of MiB up to 2^20, likewise for output.
Meta read_meta(const std::filesystem::path& file, std::vector<std::string>* unknown = nullptr);

}  // namespace pkg
