/*
 * Scans a header as plain text and gathers its constexpr integers into a map, which limit then
 * searches by name. Lines that do not begin with "constexpr" are skipped, while one that does but
 * strays from the accepted form ends the read with an exception.
 */
#include "limits.hpp"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace pkg {

Limits read_limits(const std::filesystem::path& dir, const std::string& problem) {
  std::filesystem::path file = dir / (problem + "_limits.hpp");
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  const std::string head = "constexpr long long ";
  Limits limits;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("constexpr", 0) != 0) continue;
    // NAME = DIGITS; then nothing but blanks or a comment.
    auto bad = [&] { return std::runtime_error(file.string() + ": not a limit line: " + line); };
    if (line.rfind(head, 0) != 0) throw bad();
    size_t i = head.size(), start = i;
    // A digit may not come first in a name.
    while (i < line.size() && (std::islower(static_cast<unsigned char>(line[i])) || line[i] == '_' ||
                               (i > start && std::isdigit(static_cast<unsigned char>(line[i])))))
      ++i;
    std::string name = line.substr(start, i - start);
    if (name.empty() || line.compare(i, 3, " = ") != 0) throw bad();
    size_t digits = i += 3;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    // Up to 18 digits always fit a long long, so stoll below cannot throw; the semicolon must
    // follow the last digit directly.
    if (i == digits || i - digits > 18 || i >= line.size() || line[i] != ';') throw bad();
    std::string rest = line.substr(i + 1);
    // Refuses a second declaration on the same line, which would otherwise be lost unnoticed.
    size_t text = rest.find_first_not_of(" \t");
    if (text != std::string::npos && rest.compare(text, 2, "//") != 0) throw bad();
    // If a name occurs twice, the later line wins.
    limits[name] = std::stoll(line.substr(digits, i - digits));
  }
  if (limits.empty()) throw std::runtime_error(file.string() + ": holds no limit");
  return limits;
}

long long limit(const Limits& limits, const std::string& name) {
  auto it = limits.find(name);
  if (it == limits.end()) throw std::runtime_error("no limit named " + name);
  return it->second;
}

}  // namespace pkg
