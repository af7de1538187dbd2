// The 2025-09 writer: reads the legacy package's problem.yaml (the flat
// layout package.cpp writes: top-level `key: value` lines and one `limits:`
// map), its .timelimit and its folders, and writes the 2025-09 layout beside
// it. Every value is carried over as its text, so both versions say the same.
#include "format2025.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "package.hpp"
#include "zip.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

string answer_file_bytes(const string& output) {
  if (output.empty() || output.back() == '\n') return output;
  return output + "\n";
}

fs::path format2025_dir(const fs::path& out, const string& problem) { return out / "2025-09" / problem; }

fs::path format2025_zip(const fs::path& out, const string& problem) {
  return out / "2025-09" / (problem + ".zip");
}

namespace {

string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

string trim(const string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == string::npos ? "" : s.substr(b, e - b + 1);
}

bool has_entries(const fs::path& dir) { return fs::is_directory(dir) && !fs::is_empty(dir); }

// The legacy problem.yaml as two maps: top-level keys, and the keys under `limits:`.
struct LegacyYaml {
  std::map<string, string> top, limits;
};

LegacyYaml read_legacy_yaml(const fs::path& file) {
  static const vector<string> top_keys = {"name", "uuid", "source", "license", "rights_owner",
                                          "validation", "validator_flags", "limits"};
  static const vector<string> limit_keys = {"time_multiplier", "time_safety_margin", "memory"};
  auto known = [](const vector<string>& keys, const string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  LegacyYaml y;
  std::istringstream in(slurp(file));
  bool in_limits = false;
  for (string line; std::getline(in, line);) {
    if (trim(line).empty() || trim(line)[0] == '#') continue;
    bool nested = line[0] == ' ';
    size_t colon = line.find(':');
    if (colon == string::npos) throw std::runtime_error(file.string() + ": not a key line: " + line);
    string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    if (nested) {
      if (!in_limits || !known(limit_keys, key))
        throw std::runtime_error(file.string() + ": unknown nested key " + key);
      y.limits[key] = value;
      continue;
    }
    if (!known(top_keys, key)) throw std::runtime_error(file.string() + ": unknown key " + key);
    in_limits = key == "limits";
    if (!in_limits) y.top[key] = value;
  }
  return y;
}

// A YAML double-quoted scalar: backslashes, quotes and control characters escaped.
string yaml_string(const string& s) {
  string o = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') o += '\\', o += c;
    else if (c == '\n') o += "\\n";
    else if (c == '\t') o += "\\t";
    else if (static_cast<unsigned char>(c) < 0x20) {
      char b[8];
      snprintf(b, sizeof b, "\\x%02x", static_cast<unsigned char>(c));
      o += b;
    } else o += c;
  }
  return o + "\"";
}

// A flow sequence of the whitespace-separated words of `flags`, each quoted
// so that a number stays a string ("1e-6").
string args_list(const string& flags) {
  std::istringstream in(flags);
  string o;
  for (string w; in >> w;) o += (o.empty() ? "" : ", ") + yaml_string(w);
  return "[" + o + "]";
}

string problem_yaml(const LegacyYaml& y, const string& time_limit) {
  string s = "problem_format_version: 2025-09\ntype: pass-fail\n";
  for (const char* k : {"name", "uuid", "source", "license", "rights_owner"})
    if (y.top.count(k)) s += string(k) + ": " + y.top.at(k) + "\n";
  s += "limits:\n  time_limit: " + time_limit + "\n";
  if (y.limits.count("time_multiplier") || y.limits.count("time_safety_margin")) {
    s += "  time_multipliers:\n";
    if (y.limits.count("time_multiplier")) s += "    ac_to_time_limit: " + y.limits.at("time_multiplier") + "\n";
    if (y.limits.count("time_safety_margin"))
      s += "    time_limit_to_tle: " + y.limits.at("time_safety_margin") + "\n";
  }
  if (y.limits.count("memory")) s += "  memory: " + y.limits.at("memory") + "\n";
  return s;
}

void copy_tree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// data/: .in, .ans and any other file as they are, each .desc as the test's
// <test>.yaml `description:`.
void write_data(const fs::path& from, const fs::path& to) {
  vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(from))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    fs::path rel = fs::relative(f, from), dest = to / rel;
    if (f.extension() != ".desc") {
      fs::create_directories(dest.parent_path());
      fs::copy_file(f, dest, fs::copy_options::overwrite_existing);
      continue;
    }
    string desc = slurp(f);
    while (!desc.empty() && desc.back() == '\n') desc.pop_back();
    write_file(dest.replace_extension(".yaml"), "description: " + yaml_string(desc) + "\n");
  }
}

}  // namespace

vector<string> missing_parts(const fs::path& dir) {
  vector<string> missing;
  if (!has_entries(dir / "submissions" / "accepted")) missing.push_back("an accepted submission");
  bool answers = true;
  if (fs::is_directory(dir / "data"))
    for (auto& e : fs::recursive_directory_iterator(dir / "data"))
      if (e.path().extension() == ".in" && !fs::exists(fs::path(e.path()).replace_extension(".ans")))
        answers = false;
  if (!answers) missing.push_back("answer files");
  if (!fs::exists(dir / ".timelimit")) missing.push_back("the time limit");
  if (!has_entries(dir / "input_validators")) missing.push_back("an input validator");
  if (!has_entries(dir / "problem_statement")) missing.push_back("a statement");
  return missing;
}

void write_2025(const fs::path& legacy_dir, const fs::path& to_dir, const fs::path& zip) {
  vector<string> missing = missing_parts(legacy_dir);
  if (!missing.empty()) {
    string s;
    for (auto& m : missing) s += (s.empty() ? "" : ", ") + m;
    throw std::runtime_error(legacy_dir.string() + " is partial (it lacks " + s + "): no 2025-09 version");
  }
  LegacyYaml y = read_legacy_yaml(legacy_dir / "problem.yaml");
  string time_limit = trim(slurp(legacy_dir / ".timelimit"));
  if (time_limit.empty() || time_limit.find_first_not_of("0123456789.") != string::npos)
    throw std::runtime_error(legacy_dir.string() + "/.timelimit is not a number: " + time_limit);

  fs::remove_all(to_dir);
  fs::create_directories(to_dir);
  write_file(to_dir / "problem.yaml", problem_yaml(y, time_limit));
  copy_tree(legacy_dir / "problem_statement", to_dir / "statement");
  write_data(legacy_dir / "data", to_dir / "data");
  if (y.top.count("validator_flags"))
    for (const char* group : {"sample", "secret"})
      if (fs::is_directory(to_dir / "data" / group))
        write_file(to_dir / "data" / group / "test_group.yaml",
                   "output_validator_args: " + args_list(y.top.at("validator_flags")) + "\n");
  copy_tree(legacy_dir / "input_validators", to_dir / "input_validators");
  string validation = y.top.count("validation") ? y.top.at("validation") : "default";
  if (validation != "default" && validation != "custom")
    throw std::runtime_error(legacy_dir.string() + ": validation " + validation + " is not pass-fail");
  if (validation == "custom") {
    // Legacy allows several output validators; 2025-09 has one, the folder's content.
    vector<fs::path> checkers;
    for (auto& e : fs::directory_iterator(legacy_dir / "output_validators")) checkers.push_back(e.path());
    if (checkers.size() != 1)
      throw std::runtime_error(legacy_dir.string() + "/output_validators holds " +
                               std::to_string(checkers.size()) + " programs, not one");
    if (fs::is_directory(checkers[0]))
      copy_tree(checkers[0], to_dir / "output_validator");
    else {
      fs::create_directories(to_dir / "output_validator");
      fs::copy_file(checkers[0], to_dir / "output_validator" / checkers[0].filename());
    }
  }
  copy_tree(legacy_dir / "submissions", to_dir / "submissions");
  if (fs::is_directory(legacy_dir / "generators")) copy_tree(legacy_dir / "generators", to_dir / "generators");
  if (!zip.empty()) {
    fs::create_directories(zip.parent_path());
    write_zip(to_dir, zip);
  }
}

}  // namespace pkg
