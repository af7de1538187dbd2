#include "package.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>

#include "files.hpp"
#include "language.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// The file of a line `#include "file"`, or "" for any other line.
string quoted_include(const string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  // Spaces after the hash are allowed, so `#  include "a.hpp"` gives a.hpp, while `#include <map>`
  // fails the quote test below and gives "".
  if (i == string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == string::npos || line[i] != '"') return "";
  size_t end = line.find('"', i + 1);
  return end == string::npos ? "" : line.substr(i + 1, end - i - 1);
}

}  // namespace

vector<fs::path> closure(const fs::path& main, const fs::path& source_dir, const string& problem) {
  const vector<fs::path> dirs = {source_dir / problem, source_dir / "validate", source_dir / "check",
                                 source_dir / "generate"};
  vector<fs::path> files, todo = {main};
  std::set<fs::path> seen = {main};
  auto add = [&](const fs::path& p) {
    if (seen.insert(p).second) todo.push_back(p);
  };
  while (!todo.empty()) {
    fs::path f = todo.back();
    todo.pop_back();
    files.push_back(f);
    std::ifstream in(f);
    for (string line; std::getline(in, line);) {
      string name = quoted_include(line);
      if (name.empty()) continue;
      fs::path found;
      for (auto& d : dirs)
        if (fs::exists(d / name)) {
          found = d / name;
          break;
        }
      if (found.empty()) throw std::runtime_error(f.string() + " includes \"" + name + "\", which is in none of the program's folders");
      add(found);
      fs::path unit = found;
      unit.replace_extension(".cpp");
      if (found.extension() == ".hpp" && fs::exists(unit)) add(unit);
    }
  }
  return files;
}

fs::path copy_program(const fs::path& source_dir, const Problem& pb, const string& program,
                      const fs::path& folder, bool own_folder) {
  fs::path main = source_of(pb, program);
  if (main.empty()) throw std::runtime_error(program + ": no source in " + pb.dir.string());
  vector<fs::path> files = language_of(main)->includes ? closure(main, source_dir, pb.name) : vector<fs::path>{main};
  fs::create_directories(folder);
  if (files.size() == 1 && !own_folder) {
    fs::path to = folder / main.filename();
    fs::copy_file(files[0], to, fs::copy_options::overwrite_existing);
    return to;
  }
  fs::path to = folder / program;
  fs::create_directories(to);
  for (auto& f : files) fs::copy_file(f, to / f.filename(), fs::copy_options::overwrite_existing);
  return to;
}

void write_tests(const fs::path& dir, const vector<TestCase>& tests, const vector<string>& answers) {
  for (size_t i = 0; i < tests.size(); ++i) {
    fs::path base = dir / "data" / tests[i].name;
    write_file(base.string() + ".in", tests[i].input);
    // Answers pair with tests by index; tests past the end of a shorter list get no .ans file.
    if (i < answers.size()) write_file(base.string() + ".ans", answers[i]);
    if (!tests[i].desc.empty()) write_file(base.string() + ".desc", tests[i].desc + "\n");
  }
}

void write_calls(const fs::path& dir, const Problem& pb, const vector<TestCase>& tests) {
  string s = "# Every secret test of this package and the generator call that writes it to\n"
             "# standard output. Build the generator from its folder beside this file:\n"
             "#   g++ -O2 -std=gnu++20 -o " + pb.generator + " " + pb.generator + "/*.cpp\n";
  for (auto& t : tests)
    if (!t.call.empty()) s += t.name + ".in: " + t.call + "\n";
  write_file(dir / "generators" / "tests.txt", s);
}

// A fixed identifier per problem: two FNV-1a hashes of its name laid out as a
// UUID, so that every run writes the same one and no two problems share it.
string uuid(const string& problem) {
  auto fnv = [&](uint64_t h) {
    // The unsigned char keeps bytes above 127 from being sign-extended into the hash. Changing the
    // prefix would change every identifier.
    for (unsigned char c : "problem set/" + problem) h = (h ^ c) * 0x100000001b3ULL;
    return h;
  };
  uint64_t a = fnv(0xcbf29ce484222325ULL), b = fnv(0x84222325cbf29ce4ULL);
  // Overwrites the top digit of the third group: low bits abcd become 4bcd.
  a = (a & ~0xf000ULL) | 0x4000ULL;                          // version 4 layout
  // Sets the top two bits to 10, so a leading f becomes b.
  b = (b & ~(3ULL << 62)) | (2ULL << 62);                    // RFC 4122 variant
  char s[40];
  snprintf(s, sizeof s, "%08llx-%04llx-%04llx-%04llx-%012llx", (unsigned long long)(a >> 32),
           (unsigned long long)((a >> 16) & 0xffff), (unsigned long long)(a & 0xffff),
           (unsigned long long)(b >> 48), (unsigned long long)(b & 0xffffffffffffULL));
  return s;
}

Meta meta_of(const Problem& pb, const Policy& policy) {
  Meta m;
  m.name = pb.title;
  m.uuid = uuid(pb.name);
  m.source = pb.source;
  m.license = pb.license.empty() ? "unknown" : pb.license;
  m.rights_owner = pb.rights_owner;
  m.custom = !pb.checker.empty();
  m.validator_flags = pb.validator_flags;
  m.time_multiplier = policy.time_multiplier;
  m.time_safety_margin = policy.time_safety_margin;
  m.memory_mb = policy.memory_mb;
  m.output_mb = policy.output_mb;
  return m;
}

void write_yaml(const fs::path& dir, const Problem& pb, const Policy& policy) {
  write_file(dir / "problem.yaml", yaml_text(meta_of(pb, policy)));
}

}  // namespace pkg
