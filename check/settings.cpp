// The command line of package_check: its keys, their checks and defaults,
// and the help text that lists them.

#include <algorithm>
#include <fstream>
#include <set>

#include "contest.hpp"
#include "problems.hpp"
#include "settings.hpp"
#include "verdict.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

const char* usage =
    "usage: package_check [quick=0|1] [growth=0|1] [out=<folder>] [only=<problem>[,<problem>...]] [jobs=<n>] "
    "[mutants=<n>] [source=<folder>] [fresh=0|1] | package_check judge=<package folder or zip> submission=<file or folder>... "
    "[expect=<verdict>] [all=0|1] [jobs=<n>]";

// Every problem folder of the project `source` (problems.hpp), in the
// contest's order, then the folders contest.txt does not list, by name. A
// contest.txt that does not read orders nothing: its fault is the contest's.
vector<string> all_problems(const fs::path& source) {
  vector<string> folders = problem_folders(source), v;
  try {
    for (auto& e : read_contest(source / "contest.txt").problems)
      if (find(folders.begin(), folders.end(), e.problem) != folders.end() && find(v.begin(), v.end(), e.problem) == v.end())
        v.push_back(e.problem);
  } catch (const exception&) {
  }
  for (auto& f : folders)
    if (find(v.begin(), v.end(), f) == v.end()) v.push_back(f);
  return v;
}

// What `package_check help` (or --help, -h) prints: every key, what it does
// and its default, for this build.
string help() {
  string problems;
  Settings d;
  for (auto& p : all_problems(d.source)) problems += (problems.empty() ? "" : ", ") + p;
  fs::path out = d.source / "build" / "packages", quick_out = fs::path(PKG_BUILD_DIR) / "quick-packages";
  return string("package_check: writes every problem's judge package into out= and judges it from the package alone,\n"
                "as a judge does; each fault is named in its problem's report.\n") +
         usage + "\n\n"
         "Keys, each at most once (a value may hold \"=\"):\n"
         "  quick=0|1          1: small tests, as in the test suite (default 0)\n"
         "  growth=0|1         0: no growth charts (default 1)\n"
         "  out=<folder>       where the packages go (default: the source folder's build/packages, " + out.string() +
         ";\n"
         "                     with quick=1 " + quick_out.string() + ");\n"
         "                     refused when it is the project, a source folder, a file, or a folder with files\n"
         "                     the check did not write; locked while a run writes it\n"
         "  only=<p>[,<p>...]  these problems only (default: every problem: " + problems + ")\n"
         "  jobs=<n>           programs run at once (default: the number of cores, " + to_string(d.jobs) + " here); the runs\n"
         "                     whose time decides a verdict or the limit run alone anyway\n"
         "  mutants=<n>        one-token mutants judged per accepted program, 0 for none (default 24; with quick=1 2);\n"
         "                     their table is in the report only\n"
         "  source=<folder>    the project folder to read the problems from (default " + d.source.string() + ");\n"
         "                     every folder of it holding a package.txt is a problem\n"
         "  fresh=0|1          1: every result made again, none taken from what earlier runs kept in\n"
         "                     <out>/.kept (default 0: a compile, test, run or step whose inputs are the same\n"
         "                     bytes is taken from there; a timing only when measured on this machine the same way)\n"
         "  judge=<package folder or zip> submission=<file or folder>... [expect=<verdict>]\n"
         "                     judge submissions against a built package instead of writing packages; judge=\n"
         "                     and submission= go together, and of the other keys only jobs= and all= go with them;\n"
         "                     expect= is " + verdict_names(", ", " or ") + " (default: the judge folder the\n"
         "                     submission sits in, else " + text(Verdict::AC) + ")\n"
         "  all=0              judge=: 1 runs every test; 0 stops at a submission's first failing test, as a judge does\n"
         "\n"
         "  help, --help, -h   prints this, status 0, and writes nothing\n"
         "\n"
         "While it runs, a line per problem shows its phase and the steps done of its total on stderr: redrawn\n"
         "in place on a terminal, else one line per finished phase. The phases, in order:\n"
         "  build      every program compiled from the package's own sources, with each judge's line\n"
         "  tests      every test made (generator, validator), its answer from the reference, the limits' coverage\n"
         "  screening  every program run on every test, many at once, under a generous cut-off; the growth charts\n"
         "  mutation   one-token mutants of the accepted programs judged on the tests (the report's strength table)\n"
         "  settle     alone, one problem after another: each accepted program's two slowest runs five times (the\n"
         "             least CPU time derives the limit), then every run whose verdict its time decides, once more\n"
         "  writing    the packages, their 2025-09 versions, the reports and the contest folder\n"
         "\n"
         "To iterate on one problem: only=<problem> mutants=0 growth=0 (no package byte depends on the last\n"
         "two; with only= no contest folder is written); what did not change is taken from <out>/.kept. Through\n"
         "CMake the same keys go in PKG_CHECK_ARGS: cmake --preset release -DPKG_CHECK_ARGS=\"only=day mutants=0\"\n"
         "&& cmake --build --preset check; cmake --workflow --preset edit is the check with mutants=0 growth=0.\n\n"
         "Exit status: 0 when everything holds, 1 when anything does not, 2 for a usage error (then nothing is\n"
         "written).\n";
}

// The settings from the command line, or a one-line reason it is not valid.
string parse(int argc, char* argv[], Settings& cfg) {
  set<string> seen;
  string only;
  for (int i = 1; i < argc; ++i) {
    string a = argv[i];
    size_t eq = a.find('=');
    if (eq == string::npos) return "\"" + a + "\" is not key=value";
    string key = a.substr(0, eq), value = a.substr(eq + 1);
    if (key != "submission" && !seen.insert(key).second) return key + " is given twice";
    if (key == "quick" || key == "growth" || key == "fresh" || key == "all") {
      if (value != "0" && value != "1") return key + " is 0 or 1, not \"" + value + "\"";
      (key == "quick" ? cfg.quick : key == "growth" ? cfg.growth : key == "fresh" ? cfg.fresh : cfg.all) = value == "1";
    } else if (key == "out") {
      if (value.empty()) return "out= names no folder";
      cfg.out = value;
    } else if (key == "jobs") {
      if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != string::npos || stoi(value) < 1)
        return "jobs is a number of programs to run at once, 1 or more, not \"" + value + "\"";
      cfg.jobs = stoi(value);
    } else if (key == "mutants") {
      if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != string::npos)
        return "mutants is a number of mutants per accepted program, 0 for none, not \"" + value + "\"";
      cfg.mutants = stoi(value);
    } else if (key == "judge") {
      if (!fs::exists(value)) return "judge=" + value + ": no such package folder or zip";
      cfg.judge = value;
    } else if (key == "submission") {
      if (!fs::exists(value)) return "submission=" + value + ": no such file or folder";
      cfg.submissions.push_back(value);
    } else if (key == "expect") {
      if (!verdict_named(value))
        return "expect is one of " + verdict_names() + ", not \"" + value + "\"";
      cfg.expect = value;
    } else if (key == "source") {
      if (!fs::is_directory(value)) return "source=" + value + " is not a folder";
      cfg.source = fs::absolute(value);
    } else if (key == "only") {
      only = value;  // checked once source= is known
    } else {
      return "unknown key \"" + key + "\"";
    }
  }
  if (seen.count("only")) {
    vector<string> problems = all_problems(cfg.source);
    for (size_t j = 0; j <= only.size();) {
      size_t comma = min(only.find(',', j), only.size());
      string p = only.substr(j, comma - j);
      if (find(problems.begin(), problems.end(), p) == problems.end()) {
        string known;
        for (auto& q : problems) known += (known.empty() ? "" : ", ") + q;
        return "only=" + only + ": \"" + p + "\" is not a problem (" + known + ")";
      }
      cfg.only.push_back(p);
      j = comma + 1;
    }
  }
  if (!cfg.judge.empty() || !cfg.submissions.empty() || !cfg.expect.empty() || seen.count("all")) {
    if (cfg.judge.empty() || cfg.submissions.empty()) return "judge= and submission= go together";
    for (auto& k : seen)
      if (k != "judge" && k != "submission" && k != "expect" && k != "jobs" && k != "all")
        return k + "= does not go with judge=";
    return "";
  }
  if (cfg.out.empty())
    cfg.out = cfg.quick ? fs::path(PKG_BUILD_DIR) / "quick-packages" : cfg.source / "build" / "packages";
  cfg.out = fs::weakly_canonical(fs::absolute(cfg.out));
  return "";
}

// The programs each problem folder's CMake list builds.
map<string, vector<string>> built_programs() {
  map<string, vector<string>> m;
  ifstream in(PKG_PROGRAM_LIST);
  for (string problem, program; in >> problem >> program;) m[problem].push_back(program);
  return m;
}
}  // namespace pkg
