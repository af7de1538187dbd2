// The 2025-09 writer: writes the 2025-09 layout from the legacy package's
// model (its problem.yaml's Meta, its time limit, its tests) and copies the
// program sources and the statement from the package folder. read_legacy
// reads a package folder into that model (read_meta, refusing any line it
// passes over). Each value is carried over as the legacy package says it
// (numbers as yaml_text prints them), so both versions say the same.
#include "format2025.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "files.hpp"
#include "problem_yaml.hpp"
#include "problems.hpp"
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

// A flow sequence of the whitespace-separated words of `flags`, each quoted
// so that a number stays a string ("1e-6").
string args_list(const string& flags) {
  std::istringstream in(flags);
  string o;
  for (string w; in >> w;) o += (o.empty() ? "" : ", ") + yaml_string(w);
  return "[" + o + "]";
}

string problem_yaml(const Meta& m, const string& time_limit) {
  string s = "problem_format_version: 2025-09\ntype: pass-fail\n";
  for (auto [key, value] : {std::pair{"name", &m.name}, {"uuid", &m.uuid}, {"source", &m.source},
                            {"license", &m.license}, {"rights_owner", &m.rights_owner}})
    if (!value->empty()) s += string(key) + ": " + *value + "\n";
  s += "limits:\n  time_limit: " + time_limit + "\n";
  if (m.time_multiplier || m.time_safety_margin) {
    s += "  time_multipliers:\n";
    if (m.time_multiplier) s += "    ac_to_time_limit: " + yaml_number(*m.time_multiplier) + "\n";
    if (m.time_safety_margin) s += "    time_limit_to_tle: " + yaml_number(*m.time_safety_margin) + "\n";
  }
  if (m.memory_mb) s += "  memory: " + std::to_string(*m.memory_mb) + "\n";
  if (m.output_mb) s += "  output: " + std::to_string(*m.output_mb) + "\n";
  return s;
}

void copy_tree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Whether bytes can be an inline string of generators.yaml that BAPCtools
// writes back as they are: it adds a final newline to any other non-empty
// text, and writes UTF-8.
bool inlinable(const string& bytes) {
  return (bytes.empty() || bytes.back() == '\n') &&
         std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// generators/generators.yaml, one data/ entry after another: each group's
// entries are added together, in name order.
struct Recipe {
  fs::path generators;  // the 2025-09 package's generators/, for the by_hand copies
  string text;
  string group;         // the group whose entries are being added

  void start(const string& g) {
    group = g;
    text += "  " + g + ":\n    data:\n";
  }
  // One entry: its generator call ("" for none), its files by extension
  // (inline, or all of them copied when one cannot be), its description.
  void entry(const string& name, const string& call, const vector<std::pair<string, string>>& files,
             const string& description) {
    text += "      " + name + ":\n";
    if (!call.empty()) text += "        generate: " + yaml_string(call) + "\n";
    bool copy = std::any_of(files.begin(), files.end(), [](auto& f) { return !inlinable(f.second); });
    string base = "by_hand/" + group + "/" + name;
    for (auto& [ext, bytes] : files) {
      if (copy)
        write_file(generators / (base + "." + ext), bytes);
      else
        text += "        " + ext + ": " + yaml_string(bytes) + "\n";
    }
    if (copy) text += "        copy: " + base + "\n";
    if (!description.empty()) text += "        yaml:\n          description: " + yaml_string(description) + "\n";
  }
};

// The .desc line without its newline, as the test's description.
string description_of(const fs::path& desc) {
  if (!fs::exists(desc)) return "";
  string d = slurp(desc);
  while (!d.empty() && d.back() == '\n') d.pop_back();
  return d;
}

// The calls of generators/tests.txt: "secret/01_x" -> "gen a=1 ..." (a test
// written by hand has none).
std::map<string, string> calls_of(const fs::path& tests_txt) {
  std::map<string, string> calls;
  if (!fs::exists(tests_txt)) return calls;
  std::istringstream in(slurp(tests_txt));
  for (string line; std::getline(in, line);) {
    size_t colon = line.find(".in: ");
    if (line.empty() || line[0] == '#' || colon == string::npos) continue;
    string call = trim(line.substr(colon + 5));
    if (call.rfind("written by hand", 0) != 0) calls[line.substr(0, colon)] = call;
  }
  return calls;
}

// data/ of the package into `to` (.in, .ans as they are, each desc as the
// test's <test>.yaml `description:`), each group in name order, and the
// data: part of generators.yaml that rebuilds it.
void write_data_2025(const Legacy& pkg, const fs::path& legacy, const fs::path& to, const Extra2025& extra,
                Recipe& recipe) {
  vector<const TestCase*> tests;
  for (auto& t : pkg.tests) tests.push_back(&t);
  // In the order of the files' names: the group, then the .in's file name.
  std::sort(tests.begin(), tests.end(), [](const TestCase* a, const TestCase* b) {
    return std::pair(fs::path(a->name).parent_path(), a->name + ".in") <
           std::pair(fs::path(b->name).parent_path(), b->name + ".in");
  });
  string group;
  for (const TestCase* t : tests) {
    string g = fs::path(t->name).parent_path().string(), stem = fs::path(t->name).filename().string();
    if (g != group) {
      group = g;
      fs::create_directories(to / group);
      recipe.start(group);
    }
    fs::path base = to / t->name;
    string description = t->desc;
    while (!description.empty() && description.back() == '\n') description.pop_back();
    if (!t->desc.empty()) write_file(base.string() + ".yaml", "description: " + yaml_string(description) + "\n");
    write_file(base.string() + ".in", t->input);
    if (t->answer) write_file(base.string() + ".ans", *t->answer);
    // The recipe of this test: its call or its bytes, and the answer
    // inline where the reference does not write it (samples: always).
    bool called = !t->call.empty() && t->call.rfind("written by hand", 0) != 0;
    vector<std::pair<string, string>> bytes;
    if (!called) bytes.push_back({"in", t->input});
    if (group == "sample" || extra.answers_by_hand.count(t->name)) bytes.push_back({"ans", t->answer.value_or("")});
    if (called) {
      string gen = t->call.substr(0, t->call.find(' '));
      if (!fs::exists(legacy / "generators" / gen))
        throw std::runtime_error(t->name + ": its call names " + gen + ", which is not in generators/");
    }
    recipe.entry(stem, called ? t->call : "", bytes, description);
  }
}

// The validation cases: data/<kind>/<name>.in (.ans, .out) and .yaml, and
// their entries in the recipe.
void write_cases(const vector<ValidationCase>& cases, const fs::path& to, Recipe& recipe) {
  for (auto& kind : case_kinds) {
    bool any = false;
    for (auto& c : cases) {
      if (c.kind != kind) continue;
      if (!any) recipe.start(kind), any = true;
      fs::path base = to / kind / c.name;
      vector<std::pair<string, string>> files = {{"in", c.input}};
      if (kind != "invalid_input") files.insert(files.end(), {{"ans", c.answer}, {"out", c.output}});
      for (auto& [ext, bytes] : files) write_file(base.string() + "." + ext, bytes);
      write_file(base.string() + ".yaml", "description: " + yaml_string(c.what) + "\n");
      recipe.entry(c.name, "", files, c.what);
    }
  }
}

// The problem root's path of the accepted submission `reference`, as
// generators.yaml's `solution:` names it.
string solution_of(const fs::path& legacy, const string& reference) {
  if (!reference.empty() && fs::is_directory(legacy / "submissions" / "accepted"))
    for (auto& e : fs::directory_iterator(legacy / "submissions" / "accepted"))
      if (e.path().stem() == reference) return "/submissions/accepted/" + e.path().filename().string();
  throw std::runtime_error(legacy.string() + ": the reference \"" + reference + "\" is not among submissions/accepted");
}

}  // namespace

string yaml_string(const string& s) {
  string o = "\"";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    const char* named = c == 0      ? "\\0"
                        : c == 7    ? "\\a"
                        : c == 8    ? "\\b"
                        : c == 9    ? "\\t"
                        : c == 10   ? "\\n"
                        : c == 11   ? "\\v"
                        : c == 12   ? "\\f"
                        : c == 13   ? "\\r"
                        : c == 27   ? "\\e"
                        : c == '"'  ? "\\\""
                        : c == '\\' ? "\\\\"
                                    : nullptr;
    if (named) {
      o += named;
    } else if (c < 0x20 || c == 0x7f) {
      char b[8];
      snprintf(b, sizeof b, "\\x%02X", c);
      o += b;
    } else {
      o += ch;
    }
  }
  return o + "\"";
}

vector<string> missing_parts(const Parts& p) {
  vector<string> missing;
  if (!p.accepted) missing.push_back("an accepted submission");
  if (!p.answers) missing.push_back("answer files");
  if (!p.time_limit) missing.push_back("the time limit");
  if (!p.validator) missing.push_back("an input validator");
  if (!p.statement) missing.push_back("a statement");
  return missing;
}

Legacy read_legacy(const fs::path& legacy_dir) {
  Legacy pkg;
  // Our own problem.yaml: a line this writer does not know would be lost.
  vector<string> unknown;
  pkg.meta = read_meta(legacy_dir / "problem.yaml", &unknown);
  if (!unknown.empty()) throw std::runtime_error((legacy_dir / "problem.yaml").string() + ": " + unknown[0]);
  pkg.time_limit = trim(slurp(legacy_dir / ".timelimit"));
  if (pkg.time_limit.empty() || pkg.time_limit.find_first_not_of("0123456789.") != string::npos)
    throw std::runtime_error(legacy_dir.string() + "/.timelimit is not a number: " + pkg.time_limit);
  // Every file of data/ is a test's.
  std::map<string, string> calls = calls_of(legacy_dir / "generators" / "tests.txt");
  fs::path from = legacy_dir / "data";
  vector<fs::path> files;
  for (auto& e : fs::directory_iterator(from)) {
    if (!e.is_directory()) throw std::runtime_error(e.path().string() + " is not in a test group");
    for (auto& f : fs::directory_iterator(e.path())) {
      if (!f.is_regular_file()) throw std::runtime_error(f.path().string() + " is not a test's file");
      string ext = f.path().extension().string();
      if (ext != ".in" && ext != ".ans" && ext != ".desc") throw std::runtime_error(f.path().string() + " is not a test's file");
      if (!fs::exists(fs::path(f.path()).replace_extension(".in")))
        throw std::runtime_error(f.path().string() + " belongs to no test (no .in)");
      if (ext == ".in") files.push_back(f.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (auto& in : files) {
    TestCase t;
    t.name = in.parent_path().filename().string() + "/" + in.stem().string();
    t.input = slurp(in);
    if (fs::path ans = fs::path(in).replace_extension(".ans"); fs::exists(ans)) t.answer = slurp(ans);
    t.desc = description_of(fs::path(in).replace_extension(".desc"));
    if (auto c = calls.find(t.name); c != calls.end()) t.call = c->second;
    pkg.tests.push_back(std::move(t));
  }
  return pkg;
}

// A partial package gets no 2025-09 version: what it lacks, named.
static void refuse_partial(const fs::path& legacy_dir, const Extra2025& extra) {
  vector<string> missing = missing_parts(extra.parts);
  if (missing.empty()) return;
  string s;
  for (auto& m : missing) s += (s.empty() ? "" : ", ") + m;
  throw std::runtime_error(legacy_dir.string() + " is partial (it lacks " + s + "): no 2025-09 version");
}

void write_2025(const fs::path& legacy_dir, const fs::path& to_dir, const fs::path& zip, const Extra2025& extra) {
  refuse_partial(legacy_dir, extra);
  write_2025(read_legacy(legacy_dir), legacy_dir, to_dir, zip, extra);
}

void write_2025(const Legacy& pkg, const fs::path& legacy_dir, const fs::path& to_dir, const fs::path& zip,
                const Extra2025& extra) {
  refuse_partial(legacy_dir, extra);
  const Meta& meta = pkg.meta;
  string solution = solution_of(legacy_dir, extra.reference);

  fs::remove_all(to_dir);
  fs::create_directories(to_dir);
  write_file(to_dir / "problem.yaml", problem_yaml(meta, pkg.time_limit));
  copy_tree(legacy_dir / "problem_statement", to_dir / "statement");
  if (fs::exists(to_dir / "statement" / "problem.pdf"))
    fs::rename(to_dir / "statement" / "problem.pdf", to_dir / "statement" / "problem.en.pdf");
  // The solution slides have a folder of their own, solution/.
  for (auto& e : fs::directory_iterator(legacy_dir / "problem_statement"))
    if (string name = e.path().filename().string(); name.rfind("solution.", 0) == 0) {
      fs::create_directories(to_dir / "solution");
      fs::rename(to_dir / "statement" / name, to_dir / "solution" / name);
    }
  // generators.yaml: the reference, the flags for every test and case, then data/.
  Recipe recipe{to_dir / "generators", "solution: " + solution + "\n", ""};
  if (!meta.validator_flags.empty()) {
    string args = "output_validator_args: " + args_list(meta.validator_flags) + "\n";
    write_file(to_dir / "data" / "test_group.yaml", args);
    recipe.text += "test_group.yaml:\n  " + args;
  }
  recipe.text += "data:\n";
  write_data_2025(pkg, legacy_dir, to_dir / "data", extra, recipe);
  write_cases(extra.cases, to_dir / "data", recipe);
  copy_tree(legacy_dir / "input_validators", to_dir / "input_validators");
  // BAPCtools validates every .ans with the programs of answer_validators/:
  // the input validator again, in its answer mode (the check proved it on
  // every answer).
  copy_tree(legacy_dir / "input_validators", to_dir / "answer_validators");
  if (meta.custom) {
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
  write_file(to_dir / "generators" / "generators.yaml",
             "# How `bt generate` rebuilds every file of data/ (BAPCtools' format): the\n"
             "# generated tests from the generator's call, seed included; the others\n"
             "# written out here or copied from by_hand/.\n" +
                 recipe.text);
  if (!zip.empty()) {
    fs::create_directories(zip.parent_path());
    write_zip(to_dir, zip);
  }
}

}  // namespace pkg
