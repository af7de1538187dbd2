// Reads a problem's contest limits from its <problem>_limits.hpp as text, so
// that the package check and the statements follow the header without being
// rebuilt. The header's format: one "constexpr long long NAME = DIGITS;" per
// line (anything after it on the line is a comment).
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace pkg {

using Limits = std::map<std::string, long long>;  // NAME -> value

// The limits of <dir>/<problem>_limits.hpp (dir is the problem's folder).
// Throws std::runtime_error naming the file when it is missing, when it holds
// no limit, or when a constexpr line does not have the format above.
Limits read_limits(const std::filesystem::path& dir, const std::string& problem);

// The named limit; throws std::runtime_error naming it when absent.
long long limit(const Limits& limits, const std::string& name);

}  // namespace pkg
