#include "limits.hpp"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace pkg {

Limits read_limits(const std::filesystem::path& dir, const std::string& problem) {
  std::filesystem::path file = dir / (problem + "_limits.hpp");
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  static const std::regex line_re(R"(^constexpr long long ([a-z_][a-z0-9_]*) = ([0-9]{1,18});(\s*//.*)?\s*$)");
  Limits limits;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("constexpr", 0) != 0) continue;
    std::smatch m;
    if (!std::regex_match(line, m, line_re))
      throw std::runtime_error(file.string() + ": not a limit line: " + line);
    limits[m[1]] = std::stoll(m[2]);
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
