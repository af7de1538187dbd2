// The check's kept values: a judged run, a growth line and report tables
// read back exactly, anything else refused; a build taken from the store
// only for the same files, proven by building with no compiler on PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "harness.hpp"
#include "kept.hpp"
#include "kept_results.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

TEST(Packed, RunsLinesAndTablesReadBackExactly) {
  for (pkg::Run x : {pkg::Run{},
                     pkg::Run{.cpu = 0.1 + 0.2, .kb = 123456, .cut = true, .memory = true, .accepted = true,
                              .wall_bound = true, .differs = true, .wall = 1.0 / 3, .message = "the run replaced its output file",
                              .excerpt = "3 1", .digest = "00ff00ff00ff00ff"},
                     pkg::Run{.cpu = 1.0 / 3, .crashed = true, .output = true, .wall = 2.5, .message = "", .excerpt = "", .digest = ""}}) {
    auto y = pkg::run_of(pkg::packed(x));
    ASSERT_TRUE(y);
    EXPECT_EQ(y->cpu, x.cpu);  // to the last bit
    EXPECT_EQ(y->kb, x.kb);
    EXPECT_EQ(std::tuple(y->cut, y->crashed, y->memory, y->output, y->accepted, y->wall_bound, y->differs, y->wall,
                         y->message, y->excerpt, y->digest),
              std::tuple(x.cut, x.crashed, x.memory, x.output, x.accepted, x.wall_bound, x.differs, x.wall, x.message,
                         x.excerpt, x.digest));
  }
  pkg::GrowthLine l{"day_ranges", {0.125, -1, 1.0 / 7}, 1.0 / 3};
  auto m = pkg::line_of(pkg::packed(l));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->program, l.program);
  EXPECT_EQ(m->cpu, l.cpu);
  EXPECT_EQ(m->exponent, l.exponent);
  vector<pkg::Table> tables = {{"strength", "test strength", {"program", "mutants"}, {{"anno_main", "12"}, {"x", ""}}, {"a note"}},
                               {"empty", "", {}, {}, {}}};
  auto t = pkg::tables_of(pkg::packed(tables));
  ASSERT_TRUE(t);
  ASSERT_EQ(t->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(t->at(i).id, tables[i].id);
    EXPECT_EQ(t->at(i).title, tables[i].title);
    EXPECT_EQ(t->at(i).head, tables[i].head);
    EXPECT_EQ(t->at(i).rows, tables[i].rows);
    EXPECT_EQ(t->at(i).notes, tables[i].notes);
  }
  EXPECT_TRUE(pkg::tables_of(pkg::packed(vector<pkg::Table>{})));
}

TEST(Packed, AnythingElseIsRefused) {
  namespace kept = pkg::kept;
  for (string bad : {string(""), string("junk"), kept::pack({"0.5", "12"}), kept::pack({"0.5", "12", "0102"}),
                     kept::pack({"0.5x", "12", "00000"}), kept::pack({"", "12", "00000"}), kept::pack({"0.5", "-3", "00000"}),
                     kept::pack({"0.5", "12", "000000"}), kept::pack({"0.5", "12", "00000", "extra"}),
                     // a run kept before its output was compared with the answer's bytes
                     kept::pack({"0.5", "12", "000010", "0.5", ""})})
    EXPECT_FALSE(pkg::run_of(bad)) << bad;
  for (string bad : {string("junk"), kept::pack({"p"}), kept::pack({"p", "x"}), kept::pack({"p", "1", "2y"})})
    EXPECT_FALSE(pkg::line_of(bad)) << bad;
  for (string bad : {string("junk"), kept::pack({"not a table"}), kept::pack({kept::pack({"id", "title", "head", "rows"})}),
                     kept::pack({kept::pack({"id", "title", "x", kept::pack({}), kept::pack({})})})})
    EXPECT_FALSE(pkg::tables_of(bad)) << bad;
}

// The kept run's record field by field: its bytes as kept (entries of
// earlier runs read the same), and each field that does not read, alone in
// a record that otherwise reads, refuses the whole.
TEST(Packed, EachFieldOfAKeptRunIsChecked) {
  namespace kept = pkg::kept;
  const vector<string> good = {"0.5", "12", "1010101", "1.25", "why", "3 1", "abcd"};
  pkg::Run x{.cpu = 0.5, .kb = 12, .cut = true, .crashed = false, .memory = true, .output = false, .accepted = true,
             .wall_bound = false, .differs = true, .wall = 1.25, .message = "why", .excerpt = "3 1", .digest = "abcd"};
  EXPECT_EQ(pkg::packed(x), kept::pack(good));
  auto y = pkg::run_of(kept::pack(good));
  ASSERT_TRUE(y);
  EXPECT_EQ(pkg::packed(*y), kept::pack(good));
  struct Bad {
    size_t field;
    string value;
  };
  for (const Bad& b : vector<Bad>{{0, ""}, {0, "0.5x"}, {0, "x"}, {1, ""}, {1, "-3"}, {1, "1e3"}, {1, "12 "},
                                  {1, "1234567890123"}, {2, ""}, {2, "101010"}, {2, "10101010"}, {2, "1010102"},
                                  {2, "101010 "}, {3, ""}, {3, "1.25s"}}) {
    vector<string> f = good;
    f[b.field] = b.value;
    EXPECT_FALSE(pkg::run_of(kept::pack(f))) << "field " << b.field << " \"" << b.value << "\"";
  }
  // Any text is a message, an excerpt or a digest.
  for (size_t field : {4, 5, 6}) {
    vector<string> f = good;
    f[field] = "";
    EXPECT_TRUE(pkg::run_of(kept::pack(f))) << field;
  }
  // A record of another layout: one field fewer or more.
  vector<string> shorter(good.begin(), good.end() - 1), longer = good;
  longer.push_back("");
  EXPECT_FALSE(pkg::run_of(kept::pack(shorter)));
  EXPECT_FALSE(pkg::run_of(kept::pack(longer)));
}

TEST(KeptCompile, TakesTheBinaryOnlyForTheSameFiles) {
  fs::path d = pkg::fresh_dir("kept_results_test", "compile");
  pkg::kept::Store store(d / "kept");
  fs::create_directories(d / "src");
  std::ofstream(d / "src" / "hello.cpp") << "#include <cstdio>\nint main() { std::puts(\"hello\"); }\n";
  pkg::Pool pool(2);
  pkg::Faults faults;
  pkg::Program p = pkg::kept_compile(pool, store, d / "src" / "hello.cpp", d / "bin" / "one", faults, d);
  ASSERT_TRUE(faults.empty()) << faults.joined();
  EXPECT_EQ(p.language, "C++");
  EXPECT_TRUE(pkg::kept_build(pool, store, pkg::compile_lines[0], d / "src" / "hello.cpp", d / "lines" / "one", faults, d));
  // No compiler now: what is built comes from the store, and a changed file cannot be built.
  const char* old = getenv("PATH");
  string path = old ? old : "";
  setenv("PATH", (d / "nothing").c_str(), 1);
  pkg::Program q = pkg::kept_compile(pool, store, d / "src" / "hello.cpp", d / "bin" / "two", faults, d);
  EXPECT_TRUE(faults.empty()) << faults.joined();
  EXPECT_EQ(q.path, d / "bin" / "two");
  EXPECT_TRUE(pkg::kept_build(pool, store, pkg::compile_lines[0], d / "src" / "hello.cpp", d / "lines" / "two", faults, d));
  EXPECT_TRUE(faults.empty()) << faults.joined();
  pkg::Faults never;  // never built on that line
  EXPECT_FALSE(pkg::kept_build(pool, store, pkg::compile_lines[2], d / "src" / "hello.cpp", d / "lines" / "three", never, d));
  EXPECT_FALSE(never.empty());
  std::ofstream(d / "src" / "hello.cpp", std::ios::app) << "// changed\n";
  pkg::Faults changed;
  EXPECT_TRUE(pkg::kept_compile(pool, store, d / "src" / "hello.cpp", d / "bin" / "three", changed, d).path.empty());
  EXPECT_FALSE(changed.empty());
  setenv("PATH", path.c_str(), 1);
  pkg::Result r = pkg::run((d / "bin" / "two").string(), "", {.timeout = 10});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "hello\n");
}

// Every decider is in the key: a change of any policy constant, of the
// compilers, of a binary's bytes or of the sandbox setting gives another
// text, so another entry. The policy's fields are bound by name, so a field
// added to Policy does not build here until it is changed below.
TEST(Deciders, EachOneChangesTheKey) {
  const pkg::Deciders base = pkg::deciders();
  const string text = pkg::deciders_text(base);
  vector<void (*)(pkg::Deciders&)> changes = {
      [](pkg::Deciders& d) { d.compilers += "x"; },
      [](pkg::Deciders& d) { d.binaries[0].second = "another hash"; },
      [](pkg::Deciders& d) { d.binaries.back().second = "another hash"; },
      [](pkg::Deciders& d) { d.sandbox += "x"; },
  };
  vector<string> texts;
  for (auto change : changes) {
    pkg::Deciders d = base;
    change(d);
    texts.push_back(pkg::deciders_text(d));
  }
  for (int field = 0;; ++field) {
    pkg::Deciders d = base;
    auto& [time_multiplier, time_safety_margin, memory_mb, output_mb, wall_slack, max_processes, feedback_cap,
           compile_cpu, compile_memory_mb, compile_output] = d.policy;
    switch (field) {
      case 0: time_multiplier += 1; break;
      case 1: time_safety_margin += 0.25; break;
      case 2: memory_mb += 1; break;
      case 3: output_mb += 1; break;
      case 4: wall_slack += 0.125; break;
      case 5: max_processes += 1; break;
      case 6: feedback_cap += 1; break;
      case 7: compile_cpu += 1; break;
      case 8: compile_memory_mb += 1; break;
      case 9: compile_output += 1; break;
      default: field = -1;
    }
    if (field < 0) break;
    texts.push_back(pkg::deciders_text(d));
  }
  EXPECT_EQ(texts.size(), changes.size() + 10);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_NE(texts[i], text) << "change " << i << " is not in the key";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(texts[i], texts[j]) << i << " " << j;
  }
  // The binaries that run: this process's own, the supervisor and bwrap, by
  // their bytes; the compilers with what they run and link in.
  ASSERT_GE(base.binaries.size(), 2u);
  EXPECT_EQ(base.binaries[0].first, "self");
  EXPECT_EQ(base.binaries[0].second, pkg::kept::hash_of_file("/proc/self/exe"));
  EXPECT_NE(base.binaries[1].first.find("pkg_spawn"), string::npos) << base.binaries[1].first;
  for (auto& [file, hash] : base.binaries) EXPECT_EQ(hash.size(), 64u) << file;
  for (string part : {"cc1plus", "libstdc++.a", "libc.a", "as"})
    EXPECT_NE(base.compilers.find(part), string::npos) << part;
  // The store takes the deciders with every key.
  fs::path dir = pkg::fresh_dir("kept_results_test", "deciders");
  pkg::kept::Store(dir / "kept", true, text).put("a key", "a value");
  EXPECT_EQ(pkg::kept::Store(dir / "kept", true, text).get("a key"), "a value");
  EXPECT_FALSE(pkg::kept::Store(dir / "kept", true, texts[0]).get("a key")) << "taken under other deciders";
  EXPECT_EQ(pkg::kept::Store(dir / "kept", true, text).get("a key"), "a value");
  fs::remove_all(dir);
}

}  // namespace

// A survivor's build with the sanitizers is kept as its binary, under the
// line's flags and the bytes of the options header the line names: the
// same files take it from the store without a compiler, other options miss.
TEST(KeptBinary, TakesTheSanitizedBinaryOnlyForTheSameFilesAndOptions) {
  fs::path d = pkg::fresh_dir("kept_results_test", "binary");
  pkg::kept::Store store(d / "kept");
  fs::create_directories(d / "src");
  std::ofstream(d / "src" / "past.cpp") << "#include <cstdio>\n#include <vector>\n"
                                           "int main() { std::vector<int> v(2, 7); std::printf(\"%d\\n\", v[0] + (v[2] == 123456789)); }\n";
  std::ofstream(d / "options.hpp") << pkg::sanitizer_options(1000);
  pkg::Pool pool(2);
  const pkg::CompileLine line = pkg::sanitized_line(d / "options.hpp");
  string key, again, other;
  pkg::Faults faults;
  ASSERT_TRUE(pkg::kept_binary(pool, store, line, d / "src" / "past.cpp", d / "one", faults, d, key)) << faults.joined();
  pkg::Result r = pkg::run((d / "one").string(), "", {.timeout = 60});
  EXPECT_NE(r.err.find("ERROR: AddressSanitizer: heap-buffer-overflow"), string::npos) << r.status << r.err;
  EXPECT_EQ(r.out, "");
  const char* old = getenv("PATH");
  string path = old ? old : "";
  setenv("PATH", (d / "nothing").c_str(), 1);
  EXPECT_TRUE(pkg::kept_binary(pool, store, line, d / "src" / "past.cpp", d / "two", faults, d, again)) << faults.joined();
  EXPECT_EQ(again, key);
  EXPECT_EQ(pkg::read_file((d / "two").string()), pkg::read_file((d / "one").string()));
  std::ofstream(d / "options.hpp") << pkg::sanitizer_options(2000);
  pkg::Faults anew;
  EXPECT_FALSE(pkg::kept_binary(pool, store, line, d / "src" / "past.cpp", d / "three", anew, d, other)) << "other options: built anew";
  EXPECT_FALSE(anew.empty());
  EXPECT_NE(other, key);
  setenv("PATH", path.c_str(), 1);
  fs::remove_all(d);
}
