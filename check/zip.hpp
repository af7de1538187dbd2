// Zip archives of package folders, written and read with libzip.
//
// Written: byte for byte the same for the same files, on every run and
// machine. Every folder has an entry "name/" of its own (judges find a
// multi-file submission by it), and the entries are in byte order of their
// names, so a folder's entry comes before what it holds. Every entry is
// stored (no compression, so no zlib version can change a byte), stamped
// 2000-01-01 00:00, without extra fields, with Unix mode 0755 for a folder
// and an executable file, else 0644.
//
// Read: an archive from anywhere is unpacked only below the folder given.
// Every entry is checked before anything is written; one that is absolute,
// holds "..", is a link or a device, or is too large refuses the whole
// archive.
#pragma once

#include <cstdint>
#include <filesystem>

namespace pkg {

// Archives every folder and regular file under `dir` (names relative to it,
// '/' separated) into `zip`. Throws std::runtime_error naming the file when a
// file cannot be read or the archive written, or when `dir` holds nothing.
void write_zip(const std::filesystem::path& dir, const std::filesystem::path& zip);

// What extract_zip takes at most: an entry's size, all entries' sizes
// together, and the number of entries.
inline constexpr uint64_t zip_max_bytes = uint64_t(4) << 30;
inline constexpr uint64_t zip_max_entries = 100000;

// Unpacks `zip` below `dest` (made when missing). Throws std::runtime_error
// naming the archive, and the entry when one is at fault (e.g. `x.zip: entry
// "../../x" leaves the package`); a refused archive writes nothing.
void extract_zip(const std::filesystem::path& zip, const std::filesystem::path& dest);

}  // namespace pkg
