// edit_bench: what a setter's edit costs, against a fresh run in the same run.
//
// A copy of the project's problems goes to a scratch folder; the main job
// (package_check source=<copy>) writes it into one output folder and is run
// again after each edit of a setter's day, each time taking what it kept:
//
//   fresh           the first run, nothing kept
//   nothing         again, nothing changed
//   day changed     day's random_medium test made with n=210 in place of 200
//   anno added      a new anno test line
//   anno removed    anno's random_2 test line taken out
//
// After each edit a fresh run (fresh=1, its own output folder) of the same
// declaration is the baseline: the row shows the rerun's wall time, its ratio
// to that fresh run's, package_check's own peak resident memory, and whether
// the two output folders hold the same bytes (reports, index.html and the
// kept store aside). The figures depend on the machine and its load.
// Exits 1 when a run fails or the bytes differ.
//
// Arguments (key=value): mutants=<package_check's default>, growth=1, keep=0
// (1: leave the scratch folder).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "args.hpp"
#include "process.hpp"

using namespace std;
namespace fs = std::filesystem;

static string bin(const string& program) { return string(PKG_BIN_DIR) + "/" + program; }

[[noreturn]] void fail(const string& what) {
  fprintf(stderr, "edit_bench: %s\n", what.c_str());
  exit(1);
}

string slurp(const fs::path& p) {
  ifstream in(p, ios::binary);
  ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spill(const fs::path& p, const string& text) {
  ofstream out(p, ios::binary | ios::trunc);
  out << text;
  if (!out) fail("cannot write " + p.string());
}

// Replaces the one line of `file` that holds `from` by `to` ("" removes it).
void edit_line(const fs::path& file, const string& from, const string& to) {
  istringstream in(slurp(file));
  string line, text;
  int hits = 0;
  while (getline(in, line)) {
    if (line.find(from) != string::npos) {
      ++hits;
      if (!to.empty()) text += to + "\n";
    } else {
      text += line + "\n";
    }
  }
  if (hits != 1) fail(file.string() + ": " + to_string(hits) + " lines hold \"" + from + "\"");
  spill(file, text);
}

// Every file of a written output folder that a package is made of, by its
// path below the folder: the reports, index.html, the lock and what is kept
// for reruns are not.
map<string, string> package_files(const fs::path& out) {
  map<string, string> files;
  for (auto it = fs::recursive_directory_iterator(out); it != fs::recursive_directory_iterator(); ++it) {
    string name = it->path().filename().string();
    if (it->is_directory() && (name == ".kept" || name == ".deep")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || name == "report.txt" || name == "report.html" || name == "index.html" ||
        name == ".package_check.lock")
      continue;
    files[fs::relative(it->path(), out).string()] = slurp(it->path());
  }
  return files;
}

// "same", or what differs (the first few paths).
string compare(const fs::path& a, const fs::path& b) {
  map<string, string> x = package_files(a), y = package_files(b);
  vector<string> differ;
  for (auto& [name, bytes] : x)
    if (!y.count(name) || y[name] != bytes) differ.push_back(name);
  for (auto& [name, bytes] : y)
    if (!x.count(name)) differ.push_back(name);
  if (differ.empty()) return "same";
  string s = to_string(differ.size()) + " files differ:";
  for (size_t i = 0; i < differ.size() && i < 3; ++i) s += " " + differ[i];
  return s;
}

struct Run {
  double seconds;
  long peak_kb;
};

Run check(const fs::path& source, const fs::path& out, bool fresh, const vector<string>& extra) {
  vector<string> args = {"source=" + source.string(), "out=" + out.string()};
  if (fresh) args.push_back("fresh=1");
  args.insert(args.end(), extra.begin(), extra.end());
  pkg::Result r = pkg::run(bin("package_check"), "", {.args = args, .timeout = 3600, .sandbox = 0});
  if (r.status != 0)
    fail("package_check " + out.string() + " failed (status " + to_string(r.status) + "): " +
         r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0) + r.err);
  return {r.seconds, r.max_rss_kb};
}

int main(int argc, char** argv) {
  ArgMap a = read_args(argc, argv);
  vector<string> extra = {"growth=" + to_string(param(a, "growth", 1))};
  if (a.count("mutants")) extra.push_back("mutants=" + to_string(param(a, "mutants", 24)));
  bool keep = param(a, "keep", 0) != 0;

  char dir[] = "/tmp/edit_bench-XXXXXX";
  if (!mkdtemp(dir)) fail("mkdtemp");
  fs::path scratch = dir, source = scratch / "src", out = scratch / "out";
  // The project's folders that the check reads: every folder but the build's
  // and the repository's, and contest.txt.
  fs::path project = PKG_SOURCE_DIR;
  fs::create_directory(source);
  for (auto& e : fs::directory_iterator(project)) {
    string name = e.path().filename().string();
    if (name == "build" || name == ".git") continue;
    fs::copy(e.path(), source / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }

  printf("%-14s %10s %10s %10s %8s  %s\n", "case", "rerun", "fresh", "ratio", "peak", "bytes against fresh");
  Run first = check(source, out, false, extra);
  printf("%-14s %10s %8.1f s %10s %5ld MB  %s\n", "fresh", "", first.seconds, "", first.peak_kb / 1024, "");
  fflush(stdout);

  struct Edit {
    const char* name;
    fs::path file;
    string from, to;
  };
  vector<Edit> edits = {
      {"nothing", {}, "", ""},
      {"day changed", source / "day/package.txt", "test random_medium ",
       "test random_medium \"one test case of 210 moments\": t=1 n=210 k=1000 max_a=5000 equal=5"},
      {"anno added", source / "anno/package.txt", "test both_ad ",
       "test both_ad \"two AD years\": max_year=100000 bc=0\n"
       "test added \"two years up to 500\": max_year=500 bc=50"},
      {"anno removed", source / "anno/package.txt", "test random_2 ", ""},
  };
  bool same = true;
  for (size_t i = 0; i < edits.size(); ++i) {
    const Edit& e = edits[i];
    if (!e.file.empty()) edit_line(e.file, e.from, e.to);
    Run rerun = check(source, out, false, extra);
    fs::path base = scratch / ("fresh" + to_string(i));
    Run fresh = check(source, base, true, extra);
    string bytes = compare(out, base);
    same = same && bytes == "same";
    printf("%-14s %8.1f s %8.1f s %10.3f %5ld MB  %s\n", e.name, rerun.seconds, fresh.seconds,
           rerun.seconds / fresh.seconds, rerun.peak_kb / 1024, bytes.c_str());
    fflush(stdout);
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  if (keep)
    printf("scratch folder: %s\n", dir);
  else
    fs::remove_all(scratch);
  return same ? 0 : 1;
}
