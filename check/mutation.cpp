// The mutation step. Mutant i's files live in scratch/mutant<id>/ from its
// copy to its verdict, then go: the scratch folder holds at most `jobs`
// mutants at a time and nothing afterwards. Workers take the next mutant
// from a shared counter and write only their own slot of the results, so the
// results are in sample order (source order) however the threads interleave.
#include "mutation.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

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
    case Outcome::equivalent:
      return "equivalent";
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

// Copies the submission into `dir` with the main file's text replaced;
// returns the copy's path (a file or a folder, as the submission is).
fs::path write_mutant(const MutationOptions& o, const fs::path& main, const string& text,
                      const fs::path& dir) {
  fs::path copy = dir / o.submission.filename();
  fs::create_directories(dir);
  if (fs::is_directory(o.submission)) fs::copy(o.submission, copy, fs::copy_options::recursive);
  fs::path target = fs::is_directory(o.submission) ? copy / fs::relative(main, o.submission) : copy;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + target.string());
  return copy;
}

// Builds, judges and, for a survivor, stresses one mutant.
void run_one(const MutationOptions& o, const MutationCallbacks& cb, const fs::path& main,
             const string& text, MutantResult& r) {
  fs::path dir = o.scratch / ("mutant" + std::to_string(r.mutant.id));
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  fs::path source = write_mutant(o, main, r.mutant.apply(text), dir);
  fs::path exe = dir / "exe" / main.stem();
  fs::create_directories(exe.parent_path());
  if (string m = cb.compile(source, exe); !m.empty()) {
    r.outcome = Outcome::not_built, r.message = m;
    return;
  }
  string verdict = cb.judge(exe);
  if (verdict == "WA")
    r.outcome = Outcome::wa;
  else if (verdict == "TLE")
    r.outcome = Outcome::tle;
  else if (verdict == "RTE")
    r.outcome = Outcome::rte;
  else if (verdict != "AC")
    r.outcome = Outcome::error, r.message = "verdict " + verdict;
  else if (auto d = cb.stress(exe))
    r.outcome = Outcome::told_apart, r.message = d->description, r.input = d->input;
  else
    r.outcome = Outcome::equivalent;
}

}  // namespace

MutationResult mutation(const MutationOptions& o, const MutationCallbacks& cb) {
  fs::path main = main_file(o);
  string text = read_file(main.string());
  vector<SourceMutant> all = mutants(text);
  MutationResult res;
  res.candidates = int(all.size());
  for (const SourceMutant& m : sample(all, o.count, o.seed)) {
    MutantResult r;
    r.mutant = m;
    res.mutants.push_back(r);
  }
  fs::create_directories(o.scratch);

  std::atomic<size_t> next = 0;
  std::atomic<bool> stop = false;
  std::exception_ptr failure;
  std::mutex lock;
  auto work = [&] {
    for (size_t i; !stop && (i = next++) < res.mutants.size();) {
      try {
        run_one(o, cb, main, text, res.mutants[i]);
      } catch (...) {
        std::lock_guard g(lock);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
    }
  };
  size_t workers = std::clamp<size_t>(o.jobs, 1, std::max<size_t>(res.mutants.size(), 1));
  vector<std::thread> pool;
  for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);

  MutationTotals& t = res.totals;
  for (const MutantResult& r : res.mutants) {
    ++t.made;
    if (r.outcome != Outcome::not_built) ++t.built;
    t.wa += r.outcome == Outcome::wa;
    t.tle += r.outcome == Outcome::tle;
    t.rte += r.outcome == Outcome::rte;
    t.told_apart += r.outcome == Outcome::told_apart;
    t.equivalent += r.outcome == Outcome::equivalent;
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
    if (m.outcome == Outcome::told_apart || m.outcome == Outcome::error) line += ": " + m.message;
    out += line.substr(0, line.find('\n')) + "\n";
  }
  const MutationTotals& t = r.totals;
  out += std::to_string(t.made) + " of " + std::to_string(r.candidates) + " mutants made, " +
         std::to_string(t.built) + " built, killed " + std::to_string(t.wa + t.tle + t.rte) +
         " (WA " + std::to_string(t.wa) + ", TLE " + std::to_string(t.tle) + ", RTE " +
         std::to_string(t.rte) + "), told apart " + std::to_string(t.told_apart) + ", equivalent " +
         std::to_string(t.equivalent);
  if (t.errors) out += ", judge errors " + std::to_string(t.errors);
  return out + "\n";
}

}  // namespace pkg
