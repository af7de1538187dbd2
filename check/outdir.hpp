// The output folder of the check: claimed and locked for one run, never one
// that holds what the check did not write.
#pragma once

#include <filesystem>
#include <string>

namespace pkg {

// Why `out` may not be the output folder, or "".
std::string refusal(const std::filesystem::path& out, const std::filesystem::path& source);

// Makes `out` this check's own and locks it for this run (the lock's
// descriptor in `lock`); "" or why not.
std::string claim(const std::filesystem::path& out, int& lock);

}  // namespace pkg
