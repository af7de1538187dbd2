// The output folder: the marker that makes it the check's own, its lock, the
// signal thread that stops a run cleanly, what a broken problem must not
// keep, and the contest folder written over the complete packages.

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "contest.hpp"
#include "format2025.hpp"
#include "outdir.hpp"
#include "process.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

// The file that marks a folder as this check's output, so that it only ever
// deletes in folders it made.
const char* marker = ".package_check";

// Why `out` may not be the output folder, or "": the check deletes what it
// writes there, so never the project or a source folder, a file, or a folder
// of someone else's.
string refusal(const fs::path& out, const fs::path& source) {
  error_code ec;
  fs::path src = fs::weakly_canonical(source, ec);
  string o = out.string();
  auto inside = [](const fs::path& a, const fs::path& b) {  // a is b or below it
    auto [x, y] = mismatch(b.begin(), b.end(), a.begin(), a.end());
    return x == b.end();
  };
  if (inside(src, out)) return "out=" + o + " is the project folder or holds it";
  for (auto& e : fs::directory_iterator(src, ec))
    if (e.is_directory() && e.path().filename() != "build" && inside(out, e.path()))
      return "out=" + o + " is inside the project's source folder " + e.path().filename().string() + "/";
  if (fs::exists(out, ec) && !fs::is_directory(out, ec)) return "out=" + o + " is a file, not a folder";
  // A folder of an older run without the marker is known by what it holds.
  auto ours = [&](const fs::path& dir) {
    vector<string> problems = all_problems(source);
    for (auto& e : fs::directory_iterator(dir, ec)) {
      string n = e.path().filename().string(), stem = e.path().stem().string();
      bool known = n == "index.html" || n == "2025-09" || n == "contest" || n == ".kept" || find(problems.begin(), problems.end(), n) != problems.end() ||
                   ((e.path().extension() == ".zip" || e.path().extension() == ".pdf") &&
                    find(problems.begin(), problems.end(), stem) != problems.end());
      if (!known) return false;
    }
    return true;
  };
  if (fs::is_directory(out, ec) && !fs::is_empty(out, ec) && !fs::exists(out / marker, ec) && !ours(out))
    return "out=" + o + " holds files this check did not write (no " + marker + " in it): remove it or name another folder";
  return "";
}

// Makes `out` this check's own and locks it for this run; "" or why not.
string claim(const fs::path& out, int& lock) {
  error_code ec;
  fs::create_directories(out, ec);
  if (ec) return "out=" + out.string() + " cannot be made: " + ec.message();
  std::ofstream(out / marker) << "written by package_check: it deletes and rewrites what it wrote here\n";
  if (!fs::exists(out / marker)) return "out=" + out.string() + " cannot be written to";
  lock = open((out / ".package_check.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) return "out=" + out.string() + " cannot be locked: " + strerror(errno);
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    char pid[32] = "";
    ssize_t got = pread(lock, pid, sizeof pid - 1, 0);
    pid[got > 0 ? got : 0] = 0;
    return "out=" + out.string() + " is in use by another package_check run (pid " + string(pid) + "); wait for it or name another folder";
  }
  string me = to_string(getpid());
  if (ftruncate(lock, 0) != 0 || pwrite(lock, me.data(), me.size(), 0) < 0) return "out=" + out.string() + " cannot be written to";
  return "";
}

// SIGINT, SIGTERM and SIGHUP stop every running program, remove what was
// half written and end the check with status 128 + the signal. They are
// taken by a thread of their own; every other thread blocks them.
atomic<bool> stopping{false};  // a signal came: the signal thread ends the check

// Where the flow would write into the output folder: a stopping check waits
// there for the signal thread to end it.
void halt_if_stopping() {
  while (stopping) pause();
}

void stop_on_signals(const fs::path& out, const fs::path& work) {
  static sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  thread([out, work] {
    int sig = 0;
    sigwait(&set, &sig);
    stopping = true;
    // The other threads go on until they reach a place that halts: their
    // runs are stopped again every round (a run started after a stop is not
    // refused), and what they wrote is removed until a second of rounds in a
    // row finds nothing and no run in progress (at most 30 s): on a loaded
    // machine a stopped sandboxed run may take seconds to end, and only
    // then does its thread remove its folder and go on to the next place.
    for (int round = 0, quiet = 0; quiet < 20 && round < 600; ++round) {
      bool found = stop_all_runs() > 0;
      error_code ec;
      found |= fs::exists(work, ec);
      fs::remove_all(work, ec);
      for (auto dir : {out, out / "2025-09"})
        if (!out.empty())
          for (auto& e : fs::directory_iterator(dir, ec))
          if (e.path().filename().string().rfind(".writing.", 0) == 0) found = true, fs::remove_all(e.path(), ec);
      quiet = found ? 0 : quiet + 1;
      usleep(50000);
    }
    fprintf(stderr, "package_check: stopped by %s; every program it ran is stopped, nothing is half written\n",
            strsignal(sig));
    remove_sandbox_files();
    _exit(128 + sig);
  }).detach();
}

// The contest folder <out>/contest, from contest.txt and the complete
// packages just written, in contest order; partial problems are left out.
// It is written only when every problem was checked and none is broken, and
// removed otherwise, so that it never holds a package older than its
// neighbours. Returns whether it was written and the summary's line;
// `error` is set for a fault.
ContestFolder write_contest_folder(const Settings& cfg, const vector<Report>& reports, const map<string, string>& titles,
                            const fs::path& work, string& error, string& warning) {
  fs::path dir = cfg.out / "contest", file = cfg.source / "contest.txt";
  auto drop = [&](const string& why) {
    error_code ec;
    if (fs::exists(dir / "contest.yaml", ec)) fs::remove_all(dir, ec);
    return ContestFolder{false, "not written: " + why};
  };
  if (!cfg.only.empty()) return drop("only= checked some problems");
  Contest c;
  try {
    c = read_contest(file);
  } catch (const exception& e) {
    error = e.what();
    return drop("contest.txt does not read");
  }
  // A folder without a problem line is checked but not in the contest: its
  // label and colour are the contest's to give.
  vector<string> problems = all_problems(cfg.source);
  string unlisted;
  for (auto& p : problems)
    if (none_of(c.problems.begin(), c.problems.end(), [&](auto& e) { return e.problem == p; }))
      unlisted += (unlisted.empty() ? "" : ", ") + p;
  for (auto& e : c.problems)
    if (find(problems.begin(), problems.end(), e.problem) == problems.end())
      error += (error.empty() ? "" : "; ") + file.string() + ": " + e.problem + " (label " + e.label + ") is not a problem folder";
  if (!error.empty()) return drop("contest.txt does not match the problem folders");
  vector<ContestProblem> in;
  string left, no_slides;
  for (auto& e : c.problems)
    for (auto& r : reports) {
      if (r.problem != e.problem) continue;
      if (!r.ok()) return drop(r.problem + " is broken");
      if (r.partial()) {
        left += (left.empty() ? "" : ", ") + e.label + " " + e.problem;
        continue;
      }
      // Only a quick run goes on without pdflatex; the contest needs every statement.
      if (r.statement_pdf.empty()) return drop(r.problem + " has no statement PDF (" + r.statement_note + ")");
      // The samples in the order of the statement: the declaration's.
      vector<string> samples;
      for (auto& f : fs::directory_iterator(cfg.out / r.problem / "data" / "sample"))
        if (f.path().extension() == ".in") samples.push_back(f.path().stem().string());
      try {
        samples = in_sample_order(read_problem(cfg.source, r.problem), samples);
      } catch (const exception& x) {
        error = x.what();
        return drop(r.problem + "'s declaration does not read");
      }
      in.push_back({r.problem, titles.at(r.problem), static_cast<double>(r.time_limit), cfg.out / r.problem,
                    cfg.out / r.problem / "problem_statement" / "problem.pdf", samples,
                    r.slides.empty() ? "" : (cfg.source / r.problem / "solution.en.tex").string()});
      if (r.slides.empty()) no_slides += (no_slides.empty() ? "" : ", ") + e.label + " " + e.problem;
    }
  if (in.empty()) return drop("no problem is complete");
  try {
    write_contest(dir, c, in, work);
  } catch (const exception& e) {
    error = e.what();
    return drop("it could not be written");
  }
  string line = dir.string() + ":";
  vector<string> ids;
  for (auto& e : c.problems)
    for (auto& p : in)
      if (p.id == e.problem) line += " " + e.label + " " + e.problem, ids.push_back(p.id);
  warning = letters_warning(c, ids);
  if (!no_slides.empty())
    warning += (warning.empty() ? "" : "; ") + string("no solution slides for ") + no_slides + " (solutions.pdf leaves " +
               (no_slides.find(',') == string::npos ? "it" : "them") + " out)";
  return ContestFolder{true, line + (left.empty() ? "" : "; left out, partial: " + left) +
                                 (unlisted.empty() ? "" : "; left out, no problem line in contest.txt: " + unlisted)};
}

// What an earlier run left in `out` of problem p that could look current:
// its zip, its 2025-09 folder and zip, an older run's statement PDF, and its
// package folder, whole or (one this run wrote) its .timelimit. Removed for a
// problem with an error, which keeps only the report this run writes; what
// cannot be removed is named.
void forget(const fs::path& out, const string& p, bool whole, Faults& faults) {
  for (auto& f : {whole ? out / p : out / p / ".timelimit", out / (p + ".zip"), out / (p + ".pdf"),
                  format2025_dir(out, p), format2025_zip(out, p)}) {
    error_code ec;
    fs::remove_all(f, ec);
    if (ec) faults.add(f.string() + " of an earlier run could not be removed: " + ec.message());
  }
}
vector<string> remove_deleted(const fs::path& out, const vector<string>& problems, Faults& faults) {
  set<string> removed;
  auto current = [&](const string& n) { return find(problems.begin(), problems.end(), n) != problems.end(); };
  for (const fs::path& dir : {out, out / "2025-09"}) {
    error_code ec;
    vector<fs::path> gone;
    for (auto& e : fs::directory_iterator(dir, ec)) {
      string n = e.path().filename().string(), stem = e.path().stem().string();
      if (n.empty() || n[0] == '.' || n == "2025-09" || n == "contest") continue;
      bool package = e.is_directory() && !e.is_symlink() && !current(n) &&
                     (fs::exists(e.path() / "report.txt") || fs::exists(e.path() / "problem.yaml"));
      bool file = e.is_regular_file() && (e.path().extension() == ".zip" || e.path().extension() == ".pdf") && !current(stem);
      if (package || file) gone.push_back(e.path()), removed.insert(package ? n : stem);
    }
    for (auto& g : gone) {
      fs::remove_all(g, ec);
      if (ec) faults.add(g.string() + " of a deleted problem could not be removed: " + ec.message());
    }
  }
  return {removed.begin(), removed.end()};
}

}  // namespace pkg
