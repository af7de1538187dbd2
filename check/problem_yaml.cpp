// problem.yaml written from the model and read into it: line by line, the
// values kept as text until every line is read, then checked in a fixed
// order (validation, memory, output, margin, multiplier) so that the first fault
// named does not depend on the order of the lines.
#include "problem_yaml.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

string yaml_number(double v) {
  char b[32];
  snprintf(b, sizeof b, "%g", v);
  return b;
}

string yaml_text(const Meta& m) {
  string s;
  auto line = [&](const char* key, const string& value) {
    if (!value.empty()) s += string(key) + ": " + value + "\n";
  };
  line("name", m.name);
  line("uuid", m.uuid);
  line("source", m.source);
  line("license", m.license);
  line("rights_owner", m.rights_owner);
  s += string("validation: ") + (m.custom ? "custom" : "default") + "\n";
  line("validator_flags", m.validator_flags);
  if (m.time_multiplier || m.time_safety_margin || m.memory_mb || m.output_mb) {
    s += "limits:\n";
    if (m.time_multiplier) s += "  time_multiplier: " + yaml_number(*m.time_multiplier) + "\n";
    if (m.time_safety_margin) s += "  time_safety_margin: " + yaml_number(*m.time_safety_margin) + "\n";
    if (m.memory_mb) s += "  memory: " + std::to_string(*m.memory_mb) + "\n";
    if (m.output_mb) s += "  output: " + std::to_string(*m.output_mb) + "\n";
  }
  return s;
}

namespace {

string trim(const string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

Meta read_meta(const fs::path& file, vector<string>* unknown) {
  std::ifstream f(file, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << f.rdbuf();
  auto pass = [&](const string& what) {
    if (unknown) unknown->push_back(what);
  };
  Meta m;
  std::map<string, string*> top = {{"name", &m.name},       {"uuid", &m.uuid},
                                   {"source", &m.source},   {"license", &m.license},
                                   {"rights_owner", &m.rights_owner}, {"validator_flags", &m.validator_flags}};
  string validation = "default";
  std::map<string, string> limits;  // the texts of the limits present
  bool in_limits = false;
  std::istringstream in(text.str());
  for (string line; std::getline(in, line);) {
    if (size_t hash = line.find(" #"); hash != string::npos) line.erase(hash);
    string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t colon = t.find(':');
    if (colon == string::npos) {
      pass("not a key line: " + line);
      continue;
    }
    string key = trim(t.substr(0, colon)), value = trim(t.substr(colon + 1));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
      value = value.substr(1, value.size() - 2);
    if (line[0] == ' ' || line[0] == '\t') {
      if (in_limits && (key == "time_multiplier" || key == "time_safety_margin" || key == "memory" || key == "output"))
        limits[key] = value;
      else
        pass("unknown nested key " + key);
      continue;
    }
    in_limits = false;
    if (key == "limits") {
      in_limits = value.empty();
      if (!in_limits) pass("not a block of limits: " + line);
    } else if (key == "validation") {
      validation = value;
    } else if (top.count(key)) {
      *top[key] = value;
    } else {
      pass("unknown key " + key);
    }
  }

  const string where = file.string() + ": ";
  if (validation != "default" && validation != "custom")
    throw std::runtime_error(where + "validation is \"" + validation + "\", not default or custom");
  m.custom = validation == "custom";
  // A positive finite number, else an error naming the limit.
  auto positive = [&](const string& key) -> std::optional<double> {
    auto it = limits.find(key);
    if (it == limits.end()) return std::nullopt;
    const string& s = it->second;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v) || v <= 0)
      throw std::runtime_error(where + "limits: " + key + " is not a positive number: \"" + s + "\"");
    return v;
  };
  for (auto [key, mb] : {std::pair{"memory", &m.memory_mb}, {"output", &m.output_mb}})
    if (auto v = positive(key)) {
      if (*v != std::floor(*v) || *v > 1 << 20)
        throw std::runtime_error(where + "limits: " + key + " is not a whole number of MiB up to 2^20");
      *mb = static_cast<int>(*v);
    }
  // A factor past 100 makes a time limit (or a cut-off) that no run should wait for.
  for (auto [key, to] : {std::pair{"time_safety_margin", &m.time_safety_margin}, {"time_multiplier", &m.time_multiplier}})
    if ((*to = positive(key)) && **to > 100)
      throw std::runtime_error(where + "limits: " + key + " is over 100: \"" + limits.at(key) + "\"");
  return m;
}

}  // namespace pkg
