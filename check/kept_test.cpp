// The kept results: SHA-256 as libcrypto computes it, the field packing, the
// store's round trip and its tolerance of damaged entries (each a miss), and
// pure_run reusing a run only while the program, its arguments' files and
// its input are the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "harness.hpp"
#include "kept.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;
namespace kept = pkg::kept;

namespace {

void write(const fs::path& f, const string& s) { std::ofstream(f, std::ios::binary | std::ios::trunc) << s; }

// The one entry file below `dir`.
fs::path only_entry(const fs::path& dir) {
  vector<fs::path> found;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) found.push_back(e.path());
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? fs::path() : found[0];
}

TEST(Hash, IsSha256InHex) {
  EXPECT_EQ(kept::hash_of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(kept::hash_of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  fs::path d = pkg::fresh_dir("kept_test", "hash");
  write(d / "f", "abc");
  EXPECT_EQ(kept::hash_of_file(d / "f"), kept::hash_of("abc"));
  EXPECT_EQ(kept::hash_of_file(d / "missing"), "");
  // A tree is its files' names and bytes: renaming one or changing a byte changes it.
  fs::create_directories(d / "t" / "sub");
  write(d / "t" / "a.cpp", "int main(){}");
  write(d / "t" / "sub" / "b.hpp", "#pragma once");
  string tree = kept::hash_of_tree(d / "t");
  EXPECT_EQ(kept::hash_of_tree(d / "t"), tree);
  fs::rename(d / "t" / "sub" / "b.hpp", d / "t" / "sub" / "c.hpp");
  EXPECT_NE(kept::hash_of_tree(d / "t"), tree);
  fs::rename(d / "t" / "sub" / "c.hpp", d / "t" / "sub" / "b.hpp");
  EXPECT_EQ(kept::hash_of_tree(d / "t"), tree);
  write(d / "t" / "a.cpp", "int main(){ }");
  EXPECT_NE(kept::hash_of_tree(d / "t"), tree);
}

TEST(Pack, RoundTripsAndRefusesWhatItDidNotMake) {
  for (vector<string> v : {vector<string>{}, {""}, {"a", "", "b:c"}, {string("\0\n:9", 4), string(1000, 'x')}})
    EXPECT_EQ(kept::unpack(kept::pack(v)), v);
  for (string bad : {"x", "3:ab", "1a:b", ":", "5", "-1:a", "99999999999999999999:a"}) EXPECT_FALSE(kept::unpack(bad)) << bad;
  // Fields cannot run into each other.
  EXPECT_NE(kept::pack({"ab", "c"}), kept::pack({"a", "bc"}));
}

TEST(Store, KeepsValuesAndTakesADamagedEntryAsAMiss) {
  fs::path d = pkg::fresh_dir("kept_test", "store");
  kept::open(d / "kept");
  EXPECT_FALSE(kept::get("k"));
  kept::put("k", "value\n");
  EXPECT_EQ(kept::get("k"), string("value\n"));
  kept::put("k", string("v2\0y", 4));
  EXPECT_EQ(kept::get("k"), string("v2\0y", 4));
  EXPECT_FALSE(kept::get("other"));
  fs::path e = only_entry(d / "kept");
  struct Damage {
    const char* name;
    string bytes;
  };
  string whole;
  {
    std::ifstream in(e, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  string flipped = whole;
  flipped.back() ^= 1;
  for (const Damage& c : vector<Damage>{{"empty", ""},
                                        {"partial", whole.substr(0, whole.size() - 1)},
                                        {"head only", whole.substr(0, 40)},
                                        {"a byte changed", flipped},
                                        {"garbage", string(200, '\xff')}}) {
    write(e, c.bytes);
    EXPECT_FALSE(kept::get("k")) << c.name;
  }
  // A folder where the entry should be is a miss too, and put does not throw.
  fs::remove(e);
  fs::create_directories(e);
  EXPECT_FALSE(kept::get("k"));
  EXPECT_NO_THROW(kept::put("k", "x"));
  // No store: nothing is kept.
  kept::open("");
  kept::put("n", "x");
  EXPECT_FALSE(kept::get("n"));
}

// A fresh run takes nothing an earlier run kept, yet makes each of its own
// results once: what it put itself is taken again.
TEST(Store, FreshTakesOnlyWhatItPutItself) {
  fs::path d = pkg::fresh_dir("kept_test", "fresh");
  kept::open(d / "kept");
  kept::put("earlier", "old");
  kept::open(d / "kept", false);
  EXPECT_FALSE(kept::get("earlier"));
  fs::path script = d / "count.sh", counter = d / "counter";
  write(script, "echo run >> " + counter.string() + "; wc -l < " + counter.string() + "\n");
  pkg::Options o{.args = {script.string()}, .timeout = 10};
  EXPECT_EQ(kept::pure_run("/bin/sh", "a", o).out, "1\n");
  EXPECT_EQ(kept::pure_run("/bin/sh", "a", o).out, "1\n");  // this run's own
  kept::put("earlier", "new");
  EXPECT_EQ(kept::get("earlier"), string("new"));
  // The next fresh run makes it again.
  kept::open(d / "kept", false);
  EXPECT_EQ(kept::pure_run("/bin/sh", "a", o).out, "2\n");
  kept::open("");
}

TEST(PureRun, ReusesARunOnlyForTheSameBytes) {
  fs::path d = pkg::fresh_dir("kept_test", "run");
  kept::open(d / "kept");
  // The script counts its runs in a file: a kept result shows the count of its first run.
  fs::path script = d / "count.sh", counter = d / "counter";
  write(script, "echo run >> " + counter.string() + "; wc -l < " + counter.string() + "\n");
  pkg::Options o{.args = {script.string()}, .timeout = 10};
  auto out = [&](const string& input, const string& tag = "") { return kept::pure_run("/bin/sh", input, o, tag).out; };
  EXPECT_EQ(out("a"), "1\n");
  EXPECT_EQ(out("a"), "1\n");   // kept
  EXPECT_EQ(out("b"), "2\n");   // another input
  EXPECT_EQ(out("a", "second"), "3\n");  // another tag
  write(script, "echo run >> " + counter.string() + "; wc -l < " + counter.string() + "  \n");
  EXPECT_EQ(out("a"), "4\n");   // the script's bytes changed
  o.timeout = 11;
  EXPECT_EQ(out("a"), "5\n");   // another limit
  // A failing run with its own status is kept; a time-out is not.
  pkg::Options fails{.args = {"-c", "echo no >&2; exit 3"}, .timeout = 10};
  pkg::Result r = kept::pure_run("/bin/sh", "", fails);
  EXPECT_EQ(r.status, 3);
  r = kept::pure_run("/bin/sh", "", fails);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "no\n");
  pkg::Options slow{.args = {"-c", "echo run >> " + counter.string() + "; sleep 5"}, .timeout = 0.3};
  EXPECT_TRUE(kept::pure_run("/bin/sh", "", slow).timed_out);
  EXPECT_TRUE(kept::pure_run("/bin/sh", "", slow).timed_out);
  EXPECT_EQ(out("c"), "8\n");   // both slow runs ran
  // A real program: the reference's answer, once run and once kept.
  string ref = pkg::bin("anno_main");
  pkg::Result a = kept::pure_run(ref, "AD 1\n1 BC\n", {.timeout = 10}), b = kept::pure_run(ref, "AD 1\n1 BC\n", {.timeout = 10});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  kept::open("");
}

TEST(PureRun, SharesOneRunBetweenThreadsThatAskAtOnce) {
  fs::path d = pkg::fresh_dir("kept_test", "flying");
  kept::open(d / "kept");
  fs::path script = d / "count.sh", counter = d / "counter";
  write(script, "echo run >> " + counter.string() + "; sleep 0.5; cat\n");
  pkg::Options o{.args = {script.string()}, .timeout = 10};
  vector<string> outs(4);
  vector<std::thread> ts;
  for (size_t i = 0; i < outs.size(); ++i)
    ts.emplace_back([&, i] { outs[i] = kept::pure_run("/bin/sh", i < 3 ? "a" : "b", o).out; });
  for (auto& t : ts) t.join();
  // The three that asked for input a share one run; b is a run of its own.
  EXPECT_EQ(outs, (vector<string>{"a", "a", "a", "b"}));
  std::ifstream in(counter);
  string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "run\nrun\n");
  // Without a store nothing is shared: each asks for a run of its own.
  kept::open("");
  fs::remove(counter);
  ts.clear();
  for (size_t i = 0; i < 2; ++i) ts.emplace_back([&, i] { outs[i] = kept::pure_run("/bin/sh", "a", o).out; });
  for (auto& t : ts) t.join();
  std::ifstream again(counter);
  string both((std::istreambuf_iterator<char>(again)), {});
  EXPECT_EQ(both, "run\nrun\n");
}

TEST(Machine, NamesHostCpuAndCores) {
  auto f = kept::unpack(kept::machine());
  ASSERT_TRUE(f);
  ASSERT_EQ(f->size(), 3u);
  EXPECT_FALSE(f->at(0).empty());
  EXPECT_EQ(f->at(2), std::to_string(std::thread::hardware_concurrency()));
}

}  // namespace
