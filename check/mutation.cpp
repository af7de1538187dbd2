// The mutation step. Mutant i's files live in scratch/mutant<id>/ (one
// folder per submission it is built into) from its copy to its verdict, then
// go: the scratch folder holds at most `jobs` mutants at a time and nothing
// afterwards. Workers take the next mutant
// from a shared counter and write only their own slot of the results, so the
// results are in sample order (source order) however the threads interleave.
#include "mutation.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>

#include "pool.hpp"
#include "process.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

string outcome_name(Outcome o) {
  switch (o) {
    case Outcome::not_built:
      return "not built";
    case Outcome::wa:
      return "killed (WA)";
    case Outcome::tle:
      return "killed (TLE)";
    case Outcome::rte:
      return "killed (RTE)";
    case Outcome::told_apart:
      return "told apart";
    case Outcome::not_told_apart:
      return "not told apart";
    case Outcome::equivalent:
      return "equivalent";
    case Outcome::unsafe:
      return "unsafe";
    case Outcome::error:
      return "judge error";
  }
  return "?";
}

namespace {

// The file to mutate: the submission itself, or `main` (or the only .cpp) in its folder.
fs::path main_file(const MutationOptions& o) {
  if (fs::is_regular_file(o.submission)) {
    if (!o.main.empty() && o.main != o.submission.filename().string())
      throw std::runtime_error(o.submission.string() + " is one file, not " + o.main);
    return o.submission;
  }
  if (!fs::is_directory(o.submission))
    throw std::runtime_error(o.submission.string() + " does not exist");
  if (!o.main.empty()) {
    fs::path p = o.submission / o.main;
    if (!fs::is_regular_file(p)) throw std::runtime_error(p.string() + " does not exist");
    return p;
  }
  vector<fs::path> sources;
  for (auto& e : fs::directory_iterator(o.submission))
    if (e.path().extension() == ".cpp") sources.push_back(e.path());
  if (sources.size() != 1)
    throw std::runtime_error(o.submission.string() + " holds " + std::to_string(sources.size()) +
                             " .cpp files: name the main one");
  return sources[0];
}

// Copies `submission` into `dir` with its file `name` (the mutated file's
// path inside a folder submission; unused for a one-file one) holding
// `text`; returns the copy's path (a file or a folder, as the submission is).
fs::path write_mutant(const fs::path& submission, const fs::path& name, const string& text, const fs::path& dir) {
  fs::path copy = dir / submission.filename();
  fs::create_directories(dir);
  if (fs::is_directory(submission)) fs::copy(submission, copy, fs::copy_options::recursive);
  fs::path target = fs::is_directory(submission) ? copy / name : copy;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + target.string());
  return copy;
}

// Builds, judges and, for a survivor, stresses one mutant.
void run_one(const MutationOptions& o, const MutationCallbacks& cb, const fs::path& name, const string& text,
             MutantResult& r) {
  fs::path dir = o.scratch / ("mutant" + std::to_string(r.mutant.id));
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  fs::path source = write_mutant(o.submission, name, r.mutant.apply(text), dir);
  fs::path exe = dir / "exe" / o.submission.stem();
  fs::create_directories(exe.parent_path());
  if (string m = cb.compile(source, exe); !m.empty()) {
    r.outcome = Outcome::not_built, r.message = m;
    return;
  }
  Verdict verdict = cb.judge(exe);
  switch (judged(verdict)) {
    case Verdict::AC: break;
    case Verdict::WA: r.outcome = Outcome::wa; return;
    case Verdict::TLE: r.outcome = Outcome::tle; return;
    case Verdict::RTE: r.outcome = Outcome::rte; return;
    case Verdict::MLE:
    case Verdict::OLE:
    case Verdict::CE:
    case Verdict::none: r.outcome = Outcome::error, r.message = string("verdict ") + pkg::text(verdict); return;
  }
  // A deep run's verdict on these very probes stands: the stress would
  // try a part of what it tried.
  if (auto known = o.equivalent.find(r.key); known != o.equivalent.end()) {
    r.outcome = Outcome::equivalent, r.probes = known->second;
  } else if (auto d = cb.stress(exe)) {
    r.outcome = Outcome::told_apart, r.message = d->description, r.input = d->input;
    return;
  } else {
    r.outcome = o.deep ? Outcome::equivalent : Outcome::not_told_apart, r.probes = o.probes;
  }
  // Passing every probe is not being the program: a build with the
  // sanitizers may show an access out of bounds that the judge's build
  // survives by luck.
  if (cb.sanitize)
    if (auto d = cb.sanitize(source, exe)) r.outcome = Outcome::unsafe, r.message = d->description, r.input = d->input;
}

// FNV-1a 64 of every file of the submissions, their names included, in a
// fixed order.
uint64_t files_hash(const vector<fs::path>& subs) {
  uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&](const string& s) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
    h = (h ^ 0xff) * 0x100000001b3ULL;
  };
  for (auto& s : subs) {
    vector<fs::path> files;
    if (fs::is_directory(s)) {
      for (auto& e : fs::recursive_directory_iterator(s))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.push_back(s);
    }
    std::sort(files.begin(), files.end());
    for (auto& f : files) add(fs::is_directory(s) ? fs::relative(f, s).string() : f.filename().string()), add(read_file(f.string()));
  }
  return h;
}

}  // namespace

MutationResult mutation(const MutationOptions& o, const MutationCallbacks& cb) {
  fs::path main = main_file(o);
  fs::path name = fs::is_directory(o.submission) ? fs::relative(main, o.submission) : main.filename();
  vector<fs::path> subs = {o.submission};
  string text = read_file(main.string());
  vector<SourceMutant> all = mutants(text);
  MutationResult res;
  res.candidates = int(all.size());
  char hash[17];
  snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(files_hash(subs)));
  for (const SourceMutant& m : sample(all, o.count, o.seed)) {
    MutantResult r;
    r.mutant = m;
    r.key = name.string() + ":" + hash + ":" + o.probes_id + ":" + std::to_string(m.id);
    res.mutants.push_back(r);
  }
  fs::create_directories(o.scratch);
  if (cb.sampled) cb.sampled(res.mutants.size());

  // The first failure stops the mutants not started yet and is rethrown.
  parallel_for(res.mutants.size(), o.jobs, [&](size_t i) {
    run_one(o, cb, name, text, res.mutants[i]);
    if (cb.finished) cb.finished();
  });

  MutationTotals& t = res.totals;
  for (const MutantResult& r : res.mutants) {
    ++t.made;
    if (r.outcome != Outcome::not_built) ++t.built;
    t.wa += r.outcome == Outcome::wa;
    t.tle += r.outcome == Outcome::tle;
    t.rte += r.outcome == Outcome::rte;
    t.told_apart += r.outcome == Outcome::told_apart;
    t.not_told_apart += r.outcome == Outcome::not_told_apart;
    t.equivalent += r.outcome == Outcome::equivalent;
    t.unsafe += r.outcome == Outcome::unsafe;
    t.errors += r.outcome == Outcome::error;
  }
  return res;
}

string mutation_table(const MutationResult& r) {
  string out;
  for (const MutantResult& m : r.mutants) {
    string line = m.mutant.description;
    line.resize(std::max<size_t>(line.size() + 2, 32), ' ');
    line += outcome_name(m.outcome);
    if (m.outcome == Outcome::told_apart || m.outcome == Outcome::unsafe || m.outcome == Outcome::error)
      line += ": " + m.message;
    if (m.outcome == Outcome::not_told_apart || m.outcome == Outcome::equivalent)
      line += " in " + std::to_string(m.probes) + " probes";
    out += line.substr(0, line.find('\n')) + "\n";
  }
  const MutationTotals& t = r.totals;
  out += std::to_string(t.made) + " of " + std::to_string(r.candidates) + " mutants made, " +
         std::to_string(t.built) + " built, killed " + std::to_string(t.wa + t.tle + t.rte) +
         " (WA " + std::to_string(t.wa) + ", TLE " + std::to_string(t.tle) + ", RTE " +
         std::to_string(t.rte) + "), told apart " + std::to_string(t.told_apart) + ", not told apart " +
         std::to_string(t.not_told_apart) + ", equivalent " + std::to_string(t.equivalent) +
         ", unsafe " + std::to_string(t.unsafe);
  if (t.errors) out += ", judge errors " + std::to_string(t.errors);
  return out + "\n";
}

}  // namespace pkg
