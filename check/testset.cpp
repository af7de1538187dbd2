#include "testset.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

#include "kept.hpp"
#include "pool.hpp"
#include "process.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// With no newline, find gives npos and substr takes the whole text. A line of 301 bytes is cut to
// 300 plus "...".
string first_line(const string& s) {
  string l = s.substr(0, s.find('\n'));
  return l.size() > 300 ? l.substr(0, 300) + "..." : l;
}

// The generator's output for `args`, run here (kept: the output of an
// earlier run of the same bytes and arguments).
string generator_output(Pool& pool, kept::Store& store, const fs::path& gen, const vector<string>& args, Faults& faults, bool kept) {
  string name = gen.filename().string();
  Result r;
  {
    Pool::Slot slot(pool);
    r = kept ? store.pure_run(gen, "", {.args = args, .timeout = 120}) : run(gen.string(), "", {.args = args, .timeout = 120});
  }
  if (r.status == 0 && !r.timed_out) return r.out;
  faults.add(name + " (generator) failed on " + call_text(name, args) + ": " +
             (r.timed_out ? "no end within 120 s" : crash_reason(r)));
  return "";
}

}  // namespace

string call_text(const string& gen, const vector<string>& args) {
  string s = gen;
  for (auto& a : args) s += " " + a;
  return s;
}

string run_generator(Pool& pool, kept::Store& store, const fs::path& gen, const vector<string>& args, Faults& faults) {
  return generator_output(pool, store, gen, args, faults, true);
}

string generate(Pool& pool, kept::Store& store, const fs::path& gen, const vector<string>& args, Faults& faults) {
  // Kept once both runs agreed: the same generator bytes and arguments give these bytes.
  string key = kept::pack({"generated", kept::hash_of_file(gen), kept::pack(args)});
  if (auto v = store.get(key); v && !v->empty()) return *v;
  string first = generator_output(pool, store, gen, args, faults, false);
  if (first.empty()) return "";
  if (generator_output(pool, store, gen, args, faults, false) != first) {
    faults.add(gen.filename().string() + " (generator) printed different bytes for the same arguments: " +
                     call_text(gen.filename().string(), args));
    return "";
  }
  store.put(key, first);
  return first;
}

vector<TestCase> examples(const Problem& pb) {
  vector<TestCase> tests;
  fs::path dir = pb.dir / "examples";
  if (!fs::is_directory(dir)) return tests;
  vector<string> names;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".in") names.push_back(e.path().stem().string());
  for (auto& name : in_sample_order(pb, names)) {
    fs::path f = dir / (name + ".in"), ans = f;
    ans.replace_extension(".ans");
    tests.push_back({"sample/" + f.stem().string(), "", read_file(f), fs::exists(ans) ? read_file(ans) : "", "", {}, {}, {}});
  }
  return tests;
}

vector<TestCase> secret_tests(Pool& pool, kept::Store& store, const string& gen_name, const fs::path& gen, const vector<Call>& calls,
                              int first, Faults& faults) {
  vector<string> out(calls.size());
  vector<Faults> failed(calls.size());
  pool.each(calls.size(), [&](size_t i) {
    if (calls[i].file.empty())
      out[i] = generate(pool, store, gen, calls[i].args, failed[i]);
    else
      out[i] = read_file(calls[i].file.string());
  });
  vector<TestCase> tests;
  for (size_t i = 0; i < calls.size(); ++i) {
    faults.add(failed[i]);
    if (out[i].empty()) continue;
    char id[16];
    snprintf(id, sizeof id, "%02d", first + static_cast<int>(i));
    string call = calls[i].file.empty() ? call_text(gen_name, calls[i].args)
                                        : "written by hand: " + calls[i].file.parent_path().filename().string() + "/" +
                                              calls[i].file.filename().string();
    tests.push_back({"secret/" + string(id) + "_" + calls[i].name, calls[i].what + "; " + call, out[i], "", call, {}, {}, {}});
  }
  return tests;
}

static Validity validity(Pool& pool, kept::Store& store, const fs::path& validator, const string& input, const vector<string>& args) {
  Result r;
  {
    Pool::Slot slot(pool);
    r = store.pure_run(validator, input, {.args = args, .timeout = 60});
  }
  if (r.status == 42) return {Validity::valid, ""};
  if (r.status == 43) return {Validity::invalid, r.err.empty() ? "rejected without a reason" : first_line(r.err)};
  return {Validity::failed, validator.filename().string() + " itself failed (status " + std::to_string(r.status) +
                               ", signal " + std::to_string(r.signal) + (r.timed_out ? ", timed out" : "") +
                               "): " + first_line(r.err)};
}

Validity validate(Pool& pool, kept::Store& store, const fs::path& validator, const string& input) {
  return validity(pool, store, validator, input, {});
}

Validity validate_answer(Pool& pool, kept::Store& store, const fs::path& validator, const fs::path& in, const string& answer) {
  return validity(pool, store, validator, answer, {fs::absolute(in).string()});
}

void drop_duplicates(vector<TestCase>& tests, size_t declared, vector<string>& notes, Faults& faults) {
  std::map<string, string> seen;  // bytes -> name of the first test holding them
  vector<TestCase> kept;
  for (size_t i = 0; i < tests.size(); ++i) {
    auto [it, fresh] = seen.emplace(tests[i].input, tests[i].name);
    if (fresh)
      kept.push_back(tests[i]);
    else if (i < declared)
      faults.add(tests[i].name + " has the same bytes as " + it->second + ": a declared test must differ from every other test and sample");
    else
      notes.push_back(tests[i].name + " left out: the same bytes as " + it->second);
  }
  tests = kept;
}

}  // namespace pkg
