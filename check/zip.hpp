// Writes a zip archive of a folder, byte for byte the same for the same files:
// entries in name order, stored (no compression), every time stamp fixed, no
// extra fields. Judges import such an archive like any other.
#pragma once

#include <filesystem>

namespace pkg {

// Archives every regular file under `dir` (paths relative to it, '/'
// separated) into `zip`. Throws std::runtime_error when a file cannot be read
// or the archive written, or when it would need the 64-bit zip format.
void write_zip(const std::filesystem::path& dir, const std::filesystem::path& zip);

}  // namespace pkg
