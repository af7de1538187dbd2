// Tests of the mutation step: with callbacks that decide by the mutant (each
// fake build writes the mutated text as its "executable", so the judge and
// the stress know which mutant they run), the outcomes and totals are the
// ones the callbacks imply, in the same order for 1 and 8 threads, with the
// scratch folder left empty even when a callback throws. Then the whole step
// on anno_main: mutants built with g++, judged on the bundled examples and
// stressed against the built reference on small inputs.
#include "mutation.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "harness.hpp"
#include "process.hpp"

namespace fs = std::filesystem;
using pkg::MutationCallbacks;
using pkg::MutationOptions;
using pkg::MutationResult;
using pkg::Outcome;
using pkg::Verdict;
using std::string;
using std::vector;

namespace {

fs::path fresh(const string& name) {
  fs::path p = fs::temp_directory_path() / (name + "." + std::to_string(getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

bool empty_folder(const fs::path& p) { return fs::is_directory(p) && fs::is_empty(p); }

const string source =
    "#include \"util.hpp\"\n"
    "int f(int a, int b) {\n"
    "  if (a < b && b > 0) return a + b * 2;\n"
    "  for (int i = 0; i < 3; ++i) a -= i;\n"
    "  return a == b ? 1 : -1;  // a < b\n"
    "}\n";

// A folder submission: main.cpp and a header it includes.
fs::path folder_submission(const fs::path& root) {
  fs::path dir = root / "prog";
  fs::create_directories(dir);
  std::ofstream(dir / "main.cpp") << source;
  std::ofstream(dir / "util.hpp") << "#pragma once\n";
  return dir;
}

// The outcome the fake callbacks give mutant `id`.
Outcome planned(int id) {
  switch (id % 6) {
    case 0:
      return Outcome::not_built;
    case 1:
      return Outcome::wa;
    case 2:
      return Outcome::tle;
    case 3:
      return Outcome::rte;
    case 4:
      return Outcome::told_apart;
    default:
      return Outcome::equivalent;
  }
}

// Fake callbacks: a build copies the main file's text to the exe; the judge
// and the stress look the text up among the mutants' texts. Each records the
// ids it saw.
struct Fake {
  string text;  // the unmutated main file
  bool folder;
  std::map<string, int> id_of;  // mutated text -> mutant id
  std::mutex lock;
  vector<int> judged, stressed;
  int throw_at = -1;  // the judge throws on this mutant

  explicit Fake(const string& t, bool f) : text(t), folder(f) {
    for (const pkg::SourceMutant& m : pkg::mutants(text)) id_of[m.apply(text)] = m.id;
  }
  int id(const fs::path& exe) {
    auto it = id_of.find(pkg::read_file(exe.string()));
    EXPECT_NE(it, id_of.end()) << exe << " is no mutant's text";
    return it == id_of.end() ? -1 : it->second;
  }
  MutationCallbacks callbacks() {
    return {[this](const fs::path& src, const fs::path& exe) -> string {
              fs::path main = folder ? src / "main.cpp" : src;
              if (folder) {
                EXPECT_TRUE(fs::exists(src / "util.hpp"))
                    << "the header is copied with the main file";
              }
              EXPECT_TRUE(fs::is_directory(exe.parent_path()));
              string mutated = pkg::read_file(main.string());
              EXPECT_NE(mutated, text);
              int i = id_of.count(mutated) ? id_of[mutated] : -1;
              if (i < 0 || planned(i) == Outcome::not_built)
                return "error: mutant " + std::to_string(i);
              std::ofstream(exe, std::ios::binary) << mutated;
              return "";
            },
            [this](const fs::path& exe) -> Verdict {
              int i = id(exe);
              {
                std::lock_guard g(lock);
                judged.push_back(i);
              }
              if (i == throw_at) throw std::runtime_error("judge failed");
              Outcome o = planned(i);
              return o == Outcome::wa    ? Verdict::WA
                     : o == Outcome::tle ? Verdict::TLE
                     : o == Outcome::rte ? Verdict::RTE
                                         : Verdict::AC;
            },
            [this](const fs::path& exe) -> std::optional<pkg::Distinction> {
              int i = id(exe);
              {
                std::lock_guard g(lock);
                stressed.push_back(i);
              }
              if (planned(i) != Outcome::told_apart) return std::nullopt;
              return pkg::Distinction{"input " + std::to_string(i) + "\n",
                                      "differs on " + std::to_string(i)};
            },
            {},
            {}};
  }
};

// The results as text: one line per mutant, for comparing runs.
string lines(const MutationResult& r) {
  string s;
  for (auto& m : r.mutants)
    s += std::to_string(m.mutant.id) + " " + pkg::outcome_name(m.outcome) + " " + m.message + " " +
         m.input + "\n";
  return s;
}

}  // namespace

TEST(Mutation, OutcomesTotalsAndOrderWithFakeCallbacks) {
  fs::path root = fresh("mutation_test_fake");
  fs::path folder = folder_submission(root);
  fs::path file = root / "single.cpp";
  std::ofstream(file) << source;
  size_t total = pkg::mutants(source).size();
  ASSERT_GT(total, 20u);

  struct Case {
    string name;
    fs::path submission;
    string main;
    size_t count;
    bool deep;  // a survivor not told apart is equivalent, else "not told apart"
  };
  vector<Case> cases = {{"folder_all", folder, "main.cpp", 1000, true},
                        {"folder_sample", folder, "", 11, false},
                        {"file_all", file, "", 1000, false},
                        {"file_sample", file, "single.cpp", 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    string first;
    for (int jobs : {1, 8}) {
      fs::path scratch = root / ("scratch_" + c.name + std::to_string(jobs));
      Fake fake(source, fs::is_directory(c.submission));
      MutationOptions o{c.submission, c.main, 99, c.count, jobs, scratch};
      o.probes = 40, o.deep = c.deep;
      pkg::MutationCallbacks calls = fake.callbacks();
      std::atomic<size_t> sampled{0}, finished{0}, sampled_calls{0}, finished_early{0};
      calls.sampled = [&](size_t n) { sampled += n, ++sampled_calls, finished_early += finished.load(); };
      calls.finished = [&] { ++finished; };
      MutationResult r = pkg::mutation(o, calls);
      EXPECT_EQ(r.candidates, int(total));
      size_t want_size = std::min(c.count, total);
      ASSERT_EQ(r.mutants.size(), want_size);
      // The progress count: the sample told once before any mutant is done,
      // then each mutant's end once.
      EXPECT_EQ(sampled_calls.load(), 1u);
      EXPECT_EQ(sampled.load(), want_size);
      EXPECT_EQ(finished_early.load(), 0u);
      EXPECT_EQ(finished.load(), want_size);
      pkg::MutationTotals want;
      for (size_t i = 0; i < r.mutants.size(); ++i) {
        const pkg::MutantResult& m = r.mutants[i];
        if (i) {
          EXPECT_LT(r.mutants[i - 1].mutant.id, m.mutant.id);
        }
        Outcome o = planned(m.mutant.id);
        if (o == Outcome::equivalent && !c.deep) o = Outcome::not_told_apart;
        EXPECT_EQ(pkg::outcome_name(m.outcome), pkg::outcome_name(o)) << m.mutant.description;
        EXPECT_EQ(m.probes, o == Outcome::equivalent || o == Outcome::not_told_apart ? 40 : 0) << m.mutant.description;
        ++want.made;
        want.built += o != Outcome::not_built;
        want.wa += o == Outcome::wa, want.tle += o == Outcome::tle, want.rte += o == Outcome::rte;
        want.told_apart += o == Outcome::told_apart, want.equivalent += o == Outcome::equivalent;
        want.not_told_apart += o == Outcome::not_told_apart;
        if (o == Outcome::told_apart) {
          EXPECT_EQ(m.input, "input " + std::to_string(m.mutant.id) + "\n");
          EXPECT_EQ(m.message, "differs on " + std::to_string(m.mutant.id));
        }
        if (o == Outcome::not_built) {
          EXPECT_EQ(m.message, "error: mutant " + std::to_string(m.mutant.id));
        }
      }
      const pkg::MutationTotals& t = r.totals;
      EXPECT_EQ(t.made, want.made);
      EXPECT_EQ(t.built, want.built);
      EXPECT_EQ(t.wa, want.wa);
      EXPECT_EQ(t.tle, want.tle);
      EXPECT_EQ(t.rte, want.rte);
      EXPECT_EQ(t.told_apart, want.told_apart);
      EXPECT_EQ(t.equivalent, want.equivalent);
      EXPECT_EQ(t.not_told_apart, want.not_told_apart);
      EXPECT_EQ(t.errors, 0);
      // Only built mutants are judged, only survivors stressed, each once.
      std::sort(fake.judged.begin(), fake.judged.end());
      std::sort(fake.stressed.begin(), fake.stressed.end());
      vector<int> judged, stressed;
      for (auto& m : r.mutants) {
        Outcome o = planned(m.mutant.id);
        if (o != Outcome::not_built) judged.push_back(m.mutant.id);
        if (o == Outcome::told_apart || o == Outcome::equivalent || o == Outcome::not_told_apart)
          stressed.push_back(m.mutant.id);
      }
      EXPECT_EQ(fake.judged, judged);
      EXPECT_EQ(fake.stressed, stressed);
      EXPECT_TRUE(empty_folder(scratch)) << scratch;
      if (jobs == 1) {
        first = lines(r);
      } else {
        EXPECT_EQ(lines(r), first) << "jobs=8 gives another table than jobs=1";
      }
      string table = pkg::mutation_table(r);
      EXPECT_NE(table.find(r.mutants[0].mutant.description), string::npos) << table;
      EXPECT_NE(table.find(c.deep ? "equivalent in 40 probes" : "not told apart in 40 probes"), string::npos) << table;
      EXPECT_NE(table.find(std::to_string(t.made) + " of " + std::to_string(total) +
                           " mutants made, " + std::to_string(t.built) + " built"),
                string::npos)
          << table;
    }
  }
  // The sample depends on the seed only.
  Fake a(source, true), b(source, true);
  MutationResult x = pkg::mutation({folder, "main.cpp", 5, 9, 3, root / "s1"}, a.callbacks());
  MutationResult y = pkg::mutation({folder, "main.cpp", 5, 9, 1, root / "s2"}, b.callbacks());
  MutationResult z = pkg::mutation({folder, "main.cpp", 6, 9, 1, root / "s3"}, b.callbacks());
  EXPECT_EQ(lines(x), lines(y));
  EXPECT_NE(lines(x), lines(z));
  fs::remove_all(root);
}

TEST(Mutation, FailuresLeaveTheScratchFolderEmpty) {
  fs::path root = fresh("mutation_test_fail");
  fs::path folder = folder_submission(root);
  // A callback that throws stops the step; its error comes out.
  for (int jobs : {1, 8}) {
    Fake fake(source, true);
    fake.throw_at = 7;
    fs::path scratch = root / ("scratch" + std::to_string(jobs));
    EXPECT_THROW(pkg::mutation({folder, "main.cpp", 1, 1000, jobs, scratch}, fake.callbacks()),
                 std::runtime_error);
    EXPECT_TRUE(empty_folder(scratch));
  }
  // A verdict other than the four (and the two judged as two of them) is a
  // judging error, not a kill.
  Fake fake(source, true);
  auto cb = fake.callbacks();
  cb.judge = [](const fs::path&) { return Verdict::none; };
  MutationResult r = pkg::mutation({folder, "main.cpp", 1, 6, 2, root / "scratch_je"}, cb);
  for (auto& m : r.mutants)
    EXPECT_EQ(pkg::outcome_name(m.outcome),
              pkg::outcome_name(planned(m.mutant.id) == Outcome::not_built ? Outcome::not_built
                                                                           : Outcome::error));
  EXPECT_EQ(r.totals.errors, r.totals.built);
  EXPECT_EQ(r.totals.wa + r.totals.tle + r.totals.rte + r.totals.told_apart + r.totals.not_told_apart +
                r.totals.equivalent,
            0);
  // A missing submission or main file, or a folder of two .cpp files without a main named.
  std::ofstream(folder / "other.cpp") << "int g() { return 1 + 2; }\n";
  for (MutationOptions o : {MutationOptions{root / "missing", "", 1, 5, 1, root / "s"},
                            MutationOptions{folder, "absent.cpp", 1, 5, 1, root / "s"},
                            MutationOptions{folder, "", 1, 5, 1, root / "s"},
                            MutationOptions{folder / "main.cpp", "other.cpp", 1, 5, 1, root / "s"}})
    EXPECT_THROW(pkg::mutation(o, fake.callbacks()), std::runtime_error)
        << o.submission << " " << o.main;
  fs::remove_all(root);
}

// A deep run's verdict is taken for the very mutant it was given for: the
// key names the mutant, every file of the submission and the probes, so an
// edit of any of them makes the verdict unknown again. A survivor with a
// verdict is not stressed again.
TEST(Mutation, DeepVerdictsHoldForTheirKeyAlone) {
  fs::path root = fresh("mutation_test_keys");
  fs::path folder = folder_submission(root);
  Fake fake(source, true);
  MutationOptions o{folder, "main.cpp", 3, 1000, 4, root / "s"};
  o.probes = 25;
  o.probes_id = "p1";
  MutationResult first = pkg::mutation(o, fake.callbacks());
  vector<string> open;  // keys of the survivors not told apart
  for (auto& m : first.mutants)
    if (m.outcome == Outcome::not_told_apart) open.push_back(m.key);
  ASSERT_GE(open.size(), 2u);
  o.equivalent = {{open[0], 3990}};
  fake.stressed.clear();
  MutationResult second = pkg::mutation(o, fake.callbacks());
  int known_id = -1;
  for (auto& m : second.mutants)
    if (m.key == open[0]) known_id = m.mutant.id;
  EXPECT_EQ(std::count(fake.stressed.begin(), fake.stressed.end(), known_id), 0)
      << "a mutant with a deep verdict is not stressed";
  EXPECT_EQ(fake.stressed.size(), first.totals.told_apart + first.totals.not_told_apart - 1);
  o.probes_id = "p2";
  EXPECT_EQ(pkg::mutation(o, fake.callbacks()).totals.equivalent, 0) << "other probes: the verdict is unknown";
  o.probes_id = "p1";
  ASSERT_EQ(second.mutants.size(), first.mutants.size());
  for (size_t i = 0; i < first.mutants.size(); ++i) {
    const pkg::MutantResult& m = second.mutants[i];
    EXPECT_EQ(m.key, first.mutants[i].key) << "a key is the same in every run";
    bool known = m.key == open[0];
    EXPECT_EQ(m.outcome, known ? Outcome::equivalent : first.mutants[i].outcome) << m.mutant.description;
    if (known) {
      EXPECT_EQ(m.probes, 3990) << "the deep run's probes";
    }
  }
  EXPECT_EQ(second.totals.equivalent, 1);
  EXPECT_EQ(second.totals.not_told_apart, first.totals.not_told_apart - 1);
  std::ofstream(folder / "util.hpp", std::ios::app) << "// edited\n";
  MutationResult edited = pkg::mutation(o, fake.callbacks());
  EXPECT_EQ(edited.totals.equivalent, 0) << "an edit of the header makes the verdict unknown";
  EXPECT_NE(edited.mutants[0].key, first.mutants[0].key);
  fs::remove_all(root);
}

// Only a survivor that no probe tells apart is built with the sanitizers,
// a deep verdict's included; one whose sanitized build fails is unsafe,
// never equivalent, with that probe's input and message.
TEST(Mutation, ASurvivorThatFailsUnderTheSanitizersIsUnsafe) {
  fs::path root = fresh("mutation_test_unsafe");
  std::ofstream(root / "f.cpp") << source;
  Fake fake(source, false);
  MutationOptions o{root / "f.cpp", "", 3, 1000, 4, root / "s"};
  o.probes = 25, o.deep = true;
  MutationCallbacks cb = fake.callbacks();
  MutationResult plain = pkg::mutation(o, cb);
  std::mutex lock;
  vector<int> sanitized;
  cb.sanitize = [&](const fs::path& src, const fs::path& exe) -> std::optional<pkg::Distinction> {
    int i = fake.id(exe);
    EXPECT_EQ(pkg::read_file(src.string()), pkg::read_file(exe.string())) << "the mutant's own source";
    std::lock_guard g(lock);
    sanitized.push_back(i);
    if (i / 6 % 2) return std::nullopt;
    return pkg::Distinction{"probe " + std::to_string(i) + "\n", "call " + std::to_string(i)};
  };
  ASSERT_GE(plain.totals.equivalent, 4);
  o.equivalent = {{plain.mutants.back().key, 4000}};  // a deep verdict does not spare it
  MutationResult r = pkg::mutation(o, cb);
  ASSERT_EQ(r.mutants.size(), plain.mutants.size());
  int unsafe = 0;
  for (size_t k = 0; k < r.mutants.size(); ++k) {
    const pkg::MutantResult &m = r.mutants[k], &before = plain.mutants[k];
    int id = m.mutant.id;
    bool survivor = before.outcome == Outcome::equivalent;
    EXPECT_EQ(std::count(sanitized.begin(), sanitized.end(), id), survivor ? 1 : 0) << m.mutant.description;
    if (!survivor) {
      EXPECT_EQ(m.outcome, before.outcome) << m.mutant.description;
    } else if (id / 6 % 2) {
      EXPECT_EQ(m.outcome, Outcome::equivalent) << m.mutant.description;
    } else {
      ++unsafe;
      EXPECT_EQ(m.outcome, Outcome::unsafe) << m.mutant.description;
      EXPECT_EQ(m.message, "call " + std::to_string(id));
      EXPECT_EQ(m.input, "probe " + std::to_string(id) + "\n");
    }
  }
  EXPECT_GT(unsafe, 0);
  EXPECT_EQ(r.totals.unsafe, unsafe);
  EXPECT_EQ(r.totals.equivalent + r.totals.unsafe, plain.totals.equivalent);
  EXPECT_NE(pkg::mutation_table(r).find(", unsafe " + std::to_string(unsafe)), string::npos) << pkg::mutation_table(r);
  EXPECT_TRUE(empty_folder(root / "s"));
  fs::remove_all(root);
}

// A header two programs share is judged in each of them alone, as a judge
// runs each: a mutant killed or told apart with one of them survives with
// the other, and each program's mutant has a key of its own.
TEST(Mutation, AHeaderIsJudgedInEveryProgramThatHoldsIt) {
  fs::path root = fresh("mutation_test_header");
  const string header = "#pragma once\ninline int f(int a, int b) { return a < b ? a + 1 : b - 2; }\n";
  vector<fs::path> subs;
  for (string p : {"alpha", "beta"}) {
    fs::create_directories(root / p);
    std::ofstream(root / p / (p + ".cpp")) << "#include \"shared.hpp\"\nint main() { return f(1, 2) * 0; }\n";
    std::ofstream(root / p / "shared.hpp") << header;
    subs.push_back(root / p);
  }
  std::map<string, int> id_of;
  for (const pkg::SourceMutant& m : pkg::mutants(header)) id_of[m.apply(header)] = m.id;
  ASSERT_GE(id_of.size(), 6u);
  std::mutex lock;
  std::map<int, vector<string>> built;  // mutant id -> the programs it was built into
  // The exe holds "<program> <id>".
  auto who = [](const fs::path& exe) {
    std::istringstream in(pkg::read_file(exe.string()));
    string p;
    int id = -1;
    in >> p >> id;
    return std::pair{p, id};
  };
  MutationCallbacks cb;
  cb.compile = [&](const fs::path& src, const fs::path& exe) -> string {
    string p = src.filename().string(), text = pkg::read_file((src / "shared.hpp").string());
    EXPECT_TRUE(fs::exists(src / (p + ".cpp"))) << "the program's main file is copied with the header";
    if (!id_of.count(text)) return "not a mutant of the header";
    std::lock_guard g(lock);
    built[id_of[text]].push_back(p);
    std::ofstream(exe) << p << ' ' << id_of[text];
    return "";
  };
  cb.judge = [&](const fs::path& exe) -> Verdict {
    auto [p, id] = who(exe);
    return p == "beta" && id % 3 == 0 ? Verdict::WA : Verdict::AC;
  };
  cb.stress = [&](const fs::path& exe) -> std::optional<pkg::Distinction> {
    auto [p, id] = who(exe);
    if (p == "beta" && id % 3 == 1) return pkg::Distinction{"input\n", "probe " + std::to_string(id)};
    return std::nullopt;
  };
  std::map<string, MutationResult> of;
  for (auto& sub : subs) {
    MutationOptions o{sub, "shared.hpp", 1, 1000, 4, root / "scratch"};
    o.probes = 9;
    of[sub.filename().string()] = pkg::mutation(o, cb);
  }
  MutationResult &alpha = of["alpha"], &beta = of["beta"];
  EXPECT_EQ(alpha.candidates, int(id_of.size()));
  ASSERT_EQ(alpha.mutants.size(), beta.mutants.size());
  for (size_t i = 0; i < alpha.mutants.size(); ++i) {
    const pkg::MutantResult &a = alpha.mutants[i], &b = beta.mutants[i];
    int id = a.mutant.id;
    ASSERT_EQ(b.mutant.id, id) << "the same sample in each program";
    EXPECT_EQ(built[id], (vector<string>{"alpha", "beta"})) << a.mutant.description;
    Outcome want = id % 3 == 0 ? Outcome::wa : id % 3 == 1 ? Outcome::told_apart : Outcome::not_told_apart;
    EXPECT_EQ(pkg::outcome_name(b.outcome), pkg::outcome_name(want)) << b.mutant.description;
    EXPECT_EQ(pkg::outcome_name(a.outcome), pkg::outcome_name(Outcome::not_told_apart))
        << a.mutant.description << ": killed with beta is not killed with alpha";
    if (want == Outcome::told_apart) {
      EXPECT_EQ(b.message, "probe " + std::to_string(id));
    }
    EXPECT_EQ(a.key.rfind("shared.hpp:", 0), 0u) << a.key;
    EXPECT_NE(a.key, b.key) << "a mutant in one program has a key of its own";
  }
  EXPECT_EQ(alpha.totals.not_told_apart, alpha.totals.made);
  EXPECT_EQ(beta.totals.wa + beta.totals.told_apart + beta.totals.not_told_apart, beta.totals.made);
  EXPECT_GT(beta.totals.wa, 0);
  EXPECT_GT(beta.totals.told_apart, 0);
  EXPECT_TRUE(empty_folder(root / "scratch"));
  fs::remove_all(root);
}

namespace {

// A program's answer as a judge compares it: the whitespace-separated tokens.
vector<string> tokens(const string& s) {
  std::istringstream in(s);
  vector<string> t;
  for (string w; in >> w;) t.push_back(w);
  return t;
}

// A short text on one line, for a table.
string line(const string& s) {
  string t = s.substr(0, 40);
  std::replace(t.begin(), t.end(), '\n', ' ');
  return "\"" + t + "\"";
}

}  // namespace

// The step end to end on anno_main (O(1) per run): judged on the bundled
// examples, survivors stressed on every pair of a few small dates. All its
// mutants: a few dozen.
TEST(Mutation, AnnoMainEndToEnd) {
  fs::path dir = fs::path(PKG_SOURCE_DIR) / "anno", root = fresh("mutation_test_anno");
  vector<std::pair<string, string>> examples;  // .in, .ans
  for (auto& e : fs::directory_iterator(dir / "examples"))
    if (e.path().extension() == ".in") {
      fs::path ans = e.path();
      ans.replace_extension(".ans");
      examples.push_back({pkg::read_file(e.path().string()), pkg::read_file(ans.string())});
    }
  ASSERT_GE(examples.size(), 3u);
  vector<string> small;
  for (string a : {"AD 1", "AD 2", "AD 7", "1 BC", "2 BC", "9 BC"})
    for (string b : {"AD 1", "AD 3", "1 BC", "4 BC"}) small.push_back(a + " " + b + "\n");
  string reference = pkg::bin("anno_main");

  MutationCallbacks cb;
  cb.compile = [](const fs::path& src, const fs::path& exe) -> string {
    pkg::Result r = pkg::run(
        "/usr/bin/g++", "",
        {.args = {"-O2", "-std=gnu++20", "-o", exe.string(), src.string()}, .timeout = 300});
    return r.status == 0 ? "" : "does not compile: " + r.err.substr(0, 300);
  };
  cb.judge = [&](const fs::path& exe) -> Verdict {
    for (auto& [in, ans] : examples) {
      pkg::Result r = pkg::run(exe.string(), in, {.timeout = 5});
      if (r.timed_out) return Verdict::TLE;
      if (r.status != 0) return Verdict::RTE;
      if (tokens(r.out) != tokens(ans)) return Verdict::WA;
    }
    return Verdict::AC;
  };
  cb.stress = [&](const fs::path& exe) -> std::optional<pkg::Distinction> {
    for (const string& in : small) {
      pkg::Result mine = pkg::run(exe.string(), in, {.timeout = 5}),
                  theirs = pkg::run(reference, in);
      if (mine.status != theirs.status || tokens(mine.out) != tokens(theirs.out))
        return pkg::Distinction{in, "on " + line(in) + " the mutant prints " + line(mine.out) +
                                        " (status " + std::to_string(mine.status) +
                                        "), the reference " + line(theirs.out)};
    }
    return std::nullopt;
  };
  MutationOptions o{dir / "anno_main.cpp", "", 2026, 1000, 6, root / "scratch"};
  MutationResult r = pkg::mutation(o, cb);
  std::cout << pkg::mutation_table(r);
  const pkg::MutationTotals& t = r.totals;
  EXPECT_EQ(t.made, r.candidates);  // all of them
  EXPECT_GE(t.built, t.made * 9 / 10);
  EXPECT_GT(t.wa + t.rte + t.tle, 0);
  EXPECT_EQ(t.built, t.wa + t.tle + t.rte + t.told_apart + t.not_told_apart + t.equivalent + t.errors);
  EXPECT_EQ(t.equivalent, 0) << "not a deep run: no survivor is called equivalent";
  EXPECT_EQ(t.errors, 0);
  // A told-apart input really tells the two apart; a killed mutant really
  // fails an example.
  for (auto& m : r.mutants) {
    if (m.outcome != Outcome::told_apart && m.outcome != Outcome::wa) continue;
    fs::path exe = root / "check";
    std::ofstream(root / "m.cpp") << m.mutant.apply(
        pkg::read_file((dir / "anno_main.cpp").string()));
    ASSERT_EQ(cb.compile(root / "m.cpp", exe), "");
    if (m.outcome == Outcome::told_apart) {
      pkg::Result mine = pkg::run(exe.string(), m.input), theirs = pkg::run(reference, m.input);
      EXPECT_TRUE(mine.status != theirs.status || tokens(mine.out) != tokens(theirs.out))
          << m.mutant.description;
    } else {
      EXPECT_EQ(cb.judge(exe), Verdict::WA) << m.mutant.description;
    }
  }
  EXPECT_TRUE(empty_folder(root / "scratch"));
  fs::remove_all(root);
}
