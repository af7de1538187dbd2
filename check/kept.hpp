// The kept results of earlier runs: a result is reused when everything that
// decides it is byte-identical. A key is the SHA-256 of a description of its
// inputs (program bytes, arguments, input bytes, limits, machine); a value is
// any bytes. Entries live as files <dir>/<2 hex>/<64 hex>, each written to a
// temporary file and renamed into place, and carry the SHA-256 of their own
// value: a missing, partial or corrupt entry is a miss, never an error.
#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "process.hpp"

namespace pkg::kept {

// SHA-256 of `bytes`, as 64 lower-case hex digits (OpenSSL's libcrypto).
std::string hash_of(const std::string& bytes);

// The hash of a file's bytes, read once per path, size and time stamp for the
// whole process; "" when it cannot be read.
std::string hash_of_file(const std::filesystem::path& file);

// Every file below `path` (or `path` itself): names relative to it and bytes,
// in name order, as one hash. Decides what a build from that folder makes.
std::string hash_of_tree(const std::filesystem::path& path);

// A list of byte strings as one string and back (length-prefixed fields);
// unpack gives nullopt for bytes that pack did not make.
std::string pack(const std::vector<std::string>& fields);
std::optional<std::vector<std::string>> unpack(const std::string& bytes);

// The entries (entry_of names) that the gets and puts of a piece of work
// used, noted by a view (below): what a result made of many kept ones rests
// on. A later run that takes that result whole touches them, so that prune
// keeps them for the run after, which may need them one by one.
struct Recording {
  std::mutex lock;
  std::set<std::string> entries;
};

// The store: where the entries go, `dir`, made on first use; an empty path
// (the default) keeps nothing (every get is a miss, every put is dropped).
// With `reuse` false only what this store put since it was made is taken (a
// fresh run renews the store, and still makes each result once: nothing
// earlier runs kept is used). `deciders` is what decides every result
// besides its own key (the check's code, the runner, the compilers, the
// policy: kept_results.hpp's deciders_text); an entry is found under the key and
// those together only (entry_of). main makes one and hands it to what keeps
// results; every member may be called from any thread at once. A copy is a
// handle on the same store.
class Store {
 public:
  Store();
  explicit Store(const std::filesystem::path& dir, bool reuse = true, const std::string& deciders = "");
  // A view of `of`: the same entries, with every entry its gets and puts
  // use noted in `noted` as well.
  Store(const Store& of, Recording& noted) : s_(of.s_), noted_(&noted) {}
  Store(const Store&) = default;
  Store& operator=(const Store&) = default;

  // The name of the entry of `key`: the SHA-256 of the store's deciders
  // with the key. Every get and put goes through it.
  std::string entry_of(const std::string& key) const;

  // The value kept under `key` (any string: it is hashed), or nullopt.
  std::optional<std::string> get(const std::string& key);

  // Keeps `value` under `key`; a failure to write is only a lost entry.
  void put(const std::string& key, const std::string& value);

  // Removes every entry that no get or put of this store touched, and what
  // an interrupted put left: the store holds what the last run used, not
  // every run's.
  void prune();

  // Marks the entries (entry_of names) as used, as a get of each would,
  // without reading them.
  void touch(const std::set<std::string>& entries);

  // run() for a program whose result follows from its bytes, its arguments
  // (an argument naming a file counts by its bytes), its input and the
  // options' limits: a kept result when there is one; else the run, kept
  // when it ended on its own (not timed out, not stopped). `tag` tells
  // apart runs meant to be made again (the second run of a determinism
  // check). Two threads that ask for the same run at once share it.
  Result pure_run(const std::filesystem::path& exe, const std::string& input, const Options& options,
                  const std::string& tag = "");

 private:
  std::filesystem::path entry(const std::string& h);
  Result kept_or_run(const std::filesystem::path& exe, const std::string& input, const Options& o, const std::string& k);

  struct Shared {
    std::filesystem::path dir;  // "" keeps nothing
    bool reusing = true;
    std::string decided_by;
    std::atomic<unsigned> serial{0};
    std::mutex touched_lock;
    std::set<std::string> touched;  // the entries' file names used since made
    std::set<std::string> written;  // those this store put: a fresh run's own
    std::mutex flying_lock;
    std::map<std::string, std::shared_future<Result>> flying;  // the runs going on now, by key
  };
  std::shared_ptr<Shared> s_;  // shared by every handle and view of the store
  Recording* noted_ = nullptr;  // a view's notes
};

// Where and how a timing figure is measured: host name, CPU model and core
// count; a figure is reused only under the same.
std::string machine();

}  // namespace pkg::kept
