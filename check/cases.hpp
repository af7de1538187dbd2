// The validation cases of a package's 2025-09 version, proven before they
// are written: each declared invalid_input must be rejected by the input
// validator, and each valid_output accepted and each invalid_output rejected
// by the package's output check (the checker, else the default check with
// the validator flags' tolerance) against the answer the reference writes on
// its input, an input the validator accepts. So a package the check calls OK
// passes `bt validate`'s steps on these folders.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "faults.hpp"
#include "format2025.hpp"
#include "judge.hpp"
#include "kept.hpp"
#include "pool.hpp"
#include "problems.hpp"

namespace pkg {

// What write_2025 takes besides the legacy package at `legacy_dir`, filled
// into `extra`: the reference; the declared cases with their bytes, in
// declaration order; the secret tests whose .ans the reference does not
// print byte for byte (it runs on each). Each fault goes to `faults`
// ("invalid_input NAME: the input validator accepts it"). `exes` holds the
// built programs by name: a case whose validator, reference or checker is
// not there is a fault, not a pass. The files the output check reads are
// written below `scratch`. Every run takes one of the pool's slots.
void prove_2025(Pool& pool, kept::Store& store, const Problem& pb, const std::map<std::string, Program>& exes,
                const std::filesystem::path& legacy_dir, const std::filesystem::path& scratch, Extra2025& extra,
                Faults& faults);

}  // namespace pkg
