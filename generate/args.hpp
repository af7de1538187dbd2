// Command-line parameters of the generators: key=value arguments in an
// ordered map, the unsigned 64-bit number syntax, and lookups that stop the
// program (status 101, see rng.hpp) on a missing or malformed value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

using ArgMap = std::map<std::string, std::string>;

// Every argument, argv[0] included, that contains "=": the key is the text
// before the first "=", the value the text between the first and the second
// "=" (or to the end). Arguments without "=" are ignored; the last key wins.
ArgMap read_args(int argc, char* argv[]);

// An optional "+", then one or more decimal digits and nothing else, at most
// 18446744073709551615. Anything else gives nullopt.
std::optional<std::uint64_t> parse_number(std::string_view text);

// The number under `key`; absent: fallback; malformed: stop().
std::uint64_t param(const ArgMap& args, const std::string& key, std::uint64_t fallback);
// The number under `key`; absent or malformed: stop().
std::uint64_t required(const ArgMap& args, const std::string& key);

// `text` in double quotes for a one-line diagnostic: quotes, backslashes and
// bytes outside printable ASCII are written as escapes (\" \\ \xNN).
std::string quoted(std::string_view text);
