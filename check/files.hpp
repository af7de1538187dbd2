// Files as the check reads and writes them: read without following a link
// or waiting on a FIFO, written whole, and scratch folders no other run can
// guess.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pkg {

// Reads at most `cap` bytes of `file` into `bytes` without following a link
// and without waiting on a FIFO: "" when it read, "" with nothing read when
// the file does not exist, else why not ("is a FIFO", "is a symbolic link").
std::string read_capped(const std::filesystem::path& file, size_t cap, std::string& bytes);

// A new folder with an unpredictable name, `prefix` and six random
// characters, inside `parent` (made when missing). Throws
// std::runtime_error naming it when it cannot be made.
std::filesystem::path make_dir(const std::filesystem::path& parent, const std::string& prefix);

// Writes `bytes` as the whole of `path`, its folders made; throws
// std::runtime_error naming the file when it cannot.
void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace pkg
