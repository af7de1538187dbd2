// Step 1: every program's sources copied into the package (each submission,
// validator, checker and generator), built from that copy with the judge's
// command, and every shipped C++ program built with each judge's default
// line too; the table of those builds.

#include <tuple>

#include "making.hpp"
#include "language.hpp"
#include "package.hpp"
#include "kept_results.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

// What a program is to its problem, for a message.
static string role(const Problem& pb, const string& p) {
  if (p == pb.reference) return "reference";
  for (auto& s : pb.submissions)
    if (s.name == p) return name(s.folder);
  if (p == pb.generator) return "generator";
  if (p == pb.validator) return "input validator";
  return "output validator";
}

// Step 1: the sources into the package, and their binaries.
ProgramsMade write_programs(Making& b) {
  const Problem& pb = b.pb;
  vector<tuple<string, fs::path, fs::path>> jobs;
  auto add = [&](const string& p, const fs::path& folder, bool own) {
    jobs.push_back({p, copy_program(b.cfg.source, pb, p, folder, own), b.work / "bin" / p});
  };
  for (auto& s : pb.submissions) add(s.name, b.dir / "submissions" / name(s.folder), false);
  if (!pb.validator.empty()) add(pb.validator, b.dir / "input_validators", true);
  if (!pb.checker.empty()) add(pb.checker, b.dir / "output_validators", true);
  if (!pb.generator.empty()) add(pb.generator, b.dir / "generators", true);
  // Every shipped C++ program on every judge's default line too, shown at
  // -O0 (builds_with); the judge's own line is the build of its binary.
  vector<pair<string, fs::path>> cxx;
  for (auto& [p, copy, exe] : jobs)
    if (is_cxx(source_of(pb, p))) cxx.push_back({p, copy});
  size_t lines = compile_lines.size();
  b.begin("build", jobs.size() + cxx.size() * (lines - 1));
  vector<Program> made(jobs.size());
  vector<Faults> failed(jobs.size());
  b.pool.each(jobs.size(), [&](size_t i) {
    auto& [p, copy, exe] = jobs[i];
    made[i] = kept_compile(b.pool, b.store, copy, exe, failed[i], b.dir);
    b.step("build");
  });
  for (size_t i = 0; i < jobs.size(); ++i)
    if (failed[i].empty())
      b.exes[get<0>(jobs[i])] = made[i];
    else
      b.faults.add(get<0>(jobs[i]) + " (" + role(pb, get<0>(jobs[i])) + "): " + failed[i].joined());
  vector<char> built(cxx.size() * lines);
  b.pool.each(built.size(), [&](size_t i) {
    auto& [p, copy] = cxx[i / lines];
    const CompileLine& line = compile_lines[i % lines];
    if (line.args == judge_cxx) {
      built[i] = b.has(p);
      return;
    }
    Faults why;
    built[i] = kept_build(b.pool, b.store, line, copy, b.work / "lines" / (p + "." + to_string(i % lines)), why, b.dir);
    if (!built[i]) b.faults.add(p + " (" + role(pb, p) + ") does not build with " + line.name + ": " + why.joined());
    b.step("build");
  });
  b.done("build");
  Table t{"compile", "compile lines: every C++ program of the package built from its own files with each judge's default line",
          {"program"}, {}, {}};
  for (auto& line : compile_lines) t.head.push_back(line.heading);
  for (size_t k = 0; k < cxx.size(); ++k) {
    t.rows.push_back({cxx[k].first});
    for (size_t j = 0; j < lines; ++j) t.rows.back().push_back(built[k * lines + j] ? "built" : "fails");
  }
  if (!t.rows.empty()) b.table(t);
  return {};
}
}  // namespace pkg
