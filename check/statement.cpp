#include "statement.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace pkg {

std::string latex_number(long long v) {
  // The magnitude as unsigned, so that the smallest long long has one too.
  unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
  std::string sign = v < 0 ? "-" : "", digits = std::to_string(magnitude);
  // Only zeros after the first digit, six digits or more: 200000 gives exponent 5, while 10000
  // goes on to the grouping.
  if (digits.size() >= 6 && digits.find_first_not_of('0', 1) == std::string::npos) {
    std::string power = "10^{" + std::to_string(digits.size() - 1) + "}";
    return sign + (digits[0] == '1' ? power : std::string(1, digits[0]) + " \\cdot " + power);
  }
  if (digits.size() < 4) return sign + digits;
  std::string out = sign;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A space goes where a multiple of three digits remains: 1500000 is split at i = 1 and i = 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += "\\,";
    out += digits[i];
  }
  return out;
}

std::string fill_limits(const std::string& text, const Limits& limits, const std::string& where) {
  auto name_char = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
  std::string out;
  std::set<std::string> used;
  for (size_t i = 0; i < text.size();) {
    size_t at = text.find('@', i);
    if (at == std::string::npos) {
      out.append(text, i, std::string::npos);
      break;
    }
    out.append(text, i, at - i);
    size_t end = at + 1;
    while (end < text.size() && name_char(text[end])) ++end;
    std::string name = text.substr(at + 1, end - at - 1);
    // The name is checked for form before it is looked up, so @MAX_K@ is reported as malformed,
    // not as unknown.
    if (end == text.size() || text[end] != '@' || name.empty() || (name[0] >= '0' && name[0] <= '9'))
      throw std::runtime_error(where + ": an @ that opens no placeholder @name@, at \"" +
                               text.substr(at, std::min<size_t>(20, text.size() - at)) + "\"");
    auto it = limits.find(name);
    if (it == limits.end()) throw std::runtime_error(where + ": unknown placeholder @" + name + "@");
    out += latex_number(it->second);
    used.insert(name);
    // Steps over the closing @, which must not open the next placeholder.
    i = end + 1;
  }
  for (const auto& [name, value] : limits)
    if (!used.count(name))
      throw std::runtime_error(where + ": the limit " + name + " = " + std::to_string(value) +
                               " is never stated (no @" + name + "@)");
  return out;
}

std::string render_statement(const std::filesystem::path& problem_dir, const std::string& problem) {
  std::filesystem::path file = problem_dir / "statement.en.tex";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return fill_limits(text.str(), read_limits(problem_dir, problem), file.string());
}

std::string statement_title(const std::filesystem::path& problem_dir) {
  std::ifstream in(problem_dir / "statement.en.tex", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string tex = text.str(), tag = "\\problemname{";
  size_t at = tex.find(tag), end = at == std::string::npos ? at : tex.find('}', at);
  return end == std::string::npos ? "" : tex.substr(at + tag.size(), end - at - tag.size());
}

}  // namespace pkg
