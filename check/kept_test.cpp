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
  kept::Store store(d / "kept");
  EXPECT_FALSE(store.get("k"));
  store.put("k", "value\n");
  EXPECT_EQ(store.get("k"), string("value\n"));
  store.put("k", string("v2\0y", 4));
  EXPECT_EQ(store.get("k"), string("v2\0y", 4));
  EXPECT_FALSE(store.get("other"));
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
    EXPECT_FALSE(store.get("k")) << c.name;
  }
  // A folder where the entry should be is a miss too, and put does not throw.
  fs::remove(e);
  fs::create_directories(e);
  EXPECT_FALSE(store.get("k"));
  EXPECT_NO_THROW(store.put("k", "x"));
  // No store: nothing is kept.
  kept::Store none;
  none.put("n", "x");
  EXPECT_FALSE(none.get("n"));
}

// A fresh run takes nothing an earlier run kept, yet makes each of its own
// results once: what it put itself is taken again.
TEST(Store, FreshTakesOnlyWhatItPutItself) {
  fs::path d = pkg::fresh_dir("kept_test", "fresh");
  kept::Store(d / "kept").put("earlier", "old");
  kept::Store store(d / "kept", false);
  EXPECT_FALSE(store.get("earlier"));
  fs::path script = d / "count.sh", counter = d / "counter";
  write(script, "echo run >> " + counter.string() + "; wc -l < " + counter.string() + "\n");
  pkg::Options o{.args = {script.string()}, .timeout = 10};
  EXPECT_EQ(store.pure_run("/bin/sh", "a", o).out, "1\n");
  EXPECT_EQ(store.pure_run("/bin/sh", "a", o).out, "1\n");  // this run's own
  store.put("earlier", "new");
  EXPECT_EQ(store.get("earlier"), string("new"));
  // The next fresh run makes it again.
  kept::Store next(d / "kept", false);
  EXPECT_EQ(next.pure_run("/bin/sh", "a", o).out, "2\n");
}

// Two stores in one process keep apart (each its folder, its deciders, its
// own record of what it used), and one store takes puts and gets from many
// threads at once: every value reads back, and prune keeps what was used.
TEST(Store, KeepsApartFromAnotherAndTakesManyThreads) {
  fs::path d = pkg::fresh_dir("kept_test", "apart");
  kept::Store a(d / "a"), b(d / "b"), other(d / "a", true, "other deciders");
  a.put("k", "in a");
  EXPECT_FALSE(b.get("k"));
  EXPECT_FALSE(other.get("k")) << "another store's deciders";
  EXPECT_EQ(kept::Store(d / "a").get("k"), string("in a"));
  EXPECT_NE(a.entry_of("k"), other.entry_of("k"));
  vector<std::thread> ts;
  vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        string key = "key " + std::to_string(t) + " " + std::to_string(i);
        b.put(key, key + " value");
        if (b.get(key) != key + " value") ++wrong[t];
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(wrong, vector<int>(8, 0));
  kept::Store(d / "b").put("unused", "x");  // another store's: b did not touch it
  b.prune();
  size_t entries = 0;
  for (auto& e : fs::recursive_directory_iterator(d / "b")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 8u * 40u);
  EXPECT_EQ(kept::Store(d / "b").get("key 7 39"), string("key 7 39 value"));
  EXPECT_FALSE(kept::Store(d / "b").get("unused"));
}

// A view notes exactly the entries its own gets, puts and kept runs use,
// and is the same store: what it puts the store reads, and what it used
// counts as used when the store is pruned. A copy is a handle on the same
// store; touch() keeps entries as a get would.
TEST(Store, AViewNotesTheEntriesItUses) {
  fs::path d = pkg::fresh_dir("kept_test", "view");
  kept::Store store(d / "kept");
  store.put("before", "x");
  store.put("untouched", "y");
  kept::Recording noted;
  kept::Store view(store, noted);
  EXPECT_EQ(view.get("before"), string("x"));
  view.put("made", "z");
  EXPECT_FALSE(view.get("missing"));
  pkg::Options o{.args = {"-c", "echo ran"}, .timeout = 10};
  EXPECT_EQ(view.pure_run("/bin/sh", "", o).out, "ran\n");
  store.get("by the store");  // not the view's
  EXPECT_EQ(store.get("made"), string("z"));
  EXPECT_EQ(noted.entries.size(), 4u);  // before, made, missing, the run
  for (const char* k : {"before", "made", "missing"}) EXPECT_EQ(noted.entries.count(store.entry_of(k)), 1u) << k;
  EXPECT_EQ(noted.entries.count(store.entry_of("untouched")), 0u);
  EXPECT_EQ(noted.entries.count(store.entry_of("by the store")), 0u);
  kept::Store handle = store;
  EXPECT_EQ(handle.get("made"), string("z"));
  // A later store that only touches what the view noted keeps just that.
  kept::Store later(d / "kept");
  later.touch(noted.entries);
  later.prune();
  EXPECT_EQ(kept::Store(d / "kept").get("before"), string("x"));
  EXPECT_EQ(kept::Store(d / "kept").get("made"), string("z"));
  EXPECT_FALSE(kept::Store(d / "kept").get("untouched"));
}

TEST(PureRun, ReusesARunOnlyForTheSameBytes) {
  fs::path d = pkg::fresh_dir("kept_test", "run");
  kept::Store store(d / "kept");
  // The script counts its runs in a file: a kept result shows the count of its first run.
  fs::path script = d / "count.sh", counter = d / "counter";
  write(script, "echo run >> " + counter.string() + "; wc -l < " + counter.string() + "\n");
  pkg::Options o{.args = {script.string()}, .timeout = 10};
  auto out = [&](const string& input, const string& tag = "") { return store.pure_run("/bin/sh", input, o, tag).out; };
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
  pkg::Result r = store.pure_run("/bin/sh", "", fails);
  EXPECT_EQ(r.status, 3);
  r = store.pure_run("/bin/sh", "", fails);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "no\n");
  pkg::Options slow{.args = {"-c", "echo run >> " + counter.string() + "; sleep 5"}, .timeout = 0.3};
  EXPECT_TRUE(store.pure_run("/bin/sh", "", slow).timed_out);
  EXPECT_TRUE(store.pure_run("/bin/sh", "", slow).timed_out);
  EXPECT_EQ(out("c"), "8\n");   // both slow runs ran
  // A real program: the reference's answer, once run and once kept.
  string ref = pkg::bin("anno_main");
  pkg::Result a = store.pure_run(ref, "AD 1\n1 BC\n", {.timeout = 10}), b = store.pure_run(ref, "AD 1\n1 BC\n", {.timeout = 10});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
}

TEST(PureRun, SharesOneRunBetweenThreadsThatAskAtOnce) {
  fs::path d = pkg::fresh_dir("kept_test", "flying");
  kept::Store store(d / "kept");
  fs::path script = d / "count.sh", counter = d / "counter";
  write(script, "echo run >> " + counter.string() + "; sleep 0.5; cat\n");
  pkg::Options o{.args = {script.string()}, .timeout = 10};
  vector<string> outs(4);
  vector<std::thread> ts;
  for (size_t i = 0; i < outs.size(); ++i)
    ts.emplace_back([&, i] { outs[i] = store.pure_run("/bin/sh", i < 3 ? "a" : "b", o).out; });
  for (auto& t : ts) t.join();
  // The three that asked for input a share one run; b is a run of its own.
  EXPECT_EQ(outs, (vector<string>{"a", "a", "a", "b"}));
  std::ifstream in(counter);
  string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "run\nrun\n");
  // Without a store nothing is shared: each asks for a run of its own.
  kept::Store none;
  fs::remove(counter);
  ts.clear();
  for (size_t i = 0; i < 2; ++i) ts.emplace_back([&, i] { outs[i] = none.pure_run("/bin/sh", "a", o).out; });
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
