// package_check: the problem setter's check of the whole package.
//
// For every problem it runs every program on the bundled examples
// (<problem>/examples/NAME.in with NAME.ans, or NAME.<program>.ans where a
// program is expected to print something else) and on a seeded series of
// generated tests, each run under a time limit, and prints one table per
// problem. Roles come from the program names: references must agree with the
// problem's reference on every test, slow programs on every test they finish,
// and every wrong variant must differ on some test; for each wrong variant the
// smallest differing input found is printed. A size series for the day and
// first programs shows time per size, the fitted growth exponent and a
// proposed time limit. Every generator is run twice per argument list and must
// print the same bytes. Exit status 1 when any role is broken, naming it.
//
// Arguments (key=value): seed=1 (first generator seed), tests=60 (generated
// tests per problem), quick=0 (1: a short run for the test suite), limit=5
// (seconds per run), growth=1 (0 skips the size series).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "args.hpp"
#include "process.hpp"

using namespace std;
namespace fs = std::filesystem;

struct Prog {
  string name, role;  // role: reference, slow, wrong, search, base, generator
};

// A size parameter of a generator that the counterexample search may lower.
struct Size {
  string key;
  uint64_t min;
};

struct Problem {
  string name;
  vector<Prog> progs;
  string reference;               // every program is compared with it; "" = none
  string gen;                     // generator of the random series
  vector<vector<string>> shapes;  // argument lists of the series, used in turn
  vector<Size> sizes;             // parameters the shrinker lowers
};

string role_of(const string& name) {
  if (name.find("_wa") != string::npos) return "wrong";
  if (name.find("_tl") != string::npos || name == "first_slower") return "slow";
  if (name == "letters_erase") return "base";
  if (name == "kaleidoscopic_bt") return "search";
  if (name == "cleanup_maker") return "generator";
  return "reference";
}

vector<Problem> problems() {
  auto progs = [](vector<string> names) {
    vector<Prog> v;
    for (auto& n : names) v.push_back({n, role_of(n)});
    return v;
  };
  return {
      {"day",
       progs({"day_ranges", "day_borders", "day_tl2", "day_tl"}),
       "day_ranges",
       "day_gen",
       {{"t=3", "n=8", "k=12", "max_a=40", "equal=20"},
        {"t=2", "n=30", "k=7", "max_a=60", "equal=40", "residues=2"},
        {"t=4", "n=5", "k=1", "max_a=10"},
        {"t=1", "n=200", "k=1000", "max_a=5000", "equal=5"}},
       {{"t", 1}, {"n", 1}, {"k", 1}, {"max_a", 0}}},
      {"letters",
       progs({"letters_stamps", "letters_erase", "letters_wa2", "letters_wa3"}),
       "letters_stamps",
       "letters_gen",
       {{"h=8", "w=8", "letters=3"},
        {"h=12", "w=12", "letters=10"},
        {"h=6", "w=7", "letters=2", "q=20"},
        {"h=20", "w=20", "letters=30", "overlap=1"}},
       {{"h", 5}, {"w", 3}, {"letters", 1}}},
      {"first",
       progs({"first_main", "first_slower", "first_tl_nextperm"}),
       "first_main",
       "first_gen",
       {{"n=3", "m=3", "k=5"},
        {"n=2", "m=5", "k=8", "zero=20"},
        {"n=4", "m=4", "k=6", "max_a=5"},
        {"n=1", "m=6", "k=10", "zero=0"}},
       {{"n", 1}, {"m", 1}, {"k", 0}, {"max_a", 1}}},
      {"journey",
       progs({"journey_main"}),
       "journey_main",
       "journey_gen",
       {{"n=5"}, {"n=30", "max_v=100", "max_a=50", "max_b=50"}, {"n=1"}},
       {{"n", 1}}},
      {"cleanup", progs({"cleanup_maker"}), "", "", {}, {}},
      {"kaleidoscopic",
       progs({"kaleidoscopic_bt"}),
       "kaleidoscopic_bt",
       "kaleidoscopic_gen",
       {{"n=6", "m=8"}, {"n=10", "m=20", "max_w=100"}, {"n=14", "layers=3"}},
       {{"n", 1}, {"m", 0}}},
      {"anno", progs({"anno_main"}), "anno_main", "anno_gen", {{}, {"max_year=5", "bc=50"}}, {}},
      {"quarn",
       progs({"quarn_wa1", "quarn_wa2", "quarn_wa3", "quarn_wa4"}),
       "",
       "quarn_gen",
       {{"max_n=30", "max_a=10", "max_b=10"},
        {"max_n=200", "max_a=30", "max_b=8"},
        {"max_n=1000", "max_a=50", "max_b=50", "neg=0"}},
       {{"max_n", 0}, {"max_a", 2}, {"max_b", 2}}},
  };
}

// ---------------------------------------------------------------- running

struct Settings {
  uint64_t seed = 1, tests = 60;
  bool quick = false, growth = true;
  double limit = 5;
};
Settings cfg;
vector<string> broken;  // one line per broken role or failed check

bool exists(const string& prog) { return fs::exists(pkg::bin(prog)); }

struct Test {
  string name;                   // how a setter finds it again: example file or generator call
  string input;                  // stdin
  vector<string> args;           // arguments (cleanup_maker's examples)
  map<string, string> expected;  // per program, from the example files; "*" = every program
};

string slurp(const fs::path& p) {
  ifstream f(p, ios::binary);
  return string(istreambuf_iterator<char>(f), {});
}

string joined(const vector<string>& v) {
  string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

// Runs a generator twice on the same arguments; a failure or a difference in
// bytes is recorded as broken. Returns the first run.
pkg::Result generate(const string& gen, const vector<string>& args) {
  pkg::Result first = pkg::run(pkg::bin(gen), "", {.args = args, .timeout = 60});
  pkg::Result again = pkg::run(pkg::bin(gen), "", {.args = args, .timeout = 60});
  if (first.status != 0 || first.timed_out)
    broken.push_back(gen + " (generator) failed on " + joined(args) + ": " + first.err);
  else if (first.out != again.out)
    broken.push_back(gen + " (generator) printed different bytes for the same arguments " +
                     joined(args));
  return first;
}

vector<string> with_seed(vector<string> args, uint64_t seed) {
  args.insert(args.begin(), "seed=" + to_string(seed));
  return args;
}

vector<Test> examples(const Problem& pb) {
  vector<Test> tests;
  fs::path dir = fs::path(PKG_SOURCE_DIR) / pb.name / "examples";
  if (!fs::is_directory(dir)) return tests;
  vector<fs::path> files(fs::directory_iterator(dir), {});
  sort(files.begin(), files.end());
  for (auto& f : files) {
    string ext = f.extension().string();
    if (ext != ".in" && ext != ".args") continue;
    Test t;
    t.name = "examples/" + f.filename().string();
    string stem = f.stem().string();
    if (ext == ".in") {
      t.input = slurp(f);
    } else {
      istringstream lines(slurp(f));
      for (string a; getline(lines, a);)
        if (!a.empty()) t.args.push_back(a);
    }
    if (fs::exists(dir / (stem + ".ans"))) t.expected["*"] = slurp(dir / (stem + ".ans"));
    for (auto& p : pb.progs)
      if (fs::exists(dir / (stem + "." + p.name + ".ans")))
        t.expected[p.name] = slurp(dir / (stem + "." + p.name + ".ans"));
    tests.push_back(t);
  }
  return tests;
}

vector<Test> generated(const Problem& pb) {
  vector<Test> tests;
  if (pb.gen.empty() || !exists(pb.gen)) return tests;
  for (uint64_t i = 0; i < cfg.tests; ++i) {
    auto args = with_seed(pb.shapes[i % pb.shapes.size()], cfg.seed + i);
    pkg::Result g = generate(pb.gen, args);
    if (g.status != 0) break;
    tests.push_back({pb.gen + " " + joined(args), g.out, {}, {}});
  }
  return tests;
}

// cleanup_maker's own series: every argument list is run twice by generate()
// and the check's own run must print those bytes again, in the layout of a test.
vector<Test> cleanup_series() {
  vector<Test> tests;
  const vector<vector<string>> shapes = {
      {"max_k=100", "max_n=50", "max_len=8", "max_c=4"},
      {"k=5", "max_n=20", "type=same_pref", "max_c=3"},
      {"max_k=9", "max_n=300", "max_len=3", "max_c=2"},
  };
  if (!exists("cleanup_maker")) return tests;
  for (uint64_t i = 0; i < cfg.tests / 4 + 1; ++i) {
    auto args = with_seed(shapes[i % shapes.size()], cfg.seed + i);
    tests.push_back(
        {"cleanup_maker " + joined(args), "", args, {{"*", generate("cleanup_maker", args).out}}});
  }
  return tests;
}

// A well-formed cleanup test: "size k", then size distinct words, CRLF lines.
bool cleanup_ok(const string& out) {
  vector<string> lines;
  size_t at = 0;
  while (at < out.size()) {
    size_t e = out.find("\r\n", at);
    if (e == string::npos) return false;
    lines.push_back(out.substr(at, e - at));
    at = e + 2;
  }
  if (lines.empty()) return false;
  unsigned long long size = 0, k = 0;
  if (sscanf(lines[0].c_str(), "%llu %llu", &size, &k) != 2 || size + 1 != lines.size())
    return false;
  vector<string> words(lines.begin() + 1, lines.end());
  sort(words.begin(), words.end());
  return adjacent_find(words.begin(), words.end()) == words.end();
}

// ---------------------------------------------------------------- verdicts

struct Row {
  int run = 0, agree = 0, cut = 0;
  string first_diff;
  double max_time = 0;
  long max_kb = 0;
  bool differs = false;  // differs from the reference where that is allowed
  int wrong_output = 0;  // tests on which it prints what it must not
  string first_wrong;
};

string mb(long kb) {
  char b[32];
  snprintf(b, sizeof b, "%.1f MB", static_cast<double>(kb) / 1024);
  return b;
}

string secs(double s) {
  char b[32];
  snprintf(b, sizeof b, "%.2f s", s);
  return b;
}

void print_table(const Problem& pb, const map<string, Row>& rows) {
  printf("\n== %s ==\n", pb.name.c_str());
  printf("%-18s %-10s %6s %6s %6s  %-10s %-10s %s\n", "program", "role", "tests", "agree", "cut",
         "max time", "max mem", "first differing test");
  for (auto& p : pb.progs) {
    if (!rows.count(p.name)) {
      printf("%-18s %-10s  (not built)\n", p.name.c_str(), p.role.c_str());
      continue;
    }
    const Row& r = rows.at(p.name);
    printf("%-18s %-10s %6d %6d %6d  %-10s %-10s %s\n", p.name.c_str(), p.role.c_str(), r.run,
           r.agree, r.cut, secs(r.max_time).c_str(), mb(r.max_kb).c_str(),
           r.first_diff.empty() ? "-" : r.first_diff.c_str());
  }
}

string shown(const string& s) {
  string r = s.size() > 400 ? s.substr(0, 400) + "..." : s;
  return r.empty() ? "(empty)\n" : (r.back() == '\n' ? r : r + "\n");
}

// Differs: program output against what it is compared with on this input.
using Judge = function<bool(const string& input, const string& prog, string& mine, string& theirs)>;

// Lowers the generator's size parameters while the program still differs;
// prints the smallest differing input found, with its generator call and both
// outputs. Returns whether any differing input was found.
bool counterexample(const Problem& pb, const string& prog, const Judge& differs) {
  vector<string> best_args;
  string best_input, mine, theirs;
  auto attempt = [&](const vector<string>& shape, int seeds) {
    for (int s = 0; s < seeds; ++s) {
      auto args = with_seed(shape, cfg.seed + 1000 + static_cast<uint64_t>(s));
      pkg::Result g = generate(pb.gen, args);
      if (g.status != 0) return false;
      string m, t;
      if (differs(g.out, prog, m, t)) {
        if (best_input.empty() || g.out.size() < best_input.size())
          best_args = args, best_input = g.out, mine = m, theirs = t;
        return true;
      }
    }
    return false;
  };
  int seeds = cfg.quick ? 6 : 30;
  vector<vector<string>> found;
  for (auto& shape : pb.shapes)
    if (attempt(shape, seeds)) found.push_back(shape);
  if (found.empty()) {
    printf("  %s: no differing generated input found\n", prog.c_str());
    return false;
  }
  // Shrink every size parameter of each differing shape in turn, as far as it
  // still differs: to its minimum, to half, or by one.
  if (cfg.quick) found.resize(1);  // a short run shrinks one shape only
  for (auto shape : found) {
    for (bool progress = true; progress;) {
      progress = false;
      for (auto& size : pb.sizes) {
        for (auto& arg : shape) {
          if (arg.rfind(size.key + "=", 0) != 0) continue;
          uint64_t v = stoull(arg.substr(size.key.size() + 1));
          for (uint64_t cand : {size.min, v / 2, v - 1}) {
            if (cand >= v || cand < size.min) continue;
            string old = arg;
            arg = size.key + "=" + to_string(cand);
            if (attempt(shape, seeds)) {
              progress = true;
              break;
            }
            arg = old;
          }
        }
      }
    }
  }
  printf("  %s: smallest differing input (%s):\n%s  %s prints:\n%s  expected:\n%s", prog.c_str(),
         joined(best_args).c_str(), shown(best_input).c_str(), prog.c_str(), shown(mine).c_str(),
         shown(theirs).c_str());
  return true;
}

pkg::Result run_on(const string& prog, const Test& t, double limit) {
  return pkg::run(pkg::bin(prog), t.input, {.args = t.args, .timeout = limit});
}

void check_problem(const Problem& pb) {
  vector<Test> tests = examples(pb);
  vector<Test> gen = pb.name == "cleanup" ? cleanup_series() : generated(pb);
  size_t example_count = tests.size();
  tests.insert(tests.end(), gen.begin(), gen.end());

  map<string, Row> rows;
  // outputs[test][program]; a missing entry = cut off or failed
  vector<map<string, string>> outputs(tests.size());
  for (auto& p : pb.progs) {
    if (!exists(p.name)) {
      broken.push_back(p.name + " (" + p.role + ") is not built");
      continue;
    }
    Row& row = rows[p.name];
    for (size_t i = 0; i < tests.size(); ++i) {
      pkg::Result r = run_on(p.name, tests[i], cfg.limit);
      row.max_time = max(row.max_time, r.cpu_seconds);
      row.max_kb = max(row.max_kb, r.max_rss_kb);
      if (r.timed_out) {
        ++row.cut;
        if (p.role != "slow")
          broken.push_back(p.name + " (" + p.role + ") cut off on " + tests[i].name);
        continue;
      }
      ++row.run;
      if (r.status == 0 && r.signal == 0)
        outputs[i][p.name] = r.out;
      else if (p.role != "wrong")
        broken.push_back(p.name + " (" + p.role + ") failed on " + tests[i].name + ": " +
                         (r.err.empty() ? "status " + to_string(r.status) : r.err.substr(0, 200)));
    }
  }

  // What a program's output on test i is compared with. `own` tells that the
  // expectation is the program's own (an example's NAME.<program>.ans), which
  // every program, wrong variants included, must meet.
  auto expected = [&](size_t i, const string& prog, string& want, bool& own) {
    const Test& t = tests[i];
    own = t.expected.count(prog);
    if (own) return want = t.expected.at(prog), true;
    if (t.expected.count("*")) return want = t.expected.at("*"), true;
    if (i < example_count) return false;
    if (!pb.reference.empty() && prog != pb.reference && outputs[i].count(pb.reference))
      return want = outputs[i].at(pb.reference), true;
    return false;
  };

  for (auto& p : pb.progs) {
    if (!rows.count(p.name)) continue;
    Row& row = rows[p.name];
    for (size_t i = 0; i < tests.size(); ++i) {
      if (!outputs[i].count(p.name)) continue;  // cut off or failed: reported above
      const string& out = outputs[i].at(p.name);
      string want;
      bool own = false, ok = true;  // nothing to compare with: a clean run is all that is asked
      if (expected(i, p.name, want, own)) ok = out == want;
      if (pb.name == "cleanup" && i >= example_count) ok = ok && cleanup_ok(out);
      if (ok) {
        ++row.agree;
        continue;
      }
      if (row.first_diff.empty()) row.first_diff = tests[i].name;
      if (own || (p.role != "wrong" && p.role != "base")) {
        if (!row.wrong_output++) row.first_wrong = tests[i].name;
      } else {
        row.differs = true;
      }
    }
    if (row.wrong_output)
      broken.push_back(p.name + " (" + p.role + ") prints something else than expected on " +
                       to_string(row.wrong_output) + " test(s), first " + row.first_wrong);
  }
  print_table(pb, rows);

  // Quarn has no reference: show where the variants disagree with each other.
  if (pb.reference.empty() && pb.progs.size() > 1) {
    printf("  disagreements (generated tests on which the two print different pairs):\n  %-10s",
           "");
    for (auto& q : pb.progs) printf(" %10s", q.name.c_str());
    printf("\n");
    for (auto& p : pb.progs) {
      printf("  %-10s", p.name.c_str());
      int total = 0;
      for (auto& q : pb.progs) {
        int d = 0;
        for (size_t i = example_count; i < tests.size(); ++i)
          if (outputs[i].count(p.name) && outputs[i].count(q.name) &&
              outputs[i].at(p.name) != outputs[i].at(q.name))
            ++d;
        total += d;
        printf(" %10d", d);
      }
      printf("\n");
      if (total) rows[p.name].differs = true;
    }
  }

  // Smallest counterexample per wrong variant.
  bool any_wrong = false;
  for (auto& p : pb.progs) any_wrong |= p.role == "wrong";
  if (!any_wrong) return;
  printf("  counterexamples:\n");
  for (auto& p : pb.progs) {
    if (p.role != "wrong" || !rows.count(p.name)) continue;
    Judge differs = [&](const string& input, const string& prog, string& mine, string& theirs) {
      pkg::Result r = pkg::run(pkg::bin(prog), input, {.timeout = cfg.limit});
      mine = r.out;
      if (!pb.reference.empty()) {
        theirs = pkg::run(pkg::bin(pb.reference), input, {.timeout = cfg.limit}).out;
        return mine != theirs;
      }
      for (auto& q : pb.progs) {
        if (q.name == prog) continue;
        string other = pkg::run(pkg::bin(q.name), input, {.timeout = cfg.limit}).out;
        if (other != mine) return theirs = q.name + ": " + other, true;
      }
      return false;
    };
    bool found = !pb.gen.empty() && exists(pb.gen) && counterexample(pb, p.name, differs);
    // A wrong variant must differ from the reference (quarn: from another
    // variant) on some test of the series or in the counterexample search.
    if (!found && !rows[p.name].differs)
      broken.push_back(p.name + " (wrong) agrees with " +
                       (pb.reference.empty() ? "every other variant" : pb.reference) +
                       " on every test");
  }
}

// ---------------------------------------------------------------- growth

struct Series {
  string problem, gen, key;                 // generator and the size parameter that doubles
  function<vector<string>(uint64_t)> args;  // the generator's arguments for one size
  vector<uint64_t> sizes;
  vector<string> refs, slow;
};

void growth() {
  vector<Series> all = {
      {"day",
       "day_gen",
       "n",
       [](uint64_t n) {
         return vector<string>{"t=1", "equal=0", "n=" + to_string(n), "k=" + to_string(n),
                               "max_a=" + to_string(n * 100)};
       },
       {},
       {"day_ranges", "day_borders"},
       {"day_tl2", "day_tl"}},
      {"first",
       "first_gen",
       "m",
       [](uint64_t m) {
         return vector<string>{"n=20", "k=2000", "zero=0", "max_a=3", "m=" + to_string(m)};
       },
       {},
       {"first_main"},
       {"first_slower", "first_tl_nextperm"}},
  };
  for (uint64_t s = 1000; s <= (cfg.quick ? 4000u : 512000u); s *= 2) all[0].sizes.push_back(s);
  for (uint64_t s = 2; s <= (cfg.quick ? 8u : 64u); s *= 2) all[1].sizes.push_back(s);

  for (auto& se : all) {
    if (!exists(se.gen)) continue;
    double growth_limit = cfg.quick ? 2 : 10;
    printf(
        "\n== growth: %s (%s doubling; CPU seconds per run; cut = over the %.0f s cut-off, - = not "
        "run after it) ==\n",
        se.problem.c_str(), se.key.c_str(), growth_limit);
    vector<string> progs = se.refs;
    progs.insert(progs.end(), se.slow.begin(), se.slow.end());
    printf("%-18s", se.key.c_str());
    for (auto s : se.sizes) printf(" %9llu", static_cast<unsigned long long>(s));
    printf("  exponent\n");
    map<string, vector<double>> times;
    map<uint64_t, pkg::Result> inputs;  // generated once per size, on first use
    for (auto& prog : progs) {
      if (!exists(prog)) continue;
      printf("%-18s", prog.c_str());
      bool cut = false;
      vector<double> xs, ys;
      for (auto s : se.sizes) {
        double t = -1;
        bool cut_here = false;
        if (!cut) {
          if (!inputs.count(s)) inputs[s] = generate(se.gen, with_seed(se.args(s), cfg.seed));
          const pkg::Result& g = inputs[s];
          if (g.status != 0) break;
          pkg::Result r = pkg::run(pkg::bin(prog), g.out, {.timeout = growth_limit});
          if (r.timed_out)
            cut = cut_here = true;
          else
            t = r.cpu_seconds;
        }
        times[prog].push_back(t);
        if (t >= 0)
          printf(" %9.3f", t);
        else
          printf(" %9s", cut_here ? "cut" : "-");
        fflush(stdout);
        if (t >= 0.02) xs.push_back(log2(static_cast<double>(s))), ys.push_back(log2(t));
      }
      // Least-squares slope of log time against log size over the runs long
      // enough to measure: time grows as size^exponent.
      if (xs.size() >= 2) {
        double mx = 0, my = 0;
        for (size_t i = 0; i < xs.size(); ++i) mx += xs[i], my += ys[i];
        mx /= static_cast<double>(xs.size()), my /= static_cast<double>(xs.size());
        double num = 0, den = 0;
        for (size_t i = 0; i < xs.size(); ++i)
          num += (xs[i] - mx) * (ys[i] - my), den += (xs[i] - mx) * (xs[i] - mx);
        printf("  %.2f\n", num / den);
      } else {
        printf("  -\n");
      }
    }
    // Proposed limit: the slowest reference on the largest size, times 2,
    // rounded up to 0.1 s.
    double slowest = 0;
    for (auto& r : se.refs)
      if (!times[r].empty()) slowest = max(slowest, times[r].back());
    double limit = ceil(max(slowest * 2, 0.1) * 10 - 1e-9) / 10;
    printf("proposed time limit: %.1f s\n", limit);
    for (auto& prog : se.slow) {
      auto& t = times[prog];
      string at = "never in this series";
      for (size_t i = 0; i < t.size(); ++i)
        if (t[i] < 0 || t[i] > 1.5 * limit) {
          at = se.key + " = " + to_string(se.sizes[i]) + (t[i] < 0 ? " (cut off)" : "");
          break;
        }
      printf("%s exceeds 1.5 x limit first at %s\n", prog.c_str(), at.c_str());
    }
  }
}

int main(int argc, char* argv[]) {
  ArgMap args = read_args(argc, argv);
  cfg.seed = param(args, "seed", 1);
  cfg.quick = param(args, "quick", 0) != 0;
  cfg.tests = param(args, "tests", cfg.quick ? 12 : 60);
  cfg.limit = static_cast<double>(param(args, "limit", 5));
  cfg.growth = param(args, "growth", 1) != 0;

  for (auto& pb : problems()) {
    auto start = chrono::steady_clock::now();
    check_problem(pb);
    printf("  (%s checked in %.1f s)\n", pb.name.c_str(),
           chrono::duration<double>(chrono::steady_clock::now() - start).count());
    fflush(stdout);
  }
  if (cfg.growth) growth();

  printf("\n");
  if (broken.empty()) {
    printf("package check: every role holds\n");
    return 0;
  }
  for (auto& b : broken) printf("BROKEN: %s\n", b.c_str());
  return 1;
}
