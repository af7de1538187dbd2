// Step 6, report only: how strong the tests are against one-token mutants of
// the accepted programs, and the probes that tell a survivor apart.

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "making.hpp"
#include "files.hpp"
#include "format2025.hpp"
#include "language.hpp"
#include "mutation.hpp"
#include "package.hpp"
#include "policy.hpp"
#include "probes.hpp"
#include "kept_results.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

// The mutation step's probes (probes.hpp): the declared shapes and the draws
// over the generator's options, kept when the generator takes the call and
// the validator the input, smallest first, each with the reference's answer
// in files for the checker.
namespace {
struct Probe {
  string call;
  TestCase test;
  string out;  // the reference's output
};
}  // namespace

// What decides a deep run's probes, and so every main job's: the sources of
// the programs that make and check them (not their binaries, which hold the
// folder they were built in), the compilers, and the deep run's calls
// (quick=1 draws fewer, so its verdicts are its own); 16 hex digits.
static string probes_id(Making& b) {
  const Problem& pb = b.pb;
  vector<string> id = {b.cfg.quick ? "quick" : "full", compilers()};
  for (const string& p : {pb.generator, pb.validator, pb.reference}) {
    id.push_back(p);
    if (fs::path src = source_of(pb, p); !src.empty())
      for (auto& f : language_of(src)->includes ? closure(src, b.cfg.source, pb.name) : vector<fs::path>{src})
        id.push_back(fs::relative(f, b.cfg.source).string() + " " + kept::hash_of_file(f));
  }
  for (auto& call : probe_calls(pb, 60, deep_draws)) id.push_back(kept::pack(call));
  return kept::hash_of(kept::pack(id)).substr(0, 16);
}

// The deep verdicts this run takes: <out>/.deep/<problem>.txt, and the
// problem folder's deep.txt where a setter keeps a deep run's file.
static DeepVerdicts deep_verdicts(const Making& b) {
  DeepVerdicts v = read_deep(b.pb.dir / "deep.txt");
  for (auto& [key, verdict] : read_deep(b.cfg.out / ".deep" / (b.pb.name + ".txt"))) v[key] = verdict;
  return v;
}

static vector<Probe> probes(Making& b, int seeds, int draws) {
  const Problem& pb = b.pb;
  vector<vector<string>> calls = probe_calls(pb, seeds, draws);
  vector<Probe> all(calls.size());
  vector<string> inputs(calls.size());
  b.pool.each(all.size(), [&](size_t i) {
    Faults skipped;  // a draw the generator refuses is no probe: its options forbid it
    string input = run_generator(b.pool, b.store, b.built(pb.generator).path, calls[i], skipped);
    if (input.empty() || (b.has(pb.validator) && validate(b.pool, b.store, b.built(pb.validator).path, input).kind != Validity::valid)) return;
    Result ref = b.run_program(pb.reference, input, 20);
    if (ref.status != 0 || ref.signal != 0 || ref.timed_out) return;
    fs::path base = b.work / "probes" / to_string(i);
    write_file(base.string() + ".in", input);
    write_file(base.string() + ".ans", answer_file_bytes(ref.out));
    all[i] = {call_text(pb.generator, calls[i]), {"probes/" + to_string(i), "", input, "", "", answer_file_bytes(ref.out), {}, {}},
              ref.out};
    inputs[i] = input;
  });
  vector<Probe> kept;
  for (size_t i : smallest_first(inputs)) kept.push_back(all[i]);
  return kept;
}

// The mutation step's callbacks (mutation.hpp): a mutant built with the
// judge's command, judged on the package's tests, and stressed on the probes.
// A mutant's runs are kept under what it is built from, not its binary's
// bytes, and it is built only when a run is not kept: a rerun after an edit
// of the tests builds and runs a mutant only where it reaches a changed test.
static MutationCallbacks callbacks(Making& b, const vector<Probe>& small) {
  static const string cxx_language = "C++";
  double limit = b.screen_limit, cut = b.screen_cut();
  // Each mutant's build, by the binary's path: its sources, what decides
  // what they build to, and whether the binary is there yet.
  struct Mutant {
    fs::path source;
    string id, error;
    bool made = false;
    std::mutex lock;
  };
  auto mutants = make_shared<map<fs::path, shared_ptr<Mutant>>>();
  auto lock = make_shared<std::mutex>();
  auto of = [mutants, lock](const fs::path& exe) {
    lock_guard g(*lock);
    auto& m = (*mutants)[exe];
    if (!m) m = make_shared<Mutant>();
    return m;
  };
  auto make = [&b](Mutant& m, const fs::path& exe) {
    lock_guard g(m.lock);
    if (!m.made && m.error.empty()) {  // not kept: a binary is a few MB, and there are many mutants
      Pool::Slot slot(b.pool);
      Faults failed;
      compile(m.source, exe, failed);
      m.error = failed.joined();
      m.made = failed.empty();
    }
    return m.error;
  };
  // A run needs the binary of a mutant that built before.
  auto made = [make](Mutant& m, const fs::path& exe) {
    if (string e = make(m, exe); !e.empty())
      throw runtime_error("a mutant that built from the same files before does not build now: " + e);
    return string();
  };
  // A run of a mutant on a test, on its own slot, or the one kept: passes or not.
  auto passes = [&b, limit, cut, of, made](const fs::path& exe, const TestCase& t, const fs::path& files) {
    Faults ignored;  // a checker that fails on a mutant's output judges it wrong: the step is report-only
    shared_ptr<Mutant> m = of(exe);
    Runnable r;
    r.program.path = exe, r.program.language = cxx_language;
    r.id = "mutant " + m->id;
    r.make = [m, made, exe] { return made(*m, exe); };
    return verdict(measure_on(b, r, t, files, cut, false, 0, ignored), limit, cut);
  };
  MutationCallbacks calls;
  // A build that an earlier run made from the same files is known to build;
  // its binary is made when a run needs it.
  calls.compile = [&b, of, make](const fs::path& source, const fs::path& exe) {
    shared_ptr<Mutant> m = of(exe);
    m->source = source, m->id = build_id(source);
    string built = kept::pack({"mutant built", m->id});
    if (b.store.get(built) == "built") return string();
    string e = make(*m, exe);
    if (e.empty()) b.store.put(built, "built");
    return e;
  };
  calls.judge = [&b, passes](const fs::path& exe) {
    for (auto& t : b.tests) {
      Cell c = passes(exe, t, b.dir / "data" / t.name);
      if (c.verdict != Verdict::AC) return c.verdict;
    }
    return Verdict::AC;
  };
  // A probe run first as a plain run under the cut-off: the reference's very
  // bytes pass, a crash or a cut fails; any other output the judge's check
  // settles, as on a test. Whether the mutant passes a probe is kept for the
  // mutant on that probe, under this cut-off and check, on this machine
  // among as many jobs: a changed probe set runs only its new probes.
  Checker checker = checker_of(b);
  char cut_text[80];
  snprintf(cut_text, sizeof cut_text, "%.17g %.17g", cut, checker.tolerance);
  const string judged_by = kept::pack({cut_text, to_string(policy.memory_mb), kept::machine(), "among " + to_string(b.pool.jobs()),
                                       checker.exe.empty() ? "default check" : kept::hash_of_file(checker.exe)});
  calls.stress = [&b, &small, passes, cut, of, made, judged_by](const fs::path& exe) -> optional<Distinction> {
    shared_ptr<Mutant> m = of(exe);
    for (auto& p : small) {
      string key = kept::pack({"probe", m->id, judged_by, p.call, kept::hash_of(p.test.input), kept::hash_of(p.out)});
      optional<string> kept_pass = b.store.get(key);
      bool pass;
      if (kept_pass == "pass" || kept_pass == "fail") {
        pass = *kept_pass == "pass";
      } else {
        made(*m, exe);
        Result r;
        {
          Pool::Slot slot(b.pool);
          r = run(exe.string(), p.test.input, {.timeout = cut, .cpu_limit = cut, .memory_mb = policy.memory_mb});
        }
        pass = (r.status == 0 && r.signal == 0 && !r.timed_out && !r.cpu_exceeded && r.out == p.out) ||
               passes(exe, p.test, b.work / p.test.name).verdict == Verdict::AC;
        if (!stopping) b.store.put(key, pass ? "pass" : "fail");
      }
      if (!pass) return Distinction{p.test.input, p.call};
    }
    return nullopt;
  };
  return calls;
}

// The sanitizer's report in a run's standard error, on one line of
// printable ASCII without addresses, paths or process ids, or "" when there
// is none: "AddressSanitizer: heap-buffer-overflow (READ of size 8)",
// "runtime error: signed integer overflow: ...". A leak report is none: a
// contest program may end without freeing what it holds.
static string sanitizer_report(const string& err) {
  auto line_at = [&err](size_t at) { return err.substr(at, min(err.find('\n', at), at + 160) - at); };
  string line;
  if (size_t at = err.find("ERROR: AddressSanitizer: "); at != string::npos) {
    line = line_at(at + 7);
    line = line.substr(0, line.find(" on "));
    for (const char* access : {"READ of size ", "WRITE of size "})
      if (size_t a = err.find(access, at); a != string::npos) {
        string what = line_at(a);
        line += " (" + what.substr(0, what.find(" at ")) + ")";
        break;
      }
  } else if (size_t ub = err.find("runtime error: "); ub != string::npos) {
    line = line_at(ub);
  }
  for (char& c : line)
    if (c < 0x20 || c > 0x7e) c = '?';
  return line;
}

// What a problem's sanitized runs share: the lock of the options header
// they are built with, and whether a run had its shadow memory refused
// (then the others run without the memory limit at once).
namespace {
struct Sanitizing {
  std::mutex writing;
  std::atomic<bool> address_space{false};
};
}  // namespace

// The runs of `source`'s build with the sanitizers (sanitized_line, kept as
// its binary at `exe`) on the first sanitized_probes probes but those in
// `skip`: each failing probe's index and the sanitizer's report, up to the
// first when `first`. A run fails when its standard error holds a report;
// one cut off or over a limit has none. Each run is kept under what decides
// the build (its files, flags, compilers and the sanitizers' runtimes) and
// the probe; a build that fails, or a sanitized program that cannot start
// here, sets `cannot` and has no failure.
static vector<pair<size_t, string>> sanitized_failures(Making& b, Sanitizing& sanitizing, const vector<Probe>& small,
                                                       const fs::path& source, const fs::path& exe, const set<size_t>& skip, bool first,
                                                       string& cannot) {
  vector<pair<size_t, string>> failures;
  // Slower than the judge's build: four times its cut-off, and room for the
  // sanitizers' shadow memory.
  const double cut = 4 * b.screen_cut() + 1;
  const long memory = 4L * policy.memory_mb;
  const fs::path options = b.work / "sanitizer_options.hpp";
  {
    lock_guard g(sanitizing.writing);
    if (!fs::exists(options)) write_file(options, sanitizer_options(memory));
  }
  string built;
  if (Faults why; !kept_binary(b.pool, b.store, sanitized_line(options), source, exe, why, {}, built)) {
    const string first = why.joined();
    cannot = "does not build with the sanitizers: " + first.substr(0, first.find('\n'));
    return failures;
  }
  char limits[80];
  snprintf(limits, sizeof limits, "%.17g %ld %d", cut, memory, policy.output_mb);
  const string judged_by = kept::pack({"sanitized probe", kept::hash_of(built), limits, kept::machine()});
  for (size_t i = 0; i < small.size() && i < size_t(sanitized_probes); ++i) {
    if (skip.count(i)) continue;
    const Probe& p = small[i];
    string key = kept::pack({judged_by, kept::hash_of(p.test.input)});
    optional<string> report = b.store.get(key);
    if (!report || (*report != "pass" && report->rfind("fail ", 0) != 0)) {
      // Under the memory limit where a cgroup holds it; where it would be an
      // address-space limit, the sanitizers' shadow memory does not fit in
      // it, and the program runs under its runtime's bound alone.
      auto sanitized_run = [&](long memory_mb) {
        Pool::Slot slot(b.pool);
        return run(exe.string(), p.test.input,
                   {.timeout = cut + wall_slack, .cpu_limit = cut, .memory_mb = memory_mb,
                    .output_limit_bytes = static_cast<long long>(policy.output_mb) << 20});
      };
      auto unstarted = [](const Result& r) { return r.status != 0 && r.err.find("ReserveShadowMemoryRange failed") != string::npos; };
      Result r = sanitized_run(sanitizing.address_space ? 0 : memory);
      if (unstarted(r)) sanitizing.address_space = true, r = sanitized_run(0);
      // The runtime's own failure to start is no report on the program.
      if (unstarted(r)) {
        cannot = "a sanitized program does not start here (its shadow memory is refused)";
        return {};
      }
      string found = sanitizer_report(r.err);
      report = found.empty() ? "pass" : "fail " + found;
      if (!stopping) b.store.put(key, *report);
    }
    if (*report != "pass") {
      failures.push_back({i, report->substr(5)});
      if (first) break;
    }
  }
  return failures;
}

// What to mutate: each accepted C++ program's main file, then each header
// of their folders in each program that ships it (a table row each: a judge
// runs every program alone, so a header's mutant must be killed with each).
namespace {
struct Target {
  string row, file;
  fs::path sub;
};
}  // namespace

static vector<Target> targets(Making& b) {
  const Problem& pb = b.pb;
  vector<Target> targets;
  map<string, vector<string>> holders;  // header -> the accepted programs that ship it
  vector<string> headers;
  for (auto& prog : pb.in(Folder::accepted)) {
    fs::path src = source_of(pb, prog);
    // The mutator reads C++, and a program's main file as <program>.cpp.
    if (!is_cxx(src) || src.extension() != ".cpp" || !b.has(prog)) continue;
    fs::path sub = b.dir / "submissions" / name(Folder::accepted) / prog;
    if (!fs::is_directory(sub)) sub += ".cpp";
    targets.push_back({prog, prog + ".cpp", sub});
    for (auto& f : closure(src, b.cfg.source, pb.name))
      if (f.parent_path() == pb.dir && (f.extension() == ".hpp" || f.extension() == ".h")) {
        string h = f.filename().string();
        if (!holders.count(h)) headers.push_back(h);
        holders[h].push_back(prog);
      }
  }
  for (auto& h : headers)
    for (auto& prog : holders[h])
      targets.push_back({h + " in " + prog, h, b.dir / "submissions" / name(Folder::accepted) / prog});
  return targets;
}

// Step 6, report only: how strong the tests are. One-token mutants of every
// accepted C++ program's main file, and of every header that accepted
// programs ship (in each of them, a row each), built with the judge's
// command and judged on the package's tests; each survivor tried on the
// probes, smallest first, where one told apart from the reference is a fault
// the tests miss, shown with the smallest input found and the test line that
// adds it. A survivor no probe tells apart is built with the sanitizers and
// run on the smallest probes: one that fails there is unsafe, a data gap
// named with that probe. A deep run (count > 100) records the survivors it
// finds equivalent in <out>/.deep/<problem>.txt; later runs read that file and the
// problem folder's deep.txt (a copy kept with the problem), and take a
// verdict for the very mutant on the very probes it was found on.
static void strength(Making& b, int count) {
  const Problem& pb = b.pb;
  if (!b.judging || count == 0 || !b.has(pb.reference)) return;
  bool deep = count > 100;
  vector<Probe> small = probes(b, b.cfg.quick ? 3 : deep ? 60 : 20, b.cfg.quick ? 20 : deep ? deep_draws : main_draws);
  fs::path deep_file = b.cfg.out / ".deep" / (pb.name + ".txt");
  DeepVerdicts known = deep_verdicts(b), found;
  map<string, int> equivalent;
  for (auto& [key, verdict] : known)
    if (verdict.rfind("equivalent ", 0) == 0) equivalent[key] = stoi(verdict.substr(11));
  MutationCallbacks calls = callbacks(b, small);
  // The count: the mutants sampled of each row as it starts, and one more
  // step for each survivor's stress.
  size_t steps = 0;
  std::mutex counting;
  auto more = [&](size_t n) {
    lock_guard g(counting);
    b.begin("mutation", steps += n);
  };
  calls.sampled = more;
  calls.finished = [&b] { b.step("mutation"); };
  calls.stress = [&b, more, stress = calls.stress](const fs::path& exe) {
    more(1);
    optional<Distinction> d = stress(exe);
    b.step("mutation");
    return d;
  };
  Table table{"strength",
              "test strength: one-token mutants of the accepted programs and of the headers they ship, in each program, judged on the "
              "package's tests",
              {"program", "mutants", "sampled", "built", "WA", "TLE", "RTE", "told_apart", "not_told_apart",
               "equivalent", "unsafe", "probes"},
              {}, {}};
  const string probe_set = probes_id(b);
  string cannot;  // why the sanitized builds do not run, if they do not
  auto cannot_note = [&](const string& what, const string& why) {
    lock_guard g(counting);
    if (cannot.empty()) cannot = what + " " + why;
  };
  Sanitizing sanitizing;
  size_t row = 0;
  for (auto& target : targets(b)) {
    // The program itself under the sanitizers, on the same probes, once its
    // first survivor needs it: a probe it fails on tells nothing of a
    // mutant, and is a finding of its own.
    struct Original {
      std::once_flag once;
      set<size_t> skip;
      vector<string> notes;
      bool broken = false;  // the sanitizers do not run on it: its mutants are not judged with them
    };
    auto original = make_shared<Original>();
    fs::path original_exe = b.work / "sanitized" / to_string(row++);
    calls.sanitize = [&b, &sanitizing, &small, original, original_exe, cannot_note, target](const fs::path& source,
                                                                               const fs::path& exe) -> optional<Distinction> {
      string why;
      std::call_once(original->once, [&] {
        fs::create_directories(original_exe.parent_path());
        for (auto& [i, report] : sanitized_failures(b, sanitizing, small, target.sub, original_exe, {}, false, why)) {
          original->skip.insert(i);
          original->notes.push_back(target.row + " itself fails under the sanitizers on probe " + small[i].call + ": " + report);
        }
        if (!why.empty()) cannot_note(target.row, why), original->broken = true;
      });
      if (original->broken) return nullopt;
      fs::path sanitized = exe;
      sanitized += ".sanitized";
      auto f = sanitized_failures(b, sanitizing, small, source, sanitized, original->skip, true, why);
      if (!why.empty()) cannot_note("a mutant of " + target.row, why);
      if (f.empty()) return nullopt;
      const Probe& p = small[f[0].first];
      return Distinction{p.test.input, p.call + " (" + to_string(p.test.input.size()) + " bytes): " + f[0].second};
    };
    MutationOptions o{target.sub, target.file, 1, static_cast<size_t>(count), b.pool.jobs(), b.work / "mutants" / (target.file + "_" + target.sub.stem().string())};
    o.probes = int(small.size()), o.deep = deep, o.equivalent = equivalent, o.probes_id = probe_set;
    MutationResult m = mutation(o, calls);
    table.notes.insert(table.notes.end(), original->notes.begin(), original->notes.end());
    // A header's mutants are named with the program they were built into.
    const string program = target.sub.stem().string(), in = target.row == program ? "" : " in " + program;
    MutationTotals& t = m.totals;
    // The probes the row's verdicts rest on: this run's, and a deep run's where it gave one.
    set<int> deep_counts;
    for (auto& r : m.mutants)
      if (r.outcome == Outcome::equivalent && !deep) deep_counts.insert(r.probes);
    string rest = to_string(small.size()) + (deep ? " (deep)" : "");
    for (int d : deep_counts) rest += ", deep " + to_string(d);
    table.rows.push_back({target.row, to_string(m.candidates), to_string(t.made), to_string(t.built), to_string(t.wa),
                          to_string(t.tle), to_string(t.rte), to_string(t.told_apart), to_string(t.not_told_apart),
                          to_string(t.equivalent), to_string(t.unsafe), rest});
    for (auto& r : m.mutants) {
      if (r.outcome == Outcome::told_apart)
        table.notes.push_back(target.file + " " + r.mutant.description + ": passes every test but is told apart" +
                              in +
                              " by " + r.message + " (a test to add to package.txt: test <name> \"<what>\": " +
                              r.message.substr(r.message.find(' ') + 1) + ")");
      if (r.outcome == Outcome::equivalent && deep) found[r.key] = "equivalent " + to_string(r.probes);
      if (r.outcome == Outcome::unsafe)
        table.notes.push_back(target.file + ":" + to_string(r.mutant.line) + ":" + to_string(r.mutant.column) + " " +
                              r.mutant.from + " -> " + r.mutant.to + ": survives every test and " + to_string(r.probes) +
                              " probes" + in + ", but its build with the sanitizers fails on probe " + r.message +
                              "; a data gap: no test makes the judge's build fail with it");
    }
    // Every survivor by name: the ones told apart have their note above.
    for (auto& r : m.mutants)
      if (r.outcome == Outcome::not_told_apart || r.outcome == Outcome::equivalent)
        table.notes.push_back(target.file + ":" + to_string(r.mutant.line) + ":" + to_string(r.mutant.column) + " " +
                              r.mutant.from + " -> " + r.mutant.to + ": survives every test" +
                              in + "; " +
                              (r.outcome == Outcome::equivalent ? "equivalent" : "not told apart") + " in " +
                              to_string(r.probes) + " probes");
  }
  table.notes.push_back("WA, TLE, RTE: mutants the tests kill, by the verdict; told_apart: passes every test, but a probe "
                        "tells it from the reference (a test to add); not_told_apart, equivalent: survivors, each named above; "
                        "unsafe: survivors no probe tells apart whose build with the sanitizers fails on one of the " +
                        to_string(min<size_t>(small.size(), sanitized_probes)) +
                        " smallest probes (an access out of bounds, or undefined behaviour), each named above with it");
  if (!cannot.empty()) table.notes.push_back("unsafe: not judged where the sanitizers do not run: " + cannot);
  table.notes.push_back("probes: " + to_string(small.size()) + " distinct valid inputs, smallest first" +
                        (deep ? " (a deep run)" : "") +
                        "; a survivor none of them tells apart is \"not told apart\", and \"equivalent\" only when a "
                        "deep run's probes (deep N) found none that does");
  // A run stopped by a signal ends its mutants' runs early: nothing of it is a verdict.
  if (deep && !stopping) {
    for (auto& [key, verdict] : known)  // keep the verdicts on other mutants, e.g. of an earlier sample
      if (!found.count(key)) found[key] = verdict;
    write_deep(deep_file, found);
  }
  if (!table.rows.empty()) b.table(table);
}

// The mutation step, or its table kept from an earlier run of the same
// step: the same sources of the accepted programs (the package's copies,
// headers included), the same tests and answers, the same programs that
// make and judge the small inputs, the same declaration lines they come
// from, count, policy and cut-off, on this machine among as many jobs (a
// mutant's verdict may be its time).
Mutated kept_strength(Making& b, Screened, int count) {
  const Problem& pb = b.pb;
  b.begin("mutation", 0);
  vector<string> key = {"strength", kept::machine(), "among " + to_string(b.pool.jobs()) + " jobs", to_string(count),
                        b.cfg.quick ? "quick" : "full", b.judging ? "judging" : "not judging", compilers(),
                        sanitizer_runtimes()};
  char cut[120];
  snprintf(cut, sizeof cut, "%.17g %.17g %.17g %d %d", b.screen_cut(), policy.time_multiplier, policy.time_safety_margin,
           policy.memory_mb, policy.output_mb);
  key.push_back(cut);
  key.push_back(kept::hash_of_tree(b.dir / "submissions" / name(Folder::accepted)));
  for (auto& p : pb.in(Folder::accepted)) key.push_back(p);
  for (const string& p : {pb.reference, pb.generator, pb.validator, pb.checker})
    key.push_back(b.has(p) ? program_id(b.exes.at(p)) : "-");
  key.push_back(pb.validator_flags);
  for (auto& shape : pb.stress) key.push_back("stress " + kept::pack(shape));
  for (auto& shape : pb.shapes) key.push_back("search " + kept::pack(shape));
  for (auto& t : pb.tests) key.push_back("test " + kept::pack(t.args) + " " + t.file.string());
  for (auto& t : b.tests) key.push_back(t.name + " " + b.test_id(t));
  if (b.judging && b.has(pb.reference)) key.push_back("probes " + probes_id(b));
  for (auto& [mutant, verdict] : deep_verdicts(b)) key.push_back("deep " + mutant + " " + verdict);
  string k = kept::pack(key);
  // With the table, the entries the step that made it used (each mutant's
  // runs and builds, the probes): taken with it, they stay kept for the
  // next change of the tests, which takes them one by one.
  const string used = kept::pack({"used by", k});
  if (auto v = b.store.get(k))
    if (auto tables = tables_of(*v))
      if (auto entries = b.store.get(used); entries && entries->size() % 65 == 0) {
        std::set<string> names;
        for (size_t at = 0; at < entries->size(); at += 65) names.insert(entries->substr(at, 64));
        b.store.touch(names);
        lock_guard g(b.lock);
        b.report.tables.insert(b.report.tables.end(), tables->begin(), tables->end());
        b.done("mutation", "kept");
        return {};
      }
  size_t before;
  {
    lock_guard g(b.lock);
    before = b.report.tables.size();
  }
  // The step's own work sees the store through a view that notes every
  // entry it uses, on whatever slot it runs.
  kept::Recording noted;
  const kept::Store outer = b.store;
  b.store = kept::Store(outer, noted);
  try {
    strength(b, count);
  } catch (...) {
    b.store = outer;
    throw;
  }
  b.store = outer;
  vector<Table> made;
  {
    lock_guard g(b.lock);
    made.assign(b.report.tables.begin() + static_cast<long>(before), b.report.tables.end());
  }
  if (!stopping) {
    string names;
    for (auto& e : noted.entries) names += e + "\n";
    b.store.put(used, names);
    b.store.put(k, packed(made));
  }
  b.done("mutation");
  return {};
}
}  // namespace pkg
