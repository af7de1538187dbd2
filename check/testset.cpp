#include "testset.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "process.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return string(std::istreambuf_iterator<char>(f), {});
}

string first_line(const string& s) {
  string l = s.substr(0, s.find('\n'));
  return l.size() > 300 ? l.substr(0, 300) + "..." : l;
}

}  // namespace

string call_text(const string& gen, const vector<string>& args) {
  string s = gen;
  for (auto& a : args) s += " " + a;
  return s;
}

string generate(const fs::path& gen, const vector<string>& args, vector<string>& errors) {
  string name = gen.filename().string();
  Result first = run(gen.string(), "", {.args = args, .timeout = 120});
  if (first.status != 0 || first.timed_out) {
    errors.push_back(name + " (generator) failed on " + call_text(name, args) + ": " +
                     first_line(first.err));
    return "";
  }
  Result again = run(gen.string(), "", {.args = args, .timeout = 120});
  if (again.out != first.out) {
    errors.push_back(name + " (generator) printed different bytes for the same arguments: " +
                     call_text(name, args));
    return "";
  }
  return first.out;
}

vector<TestCase> examples(const Problem& pb, const fs::path& source_dir) {
  vector<TestCase> tests;
  fs::path dir = source_dir / pb.name / "examples";
  if (!fs::is_directory(dir)) return tests;
  vector<fs::path> files(fs::directory_iterator(dir), {});
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    if (f.extension() != ".in") continue;
    fs::path ans = f;
    ans.replace_extension(".ans");
    tests.push_back({"sample/" + f.stem().string(), "", slurp(f), fs::exists(ans) ? slurp(ans) : ""});
  }
  return tests;
}

vector<TestCase> secret_tests(const Problem& pb, const fs::path& gen, const vector<Call>& calls,
                              int first, vector<string>& errors) {
  vector<TestCase> tests;
  int number = first;
  for (auto& c : calls) {
    string out = generate(gen, c.args, errors);
    char id[16];
    snprintf(id, sizeof id, "%02d", number++);
    if (out.empty()) continue;
    tests.push_back({"secret/" + string(id) + "_" + c.name, c.what + "; " + call_text(pb.gen, c.args), out, ""});
  }
  return tests;
}

string validate(const fs::path& validator, const string& input) {
  Result r = run(validator.string(), input, {.timeout = 60});
  if (r.status == 42) return "";
  if (r.status == 43) return r.err.empty() ? "rejected without a reason" : first_line(r.err);
  return "the validator itself failed (status " + std::to_string(r.status) + ", signal " +
         std::to_string(r.signal) + (r.timed_out ? ", timed out" : "") + "): " + first_line(r.err);
}

void drop_duplicates(vector<TestCase>& tests, vector<string>& notes) {
  std::map<string, string> seen;  // bytes -> name of the first test holding them
  vector<TestCase> kept;
  for (auto& t : tests) {
    auto [it, fresh] = seen.emplace(t.input, t.name);
    if (fresh)
      kept.push_back(t);
    else
      notes.push_back(t.name + " left out: the same bytes as " + it->second);
  }
  tests = kept;
}

}  // namespace pkg
