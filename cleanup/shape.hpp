// Whether a text is a cleanup test in the generator's layout: a first line
// "size k" of two plain decimal numbers, then exactly size distinct words of
// at least one byte, at most 300000 word bytes in all, every line ending in
// "\r\n" and no other carriage return or line feed anywhere.
#pragma once

#include <set>
#include <string>
#include <vector>

inline bool plain_number(const std::string& s) {
  return !s.empty() && s.size() <= 20 && s.find_first_not_of("0123456789") == std::string::npos &&
         (s == "0" || s[0] != '0');
}

inline bool well_shaped(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find("\r\n", at);
    if (end == std::string::npos) return false;
    std::string line = out.substr(at, end - at);
    if (line.find_first_of("\r\n") != std::string::npos) return false;
    lines.push_back(line);
    at = end + 2;
  }
  if (lines.size() < 2) return false;
  size_t blank = lines[0].find(' ');
  if (blank == std::string::npos) return false;
  std::string size = lines[0].substr(0, blank), k = lines[0].substr(blank + 1);
  if (!plain_number(size) || !plain_number(k) || size != std::to_string(lines.size() - 1)) return false;
  std::set<std::string> words;
  size_t total = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty() || !words.insert(lines[i]).second) return false;
    total += lines[i].size();
  }
  return total <= 300000;
}
